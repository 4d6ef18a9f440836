// SPDX-License-Identifier: GPL-3.0-or-later
// Text4 beside a real read-only QPlainTextEdit (selectable by keyboard too) of the same size,
// font and text: the same keys and clicks must leave the caret, the selection and the scroll
// bar where Qt's own box leaves them.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "held_text_view.h"
#include "shown_text.h"

namespace {

// Every third line from 0 on carries words after its number: "0 alfa beta", "1", "2", "3 alfa
// beta". The last line ends in CRLF as well, so the text closes with an empty line.
std::string numberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + (i % 3 ? "" : " alfa beta") + "\r\n";
    return text;
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Holds the two boxes that each test drives side by side. show() has to come first: it gives both
// the same look and text and puts both carets at the start. After that press() sends a key to
// both, and expectAsQt() compares them in byte offsets, with Qt's positions converted by
// offsetOf().
struct AgainstQt : testing::Test {
    HeldTextView view;
    QPlainTextEdit qt;

    // The view takes the raw bytes and Qt's box takes the text the view made of them, so a
    // difference found later can't come from decoding. A failed ASSERT here leaves only show();
    // the test that called it runs on.
    void show(const std::string& bytes) {
        // Rows are wrapped by font and width, so both must be equal before any row, page or pixel
        // can be compared.
        for (QAbstractScrollArea* box :
             {static_cast<QAbstractScrollArea*>(&view), static_cast<QAbstractScrollArea*>(&qt)}) {
            box->setFont(QFont("Arial", 24));
            box->resize(177, 252);
        }
        qt.setReadOnly(true);
        // Must follow setReadOnly(), which sets interaction flags of its own and would drop the
        // keyboard selection asked for here.
        qt.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // With the bar always there, the width left for text, and so the wrapping, doesn't depend
        // on how long the text is.
        qt.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.append(bytes);
        qt.setPlainText(view.text());
        view.show();
        qt.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&qt));
        // Ctrl+Home makes both start from offset 0 at the top, wherever filling them left the
        // caret and the scroll bar.
        press({Qt::Key_Home, Qt::ControlModifier});
    }
    void press(Key key) {
        QTest::keyClick(&view, key.key, key.modifiers);
        QTest::keyClick(&qt, key.key, key.modifiers);
    }
    // Qt's position as a byte offset: each line break is two bytes here, one character there.
    std::size_t offsetOf(int position) const {
        // Adds one for each break before the position. In "alfa\r\n1" Qt's position 5, the "1",
        // has one break before it and gives 6; position 4, the break itself, gives 4, its CR. In a
        // text without breaks, position and offset are the same. Past the end the result still
        // grows with the position, so callers keep within the text.
        return static_cast<std::size_t>(position + qt.toPlainText().left(position).count(u'\n'));
    }
    // The caret stands at one end of the selection, so the anchor is whichever end the caret is
    // not at. Only the view is described, for the message of a failed comparison.
    std::string where() const {
        return "caret " + std::to_string(view.cursorOffset()) + " anchor " +
               std::to_string(view.selectionStart() == view.cursorOffset() ? view.selectionEnd()
                                                                           : view.selectionStart());
    }
    // The anchor isn't compared directly: the same caret with the same selected text pins it down,
    // save where the text repeats itself on both sides of the caret.
    void expectAsQt(const std::string& step) {
        EXPECT_EQ(view.cursorOffset(), offsetOf(qt.textCursor().position())) << step;
        // QTextCursor::selectedText() gives U+2029 for a line break, while the view's selected
        // text has a plain line feed.
        EXPECT_EQ(view.selectedText(), qt.textCursor().selectedText().replace(u'\u2029', u'\n'))
            << step;
        // What is at the top: Qt's scroll bar counts a line it has not laid out yet as a row.
        EXPECT_EQ(view.offsetAt(QPoint(1, 22)),
                  offsetOf(qt.cursorForPosition(QPoint(1, 22)).position()))
            << step;
    }
};

struct Keys {
    // Also becomes the end of the test's name, so it must be unique in its table and made of
    // letters, digits and underscores only.
    const char* name;
    std::string text;
    std::vector<Key> keys;
    // GoogleTest finds this by the argument's type and prints the name for a failed case, instead
    // of the whole text and key list.
    friend void PrintTo(const Keys& k, std::ostream* os) { *os << k.name; }
};

