// SPDX-License-Identifier: GPL-3.0-or-later
#include "guest.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rig {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// An empty XDG_CACHE_HOME counts as unset. With neither variable to go by, the folder is
// /tmp/.cache/cd4021-reader-rig.
std::string cacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache != '\0')
        return std::string(cache) + "/cd4021-reader-rig";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/.cache/cd4021-reader-rig";
}

// QEMU makes its sockets some time after the fork, so a refused or missing path is tried again
// every 20 ms until `patience` has run out. The caller owns the descriptor it gets.
int connectTo(const std::string& path, std::chrono::milliseconds patience) {
    const auto giveUp = Clock::now() + patience;
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // At most 107 of the 108 bytes are filled, so the zeroed last one ends the path.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        close(fd);
        if (Clock::now() > giveUp) throw std::runtime_error("no QEMU socket at " + path);
        std::this_thread::sleep_for(20ms);
    }
}

// A write may take only part of the bytes; the view shrinks by what went out until nothing is
// left.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("write to the guest failed");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Part of the verdict file's name, so another host kernel gets its own try at KVM.
std::string hostKernel() {
    utsname name{};
    uname(&name);
    return name.release;
}

}  // namespace

// The script names its results on lines of standard output; the other lines are passed over, and
// of a repeated name the last one counts.
GuestFiles buildGuest() {
    GuestFiles files{cacheFolder(), {}, {}};
    const std::string command = std::string(RIG_SCRIPT) + " '" + files.cache + "' '" +
                                GUEST_PROGRAM + "' '" + LIBRS232 + "'";
    FILE* script = popen(command.c_str(), "r");
    if (script == nullptr) throw std::runtime_error("cannot run " + command);
    char line[4096];
    while (std::fgets(line, sizeof line, script) != nullptr) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        // Both "KERNEL=" and "INITRD=" are 7 characters long.
        if (text.starts_with("KERNEL=")) files.kernel = text.substr(7);
        if (text.starts_with("INITRD=")) files.initrd = text.substr(7);
    }
    // pclose comes first in the condition because it also waits for the script; its result is
    // nonzero when the script failed or was killed.
    if (pclose(script) != 0 || files.kernel.empty() || files.initrd.empty())
        throw std::runtime_error("building the guest failed: " + command);
    return files;
}

Guest::Guest(const GuestFiles& files) {
    // On some hosts /dev/kvm is there but this kernel does not boot under it: what was found
    // out once is kept for this host's kernel.
    const std::string verdict = files.cache + "/accelerator-" + hostKernel();
    // Stays empty without a verdict file, and then KVM is tried. Only "tcg" rules it out: after
    // "kvm" a failed boot still falls back and overwrites the verdict.
    std::string known;
    std::ifstream(verdict) >> known;
    if (known != "tcg" && access("/dev/kvm", R_OK | W_OK) == 0) {
        if (boot(files, "kvm", 30000)) {
            std::ofstream(verdict) << "kvm\n";
            return;
        }
        // Clears away the failed attempt's process, descriptors and folder before the second
        // boot() overwrites the members that hold them.
        stop();
        std::ofstream(verdict) << "tcg\n";
    }
    if (!boot(files, "tcg", 180000)) {
        // The destructor does not run for an object whose constructor throws.
        stop();
        throw std::runtime_error("the guest did not come up under plain emulation");
    }
}

Guest::~Guest() { stop(); }

// Starts QEMU in a new temporary folder and reads the console until the guest program says "@
// ready". After false, what was started is still there for stop() to clear.
bool Guest::boot(const GuestFiles& files, const std::string& accelerator, int readyTimeoutMs) {
    accelerator_ = accelerator;
    std::string pattern = (std::filesystem::temp_directory_path() / "cd4021-rig-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    // `in` leads to the guest, `out` from it. Close-on-exec keeps these ends out of QEMU, while
    // the copies that dup2 makes for it stay open.
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipes");
    // The order of the -serial options counts: the first is the guest's ttyS0, its console on
    // QEMU's standard input and output, the second its ttyS1. The ids "adapter" and "usb" are what
    // monitor commands use to unplug and replug the adapter.
    const std::vector<std::string> arguments = {
        "qemu-system-x86_64",
        "-accel",
        accelerator,
        "-cpu",
        accelerator == "kvm" ? "host" : "max",
        "-m",
        "256",
        "-nodefaults",
        "-nographic",
        "-no-reboot",
        "-chardev",
        "stdio,id=control,signal=off",
        "-serial",
        "chardev:control",
        "-chardev",
        "socket,id=uart,path=" + dir_ + "/uart.sock,server=on,wait=off",
        "-serial",
        "chardev:uart",
        "-usb",
        "-chardev",
        "socket,id=usb,path=" + dir_ + "/usb.sock,server=on,wait=off",
        "-device",
        "usb-serial,chardev=usb,id=adapter,port=1",
        "-monitor",
        "unix:" + dir_ + "/monitor.sock,server=on,wait=off",
        "-trace",
        "enable=serial_update_parameters",
        "-trace",
        "enable=serial_write",
        "-trace",
        "enable=usb_serial_set_baud",
        "-trace",
        "enable=usb_serial_set_data",
        "-D",
        dir_ + "/trace.log",
        "-kernel",
        files.kernel,
        "-initrd",
        files.initrd,
        "-append",
        "console=ttyS0 quiet loglevel=1 panic=-1"};
    qemu_ = fork();
    if (qemu_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // QEMU's own messages land among the console lines, where they are skipped for want of "@
        // ".
        dup2(out[1], 2);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // _exit leaves the stdio buffers and exit handlers copied from the parent alone.
        _exit(127);
    }
    close(in[0]);
    // While the parent held this end, reading the console would never reach its end after QEMU
    // quit.
    close(out[1]);
    toGuest_ = in[1];
    fromGuest_ = out[0];
    // The USB adapter is plugged in when its far end connects, so both connect before the boot.
    uart_ = connectTo(dir_ + "/uart.sock", 10s);
    usb_ = connectTo(dir_ + "/usb.sock", 10s);
    const auto giveUp = Clock::now() + std::chrono::milliseconds(readyTimeoutMs);
    while (Clock::now() < giveUp) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
        const std::string line = readLine(static_cast<int>(left.count()));
        if (line == "@ ready") return true;
        if (line.starts_with("@ ")) throw std::runtime_error("guest program: " + line);
        // An empty line may be a timeout, the end of the pipe or just a blank line, so waitpid
        // decides. It also reaps QEMU, and -1 then keeps stop() from signalling a process id no
        // longer its own.
        if (line.empty() && waitpid(qemu_, nullptr, WNOHANG) == qemu_) {
            qemu_ = -1;
            return false;
        }
    }
    return false;
}

