// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs window through the real widgets: the lamps and their pulse memory on the test's
// clock, the keys and mouse of the lanes, the cursors' figures, freezing, and Form1's wiring:
// Ctrl+G, Text4's menu, the link with the text box both ways, closing.
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>
#include <QTimerEvent>
#include <QToolTip>
#include <QtGui/private/qguiapplication_p.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <vector>

#include "fakes.h"
#include "figures.h"
#include "form1.h"
#include "form1_tick.h"
#include "held_inputs_window.h"
#include "lamp_panel.h"
#include "model_samples.h"
#include "received_text_view.h"
#include "search_bar.h"
#include "shown_tool_tips.h"
#include "temp_dir.h"
#include "value_log.h"
#include "view_saver.h"

namespace {

using inputs_view::Lamp;
using inputs_view::LampPanel;
using inputs_view::LaneColors;
using inputs_view::LaneGeometry;
using inputs_view::LanesView;

QString heading(inputs_view::InputsWindow& window) {
    return window.findChild<LampPanel*>("lamps")->heading();
}

Lamp& lamp(inputs_view::InputsWindow& window, int input) {
    return window.findChild<LampPanel*>("lamps")->lamp(input);
}

void fireFlashTimer(inputs_view::InputsWindow& window) {
    auto* timer = window.findChild<QTimer*>("flashTimer");
    ASSERT_TRUE(timer->isActive());
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

TEST(InputsLamps, SayWhyNothingIsShownYet) {
    HeldInputsWindow held;
    EXPECT_EQ(heading(held.window),
              QString::fromUtf8("Zatím nic nepřišlo – stiskněte Start načítání."));
    held.window.setPortOpen(true);
    EXPECT_EQ(heading(held.window), QString::fromUtf8("Port je otevřen, zatím nic nepřišlo."));
    held.tick("hello\r\n");
    EXPECT_EQ(heading(held.window),
              QString::fromUtf8("Přišel 1 řádek, žádný není číslo 0–255 (zkontrolujte rychlost a "
                                "program PICAXE)."));
    held.tick("256\r\n1 2\r\n");
    EXPECT_TRUE(heading(held.window).startsWith(QString::fromUtf8("Přišly 3 řádky, žádný")));
    held.tick("x\r\nx\r\n12");  // the line still arriving is no sample yet
    EXPECT_TRUE(heading(held.window).startsWith(QString::fromUtf8("Přišlo 5 řádků, žádný")));
    EXPECT_FALSE(lamp(held.window, 0).look().high.has_value());
}

TEST(InputsLamps, ShowTheLastValueOfTheTickByDigitShapeAndName) {
    HeldInputsWindow held;
    held.tick(linesOf({3, 200, 137}));
    EXPECT_EQ(heading(held.window), "Hodnota 137 = 1000 1001");
    const bool expected[8] = {true, false, false, true, false, false, false, true};
    for (int input = 0; input < 8; ++input) {
        EXPECT_EQ(lamp(held.window, input).look().high, expected[input]) << input;
        EXPECT_EQ(lamp(held.window, input).accessibleName(),
                  QStringLiteral("Vstup %1: log. %2").arg(input).arg(expected[input] ? 1 : 0));
    }
    // Left to right: Vstup 7 to Vstup 0.
    for (int input = 0; input < 7; ++input)
        EXPECT_LT(lamp(held.window, input + 1).x(), lamp(held.window, input).x());
    held.now.monotonicMs += 12'600;
    EXPECT_EQ(held.window.lampToolTip(3),
              QString::fromUtf8("Vstup 3 (váha 8): log. 1 od %1 (před 12,6 s), čas ±0,1 s")
                  .arg(QDateTime::fromMSecsSinceEpoch(1'767'268'800'000).toString("HH:mm:ss,0")));
}

// A pulse that a tick hides (changed and changed back) still flashes for 200 ms, on the test's
// clock: the flash timer is run by hand.
TEST(InputsLamps, RememberAPulseHiddenInOneTick) {
    HeldInputsWindow held;
    held.tick(linesOf({0}));
    held.now.monotonicMs += 100;
    held.tick(linesOf({1, 0, 1, 0}));
    EXPECT_EQ(lamp(held.window, 0).look().high, false);
    EXPECT_TRUE(lamp(held.window, 0).look().flashing);
    EXPECT_FALSE(lamp(held.window, 1).look().flashing);
    EXPECT_TRUE(held.window.lampToolTip(0).endsWith(
        QString::fromUtf8("během posledních 0,1 s se změnil 4×")));
    held.now.monotonicMs += 199;
    fireFlashTimer(held.window);
    EXPECT_TRUE(lamp(held.window, 0).look().flashing);
    held.now.monotonicMs += 1;
    fireFlashTimer(held.window);
    EXPECT_FALSE(lamp(held.window, 0).look().flashing);
    EXPECT_FALSE(held.window.findChild<QTimer*>("flashTimer")->isActive());
    // No tick since (Form1 tells none that brings nothing): nothing changed in the last 0,1 s.
    EXPECT_FALSE(held.window.lampToolTip(0).contains(QString::fromUtf8("během")));
    // One change in a tick is no pulse.
    held.tick(linesOf({1}));
    EXPECT_FALSE(lamp(held.window, 0).look().flashing);
}

TEST(InputsLamps, InvertAndRenameAnInput) {
    HeldInputsWindow held;
    held.tick(linesOf({8}));
    held.window.setInverted(3, true);
    EXPECT_EQ(lamp(held.window, 3).look().high, false);
    EXPECT_EQ(heading(held.window), "Hodnota 0 = 0000 0000 (přijato 8)");
    held.window.rename(3, QString::fromUtf8("Tlačítko"));
    EXPECT_EQ(lamp(held.window, 3).accessibleName(), QString::fromUtf8("Tlačítko: log. 0"));
    EXPECT_TRUE(held.window.lampToolTip(3).startsWith(
        QString::fromUtf8("Tlačítko (vstup 3, váha 8, obrácený): log. 0")));
    held.window.rename(3, "  ");
    EXPECT_EQ(held.window.names()[3], "Vstup 3");
}

// A name typed in is shown as it is, and the tooltip in lines as Form1's are.
TEST(InputsLamps, TooltipShowsATypedNameAsItIsInShortLines) {
    HeldInputsWindow held;
    held.tick(linesOf({8}));
    held.window.rename(3, QString::fromUtf8("<b>Čidlo</b> dveří do dílny u vchodu"));
    Lamp& shown = lamp(held.window, 3);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), shown.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&shown, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), on_screen::shownToolTip(held.window.lampToolTip(3)));
    QTextDocument document;
    document.setHtml(QToolTip::text());
    const QStringList lines = document.toPlainText().split(u'\n');
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines) EXPECT_LE(line.size(), 70) << line.toStdString();
    EXPECT_TRUE(lines.front().startsWith(QString::fromUtf8("<b>Čidlo</b> dveří")));
    QToolTip::hideText();
}

