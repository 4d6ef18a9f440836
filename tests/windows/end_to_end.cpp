// The window with the real RS232.dll under Wine, on a COM port that end_to_end.sh mapped to a
// pseudo-terminal fed by the Linux picaxe-sim: Start, the values arrive, Save, and DATA.TXT
// read back byte for byte; then a port with nothing behind it shows COM CHYBA.
//
// end_to_end STREAM_FILE   exits 0 when all of that held, else 1 after saying what did not.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <string>

#include "form1.h"
#include "rs232_library.h"
#include "saved_records.h"
#include "test_bytes.h"

namespace {

bool check(bool held, const char* what) {
    std::printf("%s: %s\n", held ? "ok" : "FAILED", what);
    return held;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    const std::string expected = asReceived(fileBytes(argv[1]));

    serial::Rs232Library line;
    window::Form1 form(line);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return check(false, "the window shows"), 1;
    const auto click = [&](const char* name) {
        QTest::mouseClick(form.findChild<QPushButton*>(name), Qt::LeftButton);
    };
    const auto status = [&] { return form.findChild<QLabel*>("Label1")->text(); };

    click("Command1");
    bool ok = check(status() == "COM ZAPNUT", "port 1 opens");
    // Two whole copies, so that at least one arrived from its first byte.
    QElapsedTimer waited;
    waited.start();
    while (std::string(form.receivedText()).find(expected + expected) == std::string::npos &&
           waited.elapsed() < 30'000)
        QTest::qWait(100);
    ok &= check(std::string(form.receivedText()).find(expected) != std::string::npos,
                "every byte the simulator sent arrives, in order");

    click("Command4");
    click("Command5");
    const std::vector<SavedRecord> saved = savedRecords(fileBytes("DATA.TXT"));
    ok &= check(saved.size() == 1 && saved[0].text == form.receivedText(),
                "DATA.TXT holds one record with the received text byte for byte");

    form.findChild<QComboBox*>("Combo1")->setCurrentText("7 COM7");
    click("Command1");
    ok &= check(status() == "COM CHYBA", "a port with no device behind it shows COM CHYBA");
    return ok ? 0 : 1;
}
