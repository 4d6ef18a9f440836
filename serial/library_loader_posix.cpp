// SPDX-License-Identifier: GPL-3.0-or-later
#include "library_loader.h"

#include <dlfcn.h>

namespace serial {

// Maps the loader's three calls onto dlopen, dlsym and dlclose; RTLD_NOW makes a library with
// unresolved symbols fail already in openLibrary.
const char* const kRs232FileName = "librs232.so";

void* openLibrary(const std::string& fileName) {
    return dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* findRoutine(void* library, const char* name) { return dlsym(library, name); }

void closeLibrary(void* library) { dlclose(library); }

}  // namespace serial
