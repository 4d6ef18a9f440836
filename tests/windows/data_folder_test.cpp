// SPDX-License-Identifier: GPL-3.0-or-later
// --data-folder=documents on Windows: the current folder becomes Documents as the known folder
// names it when the program starts (moved into OneDrive or elsewhere, it is followed).
#include <windows.h>

#include <gtest/gtest.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "program_start.h"

namespace {

std::wstring knownDocuments() {
    PWSTR path = nullptr;
    EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path), S_OK);
    std::wstring documents = path != nullptr ? path : L"";
    CoTaskMemFree(path);
    return documents;
}

std::wstring currentFolder() {
    std::wstring folder(MAX_PATH * 4, L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

TEST(DataFolder, DocumentsIsTheKnownFolderWhenTheProgramStarts) {
    const std::wstring documents = knownDocuments();
    ASSERT_FALSE(documents.empty());
    ASSERT_NE(currentFolder(), documents);  // else the test shows nothing
    char program[] = "cd4021-reader.exe", option[] = "--data-folder=documents";
    char* argv[] = {program, option, nullptr};
    EXPECT_EQ(app::answerCommandLine(2, argv), std::nullopt);
    EXPECT_EQ(CompareStringOrdinal(currentFolder().c_str(), -1, documents.c_str(), -1, TRUE),
              CSTR_EQUAL);
}

}  // namespace
