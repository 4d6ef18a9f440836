// SPDX-License-Identifier: GPL-3.0-or-later
// The received text's own model: its line index, what a line break is, and the walks over it.
#include "received_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using reading::ReceivedLines;

TEST(ReceivedLines, IndexesLinesAtTheirLineBreaks) {
    ReceivedLines lines;
    EXPECT_EQ(lines.pieceCount(), 1u);
    lines.append("137\r\n12");
    lines.append("\r\n\r\n5");
    ASSERT_EQ(lines.pieceCount(), 4u);
    EXPECT_EQ(lines.text(0), "137");
    EXPECT_EQ(lines.text(1), "12");
    EXPECT_EQ(lines.text(2), "");
    EXPECT_EQ(lines.text(3), "5");
    EXPECT_EQ(lines.pieceAt(0), 0u);
    EXPECT_EQ(lines.pieceAt(3), 0u);  // the CR belongs to the line it ends
    EXPECT_EQ(lines.pieceAt(5), 1u);
    EXPECT_EQ(lines.pieceAt(lines.bytes().size()), 3u);
    lines.clear();
    EXPECT_EQ(lines.pieceCount(), 1u);
    EXPECT_EQ(lines.text(0), "");
}

TEST(ReceivedLines, LongLinesAreIndexedInPiecesThatKeepEveryByte) {
    ReceivedLines lines;
    const std::string stream(5 * ReceivedLines::kMaxPieceBytes + 7, 'x');
    for (std::size_t at = 0; at < stream.size(); at += 1000) lines.append(stream.substr(at, 1000));
    ASSERT_EQ(lines.pieceCount(), 6u);
    std::string joined;
    for (std::size_t i = 0; i < lines.pieceCount(); ++i) {
        EXPECT_LE(lines.text(i).size(), ReceivedLines::kMaxPieceBytes);
        joined += lines.text(i);
    }
    EXPECT_EQ(joined, stream);
}

TEST(ReceivedLines, APieceNeverEndsInsideALineBreak) {
    ReceivedLines lines;
    lines.append(std::string(ReceivedLines::kMaxPieceBytes - 1, 'y') + "\r");
    lines.append("\nz");
    ASSERT_EQ(lines.pieceCount(), 2u);
    EXPECT_EQ(lines.text(0).size(), ReceivedLines::kMaxPieceBytes - 1);
    EXPECT_EQ(lines.text(1), "z");
}

TEST(ReceivedLines, OnlyCrLfIsALineBreak) {
    ReceivedLines lines;
    lines.append("a\nb\rc\r\nd");
    ASSERT_EQ(lines.pieceCount(), 2u);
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
        from, to,
        // Appended piece by piece: "[" + std::string(run) trips a false -Wrestrict in GCC 12.
        [&](std::string_view run) { pieces.append("[").append(run).append("]"); },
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

// Line starts as the index once kept them, one entry per line: the rule read byte by byte.
std::vector<std::size_t> everyLineStart(std::string_view bytes) {
    std::vector<std::size_t> starts{0};
    for (std::size_t offset = 1; offset <= bytes.size(); ++offset) {
        const char byte = bytes[offset - 1];
        const bool lineBreakEnds = offset >= 2 && bytes.substr(offset - 2, 2) == "\r\n";
        if (lineBreakEnds ||
            (offset - starts.back() >= ReceivedLines::kMaxPieceBytes && byte != '\r'))
            starts.push_back(offset);
    }
    return starts;
}

// Lines and offsets in no order, as a reader jumps about.
void expectFoundInAnyOrder(const ReceivedLines& lines, const std::vector<std::size_t>& starts,
                           std::size_t size, std::mt19937& random) {
    for (int probe = 0; probe < 20000; ++probe) {
        const std::size_t line = random() % starts.size();
        ASSERT_EQ(lines.start(line), starts[line]) << line;
        const std::size_t offset = random() % (size + 1);
        const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
        ASSERT_EQ(lines.pieceAt(offset), static_cast<std::size_t>(after - starts.begin()) - 1)
            << offset;
    }
}

// Thousands of lines, past many of the index's marks: short lines, empty ones, long runs
// without CR, runs of CR, arriving in pieces of any size; each line found from any other.
class ReceivedLinesIndex : public testing::TestWithParam<unsigned> {};

TEST_P(ReceivedLinesIndex, FindsEveryLineAsAFullIndexWould) {
    std::mt19937 random(GetParam());
    std::string text;
    while (text.size() < 400000) {
        switch (random() % 6) {
            case 0: text += std::string(random() % 1500, 'x'); break;
            case 1: text += std::string(random() % 4, '\r'); break;
            case 2: text += "\r\n"; break;
            default: text += std::to_string(random() % 256) + "\r\n"; break;
        }
    }
    ReceivedLines lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t piece = std::min<std::size_t>(random() % 3000, text.size() - at);
        lines.append(std::string_view(text).substr(at, piece));
        at += piece;
    }
    const std::vector<std::size_t> starts = everyLineStart(text);
    ASSERT_EQ(lines.pieceCount(), starts.size());
    for (std::size_t line = 0; line < starts.size(); ++line)
        ASSERT_EQ(lines.start(line), starts[line]);
    expectFoundInAnyOrder(lines, starts, text.size(), random);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReceivedLinesIndex, testing::Values(1u, 2u, 3u));

// Millions of the shortest lines, past the index's 64-bit bases (one each 2^20 lines).
TEST(ReceivedLines, IndexFindsLinesPastSeveralBases) {
    std::mt19937 random(7);
    std::string text;
    while (text.size() < 8'000'000) text += random() % 2 ? "\r\n" : "7\r\n";
    ReceivedLines lines;
    lines.append(text);
    const std::vector<std::size_t> starts = everyLineStart(text);
    ASSERT_GT(starts.size(), 3u << 20);
    ASSERT_EQ(lines.pieceCount(), starts.size());
    expectFoundInAnyOrder(lines, starts, text.size(), random);
}
