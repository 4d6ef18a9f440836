// SPDX-License-Identifier: GPL-3.0-or-later
// The real window, driven by clicks and timer ticks, over a recording serial library.
#include "form1.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTimerEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "fakes.h"
#include "form1_tick.h"
#include "received_text_view.h"
#include "shown_tool_tips.h"
#include "temp_dir.h"
#include "test_bytes.h"

namespace {

// Drives a real Form1 through its widgets and checks three things: what the controls show, what
// the window asks of the serial line, and what it writes to DATA.TXT. Most tests follow one path:
// a click on Command1 opens the port, bytes are put in line.codes, tick() makes the window read
// them, and the labels, text and tooltips are read back. The line's opens and closes record the
// calls it received, so a test can tell a refused start from a failed one. The fixture builds a
// new line, hold and window for each test, so no port number or text carries over.
struct Form1Test : testing::Test {
    // The order of these members matters: the window works over the line and the hold, so both
    // must be constructed before it and destroyed after it.
    fakes::RecordingLine line;
    hold::ReceivedHold received;
    // The clock is fixed at 8:30:00, so a saved record and the save button's tooltip can be
    // compared with exact text.
    form::Form1 form{received, line, [] { return reading::TimeOfDay{8, 30, 0}; }};

    void SetUp() override {
        form.show();
        // Focus, popups and tooltips need a window that is really on screen. A fatal failure here
        // skips the test body, so the tests don't report misleading errors of their own.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Finds a control by object name and type at any depth. Asking for QWidget matches a control
    // of any class, which some tests use for Text4. A miss is reported by name with EXPECT,
    // because gtest's fatal ASSERT can't be used in a function that returns a value.
    template <typename Control>
    Control* control(const char* name) {
        auto* found = form.findChild<Control*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Sends a real press and release to the button. The button's handler has run by the time this
    // returns, so tests can check the result on the next line.
    void click(const char* button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    QString status() { return control<QLabel>("Label1")->text(); }
    QString shown() { return control<text_view::ReceivedTextView>("Text4")->text(); }
    // Runs the timer's work at a moment the test chooses, so no test has to wait for the 100 ms
    // interval to bring bytes in.
    void tick() { tickTimer1(form); }
};

TEST_F(Form1Test, OpensWithItsDefaults) {
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("NAČÍTÁNÍ CD4021 PICAXEM"));
    // geometry() is the client area without the title bar and borders; the test of the window's
    // place on the screen uses the frame instead.
    EXPECT_EQ(form.geometry(), QRect(209, 150, 407, 294));
    EXPECT_EQ(status(), "COM VYPNUT");
    EXPECT_EQ(shown(), "");
    // The port number is 0 until a start succeeds in reading one, which is why a stop before any
    // start closes port 0.
    EXPECT_EQ(form.state().portNumber, 0);
    // The texts are compared exactly, so the blank at the end of "8 bits " is part of the default.
    const char* texts[] = {"1 COM1", "1200", "0 no parity", "8 bits ", "0 stop1", "1 buffer"};
    for (int i = 0; i < 6; ++i) {
        auto* combo = control<QComboBox>(("Combo" + std::to_string(i + 1)).c_str());
        EXPECT_EQ(combo->currentText(), texts[i]);
        EXPECT_TRUE(combo->isEditable());
    }
    // The parity box opens with a text that isn't among its own entries. That is possible only
    // because the box is editable, and choosing another entry means this text can't be picked
    // again from the list.
    EXPECT_EQ(control<QComboBox>("Combo3")->findText("0 no parity"), -1);
    EXPECT_EQ(control<QComboBox>("Combo2")->count(), 9);
    EXPECT_EQ(QApplication::focusWidget(), control<text_view::ReceivedTextView>("Text4"));
    auto* timer = form.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
}

TEST_F(Form1Test, ControlsSitWhereTheTablePutsThem) {
    EXPECT_EQ(control<QGroupBox>("Frame1")->geometry(), QRect(8, 0, 393, 289));
    EXPECT_EQ(control<QGroupBox>("Frame1")->title(), "");
    EXPECT_EQ(control<text_view::ReceivedTextView>("Text4")->geometry(), QRect(200, 24, 177, 252));
    EXPECT_EQ(control<QPushButton>("Command3")->geometry(), QRect(104, 232, 81, 41));
    EXPECT_EQ(control<QPushButton>("Command5")->text(), QString::fromUtf8("Uložit hodnotu"));
    EXPECT_DOUBLE_EQ(control<text_view::ReceivedTextView>("Text4")->font().pointSizeF(), 24);
    EXPECT_DOUBLE_EQ(control<QLabel>("Label5")->font().pointSizeF(), 9.75);
    // Enlarging the window must leave the controls where they are: positions are fixed and no
    // layout stretches them.
    form.resize(800, 600);
    EXPECT_EQ(control<text_view::ReceivedTextView>("Text4")->geometry(), QRect(200, 24, 177, 252));
}

// Measures each caption with the control's own font, so a change of text, font or size that would
// cut a caption off fails here. A caption may have several lines: each must fit the width, and
// their number times the font's height must fit the height.
TEST_F(Form1Test, EveryCaptionFitsItsControl) {
    for (QWidget* control : form.findChildren<QWidget*>()) {
        const auto* button = qobject_cast<QPushButton*>(control);
        const auto* label = qobject_cast<QLabel*>(control);
        if (!button && !label) continue;
        const QString text = button ? button->text() : label->text();
        const QStringList lines = text.split(u'\n');
        // Buttons get 2 pixels less than their width. Command3, 81 wide, therefore has 79 for the
        // longer of its two lines.
        for (const QString& line : lines)
            EXPECT_LE(control->fontMetrics().horizontalAdvance(line),
                      control->width() - (button ? 2 : 0))
                << control->objectName().toStdString() << ": " << line.toStdString();
        EXPECT_LE(lines.size() * control->fontMetrics().height(), control->height())
            << control->objectName().toStdString();
    }
    // The loop above accepts any text that is short enough, so the wording and the line break are
    // pinned separately.
    EXPECT_EQ(control<QPushButton>("Command3")->text(), QString::fromUtf8("Ukončit\nprogram"));
    EXPECT_EQ(control<QPushButton>("Command5")->text(), QString::fromUtf8("Uložit hodnotu"));
}

// Walks Qt's focus chain once around from Text4 and keeps the named widgets that accept Tab. Inner
// parts of the controls are in the chain too, and the name check leaves out those without a name.
TEST_F(Form1Test, TabOrderFollowsTheTabIndex) {
    QStringList order;
    QWidget* w = control<text_view::ReceivedTextView>("Text4");
    do {
        if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty()) order << w->objectName();
        // The walk ends when it is back at Text4; the limit of 20 names stops it if the chain
        // doesn't lead back there.
        w = w->nextInFocusChain();
    } while (w != control<text_view::ReceivedTextView>("Text4") && order.size() < 20);
    EXPECT_EQ(order.join(' ').toStdString(),
              "Text4 Command2 Command1 Combo6 Combo5 Combo4 Combo3 Combo2 Combo1 Command3 "
              "Command4 Command5");
}

TEST_F(Form1Test, StartWithDefaultsOpensPortOne) {
    click("Command1");
    ASSERT_EQ(line.opens.size(), 1u);
    // The first five values are the leading numbers of the first five boxes' default texts: "1
    // COM1" gives 1, "1200" gives 1200, "0 no parity" 0, "8 bits " 8 and "0 stop1" 0.
    EXPECT_EQ(line.opens[0], (fakes::OpenCall{1, 1200, 0, 8, 0, 100, 1}));
    EXPECT_EQ(status(), "COM ZAPNUT");
}

// Settings are taken from the boxes' text when Command1 is clicked. The typed port numbers tried
// in these tests come out as the remainder after division by 8: 9 opens port 1, 12 opens port 4,
// while 8 and 16 leave 0, which is no port.
TEST_F(Form1Test, TypedSettingsAreReadAtTheStart) {
    control<QComboBox>("Combo1")->setEditText("9");
    control<QComboBox>("Combo5")->setCurrentIndex(1);
    click("Command1");
    ASSERT_EQ(line.opens.size(), 1u);
    EXPECT_EQ(line.opens[0].port, 1);
    EXPECT_EQ(line.opens[0].stopBits, 1);
    EXPECT_EQ(control<QComboBox>("Combo1")->count(), 4);  // typed text never joins the list
}

// Covers two ways to fail with the same status. The first start reaches the library, which answers
// 0. The second has "8" typed as the port and is refused before the library is called, so the
// count of opens stays at 1.
TEST_F(Form1Test, FailedStartShowsError) {
    line.openResult = 0;
    click("Command1");
    EXPECT_EQ(status(), "COM CHYBA");
    control<QComboBox>("Combo1")->setEditText("8");
    click("Command1");
    EXPECT_EQ(line.opens.size(), 1u);
    EXPECT_EQ(status(), "COM CHYBA");
}

TEST_F(Form1Test, TickShowsReceivedTextWithLineBreaks) {
    click("Command1");
    // A received 13 becomes the line break "\r\n" and the 10 after it adds nothing more; the test
    // without a cache folder gets the same break from 13 alone. The view shows that break as a
    // single "\n".
    line.codes = {'1', '3', '7', 13, 10, '2'};
    tick();
    EXPECT_EQ(shown(), "137\n2");
    EXPECT_EQ(form.receivedText(), "137\r\n2");
}

// The hold's inputs' model is kept up with the text, and each tick's end stamps its lines.
TEST_F(Form1Test, TicksStampTheLinesInTheHoldsInputsModel) {
    click("Command1");
    line.codes = {'1', '3', '7', 13, 10, '2'};
    tick();
    // The first tick left "2" as an unfinished line. This 13 ends it, so the model has two stamped
    // lines, 137 and 2.
    line.codes = {13};
    tick();
    click("Command4");
    const inputs::InputsModel& model = received.inputs();
    ASSERT_EQ(model.stampedCount(), 2u);
    EXPECT_EQ(model.sample(0), (inputs::Sample{true, 137}));
    // The lines end in different ticks, so the second can't be stamped earlier than the first;
    // equal stamps are accepted.
    EXPECT_LE(model.timeOf(0)->sinceFirstNs, model.timeOf(1)->sinceFirstNs);
    using Kind = inputs::Event::Kind;
    // The clicks on Command1 and Command4 are recorded in the same model as the lines, one event
    // for each.
    ASSERT_EQ(model.events().size(), 2u);
    EXPECT_EQ(model.events()[0].kind, Kind::Start);
    EXPECT_EQ(model.events()[1].kind, Kind::Stop);
}

TEST_F(Form1Test, CzechBytesShowDecodedAndStayBytes) {
    click("Command1");
    // The bytes are shown as Windows-1250: 0x8A is Š, 0xE8 is č, 0x80 is € and 0xFF is ˙. 0x81 and
    // 0x98 have no character there and become U+FFFD, and byte 0 is given a visible circle.
    line.codes = {0x8A, 0xE8, 0x81, 0x98, 0, 'x', 0x80, 0xFF};
    tick();
    EXPECT_EQ(shown(), QString::fromUtf8("Šč\uFFFD\uFFFD\u25CBx€˙"));
    // Byte 0's sign is one that the window's own font can draw.
    EXPECT_TRUE(QFontMetrics(control<QWidget>("Text4")->font()).inFont(QChar(0x25CB)));
    // The length 8 must be given: without it the string would end at the zero byte. Decoding is
    // for display only, so the kept bytes must equal those received.
    EXPECT_EQ(form.receivedText(), std::string("\x8A\xE8\x81\x98\0x\x80\xFF", 8));
}

TEST_F(Form1Test, ReceivedMarkupIsShownAsPlainText) {
    click("Command1");
    // Were the view to interpret markup, the tags would vanish and only "1" would be shown.
    for (char c : std::string("<b>1</b>")) line.codes.push_back(c);
    tick();
    EXPECT_EQ(shown(), "<b>1</b>");
}

TEST_F(Form1Test, ClearEmptiesTheTextOnly) {
    click("Command1");
    line.codes = {'5', 13};
    tick();
    // Clearing touches neither the port nor the status, and the next byte starts a new text
    // instead of bringing the old one back.
    click("Command2");
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(form.receivedText(), "");
    EXPECT_EQ(status(), "COM ZAPNUT");
    EXPECT_TRUE(line.closes.empty());
    line.codes = {'6'};
    tick();
    EXPECT_EQ(shown(), "6");
}

// Stop ends reading but keeps what was read. The port number also survives it, so a second click
// on Command4 closes port 1 again, not port 0.
TEST_F(Form1Test, StopClosesKeepsTextAndLaterTicksAddNothing) {
    click("Command1");
    line.codes = {'4', 13};
    tick();
    click("Command4");
    EXPECT_EQ(line.closes, std::vector<std::int16_t>{1});
    EXPECT_EQ(status(), "COM VYPNUT");
    tick();
    EXPECT_EQ(shown(), "4\n");
    click("Command4");
    EXPECT_EQ(line.closes, (std::vector<std::int16_t>{1, 1}));
}

TEST_F(Form1Test, StopBeforeAnyStartClosesPortZero) {
    click("Command4");
    EXPECT_EQ(line.closes, std::vector<std::int16_t>{0});
    EXPECT_EQ(status(), "COM VYPNUT");
}

// Closing the window closes the port whether or not it was stopped before, so the recorded list
// has port 1 twice: once from Command4 and once from close().
TEST_F(Form1Test, ClosingTheWindowAfterStopClosesThePortAgain) {
    click("Command1");
    click("Command4");
    EXPECT_TRUE(form.close());
    EXPECT_EQ(line.closes, (std::vector<std::int16_t>{1, 1}));
}

TEST_F(Form1Test, ExitClosesThePortAndEndsTheEventLoopWithoutClosingTheWindow) {
    click("Command1");
    // Exit can only end an event loop that is running, so the click is queued and fires once
    // exec() has started. A working exit returns 0, while the fallback timer's 1 makes the check
    // below fail instead of leaving the test hanging.
    QTimer::singleShot(0, [this] { click("Command3"); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });  // only if exit failed
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(line.closes, std::vector<std::int16_t>{1});
    EXPECT_TRUE(form.isVisible());
}

TEST_F(Form1Test, SaveWritesTheRecordToDataTxt) {
    // The window saves to DATA.TXT in the working folder, which this object sets to its own
    // temporary one. It has to be created before the click on Command5.
    TempDir dir;
    click("Command1");
    line.codes = {'1', '3', '7', 13, 10};
    tick();
    click("Command5");
    // The field already ends in a line break, and the record adds one more after it, which gives
    // the empty line at the end.
    EXPECT_EQ(fileBytes(dir.path() / "DATA.TXT"),
              "CAS ZAPISU : 08:30:00\r\nZAPIS HODNOT : \r\n137\r\n\r\n");
}

// Takes one message box through its whole life: a first failure opens it, a second failure with
// another cause changes its text, and a successful save takes it away. The received text must last
// through all of it.
TEST_F(Form1Test, FailedSaveTellsTheUserWithoutBlockingAndKeepsTheText) {
    TempDir dir;
    // A folder with the file's name makes opening the file fail with EISDIR, the reason expected
    // in the message.
    std::filesystem::create_directory(dir.path() / "DATA.TXT");
    click("Command1");
    line.codes = {'9'};
    tick();
    click("Command5");
    auto* box = form.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    const QString file = QString::fromStdString((dir.path() / "DATA.TXT").string());
    EXPECT_EQ(box->text(), QString::fromUtf8("Hodnotu se nepodařilo uložit do souboru ") + file +
                               ".\n" + QString::fromStdString(reading::fileFailureReason(EISDIR)));
    EXPECT_EQ(box->buttons().size(), 1);
    // Nothing that the user still needs is under it.
    for (const char* name :
         {"Command1", "Command2", "Command3", "Command4", "Command5", "Label1"}) {
        // The member is called through this-> because the new variable has the same name and
        // already hides it within its own initializer.
        const QWidget* control = this->control<QWidget>(name);
        // The box and the controls have different parents, so both rectangles are compared in
        // screen coordinates.
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_FALSE(box->frameGeometry().intersects(onScreen)) << name;
    }
    line.codes = {'8'};
    tick();  // the timer's handler still runs while the message is up
    EXPECT_EQ(shown(), "98");

    std::filesystem::remove(dir.path() / "DATA.TXT");  // a second failure, for another reason
    // Through this link the name leads to a device instead of a regular file, so the reason in the
    // message must change to say so.
    std::filesystem::create_symlink("/dev/full", dir.path() / "DATA.TXT");
    click("Command5");
    EXPECT_EQ(form.findChildren<QMessageBox*>().size(), 1) << "one message, not two on one spot";
    EXPECT_TRUE(box->text().contains(QString::fromUtf8("je zařízení")))
        << box->text().toStdString();

    std::filesystem::remove(dir.path() / "DATA.TXT");  // and then a save that works
    click("Command5");
    EXPECT_FALSE(box != nullptr && box->isVisible()) << "the failure's notice is gone";
    // The record ends in both bytes: '9' from before the failures and '8' that came while the
    // message was up.
    EXPECT_TRUE(fileBytes(dir.path() / "DATA.TXT").ends_with("98\r\n"));
}

// No cache folder to hold the text in (a file where it should be): the text is held in memory,
// saved whole, and the user told once, without waiting for them.
TEST(Form1WithoutCacheFolder, KeepsEveryByteAndSaysSoOnce) {
    TempDir dir;
    // The unnamed stream is closed at the end of this statement, so the file is on disk before the
    // hold looks for its folder.
    std::ofstream("cache") << "not a folder";
    const std::string cache = (dir.path() / "cache").string();
    qputenv("XDG_CACHE_HOME", cache.c_str());
    fakes::RecordingLine line;
    hold::ReceivedHold received;
    form::Form1 form{received, line, [] { return reading::TimeOfDay{8, 30, 0}; }};
    // The variable is set only while the hold and the window are built, so later tests aren't
    // affected. The folder is known by then: the message checked below names it although the
    // variable is gone.
    qunsetenv("XDG_CACHE_HOME");
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    line.codes = {'1', '3', '\r'};
    tickTimer1(form);
    line.codes = {'7', '\r'};
    tickTimer1(form);
    EXPECT_EQ(form.receivedText(), "13\r\n7\r\n");
    // Two ticks brought data that couldn't go to the cache folder, yet there must be only one
    // message.
    const auto boxes = form.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->isVisible());
    EXPECT_FALSE(boxes[0]->isModal());
    EXPECT_TRUE(boxes[0]->text().contains(QString::fromStdString(cache + "/cd4021-reader")));
    EXPECT_TRUE(boxes[0]->text().contains(
        QString::fromUtf8("Další přijatá data se drží v paměti, nic se neztratí.")));
    QTest::mouseClick(form.findChild<QPushButton*>("Command5"), Qt::LeftButton);
    EXPECT_EQ(fileBytes(dir.path() / "DATA.TXT"),
              "CAS ZAPISU : 08:30:00\r\nZAPIS HODNOT : \r\n13\r\n7\r\n\r\n");
    boxes[0]->close();
}

// Text4's menu in the window, in Qt's own Czech texts.
TEST_F(Form1Test, ContextMenuIsCzech) {
    // Qt delivers a scroll area's mouse and context menu events to its viewport, so the event is
    // sent there.
    QWidget* text4 = control<text_view::ReceivedTextView>("Text4")->viewport();
    QStringList offered;
    // The menu runs its own event loop inside sendEvent(). The queued call fires in that loop,
    // notes the entries and closes the menu; otherwise sendEvent() wouldn't return. Separators
    // have no text and appear as empty places between the bars.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) offered << action->text();
            menu->close();
        }
    });
    const QPoint at = text4->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, text4->mapToGlobal(at));
    QApplication::sendEvent(text4, &event);
    EXPECT_EQ(offered.join(" | ").toStdString(),
              "&Kopírovat |  | Vybrat vše |  | Zobrazit průběh vstupů…");
}

}  // namespace