TEST(InputsLanes, KeysZoomAndPanAsTheyAreListed) {
    HeldInputsWindow held;
    held.tick(countingLines(4000));
    LanesView& lanes = held.lanes();
    lanes.setFocus();
    EXPECT_TRUE(lanes.isFollowingEnd());
    EXPECT_EQ(lanes.lastSampleInView(), 4000u);
    const double oneToOne = lanes.samplesPerPixel();
    EXPECT_DOUBLE_EQ(oneToOne, 1.0 / 8);

    QTest::keyClick(&lanes, Qt::Key_F);
    EXPECT_DOUBLE_EQ(lanes.firstSample(), 0);
    EXPECT_EQ(lanes.lastSampleInView(), 4000u);
    QTest::keyClick(&lanes, Qt::Key_O);
    EXPECT_DOUBLE_EQ(lanes.samplesPerPixel(), oneToOne);

    QTest::keyClick(&lanes, Qt::Key_Home);
    EXPECT_FALSE(lanes.isFollowingEnd());
    EXPECT_DOUBLE_EQ(lanes.firstSample(), 0);
    const double view = lanes.lastSampleInView() - lanes.firstSample();
    QTest::keyClick(&lanes, Qt::Key_PageDown);
    EXPECT_NEAR(lanes.firstSample(), view, 1);
    QTest::keyClick(&lanes, Qt::Key_Right);
    EXPECT_NEAR(lanes.firstSample(), view * 9 / 8, 1);
    QTest::keyClick(&lanes, Qt::Key_Left);
    QTest::keyClick(&lanes, Qt::Key_PageUp);
    EXPECT_NEAR(lanes.firstSample(), 0, 1);

    QTest::keyClick(&lanes, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(lanes.samplesPerPixel(), oneToOne / 2);
    QTest::keyClick(&lanes, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&lanes, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(lanes.samplesPerPixel(), oneToOne * 2);

    QTest::keyClick(&lanes, Qt::Key_End);
    EXPECT_TRUE(lanes.isFollowingEnd());
    EXPECT_EQ(lanes.lastSampleInView(), 4000u);
    held.tick(linesOf({1, 2, 3}));
    EXPECT_EQ(lanes.lastSampleInView(), 4003u) << "following the end";
    // Panning away stops following; "Sledovat konec" comes back.
    QTest::keyClick(&lanes, Qt::Key_Left);
    EXPECT_FALSE(lanes.isFollowingEnd());
    auto* follow = held.window.findChild<QPushButton*>("followEnd");
    EXPECT_TRUE(follow->isEnabled());
    held.tick(linesOf({4}));
    EXPECT_LT(lanes.lastSampleInView(), 4004u);
    QTest::mouseClick(follow, Qt::LeftButton);
    EXPECT_TRUE(lanes.isFollowingEnd());
    EXPECT_EQ(lanes.lastSampleInView(), 4004u);
}

void wheel(QWidget& widget, QPoint at, int notches, Qt::KeyboardModifiers modifiers = {}) {
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

TEST(InputsLanes, TheWheelZoomsAtThePointerAndPansWithShift) {
    HeldInputsWindow held;
    held.tick(countingLines(4000));
    LanesView& lanes = held.lanes();
    QTest::keyClick(&lanes, Qt::Key_F);
    const double whole = lanes.samplesPerPixel();
    const QPoint at(lanes.width() / 2, 40);
    const auto under = *lanes.sampleAt(at.x());
    wheel(lanes, at, 2);
    EXPECT_DOUBLE_EQ(lanes.samplesPerPixel(), whole / 1.5625);
    EXPECT_NEAR(double(*lanes.sampleAt(at.x())), double(under), lanes.samplesPerPixel() + 1);
    EXPECT_FALSE(lanes.isFollowingEnd());
    // An eighth of the view towards the start, and back.
    const double first = lanes.firstSample();
    const double view = lanes.lastSampleInView() - first;
    ASSERT_GT(first, view / 8);
    wheel(lanes, at, 1, Qt::ShiftModifier);
    EXPECT_NEAR(lanes.firstSample(), first - view / 8, 2);
    wheel(lanes, at, -1, Qt::ShiftModifier);
    EXPECT_NEAR(lanes.firstSample(), first, 2);
    EXPECT_FALSE(lanes.isFollowingEnd());
}

TEST(InputsLanes, ADragWithTheRightButtonOrShiftZoomsToItsRange) {
    HeldInputsWindow held;
    held.tick(countingLines(4000));
    LanesView& lanes = held.lanes();
    QTest::keyClick(&lanes, Qt::Key_F);
    for (const auto& [button, modifiers] :
         {std::pair{Qt::RightButton, Qt::KeyboardModifiers{}},
          std::pair{Qt::LeftButton, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
        QTest::keyClick(&lanes, Qt::Key_F);
        const int from = 200, to = 400;
        const auto a = *lanes.sampleAt(from), b = *lanes.sampleAt(to);
        QTest::mousePress(&lanes, button, modifiers, QPoint(from, 50));
        QTest::mouseMove(&lanes, QPoint(300, 50));
        QMouseEvent move(QEvent::MouseMove, QPointF(to, 50), lanes.mapToGlobal(QPointF(to, 50)),
                         Qt::NoButton, button, modifiers);
        QApplication::sendEvent(&lanes, &move);
        QTest::mouseRelease(&lanes, button, modifiers, QPoint(to, 50));
        EXPECT_NEAR(lanes.firstSample(), double(a), 1);
        EXPECT_NEAR(double(lanes.lastSampleInView()), double(b + 1), 2);
        EXPECT_EQ(lanes.cursorB(), std::nullopt);
    }
}

// A plain click sets A, snapping to an edge within a few pixels; Shift+click sets B; the figures
// count what lies between.
TEST(InputsLanes, CursorsSnapToEdgesAndTellWhatLiesBetween) {
    HeldInputsWindow held;
    held.tick(linesOf({0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0}));
    LanesView& lanes = held.lanes();
    QTest::keyClick(&lanes, Qt::Key_Home);  // one sample per 8 pixels, from the start
    const int lane0 = int(lanes.geometry().highRow(0) / lanes.devicePixelRatioF()) + 2;
    const int edgeAt4 = int(lanes.xOf(4) - 4);  // the edge is at sample 4's left side
    QTest::mouseClick(&lanes, Qt::LeftButton, {}, QPoint(edgeAt4 + 3, lane0));
    EXPECT_EQ(lanes.cursorA(), 4u);
    QTest::mouseClick(&lanes, Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(int(lanes.xOf(16)) - 6, lane0));
    EXPECT_EQ(lanes.cursorB(), 16u);
    const QString figures = held.window.findChild<QLabel*>("cursorFigures")->text();
    EXPECT_TRUE(
        figures.contains(QString::fromUtf8("A: vzorek 4 · B: vzorek 16 · mezi nimi 12 vzorků")))
        << figures.toStdString();
    EXPECT_TRUE(
        figures.contains(QString::fromUtf8("Vstup 0: 2 změny, podíl vzorků v log. 1 66,7 %")))
        << figures.toStdString();
    // Far from an edge the click stays where it is.
    QTest::mouseClick(&lanes, Qt::LeftButton, {}, QPoint(int(lanes.xOf(10)), lane0));
    EXPECT_EQ(lanes.cursorA(), 10u);
    // Two pixels a sample: a click in sample 5, 3 pixels after the edge at 4 and 5 before the
    // one at 8, snaps back over a sample to the nearer.
    lanes.zoomBy(4, 0);
    ASSERT_DOUBLE_EQ(lanes.xOf(5) - lanes.xOf(4), 2);
    QTest::mouseClick(&lanes, Qt::LeftButton, {}, QPoint(int(lanes.xOf(4) - 1) + 3, lane0));
    EXPECT_EQ(lanes.cursorA(), 4u);
}

TEST(InputsLanes, HoverTellsThePulseItsLengthPeriodAndDutyCycle) {
    HeldInputsWindow held;
    held.tick(linesOf({0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0}));
    LanesView& lanes = held.lanes();
    QTest::keyClick(&lanes, Qt::Key_Home);
    const int lane0 = int(lanes.geometry().highRow(0) / lanes.devicePixelRatioF()) + 2;
    QTest::mouseMove(&lanes, QPoint(int(lanes.xOf(3)), lane0));
    // Each length also in seconds, from the samples' times.
    const QString hover = held.window.findChild<QLabel*>("hoverFigures")->text();
    EXPECT_TRUE(hover.startsWith(
        QString::fromUtf8("Vstup 0, vzorek 3: log. 1, puls vzorky 2–4, délka 3 vzorky (0,")))
        << hover.toStdString();
    EXPECT_TRUE(hover.contains(QString::fromUtf8(" s), perioda 8 vzorků (0,")));
    EXPECT_TRUE(hover.endsWith(QString::fromUtf8(" s), střída 37,5 %")));
}

// The pulse's start, its end and the next like edge are each found only within the reach:
// the pulse under sample 3 begins 1 sample before it and ends 2 after it, the next one begins 8
// after it; from sample 4 its start is 2 before. The first sample's pulse has no start.
TEST(InputsLanes, HoverFiguresReachNoFurtherThanAsked) {
    hold::ReceivedHold hold;
    hold.append(linesOf({9, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0}));
    const inputs_view::ModelSamples source(hold.inputs());
    struct Case {
        inputs_view::SampleIndex k, reach;
        const char* tail;          // of the figures
        const char* invertedTail;  // with the input shown inverted
    };
    const char* const beyond = ", puls sahá mimo dosah";
    const Case cases[] = {
        {3, 1, beyond, beyond},
        {4, 1, beyond, beyond},
        {4, 2, ", délka 3 vzorky", ", délka 3 vzorky"},
        {3, 7, ", délka 3 vzorky", ", délka 3 vzorky"},
        {3, 8, ", perioda 9 vzorků, střída 33,3 %", ", perioda 9 vzorků, střída 66,7 %"},
        {0, 20, beyond, beyond},
    };
    for (const Case& c : cases) {
        for (const bool inverted : {false, true}) {
            const QString figures =
                inputs_view::pulseFigures(source, 0, c.k, c.reach, inverted, QStringLiteral("A"));
            EXPECT_TRUE(figures.endsWith(QString::fromUtf8(inverted ? c.invertedTail : c.tail)))
                << c.k << " reach " << c.reach << ": " << figures.toStdString();
        }
    }
}

// The labels' widths, kept from tick to tick, are those of the font the axis is drawn in; the
// title, drawn only where a paint reaches it, is there in a whole one.
TEST(InputsLanes, AxisLabelsAreMeasuredInTheFontShownAndTheTitleIsDrawn) {
    HeldInputsWindow held;
    held.tick(countingLines(3000));
    LanesView& lanes = held.lanes();
    for (const int points : {9, 20}) {
        QFont font = lanes.font();
        font.setPointSize(points);
        lanes.setFont(font);
        const QFontMetricsF metrics(font);
        int labels = 0;
        for (const auto& tick : lanes.axisTicks())
            if (tick.label) {
                ++labels;
                EXPECT_EQ(tick.label->width(), metrics.horizontalAdvance(tick.text)) << points;
            }
        EXPECT_GT(labels, 1);
    }
    const QImage whole = lanes.grab().toImage();
    const LaneGeometry g = lanes.geometry();
    const QRect title(0, g.axisTop, g.left, g.height - g.axisTop);  // device pixels
    int inked = 0;
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            inked += whole.pixel(x, y) != lanes.palette().color(QPalette::Window).rgb();
    EXPECT_GT(inked, 20);
}

TEST(InputsWindow, FreezingHoldsThePictureLampsAndFiguresWhileReceptionGoesOn) {
    HeldInputsWindow held;
    held.tick(linesOf({1, 2, 3}));
    LanesView& lanes = held.lanes();
    auto* freeze = held.window.findChild<QPushButton*>("freeze");
    QTest::mouseClick(freeze, Qt::LeftButton);
    EXPECT_TRUE(lanes.isFrozen());
    held.tick(linesOf({255, 255}));
    EXPECT_EQ(lanes.shownCount(), 3u);
    EXPECT_EQ(heading(held.window), "Hodnota 3 = 0000 0011");
    EXPECT_EQ(held.hold.lines().pieceCount(), 6u) << "nothing is dropped";
    QTest::mouseClick(freeze, Qt::LeftButton);
    EXPECT_EQ(lanes.shownCount(), 5u);
    EXPECT_EQ(heading(held.window), "Hodnota 255 = 1111 1111");
    // Smazat zápis unfreezes and drops the cursors.
    QTest::mouseClick(freeze, Qt::LeftButton);
    lanes.setCursorA(1);
    held.clear();
    EXPECT_FALSE(lanes.isFrozen());
    EXPECT_FALSE(freeze->isChecked());
    EXPECT_EQ(lanes.cursorA(), std::nullopt);
    EXPECT_EQ(heading(held.window),
              QString::fromUtf8("Zatím nic nepřišlo – stiskněte Start načítání."));
}

TEST(InputsWindow, NothingIsRedrawnWhileNothingArrives) {
    HeldInputsWindow held;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&held.window));
    held.tick(linesOf({1, 2, 3}));
    LanesView& lanes = held.lanes();
    QApplication::processEvents();
    const int painted = lanes.paintedPictures();
    EXPECT_GT(painted, 0);
    held.window.tickEnded();  // a tick that brought no line
    QApplication::processEvents();
    EXPECT_EQ(lanes.paintedPictures(), painted);
    held.tick(linesOf({4}));
    QApplication::processEvents();
    EXPECT_EQ(lanes.paintedPictures(), painted + 1);
}

TEST(InputsWindow, EscapeClosesIt) {
    HeldInputsWindow held;
    ASSERT_TRUE(held.window.isVisible());
    QTest::keyClick(&held.lanes(), Qt::Key_Escape);
    EXPECT_FALSE(held.window.isVisible());
}

// At its least width, as beside Form1 at scale 2, the buttons go on in a second row and the
// heading wraps: at that width and at the usual one every control is whole within the window
// and over no other, and Tab goes over the buttons as in one row.
TEST(InputsWindow, NarrowTheButtonsWrapAndNoControlIsCutOrCovered) {
    HeldInputsWindow held;
    held.tick(linesOf({5, 7, 5}));
    held.lanes().setCursorA(0);
    held.lanes().setCursorB(2);  // figures of several lines
    auto* follow = held.window.findChild<QPushButton*>("followEnd");
    auto* axis = held.window.findChild<QComboBox*>("axis");
    const QSize least = held.window.minimumSizeHint();
    for (const int width : {inputs_view::InputsWindow::kSize.width(), least.width()}) {
        held.window.resize(width, least.height());
        QApplication::processEvents();
        ASSERT_EQ(held.window.size(), QSize(width, least.height()));
        std::vector<QWidget*> shown;
        for (QWidget* child : held.window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) shown.push_back(child);
        for (QWidget* a : shown) {
            const auto what = testing::Message()
                              << "at width " << width << ": " << a->metaObject()->className() << " "
                              << a->objectName().toStdString();
            EXPECT_TRUE(held.window.rect().contains(a->geometry())) << what;
            EXPECT_GE(a->height(), a->hasHeightForWidth() ? a->heightForWidth(a->width())
                                                          : a->minimumSizeHint().height())
                << what;
            for (QWidget* b : shown)
                EXPECT_TRUE(b == a || !a->geometry().intersects(b->geometry())) << what;
        }
        EXPECT_EQ(axis->y() > follow->geometry().bottom(), width == least.width()) << width;
    }
    // The search, opened in the least window, goes on in rows of its own rather than widening it.
    QTest::keyClick(&held.lanes(), Qt::Key_F, Qt::ControlModifier);
    QApplication::processEvents();
    auto* search = held.window.findChild<QWidget*>("search");
    ASSERT_TRUE(search->isVisible());
    EXPECT_LE(held.window.minimumSizeHint().width(), least.width());
    EXPECT_EQ(held.window.width(), least.width());
    std::vector<QWidget*> inSearch;
    for (QWidget* child : search->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) inSearch.push_back(child);
    for (QWidget* a : inSearch) {
        EXPECT_TRUE(search->rect().contains(a->geometry())) << a->objectName().toStdString();
        for (QWidget* b : inSearch)
            EXPECT_TRUE(b == a || !a->geometry().intersects(b->geometry()))
                << a->objectName().toStdString();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    held.lanes().setFocus();
    for (const char* next : {"freeze", "save", "axis"}) {  // "Sledovat konec" is off: following
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
    }
}

struct InputsFromForm1 : testing::Test {
    fakes::RecordingLine line;
    hold::ReceivedHold received;
    reading::TickStamp now{100'000'000'000, 1'767'268'800'000'000'000};  // the reading's clock
    static reading::TimeOfDay halfPastEight() { return {8, 30, 0}; }
    form::Form1 form{received, line, halfPastEight, [this] { return now; }};

    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    text_view::ReceivedTextView& text4() {
        return *form.findChild<text_view::ReceivedTextView*>("Text4");
    }
    void receive(std::string_view bytes) {
        for (const char c : bytes) line.codes.push_back(static_cast<unsigned char>(c));
        tickTimer1(form);
    }
    void start() { QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton); }
};

TEST_F(InputsFromForm1, CtrlGAnywhereInForm1OpensItBesideAndClosingForm1ClosesIt) {
    EXPECT_EQ(text4().toolTip(), QString::fromUtf8("Pravé tlačítko nebo Ctrl+G: průběh vstupů"));
    form.findChild<QWidget*>("Combo2")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
    auto* window = form.inputsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("PRŮBĚH VSTUPŮ CD4021"));
    const QRect available = form.screen()->availableGeometry();
    const QRect whole = window->frameGeometry(), formWhole = form.frameGeometry();
    const QSize fewest = window->minimumSizeHint() + (whole.size() - window->size());
    if (available.size().expandedTo(fewest) == available.size())
        EXPECT_TRUE(available.contains(whole)) << "kept on the screen";
    else  // larger than the screen: its title bar on it
        EXPECT_TRUE(available.contains(whole.topLeft()));
    const bool roomBeside = available.right() - formWhole.right() >= fewest.width() ||
                            formWhole.left() - available.left() >= fewest.width();
    if (roomBeside && fewest.height() <= available.height()) {
        EXPECT_FALSE(whole.intersects(formWhole)) << "beside Form1";
    }
    EXPECT_LE(window->width(), 900);
    EXPECT_LE(window->height(), 560);
    form.close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(InputsFromForm1, Text4sMenuOffersItAfterQtsOwnEntries) {
    QWidget* viewport = text4().viewport();
    QStringList offered;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                offered << (action->isSeparator() ? QStringLiteral("—") : action->text());
            menu->actions().back()->trigger();
            menu->close();
        }
    });
    const QPoint at = viewport->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    EXPECT_EQ(offered.join(" | "),
              QString::fromUtf8("&Kopírovat | — | Vybrat vše | — | Zobrazit průběh vstupů…"));
    ASSERT_NE(form.inputsWindow(), nullptr);
    EXPECT_TRUE(form.inputsWindow()->isVisible());
}

// Ctrl+click or Enter on cursor A selects that sample's line in Text4; Text4's selection is a
// range in the lanes.
TEST_F(InputsFromForm1, TheTextAndThePictureAreOne) {
    start();
    form.showInputs();
    receive("5\r6\r7\r8\r9\r");
    auto& lanes = *form.inputsWindow()->findChild<LanesView*>("lanes");
    QTest::keyClick(&lanes, Qt::Key_Home);
    QTest::mouseClick(&lanes, Qt::LeftButton, Qt::ControlModifier, QPoint(int(lanes.xOf(2)), 5));
    EXPECT_EQ(lanes.cursorA(), 2u);
    EXPECT_EQ(text4().selectedText(), "7");
    EXPECT_FALSE(text4().isFollowingEnd());
    lanes.setCursorA(3);
    QTest::keyClick(&lanes, Qt::Key_Return);
    EXPECT_EQ(text4().selectedText(), "8");
    EXPECT_EQ(lanes.range(), (std::pair<inputs_view::SampleIndex, inputs_view::SampleIndex>{3, 4}));
    text4().select(1, 7);  // from within line 0 to within line 2
    EXPECT_EQ(lanes.range(), (std::pair<inputs_view::SampleIndex, inputs_view::SampleIndex>{0, 3}));
    text4().select(4, 4);
    EXPECT_EQ(lanes.range(), std::nullopt);
}

TEST_F(InputsFromForm1, OpenedOverValuesItShowsTheLast) {
    start();
    receive("12\r200\rabc\r");
    form.showInputs();
    EXPECT_EQ(heading(*form.inputsWindow()), "Hodnota 200 = 1100 1000");
    EXPECT_FALSE(lamp(*form.inputsWindow(), 3).look().flashing);
}

TEST_F(InputsFromForm1, LampsTakeATicksLinesInThatTickAndClearWithSmazatZapis) {
    form.showInputs();
    auto& window = *form.inputsWindow();
    EXPECT_EQ(heading(window), QString::fromUtf8("Zatím nic nepřišlo – stiskněte Start načítání."));
    start();
    EXPECT_EQ(heading(window), QString::fromUtf8("Port je otevřen, zatím nic nepřišlo."));
    receive("12\r200\r");
    EXPECT_EQ(heading(window), "Hodnota 200 = 1100 1000");
    EXPECT_EQ(text4().text(), "12\n200\n");
    QTest::mouseClick(form.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    EXPECT_EQ(window.findChild<LanesView*>("lanes")->shownCount(), 0u);
    EXPECT_EQ(heading(window), QString::fromUtf8("Port je otevřen, zatím nic nepřišlo."));
}

// Counts the paint events of a window and its children.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget& window) : window_(window) {
        QApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* widget = qobject_cast<QWidget*>(target))
                if (widget == &window_ || window_.isAncestorOf(widget)) ++painted;
        return false;
    }
    int painted = 0;

