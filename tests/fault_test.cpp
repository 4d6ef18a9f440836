// SPDX-License-Identifier: GPL-3.0-or-later
// What the world does to the reader: a vanishing device, a busy port, a broken library, a file
// that can't be written, and many megabytes saved while more arrive. Real window, real
// librs232.so, pseudo-terminals as devices.
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "form1.h"
#include "form1_tick.h"
#include "pseudo_terminal.h"
#include "rs232_library.h"
#include "saved_records.h"
#include "temp_dir.h"
#include "test_bytes.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Faults : testing::Test {
    TempDir dir;
    const fs::path com1 = dir.path() / "COM1";  // a symlink, as a udev name for an adapter is
    serial::Rs232Library library;
    hold::ReceivedHold received;
    std::unique_ptr<form::Form1> form;

    void SetUp() override { testpty::mapPort(1, com1.string()); }
    void open(reading::SerialLine& line) { form = std::make_unique<form::Form1>(received, line); }
    void plugIn(const testpty::Pty& device) {
        fs::remove(com1);
        // A link made anew is told by its change time, which the file system keeps in clock
        // ticks: a real replug takes longer than one.
        std::this_thread::sleep_for(20ms);
        fs::create_symlink(device.devicePath(), com1);
    }
    void click(const char* name) { form->findChild<QPushButton*>(name)->click(); }
    std::string status() {
        return form->findChild<QWidget*>("Label1")->property("text").toString().toStdString();
    }
    QString tooltip() { return form->findChild<QWidget*>("Label1")->toolTip(); }
    void tick() { tickTimer1(*form); }
    // Ticks until the received text has `size` bytes, or a generous wait ran out.
    std::string_view tickUntil(std::size_t size) {
        waitUntil(
            [&] {
                tick();
                return form->receivedText().size() >= size;
            },
            10s);
        return form->receivedText();
    }
};

TEST_F(Faults, DeviceVanishingAndComingBackNeedsOnlyStopAndStart) {
    testpty::Pty first;
    plugIn(first);
    open(library);
    click("Command1");
    ASSERT_EQ(status(), "COM ZAPNUT");
    first.send("1\r");
    EXPECT_EQ(tickUntil(3), "1\r\n");
    first.hangUp();
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_EQ(form->receivedText(), "1\r\n");

    testpty::Pty second;
    plugIn(second);
    click("Command4");
    click("Command1");
    ASSERT_EQ(status(), "COM ZAPNUT");
    second.send("2\r");
    EXPECT_EQ(tickUntil(6), "1\r\n2\r\n");
}

TEST_F(Faults, UnpluggedDeviceShowsErrorWithWhyAndComesBackByItself) {
    auto first = std::make_unique<testpty::Pty>();
    plugIn(*first);
    open(library);
    click("Command1");
    ASSERT_EQ(status(), "COM ZAPNUT");
    EXPECT_EQ(tooltip(), QString::fromStdString("COM1: " + com1.string() +
                                                "\n1200 Bd, 8 datových bitů, bez parity, 1 stop "
                                                "bit\nPřijato od startu: 0 bajtů."));
    first->send("1\r");
    EXPECT_EQ(tickUntil(3), "1\r\n");

    first.reset();  // the cable pulled
    fs::remove(com1);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i) tick();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status(), "COM CHYBA");
    EXPECT_TRUE(tooltip().contains(QString::fromUtf8("bylo odpojeno"))) << tooltip().toStdString();
    EXPECT_EQ(said, "cd4021-reader: " + tooltip().toStdString() + "\n");

    testpty::Pty second;  // plugged back in
    plugIn(second);
    EXPECT_TRUE(waitUntil(
        [&] {
            tick();
            return status() == "COM ZAPNUT";
        },
        5s))
        << status();
    // Sent once the port is raw again: a pty's line discipline would turn an earlier CR into LF.
    second.send("2\r");
    EXPECT_EQ(tickUntil(6), "1\r\n2\r\n");  // what came before stays, nothing twice
}