namespace {

// Covers the four kinds of port: built in, USB, a known device that is unplugged, and no device at
// all. The box's own tooltip follows its text, while the entries get theirs when the list opens.
TEST_F(Form1Test, PortBoxAndItsEntriesTellWhichDeviceEachIs) {
    using Kind = reading::DeviceIdentity::Kind;
    line.devices = {{1, "/dev/ttyS0"}, {2, "/dev/ttyUSB0"}, {3, "/dev/ttyUSB5"}, {4, ""}};
    line.identities = {{1, {Kind::BuiltIn, ""}},
                       {2, {Kind::Usb, "FT232R USB UART (FTDI)"}},
                       {3, {Kind::Absent, ""}},
                       {4, {Kind::NoDevice, ""}}};
    // A holder is set before the list opens so that a lookup would be possible; the counter then
    // shows that none was made.
    line.holder = reading::PortHolder{77, "cat"};
    auto* combo1 = control<QComboBox>("Combo1");
    combo1->setFocus();  // tabbed to, as it was
    EXPECT_EQ(combo1->toolTip(), QString::fromUtf8("COM1: /dev/ttyS0 – port počítače"));
    combo1->showPopup();
    EXPECT_EQ(line.holderLookups, 0) << "not for each entry of the list as it opens";
    EXPECT_EQ(combo1->itemData(0, Qt::ToolTipRole).toString(),
              QString::fromUtf8("COM1: /dev/ttyS0 – port počítače"));
    EXPECT_EQ(combo1->itemData(1, Qt::ToolTipRole).toString(),
              QString::fromUtf8("COM2: /dev/ttyUSB0 – FT232R USB UART (FTDI)"));
    EXPECT_EQ(combo1->itemData(2, Qt::ToolTipRole).toString(),
              QString::fromUtf8("COM3: /dev/ttyUSB5 – nepřipojeno"));
    EXPECT_EQ(combo1->itemData(3, Qt::ToolTipRole).toString(),
              QString::fromUtf8("COM4: žádné zařízení"));
    combo1->hidePopup();
    // Without a holder again, so the texts expected below describe only the port and its device.
    line.holder.reset();

    // Sends the event that pointing at the box would cause, because the program holding the port
    // is named after such a request. It returns the box's own plain tooltip, not the wrapped form
    // put on screen.
    const auto tooltipFor = [combo1](const char* text) {
        combo1->setEditText(QString::fromUtf8(text));
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), combo1->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(combo1, &help);
        QToolTip::hideText();
        return combo1->toolTip();
    };
    EXPECT_EQ(tooltipFor("2 COM2"),
              QString::fromUtf8("COM2: /dev/ttyUSB0 – FT232R USB UART (FTDI)"));
    // 9 divided by 8 leaves 1, so the text explains the number first and then describes port 1.
    EXPECT_EQ(tooltipFor("9"),
              QString::fromUtf8("9 se čte jako port 1.\nCOM1: /dev/ttyS0 – port počítače"));
    // A path isn't a port number, even with a blank before it. It is quoted back as typed, blanks
    // included, and still matched to the device of port 2.
    EXPECT_EQ(tooltipFor(" /dev/ttyUSB0 "),
              QString::fromUtf8("„ /dev/ttyUSB0 “ nezačíná číslem portu 1 až 7: vyberte port COM1 "
                                "až COM7. /dev/ttyUSB0 je zde port 2."));
    EXPECT_EQ(tooltipFor("COM3"),
              QString::fromUtf8("„COM3“ nezačíná číslem portu 1 až 7: vyberte port COM1 až COM7."));
    combo1->setEditText("4");  // by keyboard: the description follows without a pointer
    EXPECT_EQ(QAccessible::queryAccessibleInterface(combo1)->text(QAccessible::Description),
              QString::fromUtf8("COM4: žádné zařízení"));
    line.holder = reading::PortHolder{77, "cat"};
    EXPECT_TRUE(tooltipFor("1").contains(QString::fromUtf8("program „cat“ (PID 77)")));
}

