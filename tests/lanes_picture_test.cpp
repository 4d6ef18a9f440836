// SPDX-License-Identifier: GPL-3.0-or-later
// The lanes drawn from a known stream against a reference worked out per column from the
// samples themselves: levels, edges, busy blocks, gaps and the value, zoomed in and out, at the
// scale the test runs at (ctest runs it at several).
#include <QScreen>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "held_inputs_window.h"
#include "lane_picture.h"

namespace {

using inputs_view::LaneColors;
using inputs_view::LaneGeometry;
using inputs_view::LanesView;

constexpr int kGap = -1;

// A stream with slow runs, bursts that toggle at every sample, and lines that are no value.
std::vector<int> knownStream(int length) {
    std::mt19937 random(29);
    std::vector<int> codes;
    int value = 0;
    while (static_cast<int>(codes.size()) < length) {
        switch (random() % 6) {
            case 0:  // a burst
                for (int i = 0; i < 40; ++i) codes.push_back(i % 2 ? 0 : 255);
                break;
            case 1: codes.push_back(kGap); break;
            default: {
                value ^= 1 << (random() % 8);
                const int run = 1 + static_cast<int>(random() % 30);
                for (int i = 0; i < run; ++i) codes.push_back(value);
            }
        }
    }
    codes.resize(length);
    return codes;
}

std::string textOf(const std::vector<int>& codes) {
    std::string text;
    const char* gaps[] = {"abc", "", "256", "1 2", " 7x"};
    int gap = 0;
    for (const int code : codes)
        text += (code == kGap ? std::string(gaps[gap++ % 5]) : std::to_string(code)) + "\r\n";
    return text;
}

enum class Shown { Nothing, Low, High, Edge, Busy };

struct Column {
    std::array<Shown, 8> lanes{};
    bool gap = false;
    int min = 256, max = -1;
};

// What each device column must show, from the samples it covers and its neighbours'.
std::vector<Column> reference(const std::vector<int>& codes, double first, double perColumn,
                              int columns) {
    // The level each input keeps in columns -1 to `columns`: Edge where it has both.
    std::vector<Column> level(columns + 2);
    for (int c = -1; c <= columns; ++c) {
        const double start = std::floor(first + c * perColumn);
        const long lo = static_cast<long>(std::max(0.0, start));
        long hi = perColumn < 1 ? static_cast<long>(start) + 1
                                : static_cast<long>(std::floor(first + (c + 1) * perColumn));
        hi = std::min<long>(hi, static_cast<long>(codes.size()));
        Column& column = level[c + 1];
        std::array<int, 8> highs{}, lows{};
        for (long k = lo; k < hi; ++k) {
            if (codes[k] == kGap) {
                column.gap = true;
                continue;
            }
            column.min = std::min(column.min, codes[k]);
            column.max = std::max(column.max, codes[k]);
            for (int b = 0; b < 8; ++b) ((codes[k] >> b) & 1 ? highs : lows)[b]++;
        }
        for (int b = 0; b < 8; ++b)
            column.lanes[b] = highs[b] && lows[b] ? Shown::Edge
                              : highs[b]          ? Shown::High
                              : lows[b]           ? Shown::Low
                                                  : Shown::Nothing;
    }
    const auto isLevel = [](Shown s) { return s == Shown::High || s == Shown::Low; };
    std::vector<Column> out(level.begin() + 1, level.end() - 1);
    for (int c = 0; c < columns; ++c)
        for (int b = 0; b < 8; ++b) {
            const Shown before = level[c].lanes[b], at = level[c + 1].lanes[b],
                        after = level[c + 2].lanes[b];
            Shown& s = out[c].lanes[b];
            if (at == Shown::Edge)  // one edge between two levels, or more than it can show
                s = isLevel(before) && isLevel(after) && before != after ? Shown::Edge
                                                                         : Shown::Busy;
            else if (isLevel(at) && isLevel(before) && before != at)
                s = Shown::Edge;
        }
    return out;
}

bool anyIn(const QImage& picture, int x, int top, int bottom, QRgb colour) {
    for (int y = top; y <= bottom; ++y)
        if (picture.pixel(x, y) == colour) return true;
    return false;
}

void expectAsReference(inputs_view::LanesView& lanes, const std::vector<int>& codes,
                       const char* view) {
    const QImage& picture = lanes.picture();
    const LaneGeometry g = lanes.geometry();
    const qreal scale = lanes.devicePixelRatioF();
    ASSERT_EQ(picture.width(), g.width);
    const double perColumn = lanes.samplesPerPixel() / scale;
    const auto want = reference(codes, lanes.firstSample(), perColumn, g.columns());
    int mismatches = 0;
    for (int c = 0; c < g.columns() && mismatches < 5; ++c) {
        const int x = g.left + c;
        const Column& column = want[c];
        for (int b = 0; b < 8; ++b) {
            const int high = g.highRow(b), low = g.lowRow(b), middle = (high + low) / 2;
            const QRgb atHigh = picture.pixel(x, high), atLow = picture.pixel(x, low),
                       atMiddle = picture.pixel(x, middle);
            bool right = true;
            switch (column.lanes[b]) {
                case Shown::Busy:
                    right = atHigh == LaneColors::kBusy && atLow == LaneColors::kBusy &&
                            atMiddle == LaneColors::kBusy;
                    break;
                case Shown::Edge:
                    right = atHigh == LaneColors::kLine && atLow == LaneColors::kLine &&
                            atMiddle == LaneColors::kLine;
                    break;
                case Shown::High:
                    right = picture.pixel(x, high + g.thickness - 1) == LaneColors::kLine &&
                            atLow != LaneColors::kLine && atMiddle != LaneColors::kLine;
                    break;
                case Shown::Low:
                    right = picture.pixel(x, low - g.thickness + 1) == LaneColors::kLine &&
                            atHigh != LaneColors::kLine && atMiddle != LaneColors::kLine;
                    break;
                case Shown::Nothing:
                    right = !anyIn(picture, x, high, low, LaneColors::kLine);
                    break;
            }
            // A gap is hatched wherever the lane's band is not covered by a level's mark.
            if (column.lanes[b] != Shown::Busy && column.lanes[b] != Shown::Edge)
                right = right && anyIn(picture, x, high + g.thickness, low - g.thickness,
                                       LaneColors::kGap) == column.gap;
            if (!right) {
                ADD_FAILURE() << view << ": column " << c << " input " << b << " shows " << std::hex
                              << atHigh << "/" << atMiddle << "/" << atLow << ", expected kind "
                              << std::dec << int(column.lanes[b])
                              << (column.gap ? " with a gap" : "");
                ++mismatches;
            }
        }
        const QRect value = g.valueLane();
        if (column.max >= 0) {
            if (picture.pixel(x, g.valueRow(column.max)) != LaneColors::kValue ||
                picture.pixel(x, g.valueRow(column.min)) != LaneColors::kValue) {
                ADD_FAILURE() << view << ": column " << c << " value " << column.min << "-"
                              << column.max;
                ++mismatches;
            }
        } else if (anyIn(picture, x, value.top(), value.bottom(), LaneColors::kValue)) {
            ADD_FAILURE() << view << ": column " << c << " has a value where there is none";
            ++mismatches;
        }
    }
}

TEST(LanesPicture, MatchesTheReferenceZoomedInAndOut) {
    HeldInputsWindow held;
    const std::vector<int> codes = knownStream(6000);
    held.tick(textOf(codes));
    auto& lanes = held.lanes();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&held.window));

    QTest::keyClick(&lanes, Qt::Key_O);  // following the end, one sample per 8 pixels
    expectAsReference(lanes, codes, "one to one at the end");
    QTest::keyClick(&lanes, Qt::Key_Home);
    expectAsReference(lanes, codes, "one to one at the start");
    for (int i = 0; i < 3; ++i) QTest::keyClick(&lanes, Qt::Key_Minus, Qt::ControlModifier);
    expectAsReference(lanes, codes, "a sample a pixel");
    QTest::keyClick(&lanes, Qt::Key_F);
    ASSERT_GT(lanes.samplesPerPixel(), 4);
    expectAsReference(lanes, codes, "the whole hold");
    for (int i = 0; i < 2; ++i) QTest::keyClick(&lanes, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&lanes, Qt::Key_Right);
    expectAsReference(lanes, codes, "zoomed in, panned");
}

