// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "parent_console.h"

namespace app {

namespace {

bool leadsSomewhere(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

UINT consoleCodePage = 0;

void restoreConsoleCodePage() { SetConsoleOutputCP(consoleCodePage); }

}  // namespace

void useParentConsole() {
    const bool output = leadsSomewhere(STD_OUTPUT_HANDLE), error = leadsSomewhere(STD_ERROR_HANDLE);
    if (!(output && error) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!output) std::freopen("CONOUT$", "w", stdout);
        if (!error) std::freopen("CONOUT$", "w", stderr);
    }
    // The texts are UTF-8, which a console shows right only in its UTF-8 code page; its own is
    // given back when the program ends, as the console goes on serving the shell.
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage == 0) return;  // no console
    SetConsoleOutputCP(CP_UTF8);
    std::atexit(restoreConsoleCodePage);
}

}  // namespace app