// Device Manager's number typed in: the box says which port it reads as, and which number
// reaches the port it may mean; so does the status after a start on it.
TEST_F(Form1Test, ATypedDeviceManagerNumberSaysWhichPortReachesIt) {
    using Kind = reading::DeviceIdentity::Kind;
    line.devices = {{1, "USB Serial Port (COM12)"},
                    {2, "COM9"},
                    {3, "Standardní sériový port přes propojení Bluetooth (COM3)"},
                    {4, "COM4 (Intel(R) Active Management Technology - SOL)"},
                    {5, ""},
                    {6, ""},
                    {7, ""}};
    line.identities = {{3, {Kind::Bluetooth, ""}}, {4, {Kind::Management, ""}}};
    auto* combo1 = control<QComboBox>("Combo1");
    // No help event is needed here: the tooltip already follows the typed text.
    const auto tooltipFor = [combo1](const char* text) {
        combo1->setEditText(QString::fromUtf8(text));
        return combo1->toolTip().toStdString();
    };
    // 12 reads as port 4, since 12 - 8 = 4, while the number 12 occurs in the name of port 1's
    // device. Both are told, followed by the description of the port that would really be opened.
    EXPECT_EQ(
        tooltipFor("12"),
        "12 se čte jako port 4; COM12 ze Správce zařízení je zde port 1.\nCOM4: COM4 (Intel(R) "
        "Active Management Technology - SOL) – port vzdálené správy počítače (Intel AMT), ne "
        "kabel");
    // The name is matched without regard to case, and the hint is written in capitals.
    EXPECT_EQ(tooltipFor("com12"),
              "„com12“ nezačíná číslem portu 1 až 7: vyberte port COM1 až COM7. COM12 ze Správce "
              "zařízení je zde port 1.");
    EXPECT_EQ(
        tooltipFor("9 COM9"),
        "9 se čte jako port 1; COM9 ze Správce zařízení je zde port 2.\nCOM1: USB Serial Port "
        "(COM12)");
    // Here the number typed, the port and the device's own number are all 3, so there is nothing
    // to explain and only the description remains.
    EXPECT_EQ(tooltipFor("3 COM3"),
              "COM3: Standardní sériový port přes propojení Bluetooth (COM3) – port Bluetooth, ne "
              "kabel");
    EXPECT_EQ(tooltipFor("16"), "„16“ nezačíná číslem portu 1 až 7: vyberte port COM1 až COM7.");
    // The device numbers are compared whole: "COM12" contains "COM1", but typing COM1 must not
    // lead to port 1's device.
    EXPECT_EQ(tooltipFor("COM1"),
              "„COM1“ nezačíná číslem portu 1 až 7: vyberte port COM1 až COM7.");

    combo1->setEditText("12");
    click("Command1");
    EXPECT_EQ(line.opens.back().port, 4);
    EXPECT_TRUE(control<QLabel>("Label1")->toolTip().startsWith(QString::fromUtf8(
        "12 se čte jako port 4; COM12 ze Správce zařízení je zde port 1.\nCOM4: ")))
        << control<QLabel>("Label1")->toolTip().toStdString();
    click("Command4");
    // This text doesn't begin with a port number, so the start is refused and the status gives the
    // same explanation as the box.
    combo1->setEditText("COM12");
    click("Command1");
    EXPECT_EQ(control<QLabel>("Label1")->toolTip().toStdString(), tooltipFor("COM12"));
}

