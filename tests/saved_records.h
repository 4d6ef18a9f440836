// SPDX-License-Identifier: GPL-3.0-or-later
// DATA.TXT read back: the time and received text of each record, for tests that check saves.
#pragma once

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

struct SavedRecord {
    std::string time;  // hh:mm:ss
    std::string text;  // the received text as saved, with its CR LF line breaks
};

// The records of `file` in order. A record's text may hold anything, so it runs to the CR LF
// before the next whole record header, or to the CR LF that ends the file. Parsing stops at
// anything that is not a record.
inline std::vector<SavedRecord> savedRecords(std::string_view file) {
    static constexpr std::string_view head = "CAS ZAPISU : ", middle = "\r\nZAPIS HODNOT : \r\n";
    static constexpr std::size_t timeSize = 8, headerSize = head.size() + timeSize + middle.size();
    const auto headerAt = [file](std::size_t at) {
        if (file.substr(at, head.size()) != head) return false;
        if (file.substr(at + head.size() + timeSize, middle.size()) != middle) return false;
        const std::string_view time = file.substr(at + head.size(), timeSize);
        for (std::size_t i = 0; i < timeSize; ++i)
            if (i % 3 == 2 ? time[i] != ':' : !std::isdigit(static_cast<unsigned char>(time[i])))
                return false;
        return true;
    };
    std::vector<SavedRecord> records;
    for (std::size_t at = 0; at < file.size() && headerAt(at);) {
        const std::size_t from = at + headerSize;
        std::size_t next = file.find("\r\nCAS ZAPISU : ", from);
        while (next != std::string_view::npos && !headerAt(next + 2))
            next = file.find("\r\nCAS ZAPISU : ", next + 1);
        if (next == std::string_view::npos && !file.ends_with("\r\n")) break;
        const std::size_t to = next == std::string_view::npos ? file.size() - 2 : next;
        if (to < from) break;
        records.push_back({std::string(file.substr(at + head.size(), timeSize)),
                           std::string(file.substr(from, to - from))});
        at = next == std::string_view::npos ? file.size() : next + 2;
    }
    return records;
}
