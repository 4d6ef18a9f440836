// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the serial library and finding its routines, the part that differs between Linux
// and Windows (the build picks library_loader_posix.cpp or library_loader_windows.cpp).
#pragma once

#include <string>

namespace serial {

// The file name the program loads: librs232.so on Linux, RS232.dll on Windows.
extern const char* const kRs232FileName;

// Loads `fileName`; nullptr when it can't. On Linux a name without a slash is looked up on the
// loader's ordinary search path (LD_LIBRARY_PATH, then the program's RUNPATH, then the
// system's folders). On Windows it is a file in the program's own folder, never one in the
// current folder or on the PATH: a library of that name next to a document must not be run.
void* openLibrary(const std::string& fileName);

// The routine `name` of the loaded `library`, or nullptr.
void* findRoutine(void* library, const char* name);

void closeLibrary(void* library);

}  // namespace serial