// What a tooltip shows: lines of at most 70 characters, broken at blanks or in a path after a
// separator, and the text exactly as it is, markup and all.
TEST(ShownToolTip, WrapsAtSeventyCharactersAndShowsTheTextAsItIs) {
    // The lines shown, each ending in "|".
    const auto shown = [](const QString& plain) {
        QTextDocument document;
        document.setHtml(on_screen::shownToolTip(plain));
        return (document.toPlainText().replace(u'\n', u'|') + u'|').toStdString();
    };
    // The first line has 66 characters; " nijak" would make it 72.
    EXPECT_EQ(
        shown(QString::fromUtf8("Připojí čas a celý obsah pole na konec souboru, úspěšné "
                                "uložení se nijak neohlásí.")),
        "Připojí čas a celý obsah pole na konec souboru, úspěšné uložení se|nijak neohlásí.|");
    // The first line is 69 characters up to and including the separator, which stays at the end of
    // its line. Adding "cd4021/" would make it 76.
    EXPECT_EQ(shown("Soubor /home/ucitel/Dokumenty/fyzika/laborator/mereni-2027/skupina-B/"
                    "cd4021/DATA.TXT."),
              "Soubor /home/ucitel/Dokumenty/fyzika/laborator/mereni-2027/skupina-B/|"
              "cd4021/DATA.TXT.|");
    // The 65 letters and their separator make 66 characters, too many to join the 32 before them
    // and too many for "DATA.TXT" to follow.
    EXPECT_EQ(shown(QString::fromUtf8("Soubor C:\\Users\\Řehoř\\Documents\\") + QString(65, u'a') +
                    "\\DATA.TXT"),
              "Soubor C:\\Users\\Řehoř\\Documents\\|" + std::string(65, 'a') + "\\|DATA.TXT|");
    // With no blank or separator to break at, the text is cut hard: 150 = 70 + 70 + 10.
    EXPECT_EQ(shown(QString(150, u'x')),
              std::string(70, 'x') + "|" + std::string(70, 'x') + "|" + std::string(10, 'x') + "|");
    // Breaks already in the text are kept, so the empty line between the paragraphs shows as two
    // bars together.
    EXPECT_EQ(shown(QString::fromUtf8("COM1: <b>adaptér</b> & \"co\"\n\n2. řádek")),
              "COM1: <b>adaptér</b> & \"co\"||2. řádek|");
    EXPECT_EQ(shown("<b>"), "<b>|");
}

