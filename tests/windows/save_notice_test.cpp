// SPDX-License-Identifier: GPL-3.0-or-later
// The window's notices and tooltips name DATA.TXT's folder and the store's folder as Windows
// names them, also when the ANSI code page can't hold the name.
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "fakes.h"
#include "form1.h"
#include "form1_tick.h"
#include "line_report.h"
#include "temp_dir.h"
#include "unicode_names.h"

namespace {

namespace fs = std::filesystem;

QString shown(const fs::path& path) { return QString::fromStdWString(path.wstring()); }

// A window whose Text4 holds "9", ready to be saved.
struct WindowsSave : testing::Test {
    TempDir dir;
    const fs::path folder = dir.path() / kUnicodeFolderName;
    fakes::RecordingLine line;
    hold::ReceivedHold received;
    form::Form1 form{received, line, [] { return reading::TimeOfDay{8, 30, 0}; }};

    void SetUp() override {
        fs::create_directory(folder);
        fs::current_path(folder);
        form.show();
        QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        line.codes = {'9'};
        tickTimer1(form);
    }
    void save() { QTest::mouseClick(form.findChild<QPushButton*>("Command5"), Qt::LeftButton); }
};

TEST_F(WindowsSave, TheButtonsTooltipNamesTheFileAndItsLength) {
    save();
    const QString tip = form.findChild<QPushButton*>("Command5")->toolTip();
    EXPECT_TRUE(tip.contains(shown(folder / "DATA.TXT"))) << tip.toStdString();
    const std::string length =
        reading::counted(fs::file_size(folder / "DATA.TXT"), "bajt", "bajty", "bajtů");
    EXPECT_TRUE(tip.contains(QString::fromStdString("soubor má teď " + length)))
        << tip.toStdString();
}

TEST_F(WindowsSave, AFailedSaveNamesTheFileRight) {
    fs::create_directory(folder / "DATA.TXT");  // a folder where the file goes
    save();
    const auto* box = form.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(shown(folder / "DATA.TXT"))) << box->text().toStdString();
}

// The store can't make its folder (a file stands there): the notice names the folder.
TEST(WindowsStoreNotice, NamesTheStoresFolderRight) {
    TempDir dir;
    const fs::path local = dir.path() / kUnicodeFolderName;
    fs::create_directory(local);
    std::ofstream(local / "cd4021-reader") << "not a folder";
    const LocalAppDataSetTo set(local.c_str());
    fakes::RecordingLine line;
    hold::ReceivedHold received;
    form::Form1 form{received, line, [] { return reading::TimeOfDay{8, 30, 0}; }};
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    line.codes = {'9'};
    tickTimer1(form);
    const auto* box = form.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(shown(local / "cd4021-reader"))) << box->text().toStdString();
}

}  // namespace
