// SPDX-License-Identifier: GPL-3.0-or-later
// The line as the user meets it through the window, with the real librs232.so and
// pseudo-terminals as devices: what Stop finds waiting, another program's terminal under a
// freed number, and the line's own settings after a run.
#include <QPushButton>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "form1.h"
#include "form1_tick.h"
#include "library_look.h"
#include "pseudo_terminal.h"
#include "rs232_library.h"
#include "temp_dir.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct LineRobustness : testing::Test {
    TempDir dir;
    serial::Rs232Library library;
    hold::ReceivedHold received;
    std::unique_ptr<form::Form1> form;

    void SetUp() override { form = std::make_unique<form::Form1>(received, library); }
    void click(const char* name) { form->findChild<QPushButton*>(name)->click(); }
    std::string status() {
        return form->findChild<QWidget*>("Label1")->property("text").toString().toStdString();
    }
    // Ticks for about `how long`, as the timer would.
    void tickFor(std::chrono::milliseconds howLong) {
        for (const auto until = std::chrono::steady_clock::now() + howLong;
             std::chrono::steady_clock::now() < until;) {
            tickTimer1(*form);
            std::this_thread::sleep_for(5ms);
        }
    }
};

// Writes to the terminal without waiting until it holds no more (at most `limit` bytes):
// what the kernel keeps for a reader that has not yet read. Letters only, which no line
// break handling changes.
std::string fillUntilFull(const testpty::Pty& device, std::size_t limit) {
    const int flags = fcntl(device.controller(), F_GETFL);
    fcntl(device.controller(), F_SETFL, flags | O_NONBLOCK);
    std::string sent;
    for (char piece[512]; sent.size() < limit;) {
        for (std::size_t i = 0; i < sizeof piece; ++i)
            piece[i] = static_cast<char>('a' + (sent.size() + i) % 26);
        const ssize_t n = write(device.controller(), piece, sizeof piece);
        if (n <= 0) break;
        sent.append(piece, static_cast<std::size_t>(n));
        std::this_thread::sleep_for(100us);  // the kernel moves it on to the reader's side
    }
    fcntl(device.controller(), F_SETFL, flags);
    return sent;
}

TEST_F(LineRobustness, StopTakesWhatHasArrivedBeforeItCloses) {
    testpty::Pty device;
    testpty::mapPort(1, device.devicePath());
    click("Command1");
    ASSERT_EQ(status(), "COM ZAPNUT");
    const std::string waiting = fillUntilFull(device, 1 << 20);
    ASSERT_GT(waiting.size(), 3 * 4096u);  // more than the library reads in one go
    click("Command4");                     // before any tick
    EXPECT_EQ(status(), "COM VYPNUT");
    EXPECT_EQ(form->receivedText().size(), waiting.size());
    EXPECT_TRUE(form->receivedText() == waiting);
}

// Another program's terminal under the number a vanished one had, named directly or through
// a link that was left behind: the port stays in error and shows none of its bytes.
class ReusedNumber : public LineRobustness, public testing::WithParamInterface<bool> {};

TEST_P(ReusedNumber, IsNotTakenForTheVanishedDevice) {
    const bool throughALink = GetParam();
    auto first = std::make_unique<testpty::Pty>();
    const std::string number = first->devicePath();
    const fs::path link = dir.path() / "COM1";
    fs::create_symlink(number, link);
    testpty::mapPort(1, throughALink ? link.string() : number);
    click("Command1");
    ASSERT_EQ(status(), "COM ZAPNUT");
    first->send("mine");
    ASSERT_TRUE(waitUntil(
        [&] {
            tickTimer1(*form);
            return form->receivedText() == "mine";
        },
        5s));

    first.reset();  // gone; its number is free once the library has let go of it, at a tick
    testing::internal::CaptureStderr();
    tickTimer1(*form);
    // At once, until one gets the freed number: those that don't are held, so that the next
    // asks for the lowest number still free, which another test running beside may hold.
    std::vector<std::unique_ptr<testpty::Pty>> others;
    waitUntil(
        [&] {
            others.push_back(std::make_unique<testpty::Pty>());
            return others.back()->devicePath() == number || others.size() >= 300;
        },
        5s, 5ms);
    tickFor(50ms);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(status(), "COM CHYBA");
    if (others.back()->devicePath() != number) GTEST_SKIP() << "no terminal got " << number;
    const testpty::Pty& other = *others.back();
    termios before{};
    tcgetattr(other.controller(), &before);
    other.send("theirs");

    tickFor(3 * kLibraryLookInterval);
    EXPECT_EQ(status(), "COM CHYBA");
    // Named directly, it can never come back; behind a link, a new link may bring it back.
    const QString why = form->findChild<QWidget*>("Label1")->toolTip();
    EXPECT_TRUE(why.contains(throughALink ? "bylo odpojeno" : "čtení samo neobnoví"))
        << why.toStdString();
    EXPECT_EQ(form->receivedText(), "mine");
    termios after{};
    tcgetattr(other.controller(), &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);  // its settings untouched
    EXPECT_EQ(other.speed(), testpty::Pty().speed());
}

INSTANTIATE_TEST_SUITE_P(Names, ReusedNumber, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ThroughALinkLeftBehind" : "NamedDirectly";
                         });

// A terminal as a shell leaves it: line editing, echo and a rate of its own.
void likeAShell(const testpty::Pty& device) {
    termios t{};
    tcgetattr(device.controller(), &t);
    t.c_lflag |= ICANON | ECHO | ISIG;
    t.c_iflag |= ICRNL;
    cfsetspeed(&t, B4800);
    tcsetattr(device.controller(), TCSANOW, &t);
}

TEST_F(LineRobustness, StopAndClosingTheWindowLeaveTheLineAsItWasFound) {
    testpty::Pty device;
    testpty::mapPort(1, device.devicePath());
    likeAShell(device);
    termios found{};
    tcgetattr(device.controller(), &found);

    click("Command1");  // 1200 baud, raw
    ASSERT_EQ(status(), "COM ZAPNUT");
    ASSERT_EQ(device.speed(), 1200);
    form->findChild<QWidget*>("Combo2")->setProperty("currentText", "9600");
    click("Command1");  // new settings on the open port
    ASSERT_EQ(device.speed(), 9600);
    click("Command4");
    termios left{};
    tcgetattr(device.controller(), &left);
    EXPECT_EQ(device.speed(), 4800);
    EXPECT_EQ(left.c_lflag, found.c_lflag);
    EXPECT_EQ(left.c_iflag, found.c_iflag);
    EXPECT_EQ(left.c_cflag, found.c_cflag);

    click("Command1");
    ASSERT_EQ(device.speed(), 9600);
    EXPECT_TRUE(form->close());
    tcgetattr(device.controller(), &left);
    EXPECT_EQ(device.speed(), 4800);
    EXPECT_EQ(left.c_lflag, found.c_lflag);
}

}  // namespace