private:
    QWidget& window_;
};

// A tick that changes no lamp paints no lamp and not the heading: the same value again, and a
// line that is no value.
TEST(InputsLamps, ATickThatChangesNoLampPaintsNone) {
    HeldInputsWindow held;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&held.window));
    held.tick(linesOf({137}));
    QApplication::processEvents();
    PaintCounter counter(*held.window.findChild<LampPanel*>("lamps"));
    held.tick(linesOf({137, 137}));
    held.tick("abc\r\n");
    QApplication::processEvents();
    EXPECT_EQ(counter.painted, 0);
    held.tick(linesOf({136}));
    QApplication::processEvents();
    EXPECT_GT(counter.painted, 0) << "a lamp that changes is painted";
}

// Counts the layout requests that reach some widgets.
struct LayoutCounter : QObject {
    explicit LayoutCounter(std::vector<QWidget*> widgets) : widgets_(std::move(widgets)) {
        QApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && std::ranges::count(widgets_, target) > 0)
            ++requests;
        return false;
    }
    int requests = 0;

private:
    std::vector<QWidget*> widgets_;
};

// A new value's heading lays out neither the lamps nor the window at every tick; a text that
// needs another line still gets it.
TEST(InputsLamps, ANewValueLaysOutOnlyTheHeading) {
    HeldInputsWindow held;
    held.window.resize(held.window.minimumSizeHint().width(), held.window.height());
    held.tick(linesOf({137}));
    QApplication::processEvents();
    auto* heading = held.window.findChild<QLabel*>("valueHeading");
    const int oneLine = heading->height();
    LayoutCounter counter({&held.window, held.window.findChild<LampPanel*>("lamps")});
    held.tick(linesOf({1}));
    held.tick(linesOf({200}));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(counter.requests, 0);
    EXPECT_EQ(heading->text(), "Hodnota 200 = 1100 1000");
    held.clear();
    held.tick("abc\r\n");
    QApplication::processEvents();
    QApplication::processEvents();  // the heading's holder asks the lamps' layout in turn
    EXPECT_GT(heading->height(), oneLine);
    EXPECT_EQ(heading->height(), heading->heightForWidth(heading->width()));
}

