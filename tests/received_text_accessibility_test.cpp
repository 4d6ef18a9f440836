// SPDX-License-Identifier: GPL-3.0-or-later
// Text4 as a screen reader sees it through Qt's accessibility interfaces: attribute runs, text
// units, the events for caret, selection, insert and clear, the cap on an answer, and clamping.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <vector>

#include "accessible_text.h"
#include "held_text_view.h"
#include "received_text_view.h"
#include "status_label.h"

namespace {

using text_view::ReceivedTextView;

// Checks what an accessibility client gets from a HeldTextView: the answers to its queries through
// QAccessibleTextInterface, and the events Qt sends when the view changes. A handler copies
// incoming events into one list shared by the tests, which look there through last() or by
// position. The fixture empties the list once the window is up, and tests empty it again before an
// action whose events could be mistaken for earlier ones. The status label is checked through the
// same list, while the clamping of offsets needs neither view nor events.
struct Event {
    QAccessible::Event type;
    // Stays -1 for event types recordEvent does not unpack; no real offset is negative, so an
    // unfilled field cannot pass for position 0.
    int a = -1, b = -1;  // the cursor, the selection's ends, or the text's position
    QString text;
};
// At namespace scope because Qt's update handler is a plain function pointer and carries no
// context through which to reach a fixture.
std::vector<Event> events;

// Copies the values out instead of keeping the pointer, since the event belongs to its sender and
// may be gone once the handler returns. Each static_cast is sound because the type has been
// compared first, and Qt pairs these types with these event classes.
void recordEvent(QAccessibleEvent* event) {
    Event seen{event->type(), -1, -1, {}};
    if (event->type() == QAccessible::TextCaretMoved)
        seen.a = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
    if (event->type() == QAccessible::TextSelectionChanged) {
        seen.a = static_cast<QAccessibleTextSelectionEvent*>(event)->selectionStart();
        seen.b = static_cast<QAccessibleTextSelectionEvent*>(event)->selectionEnd();
    }
    if (event->type() == QAccessible::TextInserted) {
        seen.a = static_cast<QAccessibleTextInsertEvent*>(event)->changePosition();
        seen.text = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
    }
    if (event->type() == QAccessible::TextRemoved) {
        seen.a = static_cast<QAccessibleTextRemoveEvent*>(event)->changePosition();
        seen.text = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
    }
    // Events of other types are kept too, with their type alone; the status label's test looks for
    // ObjectShow this way.
    events.push_back(seen);
}

// Order matters in SetUp: the handler is installed and accessibility made active before the view
// is shown. TearDown undoes both while the view still exists, so whatever its destruction reports
// is not recorded.
struct Accessible : testing::Test {
    HeldTextView view;
    // Not owned: it is part of the interface Qt keeps for the view, and must not be deleted here.
    QAccessibleTextInterface* text = nullptr;
    void SetUp() override {
        QAccessible::installUpdateHandler(recordEvent);
        // As a screen reader connecting would: without it, Qt sends no events at all.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        view.resize(300, 200);
        view.show();
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so the tests can use
        // `text` without checking it for null.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        text = QAccessible::queryAccessibleInterface(&view)->textInterface();
        ASSERT_NE(text, nullptr);
        // Drops whatever events showing the window has caused.
        events.clear();
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(nullptr);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    }
    // Searches from the newest event back and returns null if there is none of that type. The
    // pointer leads into `events`, so it is good only until the next event is recorded or the list
    // is cleared.
    const Event* last(QAccessible::Event type) const {
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->type == type) return &*e;
        return nullptr;
    }
};

TEST_F(Accessible, TheWholeTextIsOneAttributeRun) {
    view.append("117\r\n5\r\n");
    // The text has 8 characters: offset 0 is its start, 2 the end of "117" and 6 the CR of the
    // second line break. All three must report the same run, 0 to 8.
    for (int offset : {0, 2, 6}) {
        int start = -1, end = -1;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, text->characterCount()) << "a run that ends at the offset cut lines short";
    }
}

