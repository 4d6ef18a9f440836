// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_holder_posix.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rs232 {

namespace {

namespace fs = std::filesystem;

std::optional<int> pidNamed(const std::string& text) {
    int pid = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, pid);
    if (error != std::errc{} || stop != end || pid <= 0) return std::nullopt;
    return pid;
}

// A lock file holds the PID as ten columns of text and a line feed (the usual form), or as the
// four bytes of an int (an older one).
std::optional<int> pidInLockFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    const auto first = content.find_first_not_of(" \t");
    const auto last = content.find_last_not_of(" \t\r\n");
    if (first != std::string::npos && last != std::string::npos && last >= first)
        if (const auto pid = pidNamed(content.substr(first, last - first + 1))) return pid;
    if (content.size() == sizeof(int)) {
        int pid = 0;
        std::memcpy(&pid, content.data(), sizeof pid);
        if (pid > 0) return pid;
    }
    return std::nullopt;
}

PortHolder holderNamed(const fs::path& proc, int pid) {
    std::string program;
    std::getline(std::ifstream(proc / std::to_string(pid) / "comm"), program);
    return {pid, program};
}

// Whether process `pid` has a descriptor on `node`.
bool hasOpen(const fs::path& processFolder, const fs::path& node) {
    std::error_code error;
    for (const fs::directory_entry& fd : fs::directory_iterator(processFolder / "fd", error)) {
        std::error_code unreadable;
        if (fs::read_symlink(fd.path(), unreadable) == node) return true;
    }
    return false;
}

}  // namespace

std::optional<PortHolder> holderOf(const std::string& device, int self, const std::string& proc,
                                   const std::vector<std::string>& lockFolders) {
    std::error_code error;
    const fs::path node = fs::canonical(device, error);
    if (error) return std::nullopt;
    // A lock file left behind by a program that has ended names nobody.
    for (const std::string& folder : lockFolders) {
        const auto pid = pidInLockFile(fs::path(folder) / ("LCK.." + node.filename().string()));
        if (pid && *pid != self && fs::exists(fs::path(proc) / std::to_string(*pid), error))
            return holderNamed(proc, *pid);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(proc, error)) {
        const auto pid = pidNamed(entry.path().filename().string());
        if (pid && *pid != self && hasOpen(entry.path(), node)) return holderNamed(proc, *pid);
    }
    return std::nullopt;
}

}  // namespace rs232
