// SPDX-License-Identifier: GPL-3.0-or-later
// A start on a port the user may not read, or on the terminal the program runs in: what the
// reader says beside the status. The real reading logic and the real librs232.so through its
// loader, in a child process that is an ordinary user or has a terminal of its own.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "connection_start.h"
#include "fakes.h"
#include "in_child.h"
#include "pseudo_terminal.h"
#include "rs232_library.h"

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr gid_t kDaemonGroup = 1;
constexpr gid_t kDialout = 20;
constexpr gid_t kTty = 5;

// Runs `prepare` in a child process, then a start on COM1 there; the status and the
// explanation the window was given, as "status: explanation".
template <typename Prepare>
std::string startInAChild(Prepare prepare) {
    serial::Rs232Library library;
    library.portState(1);  // loaded here, where the build folder can be read
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    // What it says is a line or two, which the pipe holds until the child has ended.
    const bool written = passesInChild([&] {
        close(pipeEnds[0]);
        fakes::RecordingWindow window;
        reading::ReaderState state;
        if (prepare()) reading::startConnection(state, library, window);
        const std::string said = window.status + ": " + window.explanation;
        return write(pipeEnds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
    });
    close(pipeEnds[1]);
    std::string said;
    char piece[512];
    for (ssize_t n; (n = read(pipeEnds[0], piece, sizeof piece)) > 0;)
        said.append(piece, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    return written ? said : "not told: " + said;
}

struct AccessCase {
    const char* name;
    friend void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }
    gid_t deviceGroup;
    mode_t mode;
    gid_t userGroup;  // the login's group; the account's own is nogroup
    const char* advice;
    const char* notAdvice;
};

class NoAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(NoAccess, TheAdviceFitsTheDevice) {
    const AccessCase& c = GetParam();
    testpty::Pty device;
    ASSERT_EQ(chown(device.devicePath().c_str(), 0, c.deviceGroup), 0);
    ASSERT_EQ(chmod(device.devicePath().c_str(), c.mode), 0);
    testpty::mapPort(1, device.devicePath());
    const std::string said = startInAChild([&c] {
        return setgroups(0, nullptr) == 0 && setgid(c.userGroup) == 0 && setuid(kNobody) == 0;
    });
    EXPECT_TRUE(said.starts_with("COM CHYBA: COM1 (" + device.devicePath() +
                                 "): k zařízení nemáte přístup. "))
        << said;
    EXPECT_NE(said.find(c.advice), std::string::npos) << said;
    EXPECT_EQ(said.find(c.notAdvice), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoAccess,
    testing::Values(
        AccessCase{"group_may_read", kDialout, 0660, kNogroup,
                   "Přidejte se do skupiny dialout (sudo usermod -aG dialout $USER)", "patříte"},
        // How a pseudo-terminal comes: its group tty may write to it, not read it.
        AccessCase{"group_may_only_write", kTty, 0620, kNogroup,
                   "Číst ho smí jen jeho vlastník root", "Přidejte se"},
        AccessCase{"only_root_may_read", 0, 0640, kNogroup, "Číst ho smí jen jeho vlastník root",
                   "Přidejte se"},
        AccessCase{"in_the_group_but_not_in_this_login", kNogroup, 0640, kDaemonGroup,
                   "Do skupiny nogroup už patříte, ale platí to až od dalšího přihlášení",
                   "Přidejte se"}),
    [](const testing::TestParamInfo<AccessCase>& info) { return info.param.name; });

TEST(OwnTerminal, IsRefusedWithWhyAndLeftAsItWas) {
    testpty::Pty terminal;
    termios before{};
    ASSERT_EQ(tcgetattr(terminal.controller(), &before), 0);
    testpty::mapPort(1, "/dev/tty");
    const std::string said = startInAChild([&terminal] {
        // A session whose controlling terminal the pseudo-terminal becomes, as a shell's is.
        return setsid() >= 0 && open(terminal.devicePath().c_str(), O_RDWR) >= 0;
    });
    EXPECT_EQ(said,
              "COM CHYBA: COM1 (/dev/tty): toto je terminál, ve kterém program běží, nebo "
              "systémová konzole, ne sériová linka. Vyberte jiný port.");
    termios after{};
    ASSERT_EQ(tcgetattr(terminal.controller(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

}  // namespace
