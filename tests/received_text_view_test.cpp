// SPDX-License-Identifier: GPL-3.0-or-later
// Text4's own view: wrapping, scrolling, following the end, selection, copy, accessibility.
#include "received_text_view.h"
#include "held_text_view.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "received_lines.h"

namespace {

using reading::ReceivedLines;
using text_view::ReceivedTextView;

// Drives a HeldTextView by keys, mouse, wheel, scroll bar and direct calls, and checks the caret,
// the selection, the scroll position and the pixels drawn. Most tests append bytes, put the caret
// or the view in a known place, often with Ctrl+Home, and then act. Offsets count received bytes,
// a line break taking two, while selected and copied text is decoded and has a single "\n" for it,
// so lengths differ between the two. Drawing is checked by comparing pictures, either with a whole
// repaint of the same view or with a second view made afresh.
std::string numberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(i) + "\r\n";
    return text;
}

// The large font in a small window is part of the tests: a few words already wrap and a few dozen
// lines already scroll. A wider view or a smaller font could leave the tests of wrapping with
// nothing to wrap.
struct View : testing::Test {
    HeldTextView view;
    void SetUp() override {
        view.setFont(QFont("Arial", 24));
        view.resize(177, 252);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QScrollBar* bar() { return view.verticalScrollBar(); }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(&view, static_cast<Qt::Key>(k), m);
    }
    // characterRect answers in screen coordinates, while QTest's mouse functions take positions in
    // the widget they are given, here the viewport. The character has to be in view, as one
    // scrolled off above has an empty rectangle.
    QPoint inView(std::size_t offset) {
        return view.viewport()->mapFromGlobal(view.characterRect(offset).center());
    }
    // The view draws what a view made afresh where it is, in its font, palette and size, draws
    // of `lines`.
    void expectDrawnAsAFreshViewOf(const std::string& lines) {
        HeldTextView fresh;
        // The same position puts both views on the same screen, and so at the same pixel ratio.
        fresh.move(view.pos());
        fresh.setFont(view.font());
        fresh.setPalette(view.palette());
        fresh.resize(view.size());
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        // Appended after the font, palette and size are set, so these lines have not been laid out
        // for any others. `lines` must be all that `view` holds, or the pictures differ for that
        // reason alone.
        fresh.append(lines);
        // Neither view keeps the focus, so anything drawn just for a focused one, such as a caret,
        // cannot make the pictures differ.
        view.clearFocus();
        fresh.clearFocus();
        EXPECT_EQ(view.grab().toImage(), fresh.grab().toImage());
    }
};

TEST_F(View, LongLinesWrapAtWordsWithinTheWidth) {
    view.append("alfa beta gama delta");
    const QRect alfa = view.characterRect(0);
    // Offset 15 is the "d" of "delta": three words of four letters, each followed by a blank, come
    // before it.
    const QRect delta = view.characterRect(15);
    EXPECT_GT(delta.top(), alfa.top());
    EXPECT_EQ(delta.left(), alfa.left());  // "delta" starts a row of its own
    // The text wraps but its rows still fit in the view, so there is nothing to scroll.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

// Each tick paints only the rows that came into view and moves the rest: what is on the screen
// must be what painting the whole view would give, at every step (short lines, a line growing
// and wrapping, a scroll up and back, a jump of more than a view).
TEST_F(View, WhatIsOnTheScreenIsWhatAWholeRepaintGives) {
    // Takes the pixels from the screen, where partial painting has left them, after the waiting
    // events are handled. wholeRepaint below has the widget render itself anew, so the two differ
    // if a tick painted too little or moved rows wrongly.
    const auto onScreen = [&] {
        QApplication::processEvents();
        return view.screen()->grabWindow(view.winId()).toImage();
    };
    const auto wholeRepaint = [&] { return view.grab().toImage(); };
    // The second tick leaves a line open and the third continues it, so a line already drawn has
    // to wrap again; "12" and "3" likewise make one line of two ticks. The 300 letters have no
    // blank to break at, and the 40 lines move the text by more than a view.
    const std::vector<std::string> ticks = {
        numberedLines(3),  "alfa beta",      " gama delta epsilon\r\n12",
        "3\r\n",           numberedLines(1), std::string(300, 'w') + "\r\n",
        numberedLines(40), "7\r\n8\r\n"};
    int step = 0;
    for (const std::string& bytes : ticks) {
        view.append(bytes);
        // Painted after each append, so that a wrong step shows at once and is not painted over by
        // a later tick.
        view.repaintNow();
        EXPECT_EQ(onScreen(), wholeRepaint()) << "after append " << step++;
    }
    key(Qt::Key_Up, Qt::ControlModifier);  // scrolled up a row, then back to the end
    EXPECT_EQ(onScreen(), wholeRepaint()) << "scrolled up";
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    EXPECT_EQ(onScreen(), wholeRepaint()) << "back at the end";
}

// What the rows were broken and drawn for changes: the lines are drawn anew, as a view made
// that way draws them the first time.
struct Change {
    const char* name;
    // GoogleTest finds this through the argument's type and prints the change's name in its
    // messages instead of the object's bytes.
    friend void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }
    // A plain function pointer, so the lambdas given for it cannot capture anything; the view
    // reaches them as the argument.
    void (*apply)(QWidget& view);
};