// A pulse in one tick and a value after it, then Timer1 ticks on over an open port that
// brings nothing: once the flash and the announcement are over, nothing is painted and no
// timer of the window runs. The window is on the reading's clock that Form1 is given: the test
// moves it past their ends and delivers the timers' timeouts at once.
TEST_F(InputsFromForm1, IdleWithTheWindowOpenNothingIsPaintedAndNoTimerRuns) {
    constexpr std::int64_t kTickNs = 100'000'000;
    start();
    form.showInputs();
    auto& window = *form.inputsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    receive("0\r1\r0\r1\r0\r");
    now.monotonicNs += kTickNs;
    receive("3\r");
    const auto timers = window.findChildren<QTimer*>();
    const auto running = [&] {
        return std::ranges::count_if(timers, [](QTimer* t) { return t->isActive(); });
    };
    EXPECT_GT(running(), 0) << "the flash and the announcement pending";
    now.monotonicNs += 10 * kTickNs;  // past both
    for (QTimer* timer : timers) {
        if (!timer->isActive()) continue;
        QTimerEvent event(timer->timerId());
        QCoreApplication::sendEvent(timer, &event);
    }
    ASSERT_EQ(running(), 0) << "on the test's clock, both are over";
    QApplication::processEvents();
    PaintCounter counter(window);
    for (int tick = 0; tick < 20; ++tick) {
        now.monotonicNs += kTickNs;
        tickTimer1(form);
        QApplication::processEvents();
    }
    EXPECT_EQ(counter.painted, 0);
    EXPECT_EQ(running(), 0);
    // The counter counts: a line that arrives paints.
    receive("4\r");
    QApplication::processEvents();
    EXPECT_GT(counter.painted, 0);
}

}  // namespace

