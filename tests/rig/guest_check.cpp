// SPDX-License-Identifier: GPL-3.0-or-later
// The rig's guest side: runs inside the Linux guest, loads librs232.so with dlopen as the program
// does, and answers the host's commands, one per line on standard input, with lines that start
// with "@ ". What it reports of a port is read from the device itself, beside the library.
#include <algorithm>
#include <asm/termbits.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "byte_sequence.h"
#include "rs232.h"

namespace {

using Clock = std::chrono::steady_clock;

decltype(&OPENCOM) openCom;
decltype(&READBYTE) readByte;
decltype(&CLOSECOM) closeCom;
decltype(&RS232_DEVICE) deviceOf;
decltype(&RS232_ERROR) lastError;
decltype(&RS232_STATE) portState;
decltype(&RS232_ADAPTER) adapterOf;

void reply(const std::string& line) { std::cout << "@ " << line << std::endl; }

// The device that the library has for `port`.
std::string devicePath(int port) {
    char path[256] = "";
    deviceOf(static_cast<std::int16_t>(port), path, sizeof path);
    return path;
}

// The settings as the driver holds them, through a descriptor of our own (root may open a port
// that is held exclusively); a close of it is not the last, so the line stays as it is.
void settings(int port) {
    const int fd = open(devicePath(port).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    termios2 t{};
    int modem = 0;
    if (fd < 0 || ioctl(fd, TCGETS2, &t) != 0 || ioctl(fd, TIOCMGET, &modem) != 0) {
        reply("settings error=" + std::to_string(errno));
        if (fd >= 0) close(fd);
        return;
    }
    close(fd);
    const int dataBits = 5 + static_cast<int>((t.c_cflag & CSIZE) / CS6);
    std::ostringstream out;
    out << "settings ospeed=" << t.c_ospeed << " ispeed=" << t.c_ispeed
        << " code=" << (t.c_cflag & CBAUD) << " data=" << dataBits
        << " parenb=" << !!(t.c_cflag & PARENB) << " parodd=" << !!(t.c_cflag & PARODD)
        << " cmspar=" << !!(t.c_cflag & CMSPAR) << " cstopb=" << !!(t.c_cflag & CSTOPB)
        << " dtr=" << !!(modem & TIOCM_DTR) << " rts=" << !!(modem & TIOCM_RTS);
    reply(out.str());
}

// Reads until `count` bytes came or `ms` passed, and compares them with the seed's sequence.
void expect(int port, long count, std::uint32_t seed, long ms) {
    ByteSequence expected(seed);
    long got = 0, firstWrong = -1;
    long long longestCallUs = 0;
    const auto giveUp = Clock::now() + std::chrono::milliseconds(ms);
    while (got < count && Clock::now() < giveUp) {
        const auto before = Clock::now();
        const int code = readByte(static_cast<std::int16_t>(port));
        const auto took =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - before);
        longestCallUs = std::max<long long>(longestCallUs, took.count());
        if (code < 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        if (code != expected.next() && firstWrong < 0) firstWrong = got;
        ++got;
    }
    reply("expect got=" + std::to_string(got) + " wrong=" + std::to_string(firstWrong) +
          " longest_call_us=" + std::to_string(longestCallUs));
}

// Calls READBYTE for `ms`: what it gives, and how long the slowest call took.
void idle(int port, long ms) {
    long bytes = 0, calls = 0;
    long long longestCallUs = 0;
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        const auto before = Clock::now();
        if (readByte(static_cast<std::int16_t>(port)) >= 0) ++bytes;
        const auto took =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - before);
        longestCallUs = std::max<long long>(longestCallUs, took.count());
        ++calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    reply("idle bytes=" + std::to_string(bytes) + " calls=" + std::to_string(calls) +
          " longest_call_us=" + std::to_string(longestCallUs));
}

// While the library holds `port`: OPENCOM on `other`, mapped to the same device, and a plain
// open of the device by an ordinary user.
void second(int port, int other) {
    const int byLibrary = openCom(static_cast<std::int16_t>(other), 9600, 0, 8, 0, 100, 1);
    // Open to everyone, so that what stops the user below is the library's hold, not the mode.
    chmod(devicePath(port).c_str(), 0666);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
        const int fd = open(devicePath(port).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        _exit(fd >= 0 ? 0 : errno);
    }
    int status = 0;
    waitpid(child, &status, 0);
    reply("second opencom=" + std::to_string(byLibrary) +
          " user_errno=" + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
}

void waitForDevice(const std::string& path, long ms) {
    const auto giveUp = Clock::now() + std::chrono::milliseconds(ms);
    struct stat st {};
    while (stat(path.c_str(), &st) != 0 && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    reply("device present=" + std::to_string(stat(path.c_str(), &st) == 0));
}

void run(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    int port = 0;
    if (command == "open") {
        long baud = 0;
        int parity = 0, bits = 0, stop = 0;
        in >> port >> baud >> parity >> bits >> stop;
        reply("open " + std::to_string(openCom(
                            static_cast<std::int16_t>(port), static_cast<std::int32_t>(baud),
                            static_cast<std::int16_t>(parity), static_cast<std::int16_t>(bits),
                            static_cast<std::int16_t>(stop), 100, 1)));
    } else if (command == "settings") {
        in >> port;
        settings(port);
    } else if (command == "close") {
        in >> port;
        closeCom(static_cast<std::int16_t>(port));
        reply("closed");
    } else if (command == "expect") {
        long count = 0, ms = 0;
        std::uint32_t seed = 0;
        in >> port >> count >> seed >> ms;
        expect(port, count, seed, ms);
    } else if (command == "idle") {
        long ms = 0;
        in >> port >> ms;
        idle(port, ms);
    } else if (command == "second") {
        int other = 0;
        in >> port >> other;
        second(port, other);
    } else if (command == "unmap") {  // the port's number given out by the library itself
        in >> port;
        unsetenv(("RS232_COM" + std::to_string(port)).c_str());
        reply("unmapped");
    } else if (command == "map") {
        std::string path;
        in >> port >> path;
        setenv(("RS232_COM" + std::to_string(port)).c_str(), path.c_str(), 1);
        reply("mapped");
    } else if (command == "devices") {
        std::string answer = "devices";
        for (int com = 1; com <= 7; ++com) {
            char path[256] = "";
            deviceOf(static_cast<std::int16_t>(com), path, sizeof path);
            answer += " com" + std::to_string(com) + "=" + (*path != '\0' ? path : "none");
        }
        reply(answer);
    } else if (command == "adapters") {  // each port's kind, and a USB adapter's name
        std::string answer = "adapters";
        for (int com = 1; com <= 7; ++com) {
            char name[256] = "";
            const int kind = adapterOf(static_cast<std::int16_t>(com), name, sizeof name);
            std::string word = name;
            std::replace(word.begin(), word.end(), ' ', '_');  // one field of the answer
            answer += " com" + std::to_string(com) + "=" + std::to_string(kind) + ":" + word;
        }
        reply(answer);
    } else if (command == "state") {
        in >> port;
        const auto number = static_cast<std::int16_t>(port);
        reply("state state=" + std::to_string(portState(number)) +
              " error=" + std::to_string(lastError(number)));
    } else if (command == "device") {
        std::string path;
        long ms = 0;
        in >> path >> ms;
        waitForDevice(path, ms);
    } else {
        reply("unknown " + command);
    }
}

}  // namespace

int main() {
    void* library = dlopen("librs232.so", RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) {
        openCom = reinterpret_cast<decltype(openCom)>(dlsym(library, "OPENCOM"));
        readByte = reinterpret_cast<decltype(readByte)>(dlsym(library, "READBYTE"));
        closeCom = reinterpret_cast<decltype(closeCom)>(dlsym(library, "CLOSECOM"));
        deviceOf = reinterpret_cast<decltype(deviceOf)>(dlsym(library, "RS232_DEVICE"));
        lastError = reinterpret_cast<decltype(lastError)>(dlsym(library, "RS232_ERROR"));
        portState = reinterpret_cast<decltype(portState)>(dlsym(library, "RS232_STATE"));
        adapterOf = reinterpret_cast<decltype(adapterOf)>(dlsym(library, "RS232_ADAPTER"));
    }
    if (openCom == nullptr || readByte == nullptr || closeCom == nullptr || deviceOf == nullptr ||
        lastError == nullptr || portState == nullptr || adapterOf == nullptr) {
        reply(std::string("no library: ") + dlerror());
        return 1;
    }
    reply("ready");
    for (std::string line; std::getline(std::cin, line);)
        if (!line.empty()) run(line);
    return 0;
}
