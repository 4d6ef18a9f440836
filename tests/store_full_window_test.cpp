// SPDX-License-Identifier: GPL-3.0-or-later
// The window when nothing more of the received text can be held: memory limited (`ulimit -d`)
// while the text is held in memory, as it is when the cache folder can't be had (the limit stays
// on while the window tells the user, saves and clears, as it does for a whole run), or every
// address the store reserved used (fewer under `ulimit -v`).
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "form1.h"
#include "form1_tick.h"
#include "pseudo_terminal.h"
#include "rs232_library.h"
#include "saved_records.h"
#include "serial_line.h"
#include "store_space.h"
#include "temp_dir.h"
#include "test_bytes.h"
#include "wait_until.h"

namespace {

// A line that has a megabyte of digits waiting at each tick while the port is open.
class FloodingLine final : public reading::SerialLine {
public:
    bool open = false;
    std::int16_t openCom(std::int16_t, std::int32_t, std::int16_t, std::int16_t, std::int16_t,
                         std::int16_t, std::int16_t) override {
        open = true;
        waiting = kPerTick;
        return 1;
    }
    std::int16_t readByte(std::int16_t) override { return -1; }
    std::size_t readBytes(std::int16_t, unsigned char* buffer, std::size_t size) override {
        if (!open) return 0;
        if (waiting == 0) {  // a short read ends the tick; the next has a megabyte again
            waiting = kPerTick;
            return 0;
        }
        const std::size_t count = std::min(size, waiting);
        std::fill(buffer, buffer + count, '5');
        waiting -= count;
        return count;
    }
    void closeCom(std::int16_t) override { open = false; }

private:
    static constexpr std::size_t kPerTick = std::size_t{1} << 20;
    std::size_t waiting = 0;
};

// The real library, counting its closes.
class CountedCloses final : public reading::SerialLine {
public:
    int closes = 0;
    std::int16_t openCom(std::int16_t port, std::int32_t baud, std::int16_t parity,
                         std::int16_t dataBits, std::int16_t stopBits, std::int16_t timeoutMs,
                         std::int16_t bufferSize) override {
        return library.openCom(port, baud, parity, dataBits, stopBits, timeoutMs, bufferSize);
    }
    std::int16_t readByte(std::int16_t port) override { return library.readByte(port); }
    std::size_t readBytes(std::int16_t port, unsigned char* buffer, std::size_t size) override {
        return library.readBytes(port, buffer, size);
    }
    void closeCom(std::int16_t port) override {
        ++closes;
        library.closeCom(port);
    }
    reading::PortState portState(std::int16_t port) override { return library.portState(port); }

private:
    serial::Rs232Library library;
};

// How many bytes wait unread on the device side of `device`, which only the library has open.
int waitingAt(const testpty::Pty& device) {
    const std::filesystem::path fds = "/proc/self/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds)) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path(), unreadable) != device.devicePath())
            continue;
        int waiting = 0;
        if (ioctl(std::stoi(entry.path().filename().string()), FIONREAD, &waiting) == 0)
            return waiting;
    }
    return -1;
}

std::size_t statusFigure(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stoul(line.substr(name.size() + 1)) << 10;
    return 0;
}
std::size_t vmData() { return statusFigure("VmData"); }
std::size_t vmSize() { return statusFigure("VmSize"); }

// The size of the mapping of a file in `folder`: the text store's addresses.
std::size_t mappedSize(const std::string& folder) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(" " + folder + "/") == std::string::npos) continue;
        const std::size_t dash = line.find('-');
        return std::stoul(line.substr(dash + 1), nullptr, 16) -
               std::stoul(line.substr(0, dash), nullptr, 16);
    }
    return 0;
}

// The memory that the process may write limited to `extra` bytes more than it uses now; the
// limit it had comes back when this goes, however the test ends.
class DataLimit {
public:
    explicit DataLimit(std::size_t extra) {
        getrlimit(RLIMIT_DATA, &before_);
        const rlimit limited{vmData() + extra, before_.rlim_max};
        set_ = setrlimit(RLIMIT_DATA, &limited) == 0;
    }
    ~DataLimit() { setrlimit(RLIMIT_DATA, &before_); }
    DataLimit(const DataLimit&) = delete;
    DataLimit& operator=(const DataLimit&) = delete;
    bool set() const { return set_; }

private:
    rlimit before_{};
    bool set_ = false;
};