// View is already a testing::Test, so just the parameter interface is added; TestWithParam would
// bring in a second Test base.
class AfterAChange : public View, public testing::WithParamInterface<Change> {};

TEST_P(AfterAChange, TheViewLooksAsOneMadeThatWay) {
    const std::string lines = "137\r\n42\r\n137\r\n255";
    view.append(lines);
    // Without a first drawing there would be nothing outdated to keep, and the test would pass
    // even if the change discarded nothing.
    view.grab();  // drawn once before the change
    GetParam().apply(view);
    expectDrawnAsAFreshViewOf(lines);
}

// The names become part of the test names, so they must be unique and free of blanks and
// punctuation. The third change narrows the view from 177 to 60 and keeps its height, so that the
// rows have to be broken anew.
INSTANTIATE_TEST_SUITE_P(
    Changes, AfterAChange,
    testing::Values(Change{"Font", [](QWidget& v) { v.setFont(QFont("Arial", 30)); }},
                    Change{"Palette",
                           [](QWidget& v) {
                               QPalette colours = v.palette();
                               // Text and background both change, so rows redrawn with just one of
                               // the new colours would show.
                               colours.setColor(QPalette::Text, Qt::red);
                               colours.setColor(QPalette::Base, Qt::yellow);
                               v.setPalette(colours);
                           }},
                    Change{"WidthThatWrapsThem", [](QWidget& v) { v.resize(60, 252); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The window moved to a screen of another pixel ratio: the view draws as one made there at
// once, not at its next resize. The tests meet a second screen when run on two_screens.json.
TEST_F(View, DrawsAsOneMadeThereOnAScreenOfAnotherPixelRatio) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto other = std::find_if(screens.begin(), screens.end(), [&](const QScreen* screen) {
        return screen->devicePixelRatio() != view.devicePixelRatioF();
    });
    if (other == screens.end()) GTEST_SKIP() << "every screen has the same pixel ratio";
    // The last line is long enough to wrap and has no line break yet, so the comparison covers
    // more than short finished lines.
    const std::string lines = numberedLines(20) + "alfa beta gama delta epsilon";
    view.append(lines);
    view.grab();  // drawn once before the move
    view.move((*other)->geometry().topLeft());
    QApplication::processEvents();
    // Makes sure the move has reached the view; with the old ratio the comparison below would say
    // nothing about a change of screen.
    ASSERT_EQ(view.devicePixelRatioF(), (*other)->devicePixelRatio());
    expectDrawnAsAFreshViewOf(lines);
}

// A long line scrolled part-way: the rows above the top one, whose descenders would reach into
// the top margin, are not drawn there.
TEST_F(View, TheTopMarginShowsNothingOfTheRowsAboveTheTop) {
    std::string line;
    for (int i = 0; i < 60; ++i) line += "gjy ";
    view.append(line);
    view.setFocus();
    // Checks the precondition: following the end has scrolled the 240 characters so far that rows
    // of the same line lie above the top. With the whole line in view, the margin would be clean
    // anyway.
    ASSERT_TRUE(view.characterRect(0).isEmpty()) << "the line's first row is above the view";
    const QImage picture = view.viewport()->grab().toImage();
    const QColor base = view.palette().color(QPalette::Base);
    for (int y = 0; y < 4; ++y)  // the margin above the text
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(picture.pixelColor(x, y), base) << "at " << x << ", " << y;
}

TEST_F(View, ScrollBarIsAlwaysShownAndCountsRows) {
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    view.append(numberedLines(100));
    EXPECT_GT(view.verticalScrollBar()->maximum(), 90);
    view.verticalScrollBar()->setValue(10);
    EXPECT_EQ(view.topLine(), 10u);
}

// Long lines and a stream without CR: the bar's range is the rows, paging moves its value by
// the rows the view moved, and a click in its track moves the view as PageDown does.
TEST_F(View, TheScrollBarOfWrappedLinesCountsTheirRows) {
    // The offset of the text in the top left corner tells apart the rows of one wrapped line,
    // which a line number could not.
    const auto topText = [&] { return view.offsetAt(QPoint(1, 1)); };
    // The first text is a single stream of 12000 bytes without a line break; the second is 50
    // lines that each wrap.
    for (const std::string& text : {[] {
                                        std::string stream;
                                        for (int i = 0; i < 3000; ++i) stream += "255 ";
                                        return stream;
                                    }(),
                                    [] {
                                        std::string lines;
                                        for (int i = 0; i < 50; ++i)
                                            lines += "alfa beta gama delta " + std::to_string(i) +
                                                     "\r\n";
                                        return lines;
                                    }()}) {
        view.clear();
        view.append(text);
        key(Qt::Key_Home, Qt::ControlModifier);
        int rows = 0;
        // Walks from the top to the end a row at a time; the bar's value must grow by exactly one
        // with every key. The limit ends the loop if the end is never reached.
        while (!view.isFollowingEnd() && rows < 10000) {
            key(Qt::Key_Down, Qt::ControlModifier);
            ASSERT_EQ(bar()->value(), ++rows);
        }
        // `rows` now holds the steps from the first position to the last, which is what the
        // maximum must be.
        EXPECT_EQ(bar()->maximum(), rows);
        key(Qt::Key_Home, Qt::ControlModifier);
        key(Qt::Key_PageDown);
        EXPECT_EQ(bar()->value(), bar()->pageStep());
        const std::size_t pagedTo = topText();
        key(Qt::Key_Home, Qt::ControlModifier);
        // What Qt does for a click in the bar's track. Both ways start from the top, so they must
        // end with the same text in the corner.
        bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(topText(), pagedTo);
        bar()->setValue(bar()->maximum());
        EXPECT_TRUE(view.isFollowingEnd());
    }
}

TEST_F(View, FollowsTheEndWhileThereAndStaysPutWhenScrolledUp) {
    view.append(numberedLines(50));
    EXPECT_TRUE(view.isFollowingEnd());
    EXPECT_EQ(bar()->value(), bar()->maximum());
    view.append(numberedLines(50));
    EXPECT_EQ(bar()->value(), bar()->maximum());
    const std::size_t endTop = view.topLine();

    // Leaving the end stops the following. The 20 lines appended next go below the view and must
    // not move the line on top.
    key(Qt::Key_PageUp);
    EXPECT_FALSE(view.isFollowingEnd());
    const std::size_t scrolledTop = view.topLine();
    EXPECT_LT(scrolledTop, endTop);
    view.append(numberedLines(20));
    EXPECT_EQ(view.topLine(), scrolledTop);

    // Going back to the end takes up the following again, so the next append moves the bar to its
    // new maximum.
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(view.isFollowingEnd());
    view.append("x\r\n");
    EXPECT_EQ(bar()->value(), bar()->maximum());
}

TEST_F(View, KeysAndWheelScroll) {
    view.append(numberedLines(100));
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.topLine(), 0u);
    EXPECT_EQ(bar()->value(), 0);
    key(Qt::Key_PageDown);
    const std::size_t page = view.topLine();
    EXPECT_GT(page, 2u);
    // 120 is one notch of a usual wheel in Qt's units, and negative is towards the user, which
    // scrolls down. One notch must move the view by the number of lines set in the system.
    QWheelEvent wheel(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_EQ(view.topLine(), page + QApplication::wheelScrollLines());
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar()->value(), bar()->maximum());
}

TEST_F(View, ArrowsHomeAndEndMoveTheCaretAsInAReadOnlyTextBox) {
    view.append("10\r\n200\r\n3");
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Down);
    EXPECT_EQ(view.cursorOffset(), 4u) << "down a row";
    // The row "200" takes offsets 4 to 6, so its end is 7, in front of the line break and not
    // behind it.
    key(Qt::Key_End);
    EXPECT_EQ(view.cursorOffset(), 7u) << "the row's end";
    // Selects from 7 back to 4 and leaves the caret at 4. Down then goes on from the caret, to the
    // "3" at 9, and the two Ups lead back over 4 to 0.
    key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), "200");
    key(Qt::Key_Down);
    EXPECT_EQ(view.cursorOffset(), 9u);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(view.cursorOffset(), 0u);
}

