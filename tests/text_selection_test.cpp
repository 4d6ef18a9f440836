// SPDX-License-Identifier: GPL-3.0-or-later
// Text4's selection and caret: their bounds, what a caret move does to a selection, and what a
// double and a triple click take.
#include "text_selection.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "received_lines.h"

namespace {

using reading::ReceivedLines;
using text_view::TextSelection;

// The first three numbers go to the constructor, the other four are what its accessors must give.
// The printed name also becomes the test's suffix through PrintToStringParamName, so it must be
// unique within the suite and hold only letters, digits and underscores.
struct Bounds {
    const char* name;
    std::size_t anchor, caret, size;
    std::size_t expectedAnchor, expectedCaret, expectedStart, expectedEnd;
    friend void PrintTo(const Bounds& c, std::ostream* os) { *os << c.name; }
};

class SelectionBounds : public testing::TestWithParam<Bounds> {};

TEST_P(SelectionBounds, StayWithinTheTextAndRunFromTheEarlierEnd) {
    const Bounds& c = GetParam();
    const TextSelection selection(c.anchor, c.caret, c.size);
    EXPECT_EQ(selection.anchor(), c.expectedAnchor);
    EXPECT_EQ(selection.caret(), c.expectedCaret);
    EXPECT_EQ(selection.start(), c.expectedStart);
    EXPECT_EQ(selection.end(), c.expectedEnd);
    EXPECT_EQ(selection.isEmpty(), c.expectedStart == c.expectedEnd);
}

// Both ends are cut to the size before they are ordered: an anchor of SIZE_MAX with the caret at 4
// in 10 bytes becomes 10, so the selection runs from 4 to 10 and the anchor stays the later end.
INSTANTIATE_TEST_SUITE_P(TextSelection, SelectionBounds,
                         testing::Values(Bounds{"forwards", 2, 7, 10, 2, 7, 2, 7},
                                         Bounds{"backwards", 7, 2, 10, 7, 2, 2, 7},
                                         Bounds{"caretPastTheEnd", 3, 50, 10, 3, 10, 3, 10},
                                         Bounds{"bothPastTheEnd", 40, 50, 10, 10, 10, 10, 10},
                                         Bounds{"anchorPastTheEndBackwards", SIZE_MAX, 4, 10, 10, 4,
                                                4, 10},
                                         Bounds{"inAnEmptyText", 5, 5, 0, 0, 0, 0, 0},
                                         Bounds{"aCaretAlone", 6, 6, 10, 6, 6, 6, 6}),
                         testing::PrintToStringParamName());

// The selections are written as anchor, caret and text size. Their size of 20 has to match the one
// the test passes to caretTo.
struct CaretMove {
    const char* name;
    TextSelection before;
    std::size_t to;
    bool extend;
    TextSelection after;
    friend void PrintTo(const CaretMove& c, std::ostream* os) { *os << c.name; }
};

class CaretMoves : public testing::TestWithParam<CaretMove> {};

// Up, Down, Home and End with a selection and no Shift clear it and move from the caret; with
// Shift the anchor stays.
TEST_P(CaretMoves, KeepTheAnchorOnlyWhenExtending) {
    const CaretMove& c = GetParam();
    EXPECT_EQ(c.before.caretTo(c.to, c.extend, 20), c.after);
}

// Extending may carry the caret across the anchor: from anchor 8 and caret 12, a move to 2 keeps 8
// as the anchor, which is now the later end. Without extending, both ends land on the target. A
// target of 99 is cut to 20.
INSTANTIATE_TEST_SUITE_P(
    TextSelection, CaretMoves,
    testing::Values(CaretMove{"clearsASelection", {3, 8, 20}, 12, false, {12, 12, 20}},
                    CaretMove{"clearsABackwardSelection", {8, 3, 20}, 1, false, {1, 1, 20}},
                    CaretMove{"extendsFromTheAnchor", {3, 8, 20}, 12, true, {3, 12, 20}},
                    CaretMove{"extendsBackOverTheAnchor", {8, 12, 20}, 2, true, {8, 2, 20}},
                    CaretMove{"startsASelectionFromTheCaret", {5, 5, 20}, 9, true, {5, 9, 20}},
                    CaretMove{"staysWithinTheText", {3, 8, 20}, 99, true, {3, 20, 20}}),
    testing::PrintToStringParamName());

// Shared by the word and line suites: `at` is the byte offset asked about, and the expected range
// runs from `start` up to but not including `end`.
struct Unit {
    const char* name;
    std::string text;
    std::size_t at;
    std::size_t start, end;
    friend void PrintTo(const Unit& c, std::ostream* os) { *os << c.name; }
};

class WordAt : public testing::TestWithParam<Unit> {};

TEST_P(WordAt, TakesTheWordOrTheOneSignThere) {
    const Unit& c = GetParam();
    ReceivedLines lines;
    lines.append(c.text);
    const TextSelection word = TextSelection::wordAt(lines, c.at);
    EXPECT_EQ(word.start(), c.start);
    EXPECT_EQ(word.end(), c.end);
    EXPECT_EQ(word.anchor(), c.start);  // the caret ends after the word
}

// A word that ends at the offset wins over the sign that starts there: in "a; b", offset 1 gives 0
// to 1, not the semicolon. With no word on either side, a single sign or blank is taken, but a
// line break or the end of the text gives an empty range. Bytes above 127 count as letters, one
// offset each, so the accented word runs from 3 to 12. Offset 9 in "ab" is cut to 2, where the
// word before it is found.
INSTANTIATE_TEST_SUITE_P(TextSelection, WordAt,
                         testing::Values(Unit{"withinAWord", "alfa beta", 2, 0, 4},
                                         Unit{"atAWordsEnd", "alfa beta", 4, 0, 4},
                                         Unit{"digitsAndUnderscores", "x=12_3a;", 4, 2, 7},
                                         Unit{"czechLetters",
                                              "on \x9e"
                                              "lu\x9d"
                                              "ou\xe8k\xfd k\xf9\xf2",
                                              5, 3, 12},
                                         Unit{"aLoneSign", "a ;b", 2, 2, 3},
                                         Unit{"theWordJustBefore", "a; b", 1, 0, 1},
                                         Unit{"aBlankBetweenSigns", "; ;", 1, 1, 2},
                                         Unit{"notTheLineBreak", ";\r\nb", 1, 1, 1},
                                         Unit{"theTextsEnd", "a;", 2, 2, 2},
                                         Unit{"pastTheTextsEnd", "ab", 9, 0, 2}),
                         testing::PrintToStringParamName());

class LineAt : public testing::TestWithParam<Unit> {};

// No anchor or caret is checked here, only the range, so the direction of a line selection is left
// open.
TEST_P(LineAt, TakesTheLineWithItsLineBreak) {
    const Unit& c = GetParam();
    ReceivedLines lines;
    lines.append(c.text);
    const TextSelection line = TextSelection::lineAt(lines, c.at);
    EXPECT_EQ(line.start(), c.start);
    EXPECT_EQ(line.end(), c.end);
}

// Ends include the two bytes of CR LF where the line has them: the 1500-byte line starts at 4 and
// ends at 4 + 1500 + 2 = 1506. It spans three pieces, and the offsets 10 and 1000 fall in the
// first and second. In the 512-byte line, offset 512 is the CR itself and must still give the
// whole line, 0 to 514. After 700 bytes and a break, the next line starts at 702, so a search back
// from 703 must stop at the break.
INSTANTIATE_TEST_SUITE_P(
    TextSelection, LineAt,
    testing::Values(
        Unit{"theFirstLine", "ab c\r\nde\r\n", 2, 0, 6},
        Unit{"aMiddleLine", "ab\r\nde f\r\ng", 5, 4, 10},
        Unit{"theLastLineWithoutABreak", "ab\r\nde f", 6, 4, 8},
        Unit{"anEmptyLine", "ab\r\n\r\ng", 4, 4, 6},
        // The model keeps a line longer than 512 bytes in pieces; a triple click takes them all.
        Unit{"aLongLineFromItsLastPiece", std::string(600, 'x'), 550, 0, 600},
        Unit{"aLongLineFromItsFirstPiece", "ab\r\n" + std::string(1500, 'x') + "\r\nc", 10, 4,
             1506},
        Unit{"aLongLineFromAMiddlePiece", "ab\r\n" + std::string(1500, 'x') + "\r\nc", 1000, 4,
             1506},
        // 512 bytes are a piece, and its line break one more.
        Unit{"aLineThatFillsAPieceFromItsText", std::string(512, 'x') + "\r\nc", 100, 0, 514},
        Unit{"aLineThatFillsAPieceFromItsLineBreak", std::string(512, 'x') + "\r\nc", 512, 0, 514},
        Unit{"theLineAfterALongOne", std::string(700, 'x') + "\r\nab", 703, 702, 704}),
    testing::PrintToStringParamName());

}  // namespace