namespace {

using inputs_view::SearchBar;

SearchBar& searchBar(inputs_view::InputsWindow& window) {
    return *window.findChild<SearchBar*>("search");
}

TEST(InputsSearch, EdgesAreFoundEitherWayAndCountedByF3AndShiftF3) {
    HeldInputsWindow held;
    held.tick(linesOf({0, 1, 1, 0, 1, 0, 0, 2}));
    LanesView& lanes = held.lanes();
    QTest::keyClick(&lanes, Qt::Key_Home);
    QTest::keyClick(&lanes, Qt::Key_F, Qt::ControlModifier);
    SearchBar& search = searchBar(held.window);
    EXPECT_TRUE(search.isVisible());
    search.setKind(SearchBar::Kind::Rising);
    search.setInput(0);
    QTest::keyClick(&lanes, Qt::Key_F3);
    EXPECT_EQ(search.result(), QString::fromUtf8("Nalezeno 2× · vzorek 1"));
    EXPECT_EQ(lanes.mark(), 1u);
    QTest::keyClick(&lanes, Qt::Key_F3);
    EXPECT_EQ(lanes.mark(), 4u);
    QTest::keyClick(&lanes, Qt::Key_F3);
    EXPECT_EQ(search.result(), "Nenalezeno");
    EXPECT_EQ(lanes.mark(), 4u);
    QTest::keyClick(&lanes, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(lanes.mark(), 1u);
    search.setKind(SearchBar::Kind::Falling);
    QTest::keyClick(&lanes, Qt::Key_F3);
    EXPECT_EQ(search.result(), QString::fromUtf8("Nalezeno 2× · vzorek 3"));
    // An inverted input's rising edge is the received falling one.
    held.window.setInverted(0, true);
    search.setKind(SearchBar::Kind::Rising);
    QTest::keyClick(&lanes, Qt::Key_F3);
    EXPECT_EQ(lanes.mark(), 5u);
    search.setKind(SearchBar::Kind::AnyEdge);
    search.setInput(1);
    QTest::keyClick(&lanes, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(search.result(), "Nenalezeno");
    QTest::keyClick(&lanes, Qt::Key_F3);
    EXPECT_EQ(search.result(), QString::fromUtf8("Nalezeno 1× · vzorek 7"));
}

TEST(InputsSearch, AValueOrAPatternIsFoundAndCentred) {
    HeldInputsWindow held;
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += (i == 2500 ? "137" : i == 2600 ? "9" : "64") + std::string("\r\n");
    held.tick(text);
    LanesView& lanes = held.lanes();
    QTest::keyClick(&lanes, Qt::Key_Home);
    SearchBar& search = searchBar(held.window);
    search.setKind(SearchBar::Kind::Value);
    search.setText("137");
    search.find(true);
    EXPECT_EQ(search.result(), "Nalezeno: vzorek 2500");
    EXPECT_EQ(lanes.mark(), 2500u);
    EXPECT_NEAR(double(*lanes.sampleAt(lanes.width() / 2 + 38)), 2500, 2) << "centred";
    search.setText("138");
    search.find(true);
    EXPECT_EQ(search.result(), "Nenalezeno");
    // Input 3 high and input 6 low, Vstup 7 written first: 137 and 9 have it, 64 does not.
    search.setKind(SearchBar::Kind::Pattern);
    search.setText("x0xx 1xxx");
    search.find(true);
    EXPECT_EQ(search.result(), "Nalezeno: vzorek 2600");
    search.find(false);
    EXPECT_EQ(search.result(), "Nalezeno: vzorek 2500");
    search.setText("x0x");
    search.find(true);
    EXPECT_EQ(search.result(), QString::fromUtf8("Zadejte vzor osmi znaků 0, 1 nebo x."));
}

TEST(InputsSearch, ALongSearchRunsInSlicesWithProgressAndStorno) {
    HeldInputsWindow held;
    const std::size_t count = 3 * SearchBar::kSliceSamples;
    std::string text;
    text.reserve(count * 3);
    // 4 and 7 alternating: 6 fits their summary (4-7, bits 2 always, 0 and 1 sometimes), so
    // nothing is ruled out and the text is read.
    for (std::size_t i = 0; i + 1 < count; ++i) text += i % 2 ? "4\r\n" : "7\r\n";
    text += "6\r\n";
    held.tick(text);
    QTest::keyClick(&held.lanes(), Qt::Key_Home);  // a search starts in view
    SearchBar& search = searchBar(held.window);
    search.setText("6");
    for (const bool cancel : {true, false}) {
        search.find(true);
        ASSERT_TRUE(search.isSearching());
        EXPECT_TRUE(held.window.findChild<QWidget*>("searchProgress")->isVisible());
        auto* storno = held.window.findChild<QPushButton*>("searchCancel");
        EXPECT_TRUE(storno->isVisible());
        if (cancel) {
            QTest::mouseClick(storno, Qt::LeftButton);
            EXPECT_FALSE(search.isSearching());
            EXPECT_EQ(search.result(), QString::fromUtf8("Hledání zrušeno."));
            EXPECT_EQ(held.lanes().mark(), std::nullopt);
            continue;
        }
        auto* slices = held.window.findChild<QTimer*>("searchSlices");
        for (int i = 0; i < 10 && search.isSearching(); ++i) {
            QTimerEvent event(slices->timerId());
            QCoreApplication::sendEvent(slices, &event);
        }
        EXPECT_EQ(search.result(), QStringLiteral("Nalezeno: vzorek %1").arg(count - 1));
    }
}

// The focus goes back to where the search was opened from, so that a screen reader is not left
// at the window's title.
TEST(InputsSearch, EscapeClosesTheSearchNotTheWindowAndGivesTheFocusBack) {
    HeldInputsWindow held;
    QTest::keyClick(&held.lanes(), Qt::Key_F, Qt::ControlModifier);
    SearchBar& search = searchBar(held.window);
    ASSERT_TRUE(search.isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(search.isVisible());
    EXPECT_TRUE(held.window.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &held.lanes());
}

}  // namespace

namespace {

using inputs_view::ViewSaver;

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct InputsExport : testing::Test {
    HeldInputsWindow held;
    TempDir dir;
    ViewSaver& saver() { return held.window.saver(); }
    QString path(const char* name) { return QString::fromStdString((dir.path() / name).string()); }
    // Runs the slices that are waiting, as the event loop would.
    void runSlices() {
        auto* slices = held.window.findChild<QTimer*>("saveSlices");
        for (int i = 0; i < 100 && saver().isSaving(); ++i) {
            QTimerEvent event(slices->timerId());
            QCoreApplication::sendEvent(slices, &event);
        }
    }
};

TEST_F(InputsExport, CsvOfTheWholeHoldOrBetweenTheCursorsAndAPngOfTheView) {
    held.tick("3\r\nabc\r\n200\r\n7\r\n9\r\n11\r\n");
    QSignalSpy finished(&saver(), &ViewSaver::finished);
    saver().save(path("all.csv"), ViewSaver::Format::Csv, ViewSaver::Extent::Whole,
                 held.window.names(), 0);
    runSlices();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished[0][0].toString(), "");
    const std::string csv = fileText(dir.path() / "all.csv");
    EXPECT_TRUE(
        csv.starts_with("\xEF\xBB\xBF"
                        "vzorek;"))
        << csv;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 7) << csv;
    EXPECT_NE(csv.find("abc"), std::string::npos);

    held.lanes().setCursorA(4);
    held.lanes().setCursorB(2);
    saver().save(path("between.csv"), ViewSaver::Format::Csv, ViewSaver::Extent::BetweenCursors,
                 held.window.names(), 0);
    runSlices();
    const std::string between = fileText(dir.path() / "between.csv");
    EXPECT_EQ(std::count(between.begin(), between.end(), '\n'), 3) << between;

    saver().save(path("view.png"), ViewSaver::Format::Png, ViewSaver::Extent::Visible,
                 held.window.names(), 0);
    const QImage png(path("view.png"));
    EXPECT_EQ(png.size(), held.lanes().grab().size());
}

TEST_F(InputsExport, StornoLeavesNothingUnderTheNameAndAClearStopsAnExport) {
    std::string text;
    for (std::size_t i = 0; i < 3 * ViewSaver::kSliceSamples; ++i) text += "5\r\n";
    held.tick(text);
    QSignalSpy finished(&saver(), &ViewSaver::finished);
    saver().save(path("big.vcd"), ViewSaver::Format::Vcd, ViewSaver::Extent::Whole,
                 held.window.names(), 0);
    ASSERT_TRUE(saver().isSaving());
    auto* progress = held.window.findChild<QProgressDialog*>("saveProgress");
    ASSERT_NE(progress, nullptr);
    auto* storno = progress->findChild<QPushButton*>();
    ASSERT_NE(storno, nullptr);
    EXPECT_EQ(storno->text(), "Storno");
    QTest::mouseClick(storno, Qt::LeftButton);
    EXPECT_FALSE(saver().isSaving());
    EXPECT_EQ(finished.back()[0].toString(), QString::fromUtf8("Ukládání zrušeno."));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing half-written";

    saver().save(path("big.csv"), ViewSaver::Format::Csv, ViewSaver::Extent::Whole,
                 held.window.names(), 0);
    ASSERT_TRUE(saver().isSaving());
    held.clear();
    EXPECT_FALSE(saver().isSaving());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(InputsExport, AFailureIsSaidInCzech) {
    held.tick(linesOf({1, 2}));
    QSignalSpy finished(&saver(), &ViewSaver::finished);
    saver().save(path("no/such/folder.csv"), ViewSaver::Format::Csv, ViewSaver::Extent::Whole,
                 held.window.names(), 0);
    runSlices();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished[0][0].toString().isEmpty());
    auto* notice = held.window.findChild<QMessageBox*>("saveNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), finished[0][0].toString());
}

TEST_F(InputsExport, CtrlSOpensTheDialogInDataTxtsFolderAndTheExtensionChoosesTheFormat) {
    QTest::keyClick(&held.lanes(), Qt::Key_S, Qt::ControlModifier);
    auto* dialog = held.window.findChild<QFileDialog*>("saveDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::filesystem::path(dialog->directory().absolutePath().toStdString()),
              std::filesystem::path(reading::valueLogPath()).parent_path());
    EXPECT_EQ(dialog->nameFilters().size(), 3);
    dialog->reject();
    using F = ViewSaver::Format;
    EXPECT_EQ(ViewSaver::formatOf("a.VCD", F::Csv), F::Vcd);
    EXPECT_EQ(ViewSaver::formatOf("a.png", F::Csv), F::Png);
    EXPECT_EQ(ViewSaver::formatOf("a.csv", F::Png), F::Csv);
    EXPECT_EQ(ViewSaver::formatOf("a.txt", F::Vcd), F::Vcd);
}

}  // namespace

namespace {

QString accessibleText(QObject* object, QAccessible::Text text) {
    return QAccessible::queryAccessibleInterface(object)->text(text);
}

TEST(InputsAccessibility, LampsAreIndicatorsAndTheLanesAChartThatDescribesTheView) {
    HeldInputsWindow held;
    held.tick(linesOf({1, 0, 1, 0, 9}));
    Lamp& lamp3 = lamp(held.window, 3);
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(&lamp3);
    EXPECT_EQ(said->role(), QAccessible::Indicator);
    EXPECT_EQ(said->text(QAccessible::Name), "Vstup 3: log. 1");
    EXPECT_EQ(said->text(QAccessible::Description), held.window.lampToolTip(3));
    LanesView& lanes = held.lanes();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&lanes)->role(), QAccessible::Chart);
    const QString description = accessibleText(&lanes, QAccessible::Description);
    EXPECT_TRUE(
        description.startsWith(QString::fromUtf8("Vzorky 0 až 4 z 5. Vstup 0: na konci "
                                                 "log. 1, změn 4; ")))
        << description.toStdString();
    EXPECT_TRUE(description.contains(QString::fromUtf8("Vstup 3: na konci log. 1, změn 1")));
}

TEST(InputsAccessibility, EveryControlHasACzechName) {
    HeldInputsWindow held;
    QTest::keyClick(&held.lanes(), Qt::Key_F, Qt::ControlModifier);  // the search's too
    for (QWidget* widget : held.window.findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(&held.window)) continue;
        if (widget->parentWidget() != nullptr &&
            qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
            continue;
        const QString name = accessibleText(widget, QAccessible::Name);
        EXPECT_FALSE(name.isEmpty())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        // Qt's own combo box gives its entry as the name on Linux.
        if (!widget->accessibleName().isEmpty()) {
            EXPECT_EQ(name.toStdString(), widget->accessibleName().toStdString());
        }
    }
    // A combo box's entry is its text, which is where Orca takes the value from.
    auto* axis = held.window.findChild<QComboBox*>("axis");
    QAccessibleTextInterface* entry = QAccessible::queryAccessibleInterface(axis)->textInterface();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(0, entry->characterCount()), QString::fromUtf8("vzorek č."));
}

