// The received text's own model: its line index, what a line break is, and the walks over it.
#include "reading/received_lines.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using reading::ReceivedLines;

TEST(ReceivedLines, IndexesLinesAtTheirLineBreaks) {
    ReceivedLines lines;
    EXPECT_EQ(lines.count(), 1u);
    lines.append("137\r\n12");
    lines.append("\r\n\r\n5");
    ASSERT_EQ(lines.count(), 4u);
    EXPECT_EQ(lines.text(0), "137");
    EXPECT_EQ(lines.text(1), "12");
    EXPECT_EQ(lines.text(2), "");
    EXPECT_EQ(lines.text(3), "5");
    EXPECT_EQ(lines.lineAt(0), 0u);
    EXPECT_EQ(lines.lineAt(3), 0u);  // the CR belongs to the line it ends
    EXPECT_EQ(lines.lineAt(5), 1u);
    EXPECT_EQ(lines.lineAt(lines.bytes().size()), 3u);
    lines.clear();
    EXPECT_EQ(lines.count(), 1u);
    EXPECT_EQ(lines.text(0), "");
}

TEST(ReceivedLines, LongLinesAreIndexedInPiecesThatKeepEveryByte) {
    ReceivedLines lines;
    const std::string stream(5 * ReceivedLines::kMaxPieceBytes + 7, 'x');
    for (std::size_t at = 0; at < stream.size(); at += 1000) lines.append(stream.substr(at, 1000));
    ASSERT_EQ(lines.count(), 6u);
    std::string joined;
    for (std::size_t i = 0; i < lines.count(); ++i) {
        EXPECT_LE(lines.text(i).size(), ReceivedLines::kMaxPieceBytes);
        joined += lines.text(i);
    }
    EXPECT_EQ(joined, stream);
}

TEST(ReceivedLines, APieceNeverEndsInsideALineBreak) {
    ReceivedLines lines;
    lines.append(std::string(ReceivedLines::kMaxPieceBytes - 1, 'y') + "\r");
    lines.append("\nz");
    ASSERT_EQ(lines.count(), 2u);
    EXPECT_EQ(lines.text(0).size(), ReceivedLines::kMaxPieceBytes - 1);
    EXPECT_EQ(lines.text(1), "z");
}

TEST(ReceivedLines, OnlyCrLfIsALineBreak) {
    ReceivedLines lines;
    lines.append("a\nb\rc\r\nd");
    ASSERT_EQ(lines.count(), 2u);
    EXPECT_EQ(lines.text(0), "a\nb\rc");
    EXPECT_TRUE(lines.isLineBreakAt(5));
    EXPECT_FALSE(lines.isLineBreakAt(3));
}

TEST(ReceivedLines, ALineBreakIsOneCharacterToStepOver) {
    ReceivedLines lines;
    lines.append("1\r\n\r\n2");
    EXPECT_EQ(lines.nextCharacter(0), 1u);
    EXPECT_EQ(lines.nextCharacter(1), 3u);
    EXPECT_EQ(lines.nextCharacter(3), 5u);
    EXPECT_EQ(lines.nextCharacter(6), 6u);
    EXPECT_EQ(lines.previousCharacter(6), 5u);
    EXPECT_EQ(lines.previousCharacter(5), 3u);
    EXPECT_EQ(lines.previousCharacter(3), 1u);
    EXPECT_EQ(lines.previousCharacter(0), 0u);
    EXPECT_EQ(lines.columnOf(0, 2), 1u);  // inside the line break: the line's end
}

// Each range as "text|break" pieces, a break shown as what of it lies in the range.
std::string walked(const ReceivedLines& lines, std::size_t from, std::size_t to) {
    std::string pieces;
    lines.forEachRun(
        from, to, [&](std::string_view run) { pieces += "[" + std::string(run) + "]"; },
        [&](std::string_view lineBreak) {
            pieces += lineBreak == "\r\n" ? "<CRLF>" : lineBreak == "\r" ? "<CR>" : "<LF>";
        });
    return pieces;
}

TEST(ReceivedLines, WalksARangeAsRunsAndLineBreaks) {
    ReceivedLines lines;
    lines.append("12\r\n\r\n34\r\n");
    const struct {
        const char* name;
        std::size_t from, to;
        std::string expected;
    } rows[] = {
        {"everything", 0, 99, "[12]<CRLF><CRLF>[34]<CRLF>"},
        {"nothing", 3, 3, ""},
        {"one run", 0, 2, "[12]"},
        {"ends on a CR", 0, 3, "[12]<CR>"},
        {"starts on an LF", 3, 7, "<LF><CRLF>[3]"},
        {"past the end", 50, 60, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(walked(lines, row.from, row.to), row.expected) << row.name;
}

}  // namespace