// Through the window: the save button's tooltip with a long folder's path, and a port whose
// device calls itself "<b>...</b>", as they are shown when pointed at.
TEST_F(Form1Test, LongTooltipsWrapAndNamesFromOutsideShowAsTheyAre) {
    TempDir dir;
    std::filesystem::path folder = dir.path();
    for (const char* part :
         {"Dokumenty", "fyzikalni-laborator", "mereni-se-ctyrmi-vstupy", "skupina-B-2027"})
        folder /= part;
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    click("Command5");
    // Returns the lines that are really on screen: it asks for the tooltip as pointing would, then
    // reads the text from QToolTip, not from the widget.
    const auto pointAt = [](QWidget* widget) {
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(widget, &help);
        QTextDocument document;
        document.setHtml(QToolTip::text());
        return document.toPlainText().split(QChar(u'\n'));
    };
    auto* save = control<QPushButton>("Command5");
    const QStringList lines = pointAt(save);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), on_screen::shownToolTip(save->toolTip()));
    EXPECT_GT(lines.size(), 3);
    for (const QString& line : lines) EXPECT_LE(line.size(), 70) << line.toStdString();
    const QString file = QString::fromStdString((folder / "DATA.TXT").string());
    // Lines ending in a separator break the path; the others end at a blank.
    const QString separator = QDir::toNativeSeparators("/");
    QString joined;
    // Undoes the wrapping. A line ending in a separator is joined directly to the next; elsewhere
    // the blank lost at the break is put back, so the whole path can be found again.
    for (const QString& line : lines) joined += line.endsWith(separator) ? line : line + u' ';
    EXPECT_TRUE(joined.contains(file)) << lines.join('|').toStdString();
    // Here each break becomes a blank, so a path that was broken can't be found. This proves that
    // the path was long enough to test the case.
    EXPECT_FALSE(lines.join(' ').contains(file)) << "the path is broken somewhere";
    const QWidget* tip = nullptr;
    // QToolTip gives no access to its window, so it is found by the object name that Qt gives it.
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "qtooltip_label" && widget->isVisible()) tip = widget;
    ASSERT_NE(tip, nullptr);
    // The limit is 80 average characters, leaving room for margins and wide letters beyond the 70
    // of a full line.
    EXPECT_LE(tip->width(), 80 * tip->fontMetrics().averageCharWidth());
    QToolTip::hideText();
    std::filesystem::current_path(dir.path());

    line.devices = {{1, "<b>adaptér</b> & spol."}};
    auto* combo1 = control<QComboBox>("Combo1");
    EXPECT_EQ(pointAt(combo1), QStringList{QString::fromUtf8("COM1: <b>adaptér</b> & spol.")});
    QToolTip::hideText();
    combo1->showPopup();
    // Entries of the open list have a route of their own: the event goes to the list's viewport,
    // and the position picks the entry. Its text must be escaped in the same way as the box's.
    QAbstractItemView* list = combo1->view();
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QHelpEvent help(QEvent::ToolTip, first.center(), list->viewport()->mapToGlobal(first.center()));
    QCoreApplication::sendEvent(list->viewport(), &help);
    EXPECT_EQ(QToolTip::text(),
              on_screen::shownToolTip(QString::fromUtf8("COM1: <b>adaptér</b> & spol.")));
    QToolTip::hideText();
    combo1->hidePopup();
}