TEST_F(Accessible, TextUnitsComeFromTheLineIndex) {
    // Past the most one answer carries: units found from the whole text would not reach these.
    std::string before;
    while (before.size() <= text_view::kMaxAccessibleCharacters) before += "12\r\n";
    // Where the sentence line starts; the offsets in the rows below are relative to it.
    const int at = static_cast<int>(before.size());
    // Windows-1250: "Šel domů. Pak spát." then "137"; one character per byte.
    view.append(before +
                "\x8A"
                "el dom\xF9. Pak sp\xE1t.\r\n137\r\n");
    // The two sentences take 19 characters, so the line break is at 19 and 20 and "137" starts at
    // 21.
    const QString first = QString::fromUtf8("Šel domů. Pak spát.\r\n");
    // For example, offset 5 is the "o" of "domů", a word from 4 to 8, with the blank before it and
    // the full stop after it. Offset 22 is the "3" of "137"; the text ends with that line's break,
    // so the line after it is empty.
    const struct {
        const char* name;
        int offset;
        QAccessible::TextBoundaryType boundary;
        QString at, before, after;
    } rows[] = {
        {"a character", 1, QAccessible::CharBoundary, "e", QString::fromUtf8("Š"), "l"},
        {"a line break is one character", 19, QAccessible::CharBoundary, "\r\n", ".", "1"},
        {"a word", 5, QAccessible::WordBoundary, QString::fromUtf8("domů"), " ", "."},
        {"a sentence", 11, QAccessible::SentenceBoundary, QString::fromUtf8("Pak spát."),
         QString::fromUtf8("Šel domů. "), "\r\n"},
        {"a line is a row, up to its line break", 22, QAccessible::LineBoundary, "137",
         QString::fromUtf8("Šel domů. Pak spát."), ""},
        {"a paragraph", 0, QAccessible::ParagraphBoundary, first, "12\r\n", "137\r\n"},
    };
    for (const auto& row : rows) {
        int start = 0, end = 0;
        const int offset = at + row.offset;
        EXPECT_EQ(text->textAtOffset(offset, row.boundary, &start, &end), row.at) << row.name;
        // The reported start and end must be positions in the whole text, not in the line or in a
        // capped part: reading between them has to give the same unit again.
        EXPECT_EQ(text->text(start, end), row.at) << row.name << ": its offsets";
        EXPECT_EQ(text->textBeforeOffset(offset, row.boundary, &start, &end), row.before)
            << row.name;
        EXPECT_EQ(text->textAfterOffset(offset, row.boundary, &start, &end), row.after) << row.name;
    }
}

TEST_F(Accessible, CaretAndSelectionChangesAreEvents) {
    view.append("12\r\n34");
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    events.clear();
    QTest::keyClick(&view, Qt::Key_Right);
    ASSERT_NE(last(QAccessible::TextCaretMoved), nullptr) << "by a key";
    EXPECT_EQ(last(QAccessible::TextCaretMoved)->a, 1);
    // The caret keeps its column: from offset 1 in "12" it goes to column 1 of "34", which starts
    // at 4, hence 5. The anchor stays at 1.
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_NE(last(QAccessible::TextSelectionChanged), nullptr) << "by Shift and an arrow";
    EXPECT_EQ(last(QAccessible::TextSelectionChanged)->a, 1);
    EXPECT_EQ(last(QAccessible::TextSelectionChanged)->b, 5);

    events.clear();
    // Selects "34"; the caret goes to the second offset, 6, which is the text's end.
    text->setSelection(0, 4, 6);  // by the screen reader itself
    ASSERT_NE(last(QAccessible::TextSelectionChanged), nullptr);
    EXPECT_EQ(last(QAccessible::TextSelectionChanged)->a, 4);
    EXPECT_EQ(last(QAccessible::TextCaretMoved)->a, 6);

    events.clear();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, 5));  // by the mouse
    EXPECT_NE(last(QAccessible::TextCaretMoved), nullptr);
}