// Inverting an input swaps its lane's high for low; the value lane shows what was received.
TEST(LanesPicture, AnInvertedInputIsDrawnSwapped) {
    HeldInputsWindow held;
    std::vector<int> codes = knownStream(3000), swapped = codes;
    for (int& code : swapped)
        if (code != kGap) code ^= 0x08;
    held.tick(textOf(codes));
    held.window.setInverted(3, true);
    auto& lanes = held.lanes();
    QTest::keyClick(&lanes, Qt::Key_F);
    const QImage& picture = lanes.picture();
    const LaneGeometry g = lanes.geometry();
    const auto want = reference(swapped, lanes.firstSample(),
                                lanes.samplesPerPixel() / lanes.devicePixelRatioF(), g.columns());
    for (int c = 0; c < g.columns(); ++c) {
        if (want[c].lanes[3] != Shown::High && want[c].lanes[3] != Shown::Low) continue;
        const int row = want[c].lanes[3] == Shown::High ? g.highRow(3) : g.lowRow(3);
        ASSERT_EQ(picture.pixel(g.left + c, row), LaneColors::kLine) << c;
    }
}

}  // namespace

namespace {

// Following the first `sent` of `codes`, zoomed out from the whole of them by three steps.
LanesView& followZoomedOut(HeldInputsWindow& held, const std::vector<int>& codes,
                           std::size_t sent) {
    held.tick(textOf(std::vector<int>(codes.begin(), codes.begin() + sent)));
    LanesView& lanes = held.lanes();
    QTest::keyClick(&lanes, Qt::Key_F);
    QTest::keyClick(&lanes, Qt::Key_End);
    for (int i = 0; i < 3; ++i) QTest::keyClick(&lanes, Qt::Key_Minus, Qt::ControlModifier);
    return lanes;
}

// Following the end, only the columns that came in are drawn; the picture is the one a whole
// redraw makes.
TEST(LanesPicture, FollowingDrawsOnlyTheNewColumnsAndTheSamePicture) {
    HeldInputsWindow held;
    const std::vector<int> codes = knownStream(9000);
    std::size_t sent = 6000;
    LanesView& lanes = followZoomedOut(held, codes, sent);
    ASSERT_GE(lanes.samplesPerPixel() / lanes.devicePixelRatioF(), 1);
    (void)lanes.picture();
    // Zoomed out, then one sample per 8 pixels (a power of two columns a sample only at the
    // scales 1 and 2: elsewhere the whole picture is drawn).
    for (const std::size_t more : {37u, 1u, 400u, 5u, 0u, 3u, 1u, 60u}) {
        if (more == 0) {
            QTest::keyClick(&lanes, Qt::Key_O);
            (void)lanes.picture();
            continue;
        }
        held.tick(textOf(std::vector<int>(codes.begin() + sent, codes.begin() + sent + more)));
        sent += more;
        const QImage scrolled = lanes.picture().copy();
        const int drawn = lanes.drawnColumns();
        const qreal scale = lanes.devicePixelRatioF();
        if (lanes.samplesPerPixel() > 1 || scale == 1 || scale == 2) {
            EXPECT_LT(drawn, lanes.geometry().columns()) << more;
        }
        lanes.setInverted(0);  // the same picture, drawn whole
        const QImage& whole = lanes.picture();
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (whole.pixel(x, y) != scrolled.pixel(x, y) && differ++ == 0)
                    firstX = x, firstY = y;
        EXPECT_EQ(differ, 0) << more << " more: first at " << firstX << "," << firstY;
        EXPECT_EQ(lanes.drawnColumns(), lanes.geometry().columns());
        expectAsReference(lanes, std::vector<int>(codes.begin(), codes.begin() + sent), "followed");
    }
}

}  // namespace