// The boxes have no captions: their tooltips say what each is, as screen readers name them.
TEST_F(Form1Test, EverySettingBoxAndButtonSaysWhatItIsFor) {
    for (const char* name : {"Combo2", "Combo3", "Combo4", "Combo5", "Combo6"}) {
        auto* box = control<QComboBox>(name);
        EXPECT_TRUE(box->toolTip().startsWith(box->accessibleName() + ": ")) << name;
        // What is shown on pointing must also reach a screen reader, as the control's description.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description),
                  box->toolTip())
            << name;
    }
    EXPECT_TRUE(control<QComboBox>("Combo6")->toolTip().contains(QString::fromUtf8("nic nemění")));
    for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5"})
        EXPECT_FALSE(control<QPushButton>(name)->toolTip().isEmpty()) << name;
    // A successful save gives no message and appends the whole field again, so the tooltip must
    // say both.
    const QString save = control<QPushButton>("Command5")->toolTip();
    EXPECT_TRUE(save.contains(QString::fromUtf8("nijak neohlásí"))) << save.toStdString();
    EXPECT_TRUE(save.contains(QString::fromUtf8("celé pole znovu"))) << save.toStdString();
}

TEST_F(Form1Test, TheSaveButtonTellsWhenWhereAndHowMuchItLastSaved) {
    TempDir dir;
    click("Command1");
    line.codes = {'1', '3', '7', 13, 10};
    tick();
    click("Command5");
    const QString file = QString::fromStdString((dir.path() / "DATA.TXT").string());
    const QString saved = control<QPushButton>("Command5")->toolTip();
    EXPECT_TRUE(saved.contains(file)) << saved.toStdString();
    // The 5 bytes are "137" and its line break. The file's 47 are 23 for the time line, 17 for the
    // heading line, those 5, and 2 for the closing break.
    EXPECT_TRUE(saved.endsWith(
        QString::fromUtf8("Naposledy uloženo v 08:30:00: z pole 5 bajtů, soubor má teď 47 bajtů.")))
        << saved.toStdString();

    // The file is replaced by a folder to make the next save fail; the tooltip must stay the same
    // to the last character.
    std::filesystem::remove(dir.path() / "DATA.TXT");
    std::filesystem::create_directory(dir.path() / "DATA.TXT");
    click("Command5");  // fails: the last save is still the one that succeeded
    form.findChild<QMessageBox*>()->close();
    EXPECT_EQ(control<QPushButton>("Command5")->toolTip(), saved);
}

