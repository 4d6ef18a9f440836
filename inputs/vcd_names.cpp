// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcd_names.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <utility>

#include "export_local_time.h"

namespace inputs {

namespace {

// The Czech letters that have marks, in UTF-8, and the ASCII letter each is written as.
constexpr std::array<std::pair<std::string_view, char>, 30> kCzechLetters{{
    {"á", 'a'}, {"č", 'c'}, {"ď", 'd'}, {"é", 'e'}, {"ě", 'e'}, {"í", 'i'}, {"ň", 'n'}, {"ó", 'o'},
    {"ř", 'r'}, {"š", 's'}, {"ť", 't'}, {"ú", 'u'}, {"ů", 'u'}, {"ý", 'y'}, {"ž", 'z'}, {"Á", 'A'},
    {"Č", 'C'}, {"Ď", 'D'}, {"É", 'E'}, {"Ě", 'E'}, {"Í", 'I'}, {"Ň", 'N'}, {"Ó", 'O'}, {"Ř", 'R'},
    {"Š", 'S'}, {"Ť", 'T'}, {"Ú", 'U'}, {"Ů", 'U'}, {"Ý", 'Y'}, {"Ž", 'Z'},
}};

// Plain ranges instead of isalnum(): the result doesn't hang on the locale, and the bytes of a
// UTF-8 letter, negative where char is signed, are simply refused.
bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string asciiName(std::string_view name) {
    // "Čidlo  dveří!" becomes "Cidlo_dveri": the marks go, the two spaces give one '_', and the
    // '_' for the final '!' is dropped at the end.
    std::string ascii;
    while (!name.empty()) {
        char letter = '_';
        std::size_t length = 1;
        if (isAsciiLetterOrDigit(name.front())) {
            letter = name.front();
        } else {
            for (const auto& [czech, plain] : kCzechLetters)
                if (name.starts_with(czech)) {
                    letter = plain;
                    length = czech.size();
                }
            // The rest of a character that is no Czech letter goes with its first byte.
            while (letter == '_' && length < name.size() &&
                   (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
                ++length;
        }
        // A '_' is added only after some other character, so none leads and none repeats; a name
        // such as "---" comes out empty.
        if (letter != '_' || (!ascii.empty() && ascii.back() != '_')) ascii += letter;
        name.remove_prefix(length);
    }
    while (!ascii.empty() && ascii.back() == '_') ascii.pop_back();
    return ascii;
}

// Text that can't end the comment it is in.
std::string withoutEnd(std::string_view text) {
    std::string kept(text);
    // A '$' could begin the $end that closes the comment. Each is replaced by one space, so the
    // bytes of multi-byte letters around it stay whole.
    for (char& c : kept)
        if (c == '$' || c == '\n' || c == '\r') c = ' ';
    return kept;
}

}  // namespace

std::string vcdReference(unsigned input, std::string_view name) {
    // The number keeps two inputs with the same name apart.
    std::string reference = "vstup_" + std::to_string(input);
    const std::string ascii = asciiName(name);
    if (!ascii.empty()) reference += "_" + ascii;
    return reference;
}

std::string vcdWireDeclaration(unsigned input, std::string_view name) {
    const std::string reference = vcdReference(input, name);
    std::string declaration =
        "$var wire 1 " + std::string(1, vcdIdentifier(input)) + " " + reference + " $end\n";
    // An empty name stands for an input that wasn't renamed.
    if (!name.empty()) declaration += "$comment " + reference + ": " + withoutEnd(name) + " $end\n";
    return declaration;
}

std::string vcdDate(std::int64_t wallClockNs) {
    // Rounds down, where plain division rounds toward zero: -1 ns gives second -1, not 0, while
    // exactly -1'000'000'000 ns still gives -1.
    const std::int64_t second = wallClockNs / 1'000'000'000 - (wallClockNs % 1'000'000'000 < 0);
    const std::tm local = localCalendarTime(second);
    char text[64];
    // tm_mon counts from 0 and tm_year from 1900. With a four-digit year the text takes at most 32
    // characters of the 64.
    std::snprintf(text, sizeof text, "$date\n\t%d.%d.%d %02d:%02d:%02d\n$end\n", local.tm_mday,
                  local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec);
    return text;
}

}  // namespace inputs