TEST_F(View, CtrlHomeAndCtrlEndTakeTheCaretWithTheView) {
    view.append(numberedLines(100));
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), "0") << "selects from the start in view";
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.cursorOffset(), view.bytes().size());
    EXPECT_TRUE(view.isFollowingEnd());
    // The text ends in "99\r\n": the first Left steps over the whole line break, the second over
    // one 9, which gives "9\n".
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), "9\n") << "selects from the end in view";
}

// Shift+End again and again selects a stream without CR row by row, missing no character where
// a row is broken within a word, and stopping before the blank a row broken at a word ends in.
TEST_F(View, ShiftEndSelectsWholeRows) {
    const std::string digits(60, '7');
    view.append(digits + "\r\nalfa beta gama delta\r\n");
    key(Qt::Key_Home, Qt::ControlModifier);
    std::size_t rows = 0;
    // The count of rows limits the loop, so a Shift+End that stops moving makes the test fail
    // instead of hang.
    while (view.cursorOffset() < digits.size() && rows++ < digits.size())
        key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_GT(rows, 2u) << "the digits take several rows";
    EXPECT_EQ(view.selectedText(), QString::fromStdString(digits));

    // 62 is the start of "alfa": 60 digits and the two bytes of the line break. Equal ends place
    // the caret there with nothing selected.
    view.select(digits.size() + 2, digits.size() + 2);
    key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_TRUE(view.selectedText().startsWith("alfa") && !view.selectedText().endsWith(u' '))
        << view.selectedText().toStdString();
    // The end of a selection is the offset behind its last character, so it stands on the blank,
    // which is itself not selected.
    EXPECT_EQ(view.bytes()[view.selectionEnd()], ' ');
}

