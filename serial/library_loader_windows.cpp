// SPDX-License-Identifier: GPL-3.0-or-later
#include "library_loader.h"

#include <windows.h>

#include "wide_text_windows.h"

namespace serial {

namespace {

// The folder of the running program, with its closing backslash; empty when it can't be told.
std::wstring programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace

const char* const kRs232FileName = "RS232.dll";

void* openLibrary(const std::string& fileName) {
    const std::wstring folder = programFolder();
    if (folder.empty() || fileName.empty()) return nullptr;
    // A full path: what the library itself needs comes from its own folder and System32 only.
    const std::wstring path = folder + wide_text::wide(fileName);
    return LoadLibraryExW(path.c_str(), nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* findRoutine(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace serial
