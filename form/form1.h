// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one window: the controls, the timer, and which handler each event runs.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <string_view>

#include "reader_window.h"
#include "received_hold.h"
#include "serial_line.h"
#include "value_log.h"

class QComboBox;
class QLabel;
class QMessageBox;
class QPushButton;

namespace text_view {
class ReceivedTextView;
}

namespace inputs_view {
class InputsWindow;
}

namespace form {

class StatusLabel;

class Form1 final : public QWidget, public reading::ReaderWindow {
    Q_OBJECT

public:
    // Shows `hold`, which outlives the window, and reads it from `line`; `clock` gives a save's
    // time of day, `tickClock` the reading's and the inputs window's times.
    Form1(hold::ReceivedHold& hold, reading::SerialLine& line,
          reading::Clock clock = reading::localTimeOfDay,
          reading::TickClock tickClock = reading::readClocks);

    const reading::ReaderState& state() const { return state_; }

    reading::SettingTexts settingTexts() const override;
    void showStatus(std::string_view status) override;
    void explainStatus(std::string_view explanation) override;
    void appendReceived(std::string_view bytes) override;
    void repaintReceived() override;
    void receivedTickEnded(const reading::TickStamp& stamp, std::size_t bytesRead) override;
    void receptionChanged(const reading::ReceptionEvent& event) override;
    void clearReceived() override;
    std::size_t receivedSize() const override;
    bool writeReceived(int fd) const override;
    void reportSaveFailure(std::string_view file, std::string_view reason) override;
    void endProgram() override;

    std::string_view receivedText() const;

    // "PRŮBĚH VSTUPŮ CD4021" beside this window (Ctrl+G, Text4's menu, --inputs).
    void showInputs();
    inputs_view::InputsWindow* inputsWindow() const { return inputs_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void keep(std::string_view name, QWidget* control);
    void wireEvents();
    void showNotice(QPointer<QMessageBox>& box, const QString& text);
    void placeNotice(QMessageBox& box) const;
    void save();
    void stopForFullStore();
    void wireInputs();
    void showSelectionInInputs();

    hold::ReceivedHold& hold_;
    reading::SerialLine& line_;
    reading::Clock clock_;
    reading::ReaderState state_;

    std::array<QComboBox*, 6> settings_{};  // Combo1 to Combo6
    StatusLabel* label1_ = nullptr;
    QLabel* label5_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command5_ = nullptr;
    text_view::ReceivedTextView* text4_ = nullptr;
    inputs_view::InputsWindow* inputs_ = nullptr;  // made when first shown
    QTimer timer1_{this};
    QPointer<QMessageBox> saveFailureBox_;  // one at a time
    QPointer<QMessageBox> heldInMemoryBox_;
    QPointer<QMessageBox> earlierSaveBox_;
    QPointer<QMessageBox> storeFullBox_;
    bool shownBefore_ = false;
};

}  // namespace form
