// SPDX-License-Identifier: GPL-3.0-or-later
// The program loads RS232.dll from its own folder only. This test runs from a folder of its
// own (bin/loader/); the real library is in the folder above it, one planted by another
// in planted/ beside that.
#include "rs232_library.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path programFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
}

fs::path loadedRs232() {
    const HMODULE module = GetModuleHandleW(L"RS232.dll");
    if (module == nullptr) return {};
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(module, path, MAX_PATH);
    return fs::path(path);
}

// The planted library in the current folder and on the PATH, as when the program is started
// from a folder of documents that someone put an RS232.dll into.
struct LoaderBesideAPlantedLibrary : testing::Test {
    fs::path planted = programFolder().parent_path() / "planted";
    fs::path ownCopy = programFolder() / "RS232.dll";
    wchar_t oldFolder[MAX_PATH]{};
    void SetUp() override {
        ASSERT_TRUE(fs::exists(planted / "RS232.dll"));
        GetCurrentDirectoryW(MAX_PATH, oldFolder);
        SetCurrentDirectoryW(planted.c_str());
        const std::wstring path = planted.wstring() + L";" + _wgetenv(L"PATH");
        SetEnvironmentVariableW(L"PATH", path.c_str());
        SetEnvironmentVariableW(L"RS232_COM1", L"COM40");  // a port that is not there
        fs::remove(ownCopy);
    }
    void TearDown() override {
        SetCurrentDirectoryW(oldFolder);
        SetEnvironmentVariableW(L"RS232_COM1", nullptr);
        fs::remove(ownCopy);
    }
};

// The fault this guards against: Windows' own search finds the planted library.
TEST_F(LoaderBesideAPlantedLibrary, PlainLoadLibraryWouldRunThePlantedOne) {
    const HMODULE module = LoadLibraryW(L"RS232.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(loadedRs232(), planted / "RS232.dll");
    FreeLibrary(module);
}

TEST_F(LoaderBesideAPlantedLibrary, WithoutOneInTheProgramsFolderNothingIsLoaded) {
    serial::Rs232Library library;
    EXPECT_EQ(library.openCom(1, 1200, 0, 8, 0, 100, 1), 0);
    EXPECT_EQ(library.readByte(1), -1);
    EXPECT_EQ(loadedRs232(), fs::path());
}

TEST_F(LoaderBesideAPlantedLibrary, TheOneInTheProgramsFolderIsLoaded) {
    fs::copy_file(programFolder().parent_path() / "RS232.dll", ownCopy);
    {
        serial::Rs232Library library;
        EXPECT_EQ(library.openCom(1, 1200, 0, 8, 0, 100, 1), 0);
        EXPECT_EQ(library.lastFailure(1), reading::LineFailure::NoDevice);
        EXPECT_EQ(library.deviceOf(1), "COM40");
        EXPECT_EQ(loadedRs232(), ownCopy);
    }
    EXPECT_EQ(loadedRs232(), fs::path());  // and let go with the loader
}

}  // namespace
