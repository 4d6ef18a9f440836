// The window when nothing more of the received text can be held: memory limited (`ulimit -d`)
// while the text is held in memory, as it is when the cache folder can't be had. The limit stays
// on while the window tells the user, saves and clears, as it does for a whole run.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

#include "form1.h"
#include "form1_tick.h"
#include "saved_records.h"
#include "serial_line.h"
#include "temp_dir.h"
#include "test_bytes.h"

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

std::size_t vmData() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmData:", 0) == 0) return std::stoul(line.substr(7)) << 10;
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
    window::Form1 form{line, [] { return reading::TimeOfDay{8, 30, 0}; }};
    unsetenv("XDG_CACHE_HOME");
    form.show();
    const auto click = [&](const char* name) {
        QTest::mouseClick(form.findChild<QPushButton*>(name), Qt::LeftButton);
    };
    click("Command1");

    std::size_t held = 0;
    {
        // The store leaves 512 MiB to the window; some of what is beyond them it holds.
        const DataLimit limit(640u << 20);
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

}  // namespace