// Resets each member it releases, so a later boot() or a second stop() starts from nothing. QEMU
// is reaped before its folder is removed.
void Guest::stop() {
    for (int* fd : {&toGuest_, &fromGuest_, &uart_, &usb_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    if (qemu_ > 0) {
        kill(qemu_, SIGKILL);
        waitpid(qemu_, nullptr, 0);
        qemu_ = -1;
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    dir_.clear();
    pending_.clear();
    traceMark_ = 0;
}

// One line from the guest's console, without its CR; empty when none came in time.
std::string Guest::readLine(int timeoutMs) {
    // What follows the newline stays in pending_ for the next call, as does a half line when time
    // runs out. A line already there is returned even with a timeout of 0.
    const auto giveUp = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            std::erase(line, '\r');
            // An answer can follow the firmware's screen-clearing escapes on the same line.
            if (const auto answer = line.find("@ "); answer != std::string::npos)
                line.erase(0, answer);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
        if (left.count() <= 0) return {};
        pollfd ready{fromGuest_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return {};
        char buffer[4096];
        const ssize_t n = read(fromGuest_, buffer, sizeof buffer);
        if (n <= 0) return {};
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

// "@ expect got=1024 wrong=-1" becomes ""="expect", got="1024", wrong="-1"; a bare word goes under
// "value", so "@ open 1" gives value="1". Answers carry nothing to match them to a command, so
// timeoutMs must outlast the guest's work: a late answer would be read as the next command's.
std::map<std::string, std::string> Guest::command(const std::string& line, int timeoutMs) {
    writeAll(toGuest_, line + "\n");
    const auto giveUp = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < giveUp) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
        const std::string answer = readLine(static_cast<int>(left.count()));
        if (!answer.starts_with("@ ")) continue;
        std::map<std::string, std::string> fields;
        std::istringstream words(answer.substr(2));
        words >> fields[""];
        for (std::string word; words >> word;) {
            const auto equals = word.find('=');
            if (equals == std::string::npos)
                fields["value"] = word;
            else
                fields[word.substr(0, equals)] = word.substr(equals + 1);
        }
        return fields;
    }
    throw std::runtime_error("no answer from the guest to: " + line);
}

// Each call makes its own connection. The monitor prints "(qemu) " when it is ready for a command,
// so the text up to the next prompt is the command's output, prompt included. After 10 s without
// one, whatever came is returned.
std::string Guest::monitor(const std::string& line) {
    const int fd = connectTo(dir_ + "/monitor.sock", 5s);
    std::string printed;
    const auto readPrompt = [&] {
        const auto giveUp = Clock::now() + 10s;
        std::string seen;
        while (seen.find("(qemu) ") == std::string::npos && Clock::now() < giveUp) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char buffer[1024];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
        return seen;
    };
    // Left unread, its prompt would end the second readPrompt before the command had run.
    readPrompt();  // the banner
    writeAll(fd, line + "\n");
    printed = readPrompt();
    close(fd);
    return printed;
}

void Guest::send(int socket, std::string_view bytes, long bytesPerSecond) {
    if (bytesPerSecond <= 0) return writeAll(socket, bytes);
    // One slice goes out every 10 ms: 11520 bytes a second make slices of 115 bytes. At least 1,
    // since a slice of 0 would never advance the loop.
    const std::size_t slice = static_cast<std::size_t>(std::max(1L, bytesPerSecond / 100));
    auto due = Clock::now();
    for (std::size_t at = 0; at < bytes.size(); at += slice) {
        std::this_thread::sleep_until(due);
        writeAll(socket, bytes.substr(at, slice));
        // Counted from the planned time, not from now, so a late wake-up is made good by the next
        // slices.
        due += 10ms;
    }
}

// Takes the bytes off the socket: a later call gives only what came since.
std::string Guest::sentByGuest(int socket) {
    std::string sent;
    char buffer[4096];
    for (ssize_t n; (n = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
        sent.append(buffer, static_cast<std::size_t>(n));
    return sent;
}

// The log's present size becomes the starting point for traced(); 0, the whole log, if the size
// can't be had.
void Guest::markTrace() {
    std::error_code ignored;
    traceMark_ = static_cast<off_t>(std::filesystem::file_size(dir_ + "/trace.log", ignored));
    if (ignored) traceMark_ = 0;
}

// Reads the log anew and leaves the mark alone, so several calls can look at the same stretch.
// Lines keep the log's order, the latest last; `event` may stand anywhere in a line.
std::vector<std::string> Guest::traced(std::string_view event) const {
    std::ifstream trace(dir_ + "/trace.log");
    trace.seekg(traceMark_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line);)
        if (line.find(event) != std::string::npos) lines.push_back(line);
    return lines;
}

}  // namespace rig
