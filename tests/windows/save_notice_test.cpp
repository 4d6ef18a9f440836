// The window's notice of a failed save names DATA.TXT's folder as Windows names it, also with
// a Czech letter in it, which the folder's name has in the ANSI code page.
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "fakes.h"
#include "form1.h"
#include "form1_tick.h"
#include "temp_dir.h"

namespace {

TEST(WindowsSaveNotice, NamesAFolderWithACzechLetterRight) {
    TempDir dir;
    char ansi[16] = {};
    WideCharToMultiByte(CP_ACP, 0, L"J\u00edra", -1, ansi, sizeof ansi, nullptr, nullptr);
    const std::filesystem::path folder = dir.path() / ansi;
    std::filesystem::create_directories(folder / "DATA.TXT");  // a folder where the file goes
    std::filesystem::current_path(folder);

    fakes::RecordingLine line;
    window::Form1 form{line, [] { return reading::TimeOfDay{8, 30, 0}; }};
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    line.codes = {'9'};
    tickTimer1(form);
    QTest::mouseClick(form.findChild<QPushButton*>("Command5"), Qt::LeftButton);
    const auto* box = form.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QString::fromWCharArray(L"\\J\u00edra\\DATA.TXT")))
        << box->text().toStdString();
    std::filesystem::current_path(dir.path());
}

}  // namespace