// While the port is open, the status tooltip gives its settings and what has come so far, and
// changes in place while it is shown.
TEST_F(Form1Test, TheStatusTooltipCountsWhatHasCome) {
    line.devices[1] = "/dev/ttyUSB0";
    click("Command1");
    auto* label1 = control<QLabel>("Label1");
    EXPECT_EQ(label1->toolTip(),
              QString::fromUtf8("COM1: /dev/ttyUSB0\n1200 Bd, 8 datových bitů, bez parity, 1 "
                                "stop bit\nPřijato od startu: 0 bajtů."));
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label1->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(label1, &help);
    // Three bytes are counted, although the 13 adds two characters to the received text: the count
    // is of what came over the line.
    line.codes = {'4', '2', 13};
    tick();
    EXPECT_TRUE(label1->toolTip().endsWith(QString::fromUtf8("Přijato od startu: 3 bajty.")));
    // The tooltip was already on screen before the tick, so this checks that the visible text was
    // updated too, not just the label's property.
    EXPECT_EQ(QToolTip::text(), on_screen::shownToolTip(label1->toolTip()));
    QToolTip::hideText();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label1)->text(QAccessible::Description),
              label1->toolTip());
}

// The recording line is given no device names here. The tooltips must then stay empty, even after
// a failed start, instead of showing a made-up description.
TEST_F(Form1Test, WithoutTheLibrarysExtensionNoTooltipGuesses) {
    auto* combo1 = control<QComboBox>("Combo1");
    combo1->showPopup();
    EXPECT_EQ(combo1->itemData(0, Qt::ToolTipRole).toString(), "");
    combo1->hidePopup();
    line.openResult = 0;
    click("Command1");
    EXPECT_EQ(status(), "COM CHYBA");
    EXPECT_EQ(control<QLabel>("Label1")->toolTip(), "");
}

}  // namespace