// Up or Down with a selection clears it and moves the caret a row from where it stood, as Qt's
// text boxes do. The move is told before the clearing, in the order of Qt's own boxes, with
// which Orca says the line the caret came to (tools/listen.sh: Right, Shift+Right, Down).
TEST_F(Accessible, UpOrDownWithASelectionClearsItAndMovesTheCaretALine) {
    view.append("10\r\n200\r\n3000\r\n4");
    view.setFocus();
    const struct {
        const char* name;
        // The anchor is the end that stays and the cursor the end that moves, so the anchor may be
        // the larger of the two.
        std::size_t anchor, cursor;
        Qt::Key key;
        int caret;
    } rows[] = {
        {"down, selected downwards", 4, 9, Qt::Key_Down, 15},
        {"up, selected upwards", 9, 4, Qt::Key_Up, 0},
        {"up from within a line", 4, 6, Qt::Key_Up, 2},
        {"down from all of it", 0, 16, Qt::Key_Down, 16},
    };
    // The rows start at offsets 0, 4, 9 and 15, and the text ends at 16. A caret at 6 is in column
    // 2 of "200", so Up takes it to offset 2, the end of "10".
    for (const auto& row : rows) {
        view.select(row.anchor, row.cursor);
        events.clear();
        QTest::keyClick(&view, row.key);
        EXPECT_FALSE(view.hasSelection()) << row.name;
        EXPECT_EQ(text->cursorPosition(), row.caret) << row.name;
        const auto selection = std::find_if(events.begin(), events.end(), [](const Event& e) {
            return e.type == QAccessible::TextSelectionChanged;
        });
        const auto caret = std::find_if(events.begin(), events.end(), [](const Event& e) {
            return e.type == QAccessible::TextCaretMoved;
        });
        ASSERT_NE(selection, events.end()) << row.name;
        // A cleared selection is reported as one with equal ends.
        EXPECT_EQ(selection->a, selection->b) << row.name;
        // Down on the last row leaves the caret at 16, so there no caret event is demanded, just
        // the clearing.
        if (row.caret != static_cast<int>(row.cursor)) {
            ASSERT_NE(caret, events.end()) << row.name;
            EXPECT_LT(caret - events.begin(), selection - events.begin()) << row.name;
            EXPECT_EQ(caret->a, row.caret) << row.name;
        }
    }
}

TEST_F(Accessible, InsertAndClearAreEvents) {
    view.append("7\r\n");
    ASSERT_NE(last(QAccessible::TextInserted), nullptr);
    EXPECT_EQ(last(QAccessible::TextInserted)->text, "7\r\n");
    view.append("8");
    // "7\r\n" takes three characters, the line break counting as two, so the next insertion is at
    // 3.
    EXPECT_EQ(last(QAccessible::TextInserted)->a, 3);
    view.clear();
    ASSERT_NE(last(QAccessible::TextRemoved), nullptr) << "a client would keep the old text";
    EXPECT_EQ(last(QAccessible::TextRemoved)->a, 0);
    EXPECT_EQ(last(QAccessible::TextRemoved)->text, "7\r\n8");
    EXPECT_EQ(text->characterCount(), 0);
}

TEST_F(Accessible, EveryAnswerIsCappedWellUnderTheBusLimit) {
    const std::size_t cap = text_view::kMaxAccessibleCharacters;
    view.append(std::string(cap + 4096, 'x'));  // one long line, in pieces
    EXPECT_EQ(text->text(0, text->characterCount()).size(), static_cast<qsizetype>(cap));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&view)->text(QAccessible::Value).size(),
              static_cast<qsizetype>(cap));
    int start = 0, end = 0;
    EXPECT_EQ(text->textAtOffset(5, QAccessible::NoBoundary, &start, &end).size(),
              static_cast<qsizetype>(cap));
    // The offsets must describe what was returned, not what was asked for; otherwise a client
    // going on from `end` would miss the part cut off.
    EXPECT_EQ(end - start, static_cast<int>(cap));
    EXPECT_LE(text->textAtOffset(5, QAccessible::LineBoundary, &start, &end).size(), 512);
}

TEST_F(Accessible, AStatusChangeIsANotificationShownAgain) {
    form::StatusLabel status(QStringLiteral("COM VYPNUT"));
    status.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&status));
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(&status);
    EXPECT_EQ(seen->role(), QAccessible::Notification);
    // Without this, the event from the label's first show() could satisfy the check for ObjectShow
    // below.
    events.clear();
    status.showStatus(QStringLiteral("COM ZAPNUT"));
    EXPECT_EQ(seen->text(QAccessible::Name), "COM ZAPNUT");
    EXPECT_NE(last(QAccessible::ObjectShow), nullptr) << "the event screen readers present";
}

// Qt's text interface counts in int and the view in std::size_t, so offsets past INT_MAX are
// reported as INT_MAX. 2^31 is the first such value, and 2^32 + 5 would look like a valid small
// offset if merely cut to 32 bits.
TEST(AccessibleOffsets, BeyondWhatAnIntHoldsAreClampedNeverWrapped) {
    const struct {
        std::size_t offset;
        int expected;
    } rows[] = {{0, 0},
                {123, 123},
                {static_cast<std::size_t>(INT_MAX), INT_MAX},
                {std::size_t{1} << 31, INT_MAX},         // wrapped: -2147483648
                {(std::size_t{1} << 32) + 5, INT_MAX}};  // wrapped: 5
    for (const auto& row : rows) EXPECT_EQ(text_view::clampedOffset(row.offset), row.expected);
}

}  // namespace
