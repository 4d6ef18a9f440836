// SPDX-License-Identifier: GPL-3.0-or-later
// A folder name with letters that Wine's ANSI code page, 1252, lacks ("Řehoř": Ř and ř), so
// that a path through that code page names another folder or none; and the tools to hand such
// names to the program: as UTF-8 text, and in %LOCALAPPDATA% as Windows keeps it, in UTF-16.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

inline const std::wstring kUnicodeFolderName = L"\u0158eho\u0159";

// The path as the program keeps it, converted by the standard library, not by the program.
inline std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// %LOCALAPPDATA% set to `value` (or removed, for null) while it exists, then as it was.
class LocalAppDataSetTo {
public:
    explicit LocalAppDataSetTo(const wchar_t* value) {
        if (const DWORD size = GetEnvironmentVariableW(kName, nullptr, 0); size > 0) {
            std::wstring previous(size, L'\0');
            previous.resize(GetEnvironmentVariableW(kName, previous.data(), size));
            previous_ = previous;
        }
        SetEnvironmentVariableW(kName, value);
    }
    ~LocalAppDataSetTo() {
        SetEnvironmentVariableW(kName, previous_ ? previous_->c_str() : nullptr);
    }
    LocalAppDataSetTo(const LocalAppDataSetTo&) = delete;
    LocalAppDataSetTo& operator=(const LocalAppDataSetTo&) = delete;

private:
    static constexpr const wchar_t* kName = L"LOCALAPPDATA";
    std::optional<std::wstring> previous_;
};