class KeysAgainstQt : public AgainstQt, public testing::WithParamInterface<Keys> {};

TEST_P(KeysAgainstQt, LeaveTheCaretTheSelectionAndTheViewAsQtDoes) {
    show(GetParam().text);
    int step = 0;
    // State carries over from key to key, so one wrong step can make the later ones fail too. The
    // first number reported is the one to look at; it counts from 0 in the case's key list.
    for (const Key& key : GetParam().keys) {
        press(key);
        expectAsQt("after key " + std::to_string(step++));
    }
}

const Key pageDown{Qt::Key_PageDown}, pageUp{Qt::Key_PageUp};
const Key shiftPageDown{Qt::Key_PageDown, Qt::ShiftModifier};
const Key shiftPageUp{Qt::Key_PageUp, Qt::ShiftModifier};
const Key down{Qt::Key_Down}, up{Qt::Key_Up}, right{Qt::Key_Right};
const Key wordRight{Qt::Key_Right, Qt::ControlModifier},
    wordLeft{Qt::Key_Left, Qt::ControlModifier};
const Key selectWordRight{Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier};
const Key selectWordLeft{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier};
const Key lineDown{Qt::Key_Down, Qt::ControlModifier}, lineUp{Qt::Key_Up, Qt::ControlModifier};
const Key textEnd{Qt::Key_End, Qt::ControlModifier};

// Some keys are there to run into an edge. Five page ups after three page downs push against the
// start of the text, and two page downs after Ctrl+End and one page up push against its end. Six
// rights choose a column that the lines "1", "" and "x" are too short for, so the caret must
// remember it on the way; the later right gives up the remembered column.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysAgainstQt,
    testing::Values(
        Keys{"PageDownAndPageUpMoveTheCaretWithTheView",
             numberedLines(60),
             {pageDown, pageDown, pageDown, pageUp, pageUp, pageUp, pageUp, pageUp, down, textEnd,
              pageUp, pageDown, pageDown}},
        Keys{"ShiftPageDownAndShiftPageUpSelect",
             numberedLines(40),
             {right, shiftPageDown, shiftPageDown, shiftPageUp, down, shiftPageUp}},
        Keys{"PagingAWrappedLine",
             [] {
                 std::string line;
                 // Gives 0, 37, 74 and so on, wrapping at 256: the eighth number is 7 * 37 = 259,
                 // so 3. Numbers of one to three digits make rows of uneven length, and all 80
                 // stand in one line, so paging has to go by wrapped rows, not by lines.
                 for (int i = 0; i < 80; ++i) line += std::to_string(i * 37 % 256) + " ";
                 return line + "\r\nkonec\r\n";
             }(),
             {pageDown, pageDown, pageDown, shiftPageUp, pageDown, pageDown, pageDown, pageDown}},
        Keys{"UpAndDownKeepTheColumnThroughShorterLines",
             "alfa beta\r\n1\r\n\r\ngama delta\r\nx\r\n",
             {right, right, right, right, right, right, down, down, down, down, up, up, up, right,
              up}},
        Keys{"CtrlLeftAndCtrlRightMoveByWords",
             "alfa, beta.gama  (x) 12-34 x\r\nnext line\r\n\r\n end",
             {wordRight, wordRight, wordRight, wordRight, wordRight, wordRight, wordRight,
              wordRight, wordRight, wordRight, wordRight, wordRight, wordRight, wordRight,
              wordRight, wordRight, wordLeft,  wordLeft,  wordLeft,  wordLeft,  wordLeft,
              wordLeft,  wordLeft,  wordLeft,  wordLeft}},
        Keys{"CtrlShiftLeftAndRightSelectWords",
             "255 137 42\r\n\xe8\xed\x9a\x9e\xed 7",
             {right, selectWordRight, selectWordRight, selectWordRight, selectWordRight,
              selectWordLeft, wordRight, selectWordLeft, selectWordLeft}},
        Keys{"CtrlUpAndCtrlDownScrollALine",
             numberedLines(30),
             {lineDown, lineDown, lineDown, lineUp, down, lineDown, lineUp, lineUp, lineUp}}),
    [](const auto& info) { return std::string(info.param.name); });

