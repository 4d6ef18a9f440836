// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes shown through Windows' own code page 1250, as the Linux build shows them through ICU's.
#include <gtest/gtest.h>

#include "shown_text.h"

namespace {

struct Byte {
    unsigned char byte;
    char16_t shown;
};

TEST(WindowsCodePage, EachByteShowsAsItsWindows1250Character) {
    const Byte cases[] = {
        {'A', u'A'},       {0x8A, u'Š'},      {0x9E, u'ž'},      {0xE8, u'č'},
        {0xF8, u'ř'},      {0xEC, u'ě'},      {0xF9, u'ů'},      {0x80, u'€'},
        {0xFF, u'˙'},      {0xA0, u'\u00A0'}, {0x81, u'\uFFFD'}, {0x83, u'\uFFFD'},
        {0x88, u'\uFFFD'}, {0x90, u'\uFFFD'}, {0x98, u'\uFFFD'}, {0, u'\u25CB'},
    };
    for (const Byte& c : cases)
        EXPECT_EQ(text_view::shownCharacter(c.byte).unicode(), c.shown) << "byte " << int(c.byte);
}

}  // namespace