// A change of the lamps is announced at once, and then at most once a second: what changed
// meanwhile waits for the second to pass, on the test's clock.
TEST(InputsAccessibility, TheLampsChangesAreAnnouncedAtMostOnceASecond) {
    HeldInputsWindow held;
    auto* announcement = held.window.findChild<QLabel*>("lampsAnnouncement");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(announcement)->role(),
              QAccessible::Notification);
    held.tick(linesOf({0}));
    EXPECT_TRUE(announcement->text().startsWith("Vstup 0: log. 0, Vstup 1: log. 0"));
    held.now.monotonicMs += 300;
    held.tick(linesOf({8}));
    EXPECT_TRUE(announcement->text().startsWith("Vstup 0: log. 0")) << "not yet";
    held.now.monotonicMs += 300;
    held.tick(linesOf({9}));
    auto* timer = held.window.findChild<QTimer*>("announceTimer");
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 700) << "a second after the last announcement";
    held.now.monotonicMs += 400;
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
    EXPECT_EQ(announcement->text(), "Vstup 0: log. 1, Vstup 3: log. 1");
}

// What a screen reader says of the lamps: the notification as it is shown, recorded from Qt's
// accessibility events for as long as this lives.
struct ShownAnnouncements {
    std::vector<QString> said;
    ShownAnnouncements() : previous_(QAccessible::installUpdateHandler(record)) {
        current = this;
        // As a screen reader connecting would: without it, Qt sends no events at all.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~ShownAnnouncements() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(previous_);
    }

private:
    static void record(QAccessibleEvent* event) {
        if (event->type() != QAccessible::ObjectShow) return;
        if (auto* label = qobject_cast<QLabel*>(event->object()))
            if (label->objectName() == "lampsAnnouncement") current->said.push_back(label->text());
    }
    static inline ShownAnnouncements* current = nullptr;
    QAccessible::UpdateHandler previous_;
};