namespace {

// What the screen shows after following has moved it and painted only the new columns is
// what a whole repaint shows, and its lanes are the picture's.
TEST(LanesPicture, FollowingMovesWhatIsShownAndPaintsOnlyTheNewColumns) {
    HeldInputsWindow held;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&held.window));
    const std::vector<int> codes = knownStream(9000);
    std::size_t sent = 6000;
    LanesView& lanes = followZoomedOut(held, codes, sent);
    QApplication::processEvents();
    const auto shown = [&] {
        const QPoint at = lanes.mapTo(&held.window, QPoint(0, 0));
        return lanes.screen()
            ->grabWindow(held.window.winId(), at.x(), at.y(), lanes.width(), lanes.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    for (const std::size_t more : {37u, 1u, 400u, 5u}) {
        held.tick(textOf(std::vector<int>(codes.begin() + sent, codes.begin() + sent + more)));
        sent += more;
        QApplication::processEvents();
        const QImage moved = shown();
        lanes.update();
        QApplication::processEvents();
        const QImage whole = shown();
        int firstX = -1, firstY = -1, differ = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (whole.pixel(x, y) != moved.pixel(x, y) && differ++ == 0) firstX = x, firstY = y;
        EXPECT_EQ(differ, 0) << more << " more: first at " << firstX << "," << firstY;
    }
    // The input lanes on the screen, after the ring of columns turned at each tick, are the
    // picture in the order it is shown (where the screen's pixels are the picture's: at scale 1).
    if (lanes.devicePixelRatioF() != 1) return;
    const QImage screen = shown();
    const QImage& picture = lanes.picture();
    const LaneGeometry g = lanes.geometry();
    int firstX = -1, firstY = -1, differ = 0;
    for (int y = g.laneTop(0); y < g.laneTop(8); ++y)
        for (int x = g.left; x < g.width; ++x)
            if (screen.pixel(x, y) != picture.pixel(x, y) && differ++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(differ, 0) << "first at " << firstX << "," << firstY;
}

}  // namespace