TEST_F(View, KeyboardSelectsAndCopiesTheDecodedTextWithLineBreaks) {
    view.append("137\r\n\x8A\xE8\r\n");
    key(Qt::Key_A, Qt::ControlModifier);
    // The bytes 8A and E8 are decoded to "Š" and "č", and each line break becomes a single "\n".
    EXPECT_EQ(view.selectedText(), QString::fromUtf8("137\nŠč\n"));
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("137\nŠč\n"));

    view.select(0, 0);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), "13");
    // The caret goes from column 2 of the first line to column 2 of "Šč", its end at offset 7, so
    // the selection takes in both letters but not the line break behind them. Left then gives one
    // letter back.
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), QString::fromUtf8("137\nŠč"));
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), QString::fromUtf8("137\nŠ"));
}

TEST_F(View, MouseDragAndDoubleClickSelect) {
    view.append("alfa beta\r\n");
    // Six pixels left of a character's middle falls in its left half, so the press means the place
    // before character 0, and the release the place before character 2: "al" is selected, without
    // the "f".
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, inView(0) - QPoint(6, 0));
    QTest::mouseMove(view.viewport(), inView(2) - QPoint(6, 0));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, inView(2) - QPoint(6, 0));
    EXPECT_EQ(view.selectedText(), "al");
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, inView(6));
    EXPECT_EQ(view.selectedText(), "beta");
}

// A third click soon after a double click, in the same place, selects the line with its line
// break, as in Qt's text boxes.
TEST_F(View, TripleClickSelectsTheLine) {
    view.append("137\r\nalfa beta\r\n42");
    // Offset 11 is the "e" of "beta". The point is worked out once, so all the clicks fall in the
    // same place, as counting them requires.
    const QPoint beta = inView(11);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, beta);
    EXPECT_EQ(view.selectedText(), "beta");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, beta);
    EXPECT_EQ(view.selectedText(), "alfa beta\n");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, beta);
    EXPECT_FALSE(view.hasSelection()) << "a fourth click is a click";
}

// Middle-click pastes what was selected last, by mouse or by keyboard (X11 only).
TEST_F(View, ASelectionBecomesThePrimarySelectionHoweverItIsMade) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        GTEST_SKIP() << "no PRIMARY selection on " << qPrintable(QGuiApplication::platformName());
    view.append("137\r\n42\r\n");
    view.setFocus();
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(clipboard->text(QClipboard::Selection), "13") << "Shift and the arrows";
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(QClipboard::Selection), "137\n42\n") << "Ctrl+A";
    // Up clears the selection in the view; the PRIMARY selection must keep its last text and not
    // become empty.
    key(Qt::Key_Up);
    EXPECT_EQ(clipboard->text(QClipboard::Selection), "137\n42\n") << "kept once unselected";
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, inView(5));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, inView(5));
    EXPECT_EQ(clipboard->text(QClipboard::Selection), "42") << "a double click";
}

