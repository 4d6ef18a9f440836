// SPDX-License-Identifier: GPL-3.0-or-later
// What the world does to the reader: a vanishing device, a busy port, a broken library, a file
// that can't be written, many megabytes saved while more arrive, and a save killed part way.
// Real window, real librs232.so, pseudo-terminals as devices.
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "form1.h"
#include "form1_tick.h"
#include "pseudo_terminal.h"
#include "rs232_library.h"
#include "saved_records.h"
#include "saving_window.h"
#include "temp_dir.h"
#include "test_bytes.h"
#include "wait_until.h"

#ifndef SAVING_WINDOW_PATH
#error "SAVING_WINDOW_PATH names the window that saves until it is killed"
#endif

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

// Starts saving_window in this folder, and returns once it has received its text and starts to
// save: its process id, or -1.
pid_t startSavingWindow(int megabytes) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], 1);
        const std::string size = std::to_string(megabytes);
        execl(SAVING_WINDOW_PATH, SAVING_WINDOW_PATH, size.c_str(), nullptr);
        _exit(127);
    }
    close(ends[1]);
    char said[6] = {};
    const bool ready = read(ends[0], said, 6) == 6 && std::string_view(said, 6) == "ready\n";
    close(ends[0]);
    if (ready) return child;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

// The window killed while it saves over and over, at several delays, and then a save from
// another window: only whole records, every one starting at a line's start, the one cut short
// cut back and said so, and never said to be left as it was (nothing else wrote to the file).
TEST_F(Faults, AWindowKilledWhileItSavesLeavesOnlyWholeRecordsAfterTheNextSave) {
    constexpr int kMegabytes = 8;
    setenv("XDG_CACHE_HOME", (dir.path() / "cache").c_str(), 1);
    const std::string text = asReceived(valuesToSend(kMegabytes << 20));
    open(library);
    int cutBack = 0;
    for (const auto delay : {0ms, 2ms, 5ms, 10ms, 20ms, 35ms, 50ms, 80ms}) {
        SCOPED_TRACE("killed " + std::to_string(delay.count()) + " ms into its saves");
        const pid_t saving = startSavingWindow(kMegabytes);
        ASSERT_GT(saving, 0);
        std::this_thread::sleep_for(delay);
        kill(saving, SIGKILL);
        waitpid(saving, nullptr, 0);
        std::error_code none;  // killed before its first save made the file
        const std::uintmax_t killedAt =
            fs::exists(dir.path() / "DATA.TXT", none) ? fs::file_size(dir.path() / "DATA.TXT") : 0;

        click("Command5");
        const std::string file = fileBytes(dir.path() / "DATA.TXT");
        for (std::size_t at = file.find("CAS ZAPISU"); at != std::string::npos;
             at = file.find("CAS ZAPISU", at + 1))
            ASSERT_TRUE(at == 0 || file[at - 1] == '\n') << "a record starts inside a line";
        const std::vector<SavedRecord> records = savedRecords(file);
        ASSERT_GE(records.size(), 1u);
        std::size_t wholeBytes = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string& expected = i + 1 < records.size() ? text : std::string();
            EXPECT_TRUE(records[i].text == expected) << "record " << i;
            wholeBytes += 42 + records[i].text.size();  // the header, the text and CR LF
        }
        EXPECT_EQ(wholeBytes, file.size());
        const auto boxes = form->findChildren<QMessageBox*>();
        for (QMessageBox* box : boxes) {
            EXPECT_TRUE(box->text().contains(QString::fromUtf8("zkrácen zpět")))
                << box->text().toStdString();
            delete box;
        }
        cutBack += !boxes.empty();
        std::printf("killed %lld ms into its saves at %ju bytes: %zu whole records%s\n",
                    static_cast<long long>(delay.count()), killedAt, records.size() - 1,
                    boxes.empty() ? "" : ", the one cut short cut back");
        fs::remove(dir.path() / "DATA.TXT");
    }
    unsetenv("XDG_CACHE_HOME");
    EXPECT_GT(cutBack, 0);
}

}  // namespace