TEST_F(Faults, FailedStartSaysWhyBesideTheStatus) {
    testpty::mapPort(1, "/dev/null");
    open(library);
    testing::internal::CaptureStderr();
    click("Command1");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status(), "COM CHYBA");
    EXPECT_EQ(tooltip(), QString::fromUtf8("COM1 (/dev/null): toto není sériový port."));
}

TEST_F(Faults, PortHeldByAnotherProgramShowsError) {
    testpty::Pty device;
    plugIn(device);
    const int other = ::open(device.devicePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    ASSERT_EQ(ioctl(other, TIOCEXCL), 0);
    open(library);
    click("Command1");
    EXPECT_EQ(status(), "COM CHYBA");
    EXPECT_EQ(form->state().portNumber, 0);
    ioctl(other, TIOCNXCL);
    close(other);
    click("Command1");
    EXPECT_EQ(status(), "COM ZAPNUT");
}

class BrokenLibrary : public Faults, public testing::WithParamInterface<const char*> {};

TEST_P(BrokenLibrary, EveryStartFailsAndNothingElseBreaks) {
    testpty::Pty device;
    plugIn(device);
    serial::Rs232Library broken(GetParam());
    open(broken);
    click("Command1");
    EXPECT_EQ(status(), "COM CHYBA");
    tick();
    click("Command4");
    EXPECT_EQ(status(), "COM VYPNUT");
    EXPECT_TRUE(form->close());
}

INSTANTIATE_TEST_SUITE_P(Libraries, BrokenLibrary,
                         testing::Values("librs232_not_there.so", "librs232_without_closecom.so"),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "NotThere" : "WithoutCloseCom");
                         });

TEST_F(Faults, SymlinkedDataTxtIsFollowed) {
    fs::create_directory(dir.path() / "elsewhere");
    fs::create_symlink(dir.path() / "elsewhere" / "log.txt", dir.path() / "DATA.TXT");
    open(library);
    click("Command5");
    EXPECT_TRUE(fileBytes(dir.path() / "elsewhere" / "log.txt").starts_with("CAS ZAPISU : "));
}

// A FIFO where DATA.TXT should be: refused at once, said, and the reading goes on meanwhile.
TEST_F(Faults, FifoAsDataTxtIsRefusedWithoutHoldingTheWindow) {
    testpty::Pty device;
    plugIn(device);
    ASSERT_EQ(mkfifo((dir.path() / "DATA.TXT").c_str(), 0600), 0);
    open(library);
    click("Command1");
    ASSERT_EQ(status(), "COM ZAPNUT");
    device.send("1\r");
    EXPECT_EQ(tickUntil(3), "1\r\n");
    click("Command5");  // would wait in open() for a reader that never comes
    const auto boxes = form->findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->text().contains(QString::fromUtf8("roura (FIFO)")));
    device.send("2\r");
    EXPECT_EQ(tickUntil(6), "1\r\n2\r\n");
    boxes[0]->close();
}

TEST_F(Faults, ManyMegabytesSavedWhileMoreArriveLoseNothing) {
    testpty::Pty device;
    plugIn(device);
    open(library);
    form->findChild<QWidget*>("Combo2")->setProperty("currentText", "115200");
    click("Command1");
    ASSERT_EQ(status(), "COM ZAPNUT");

    std::string sent;
    for (int i = 0; sent.size() < (8u << 20); ++i) sent += std::to_string(i) + "\r\n";
    std::thread writer = device.sendFromAnotherThread(sent, 4096);
    const std::string expected = asReceived(sent);
    tickUntil(expected.size() / 2);
    click("Command5");  // while the writer still writes
    tickUntil(expected.size());
    writer.join();
    click("Command5");

    ASSERT_EQ(form->receivedText().size(), expected.size());
    EXPECT_TRUE(form->receivedText() == expected);
    const std::vector<SavedRecord> saved = savedRecords(fileBytes(dir.path() / "DATA.TXT"));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_GE(saved[0].text.size(), expected.size() / 2);
    EXPECT_TRUE(expected.starts_with(saved[0].text));
    EXPECT_TRUE(saved[1].text == expected);
}

}  // namespace