namespace {

// Also run with QT_SCALE_FACTOR=2, where the table's position would put the window off screen.
TEST_F(Form1Test, WholeWindowIsOnTheScreen) {
    const QRect available = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    // Checks one axis at a time, since a window may fit in width but not in height. A frame 800
    // long with 720 available must start exactly where the available area starts; one of 600 may
    // lie anywhere inside it.
    const auto within = [](int from, int size, int availableFrom, int availableSize) {
        // All of it where it fits; where it doesn't, its start, so the title bar can be grabbed.
        return size <= availableSize
                   ? from >= availableFrom && from + size <= availableFrom + availableSize
                   : from == availableFrom;
    };
    EXPECT_TRUE(within(frame.x(), frame.width(), available.x(), available.width()) &&
                within(frame.y(), frame.height(), available.y(), available.height()))
        << "available " << available.width() << "x" << available.height() << ", frame "
        << frame.width() << "x" << frame.height() << " at " << frame.x() << "," << frame.y();
}

}  // namespace

namespace {

TEST_F(Form1Test, EnterOnAFocusedButtonPressesIt) {
    auto* stop = control<QPushButton>("Command4");
    // Qt treats the main and the keypad Enter as different keys, and the latter also carries a
    // modifier, so both are tried beside Space.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                {"Space", Qt::Key_Space, Qt::NoModifier}};
    for (const auto& key : keys) {
        line.closes.clear();
        stop->setFocus();
        QTest::keyClick(stop, key.key, key.modifiers);
        // Nothing was started, so one press is seen as exactly one close of port 0. The list is
        // emptied for each key, so an earlier press can't hide a key that does nothing.
        EXPECT_EQ(line.closes, std::vector<std::int16_t>{0}) << key.name;
    }
}

TEST_F(Form1Test, TheWheelChangesASettingOnlyWhileItHasTheFocus) {
    auto* speed = control<QComboBox>("Combo2");
    const auto wheelDown = [speed] {
        // -120 is one notch towards the user, which moves the box to its next entry, from 1200 to
        // 2400.
        QWheelEvent wheel(QPointF(10, 10), speed->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(speed, &wheel);
    };
    // The focus is put elsewhere explicitly, so the two notches that follow come from a wheel
    // merely passing over the box.
    control<QWidget>("Text4")->setFocus();
    wheelDown();
    wheelDown();
    EXPECT_EQ(speed->currentText(), "1200") << "passing over it";
    speed->setFocus();
    wheelDown();
    EXPECT_EQ(speed->currentText(), "2400") << "with the focus";
}

}  // namespace

namespace {

TEST_F(Form1Test, ScreenReadersHearWhatEachControlIsFor) {
    const auto name = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    const char* settings[] = {"Port",        "Rychlost v baudech", "Parita",
                              "Datové bity", "Stop bity",          "Vyrovnávací paměť"};
    for (int i = 0; i < 6; ++i) {
        const std::string combo = "Combo" + std::to_string(i + 1);
        auto* box = control<QComboBox>(combo.c_str());
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(box);
        EXPECT_EQ(seen->text(QAccessible::Name), QString::fromUtf8(settings[i])) << combo;
        EXPECT_EQ(seen->text(QAccessible::Value), box->currentText()) << combo;
        EXPECT_EQ(seen->role(), QAccessible::ComboBox) << combo;
        // An editable box must offer two children in this order, the list and then the text field,
        // because a screen reader reaches the entries and the typed text through them.
        ASSERT_EQ(seen->childCount(), 2) << combo << ": its list and its text";
        EXPECT_EQ(seen->child(1)->object(), box->lineEdit());
        EXPECT_EQ(seen->child(0)->childCount(), box->count()) << combo << ": the list's entries";
    }
    EXPECT_EQ(name(control<QWidget>("Text4")), QString::fromUtf8("Načtená hodnota"));
    EXPECT_EQ(name(control<QPushButton>("Command3")), QString::fromUtf8("Ukončit program"))
        << "one line, as it is said, though shown on two";
    EXPECT_EQ(control<QPushButton>("Command3")->text(), QString::fromUtf8("Ukončit\nprogram"));
    // Besides having a name, the text field must be linked to the label on screen; each relation
    // pairs the related object with its kind, so first is Label5.
    const auto labelledBy = QAccessible::queryAccessibleInterface(control<QWidget>("Text4"))
                                ->relations(QAccessible::Label);
    ASSERT_EQ(labelledBy.size(), 1);
    EXPECT_EQ(labelledBy[0].first->object(), control<QLabel>("Label5"));
}

}  // namespace