// A drag after a double click goes by words, after a triple click by lines.
void sendMouse(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // The button argument is the one that caused the event, hence none for a move, while buttons
    // is what is held once it has happened: the left one after a press, none after a release.
    QMouseEvent event(type, at, viewport->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    // Delivered at once, past the window system, so the box has dealt with each event before the
    // next one is made.
    QApplication::sendEvent(viewport, &event);
}

// Two clicks send press, release, press, double click, then the move and the last release. Three
// send press, release, press, double click, release, press, then the move and the release; the
// third press counts as a triple click because it follows the double click at once and at the same
// point.
void clicksThenDrag(QWidget* viewport, int clicks, QPoint from, QPoint to) {
    for (int click = 1; click <= clicks; ++click) {
        sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
        if (click == 2) sendMouse(viewport, QEvent::MouseButtonDblClick, from, Qt::LeftButton);
        // The last click stays held, which is what makes the following move a drag.
        if (click < clicks) sendMouse(viewport, QEvent::MouseButtonRelease, from, Qt::NoButton);
    }
    sendMouse(viewport, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

struct Drag {
    const char* name;
    int clicks;
    std::size_t from, to;  // byte offsets of the characters pressed on and dragged to
    friend void PrintTo(const Drag& d, std::ostream* os) { *os << d.name; }
};

class DragAgainstQt : public AgainstQt, public testing::WithParamInterface<Drag> {};

TEST_P(DragAgainstQt, SelectsWhatQtSelects) {
    show("alfa beta gama\r\n137 255\r\n42 delta\r\n");
    // Finds the middle of a character in the view. characterRect() answers in screen coordinates,
    // so the point is brought back into the viewport's own.
    const auto pointAt = [&](std::size_t offset) {
        return view.viewport()->mapFromGlobal(view.characterRect(offset).center());
    };
    clicksThenDrag(view.viewport(), GetParam().clicks, pointAt(GetParam().from),
                   pointAt(GetParam().to));
    // Qt's box gets the points measured in the view. This works because both viewports have the
    // same size, font and text, and as long as the first drag hasn't scrolled the view, since the
    // points are measured again here.
    clicksThenDrag(qt.viewport(), GetParam().clicks, pointAt(GetParam().from),
                   pointAt(GetParam().to));
    expectAsQt(where());
}

// Offsets count two bytes for each break: "alfa" starts at 0, "beta" at 5, "gama" at 10, "137" at
// 16, "255" at 20, "42" at 25 and "delta" at 28. So 1 to 18 goes from the "l" of "alfa" to the "7"
// of "137", and 26 to 6 from the "2" of "42" back to the "e" of "beta".
INSTANTIATE_TEST_SUITE_P(Drags, DragAgainstQt,
                         testing::Values(Drag{"ByWordsForwards", 2, 1, 18},
                                         Drag{"ByWordsOntoTheNearerEnd", 2, 6, 21},
                                         Drag{"ByWordsBackwards", 2, 17, 2},
                                         Drag{"ByLinesForwards", 3, 2, 19},
                                         Drag{"ByLinesBackwards", 3, 26, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Held beyond the bottom without moving, the selection goes on to the end, as in Qt's boxes
// (where it is the timer that scrolls, not the mouse's moves).
TEST_F(AgainstQt, ADragHeldBelowTheViewScrollsOnToTheEnd) {
    show(numberedLines(60));
    QWidget* viewport = view.viewport();
    sendMouse(viewport, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    // The only move sent, to 40 pixels below the bottom edge. Whatever scrolls after it has to
    // come from the view itself.
    sendMouse(viewport, QEvent::MouseMove, QPoint(10, viewport->height() + 40), Qt::LeftButton);
    // qWaitFor() runs the event loop, without which no timer would fire, and ends as soon as both
    // conditions hold or after ten seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return view.selectionEnd() == view.bytes().size() && view.isFollowingEnd(); }, 10000))
        << "selected to " << view.selectionEnd() << " of " << view.bytes().size();
    sendMouse(viewport, QEvent::MouseButtonRelease, QPoint(10, viewport->height() + 40),
              Qt::NoButton);
}

TEST_F(AgainstQt, CtrlWheelZoomsAsQtDoes) {
    show("137\r\n");
    for (QAbstractScrollArea* box :
         {static_cast<QAbstractScrollArea*>(&view), static_cast<QAbstractScrollArea*>(&qt)}) {
        // An angle of 240 is two notches of an ordinary wheel, at 120 each.
        QWheelEvent wheel(QPointF(20, 20), box->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, 240),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &wheel);
    }
    EXPECT_EQ(view.font().pointSizeF(), qt.font().pointSizeF());
    // If both boxes ignored the wheel, the sizes would still be equal at 24; this rules that out.
    EXPECT_NE(view.font().pointSizeF(), 24);
}

TEST_F(AgainstQt, TheContextMenuHasQtsEntriesAndSeparator) {
    show("42");
    const auto entries = [](QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
        return texts;
    };
    // The menu's entries as it shows; then it is closed.
    struct MenuWatch : QObject {
        QStringList offered;
        std::function<QStringList(QMenu*)> entries;
        // Installed on the application, so it sees the events of all its objects and has to pick
        // out menus being shown. It returns false to let each event go on to its receiver.
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && event->type() == QEvent::Show) {
                offered = entries(menu);
                // The close waits for the event loop, so the menu isn't closed in the middle of
                // its own Show event. Should the menu run a loop of its own, the timer fires
                // inside it and lets the sendEvent() below return.
                QTimer::singleShot(0, menu, &QMenu::close);
            }
            return false;
        }
    } watch;
    watch.entries = entries;
    QApplication::instance()->installEventFilter(&watch);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            view.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view.viewport(), &event);
    // Qt leaves the menu to the caller to delete. It is never shown, so the filter doesn't take it
    // for the view's menu.
    std::unique_ptr<QMenu> qtMenu(qt.createStandardContextMenu());
    QStringList qts = entries(qtMenu.get());
    // "Copy\tCtrl+C" becomes "Copy"; a separator's "---" has no tab and stays whole.
    for (QString& text : qts) text = text.section(u'\t', 0, 0);  // Qt puts the shortcut in
    EXPECT_EQ(watch.offered, qts);
}

// A screen reader's line is a wrapped row, as in Qt's own boxes, so that Down within a long
// line reads the row the caret came to.
TEST_F(AgainstQt, AccessibilityToolsGetTheRowsQtGivesAsLines) {
    // The literal is split where a letter from a to f follows an escape: "\xe1" with "be" right
    // after it would be read as one longer hexadecimal number.
    show(
        "P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2\r\n\xfap\xecl \xef\xe1"
        "belsk\xe9 \xf3"
        "dy\r\n7");
    QAccessibleTextInterface* ours = QAccessible::queryAccessibleInterface(&view)->textInterface();
    QAccessibleTextInterface* qts = QAccessible::queryAccessibleInterface(&qt)->textInterface();
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(qts, nullptr);
    // Walks Qt's positions, so a break is asked about once, at its CR in the view's bytes.
    for (int at = 0; at < qts->characterCount(); ++at) {
        const int offset = static_cast<int>(offsetOf(at));
        int ourStart = 0, ourEnd = 0, qtStart = 0, qtEnd = 0;
        const QString line =
            ours->textAtOffset(offset, QAccessible::LineBoundary, &ourStart, &ourEnd);
        const QString qtLine = qts->textAtOffset(at, QAccessible::LineBoundary, &qtStart, &qtEnd);
        // A row that ends its line includes the break, two characters in the view's text and one
        // in Qt's.
        EXPECT_EQ(QString(line).replace("\r\n", "\n").toStdString(), qtLine.toStdString())
            << "at " << at;
        EXPECT_EQ(ourStart, static_cast<int>(offsetOf(qtStart))) << "at " << at;
    }
}

// A stream without CR is held in pieces of 512 bytes, and its rows run on across them as Qt's
// rows of the one long line do: no row ends where a piece does ("255 1" / "37").
TEST_F(AgainstQt, TheRowsOfAStreamWithoutCRRunOnAcrossItsPieces) {
    std::string stream;
    // Without CR or LF in the stream, offsets and Qt's positions are the same number and need no
    // conversion below. Every seventh number is followed by two blanks, so that rows also meet
    // runs of blanks.
    for (int i = 0; stream.size() < 5 * reading::ReceivedLines::kMaxPieceBytes; ++i)
        stream += std::to_string(i * 137 % 256) + (i % 7 ? " " : "  ");
    show(stream);
    // Makes sure that the stream really was split; held in one piece, it would prove nothing.
    ASSERT_GT(view.lines().pieceCount(), 5u);
    QAccessibleTextInterface* ours = QAccessible::queryAccessibleInterface(&view)->textInterface();
    QTextCursor rows(qt.document());
    for (int at = 0; at < static_cast<int>(stream.size()); ++at) {
        rows.setPosition(at);
        // Goes to the start of the wrapped row, not of the whole line, which here would be 0
        // throughout.
        rows.movePosition(QTextCursor::StartOfLine);
        int start = 0, end = 0;
        ours->textAtOffset(at, QAccessible::LineBoundary, &start, &end);
        ASSERT_EQ(start, rows.position()) << "the row holding " << at;
    }
}

// What a selection looks like: a selected line break and an empty line show a blank's width of
// highlight, the blank a row was broken at shows none. (Digits, which no font here kerns: a
// kerned row would be narrower in Qt's box.)
struct Selected {
    const char* name;
    std::string text;
    std::size_t from, to;
    friend void PrintTo(const Selected& s, std::ostream* os) { *os << s.name; }
};

class SelectionAgainstQt : public AgainstQt, public testing::WithParamInterface<Selected> {};

TEST_P(SelectionAgainstQt, IsDrawnAsQtDrawsIt) {
    show(GetParam().text);
    view.select(GetParam().from, GetParam().to);
    QTextCursor selection(qt.document());
    const QString shown = qt.toPlainText();
    // The inverse of offsetOf(), found by walking. For offset 6 in "alfa\r\n\r\n1370", position 5
    // gives 6 and position 6 gives 8, so the answer is 5, the empty line. An offset between CR and
    // LF falls back to the break. The size check ends the walk at the end of the text, past which
    // offsetOf() would go on growing.
    const auto positionOf = [&](std::size_t offset) {
        int position = 0;
        while (offsetOf(position + 1) <= offset && position < shown.size()) ++position;
        return position;
    };
    selection.setPosition(positionOf(GetParam().from));
    selection.setPosition(positionOf(GetParam().to), QTextCursor::KeepAnchor);
    qt.setTextCursor(selection);
    // With focus, a blinking caret could be on in one picture and off in the other.
    view.clearFocus();
    qt.clearFocus();
    const QImage ours = view.viewport()->grab().toImage(), qts = qt.viewport()->grab().toImage();
    // Keeps only the first differing pixel, going row by row from the top, with the view's colour
    // before Qt's; one wrong highlight would otherwise be reported thousands of times.
    std::string firstDifference;
    for (int y = 0; y < ours.height() && firstDifference.empty(); ++y)
        for (int x = 0; x < ours.width() && firstDifference.empty(); ++x)
            if (ours.pixel(x, y) != qts.pixel(x, y))
                firstDifference = "at " + std::to_string(x) + ", " + std::to_string(y) + ": " +
                                  std::to_string(ours.pixel(x, y)) + " for " +
                                  std::to_string(qts.pixel(x, y));
    EXPECT_EQ(firstDifference, "");
}

// "alfa" takes 0 to 3 and its break 4 and 5, the empty line is the break at 6 and 7, "1370" starts
// at 8, "2550" at 13 and "4200" at 18. So 2 to 6 selects "fa" and the break, 6 to 9 the empty line
// and the "1" after it, and 10 to 20 "70 2550 42".
INSTANTIATE_TEST_SUITE_P(
    Selections, SelectionAgainstQt,
    testing::Values(Selected{"Nothing", "alfa\r\n\r\n1370 2550 4200\r\n", 0, 0},
                    Selected{"ALineBreak", "alfa\r\n\r\n1370 2550 4200\r\n", 2, 6},
                    Selected{"AnEmptyLine", "alfa\r\n\r\n1370 2550 4200\r\n", 6, 9},
                    Selected{"TheBlankARowWasBrokenAt", "alfa\r\n\r\n1370 2550 4200\r\n", 8, 16},
                    Selected{"FromWithinAWrappedRowOn", "alfa\r\n\r\n1370 2550 4200\r\n", 10, 20},
                    Selected{"All", "alfa\r\n\r\n1370 2550 4200\r\n7", 0, 26}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
