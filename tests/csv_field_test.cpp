// SPDX-License-Identifier: GPL-3.0-or-later
// A gap's text as a CSV field: quoted, quotes doubled, no formula for a spreadsheet to run.
#include <gtest/gtest.h>

#include <string>

#include "csv_field.h"
#include "shown_bytes.h"
#include "shown_text.h"

namespace {

TEST(CsvText, IsQuotedAndNeverStartsAFormula) {
    const struct {
        std::string text;
        std::string field;
    } cases[] = {
        {"", "\"\""},
        {"ahoj", "\"ahoj\""},
        {"a;b", "\"a;b\""},
        {"\"", "\"\"\"\""},
        {"řekl \"ne\"", "\"řekl \"\"ne\"\"\""},
        {"=1+1", "\"'=1+1\""},
        {"+420 123", "\"'+420 123\""},
        {"-5", "\"'-5\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\t=1", "\"'\t=1\""},
        {"\r=1", "\"'\r=1\""},
        {"=\"a\"", "\"'=\"\"a\"\"\""},
        {"1=1", "\"1=1\""},  // only a leading one starts a formula
        {" =1", "\" =1\""},
        {"'=1", "\"'=1\""},  // already text
    };
    for (const auto& c : cases) {
        std::string field;
        inputs::appendCsvText(field, c.text);
        EXPECT_EQ(field, c.field) << c.text;
    }
}

// Each of the 256 bytes as the received-text box shows it.
TEST(ShownUtf8, IsWhatTheTextBoxShowsForEveryByte) {
    for (int byte = 0; byte < 256; ++byte) {
        const char single = static_cast<char>(byte);
        std::string utf8;
        reading::appendShownUtf8(utf8, std::string_view(&single, 1));
        EXPECT_EQ(
            utf8,
            QString(text_view::shownCharacter(static_cast<unsigned char>(byte))).toStdString())
            << "byte " << byte;
    }
}

}  // namespace