TEST(Form1WhenFull, StopsReadingSaysWhyKeepsAllForTheSaveAndClearMakesRoom) {
    TempDir dir;
    std::ofstream("cache") << "not a folder";
    setenv("XDG_CACHE_HOME", (dir.path() / "cache").c_str(), 1);
    FloodingLine line;
    hold::ReceivedHold kept;
    form::Form1 form{kept, line, [] { return reading::TimeOfDay{8, 30, 0}; }};
    unsetenv("XDG_CACHE_HOME");
    form.show();
    const auto click = [&](const char* name) {
        QTest::mouseClick(form.findChild<QPushButton*>(name), Qt::LeftButton);
    };
    click("Command1");

    std::size_t held = 0;
    {
        // The store leaves the window its headroom; some of what is beyond it it holds.
        const DataLimit limit(reading::store_space::kWindowHeadroom + (128u << 20));
        ASSERT_TRUE(limit.set());
        for (int i = 0; i < 1000 && line.open; ++i) tickTimer1(form);

        ASSERT_FALSE(line.open) << "the reading stopped";
        held = form.receivedText().size();
        EXPECT_GE(held, 16u << 20);
        EXPECT_EQ(form.receivedText().find_first_not_of('5'), std::string_view::npos);
        auto* label1 = form.findChild<QLabel*>("Label1");
        EXPECT_EQ(label1->text(), "COM VYPNUT");
        EXPECT_TRUE(label1->toolTip().contains(QString::fromUtf8("Čtení se zastavilo")));
        QMessageBox* notice = nullptr;
        for (QMessageBox* box : form.findChildren<QMessageBox*>())
            if (box->isVisible() && !box->isModal() &&
                box->text().contains(QString::fromUtf8("není volná paměť")))
                notice = box;
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->grab().isNull()) << "there is memory left to draw the notice";
        EXPECT_FALSE(form.grab().isNull()) << "and the window";

        click("Command5");
        click("Command2");
        EXPECT_EQ(form.receivedText().size(), 0u);
        click("Command1");
        tickTimer1(form);
        EXPECT_TRUE(line.open) << "the clear gave the memory back";
        EXPECT_EQ(form.receivedText().size(), 1u << 20);
    }
    // Read back with the limit off: the test's copy of the file is no part of the program's use.
    const std::vector<SavedRecord> saved = savedRecords(fileBytes(dir.path() / "DATA.TXT"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].text.size(), held);
    for (QMessageBox* box : form.findChildren<QMessageBox*>()) box->close();
}

// What Stop reads before it closes is what fills the store: the port is closed once, and the
// status tooltip keeps saying why the reading stopped. The store has few addresses, as under
// `ulimit -v`, and they are nearly used up when the last bytes arrive.
TEST(Form1WhenFull, AStopWhoseLastBytesFillTheStoreClosesOnceAndSaysWhy) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address space is the sanitizer's";
#endif
    using namespace std::chrono_literals;
    TempDir dir;
    const std::string cache = (dir.path() / "cache").string();
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    testpty::Pty device;
    testpty::mapPort(1, device.devicePath());
    CountedCloses line;
    // The store leaves the window its headroom of addresses and takes 7/8 of what is beyond:
    // 40 MiB more give it 32 MiB, or 16 MiB where the window took more than 3 MiB before the
    // store was made.
    rlimit unlimited{};
    getrlimit(RLIMIT_AS, &unlimited);
    const rlimit limited{vmSize() + reading::store_space::kWindowHeadroom + (40u << 20),
                         unlimited.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    hold::ReceivedHold kept;
    form::Form1 form{kept, line};
    setrlimit(RLIMIT_AS, &unlimited);
    unsetenv("XDG_CACHE_HOME");
    const std::size_t reserved = mappedSize(cache);
    ASSERT_GE(reserved, 16u << 20);
    ASSERT_LE(reserved, 32u << 20);

    form.show();
    const auto click = [&](const char* name) {
        QTest::mouseClick(form.findChild<QPushButton*>(name), Qt::LeftButton);
    };
    auto* label1 = form.findChild<QLabel*>("Label1");
    click("Command1");
    ASSERT_EQ(label1->text(), "COM ZAPNUT");
    const std::string all(reserved + 100, '5');
    std::thread sender = device.sendFromAnotherThread({all.data(), reserved - 100}, 4096);
    waitUntil(
        [&] {
            tickTimer1(form);
            return form.receivedText().size() >= reserved - 100;
        },
        20s, 0ms);
    sender.join();
    ASSERT_EQ(form.receivedText().size(), reserved - 100);
    device.send({all.data(), 200});
    ASSERT_TRUE(waitUntil([&] { return waitingAt(device) == 200; }, 5s));
    click("Command4");

    EXPECT_EQ(line.closes, 1);
    EXPECT_EQ(line.portState(1), reading::PortState::Closed);
    EXPECT_EQ(form.receivedText().size(), reserved);
    EXPECT_EQ(label1->text(), "COM VYPNUT");
    EXPECT_TRUE(label1->toolTip().contains(QString::fromUtf8("Čtení se zastavilo")))
        << label1->toolTip().toStdString();
    bool told = false;
    for (const QMessageBox* box : form.findChildren<QMessageBox*>())
        told = told ||
               (box->isVisible() && box->text().contains(QString::fromUtf8("zaplnil všechny")));
    EXPECT_TRUE(told);
    for (QMessageBox* box : form.findChildren<QMessageBox*>()) box->close();
}

}  // namespace