TEST_F(View, CopyOfMoreThanTheClipboardShouldHoldIsRefusedWithAMessage) {
    const std::string line(1023, '7');
    const std::string megabyte = [&] {
        std::string lines;
        // 1022 digits and a line break make 1024 bytes, and 1024 such lines make exactly one
        // megabyte of 1048576 bytes.
        for (int i = 0; i < 1024; ++i) lines += line.substr(0, 1022) + "\r\n";
        return lines;
    }();
    // Because of the <=, the last megabyte is appended when the text is at the limit or less than
    // a megabyte below it, so the whole ends up just over. That total is the 257 MB in the
    // message.
    for (std::size_t held = 0; held <= text_view::ReceivedTextView::kMaxCopiedBytes;
         held += megabyte.size())
        view.append(megabyte);
    // A mark to recognise: if it is still on the clipboard after Ctrl+C, nothing was copied, not
    // even a part.
    QGuiApplication::clipboard()->setText("before");
    view.selectAll();
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    // The message is a child of the view and is still open when the key press returns, so it does
    // not block the caller.
    const auto* box = view.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(
        box->text().startsWith(QString::fromUtf8("Výběr je pro schránku příliš velký (257 MB")))
        << box->text().toStdString();

    view.select(0, megabyte.size());  // a smaller part still copies
    key(Qt::Key_C, Qt::ControlModifier);
    // Each line is 1023 characters here, not 1024, as its line break is copied as one character.
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), 1024 * 1023);
}

TEST_F(View, ContextMenuOffersCopyAndSelectAllInCzech) {
    view.append("42");
    QStringList offered;
    // Set before the event is sent, because the menu holds up sendEvent until it is closed; the
    // timer fires in the meantime and finds the menu as the active popup.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) offered << action->text();
            // Select All is the last entry. Triggering it from code does not close the menu, so
            // close() is needed for the test to go on.
            menu->actions().last()->trigger();
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            view.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view.viewport(), &event);
    // The empty string in the middle is the separator, an action without text.
    EXPECT_EQ(offered, (QStringList{QString::fromUtf8("&Kopírovat"), QString(),
                                    QString::fromUtf8("Vybrat vše")}));
    EXPECT_EQ(view.selectedText(), "42");  // Select All was chosen
}

TEST_F(View, ClearEmptiesEverything) {
    view.append(numberedLines(30));
    view.selectAll();
    view.clear();
    // The selection must go with the text; one left over would have offsets into bytes that are no
    // longer there.
    EXPECT_EQ(view.text(), "");
    EXPECT_FALSE(view.hasSelection());
    EXPECT_EQ(bar()->maximum(), 0);
}

TEST_F(View, AccessibilityToolsSeeAReadOnlyText) {
    view.append("12\r\n\x8A");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible, nullptr);
    // Qt has this role for text boxes in general; the readOnly state below is what tells a client
    // that it cannot type here.
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_TRUE(accessible->state().multiLine);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // Here the line break counts as two characters, unlike in selectedText(), so a client's
    // offsets equal the view's byte offsets: 2 for the CR and 4 for "Š".
    EXPECT_EQ(text->characterCount(), 5);
    EXPECT_EQ(text->text(0, 5), QString::fromUtf8("12\r\nŠ"));
    // The first 0 is the number of the selection, the other two arguments are its ends, so "12" is
    // selected.
    text->setSelection(0, 0, 2);
    EXPECT_EQ(view.selectedText(), "12");
}

TEST_F(View, AStreamWithoutLineBreaksStaysInPiecesThatWrap) {
    std::string stream;
    for (int i = 0; i < 3000; ++i) stream += "255 ";
    view.append(stream);
    EXPECT_TRUE(view.isFollowingEnd());
    // One character per byte: wherever the 12000 bytes are divided into pieces, nothing is added
    // or lost at the joints.
    EXPECT_EQ(view.text().size(), static_cast<qsizetype>(stream.size()));
    EXPECT_EQ(bar()->value(), bar()->maximum());
}

}  // namespace