// Shown at each announcement while the window is open; never while it is closed, nor empty
// when it opens.
TEST(InputsAccessibility, TheAnnouncementIsShownOnlyWhileTheWindowIsOpen) {
    ShownAnnouncements shown;
    HeldInputsWindow held;
    EXPECT_TRUE(shown.said.empty()) << "nothing to say when it opens";
    held.tick(linesOf({0}));
    held.now.monotonicMs += 1100;
    held.tick(linesOf({1}));
    ASSERT_EQ(shown.said.size(), 2u);
    EXPECT_TRUE(shown.said[0].startsWith("Vstup 0: log. 0, Vstup 1: log. 0"));
    EXPECT_EQ(shown.said[1], "Vstup 0: log. 1");
    held.window.hide();
    held.now.monotonicMs += 1100;
    held.tick(linesOf({0}));
    held.window.show();
    EXPECT_EQ(shown.said.size(), 2u) << "closed, it said nothing, nor what changed meanwhile";
    held.now.monotonicMs += 1100;
    held.tick(linesOf({1}));
    ASSERT_EQ(shown.said.size(), 3u);
    EXPECT_EQ(shown.said[2], "Vstup 0: log. 1");
}

}  // namespace

namespace {

// Ten values a tenth of a second apart, five silent seconds, a stop and a start, ten more.
void tickWithPauses(HeldInputsWindow& held) {
    const auto tenTicks = [&] {
        for (int i = 0; i < 10; ++i) {
            held.tick(linesOf({i % 2}));
            held.now.monotonicMs += 100;
            held.now.wallClockMs += 100;
        }
    };
    tenTicks();
    held.now.monotonicMs += 5000;
    held.now.wallClockMs += 5000;
    tenTicks();
    held.hold.receptionChanged({reading::ReceptionEvent::Kind::Stopped, held.stamp(), 0});
    held.now.monotonicMs += 3000;
    held.now.wallClockMs += 3000;
    held.hold.receptionChanged({reading::ReceptionEvent::Kind::Started, held.stamp(), 86'806});
    tenTicks();
}

TEST(InputsTimeAxis, StretchesWithoutSamplesAreBezDatAndBetweenSamplesTheLevelHolds) {
    HeldInputsWindow held;
    tickWithPauses(held);
    LanesView& lanes = held.lanes();
    held.window.findChild<QComboBox*>("axis")->setCurrentIndex(1);  // čas [s]
    EXPECT_EQ(lanes.axis(), LanesView::Axis::Seconds);
    QTest::keyClick(&lanes, Qt::Key_F);
    const QImage& picture = lanes.picture();
    const LaneGeometry g = lanes.geometry();
    const auto columnOf = [&](double seconds) {
        // The whole view spans from the first sample to a period past the last.
        return g.left + int(seconds / 10.9 * g.columns());
    };
    const int row = g.lowRow(0);
    // Within the first second: each column has a level (a sample, or the one held).
    for (int x = columnOf(0.05); x < columnOf(0.85); ++x)
        EXPECT_NE(picture.pixel(x, row), LaneColors::kNoData) << x;
    // The silent five seconds, and the three after the stop.
    for (const double at : {2.0, 3.0, 4.5, 7.0, 8.0})
        EXPECT_EQ(picture.pixel(columnOf(at), row), LaneColors::kNoData) << at;
    // A sample is where its time puts it: at the first logical pixel from its start (above 1
    // the pixel its start falls in may begin in a column of the sample before).
    for (const inputs_view::SampleIndex k : {0u, 5u, 12u, 25u})
        EXPECT_EQ(lanes.sampleAt(int(std::ceil(lanes.xOf(k)))), k) << k;
}

// Ticks a tenth of a second apart, one of them held up for a second (late: its samples' times
// are uncertain) in the middle.
TEST(InputsTimeAxis, ALateTicksSamplesAreMarkedOnTheAxis) {
    HeldInputsWindow held;
    for (int i = 0; i < 20; ++i) {
        held.now.monotonicMs += i == 10 ? 1000 : 100;
        held.now.wallClockMs += i == 10 ? 1000 : 100;
        held.tick(linesOf({i % 2, 1}));
    }
    ASSERT_TRUE(held.hold.inputs().timeOf(20)->uncertain);
    ASSERT_FALSE(held.hold.inputs().timeOf(22)->uncertain);
    LanesView& lanes = held.lanes();
    // In device pixels, as the grab is: the column the sample's start falls in.
    const auto markedAt = [&](inputs_view::SampleIndex k) {
        const QImage shown = lanes.grab().toImage();
        const double scale = lanes.devicePixelRatioF();
        return shown.pixel(int(lanes.xOf(k) * scale), lanes.geometry().axisTop + 1) ==
               LaneColors::kUncertain;
    };
    // On the sample axis, which has no time, nothing is marked.
    EXPECT_FALSE(markedAt(20));
    held.window.findChild<QComboBox*>("axis")->setCurrentIndex(1);  // čas [s]
    // The whole hold (a tick in a few dozen columns), and a few ticks (one in a hundred).
    for (const bool whole : {true, false}) {
        if (whole)
            QTest::keyClick(&lanes, Qt::Key_F);
        else
            lanes.showRange(17, 25);
        EXPECT_TRUE(markedAt(20)) << whole;
        EXPECT_TRUE(markedAt(21)) << whole;   // the same tick
        EXPECT_FALSE(markedAt(18)) << whole;  // the tick before, a second earlier
        EXPECT_FALSE(markedAt(22)) << whole;  // the tick after
    }
}

TEST(InputsTimeAxis, CursorsGiveDeltaTAndItsFrequency) {
    HeldInputsWindow held;
    tickWithPauses(held);
    held.lanes().setCursorA(2);
    held.lanes().setCursorB(6);
    const QString figures = held.window.findChild<QLabel*>("cursorFigures")->text();
    EXPECT_TRUE(
        figures.contains(QString::fromUtf8("Δt = 0,400 s, f = 1/Δt = 2,500 Hz (čas ±0,1 s)")))
        << figures.toStdString();
}

}  // namespace
