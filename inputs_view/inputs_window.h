// SPDX-License-Identifier: GPL-3.0-or-later
// "PRŮBĚH VSTUPŮ CD4021": the eight lamps over the lanes of everything held, beside Form1, told
// by it what was appended or cleared and when a tick's drain ended.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

#include "input_names.h"
#include "lamp_states.h"
#include "model_samples.h"
#include "received_hold.h"
#include "reception_times.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace inputs_view {

class LampPanel;
class LanesView;
class SearchBar;
class ViewSaver;

class InputsWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSize{900, 560};
    // On the reading's clock, which stamps the ticks (Form1 passes on its own): the lamps'
    // times, flashes and announcements go by it.
    explicit InputsWindow(const hold::ReceivedHold& hold, QWidget* parent = nullptr,
                          reading::TickClock clock = reading::readClocks);
    ~InputsWindow() override;

    // Opens it beside `form` (not over it), kept on the screen, or raises it where it is.
    void showBeside(const QWidget& form);

    // The hold grew from byte `from` on.
    void appended(std::size_t from);
    // A tick's drain that brought bytes ended, and its samples have their times: the lamps
    // show what it brought, and a time axis its samples.
    void tickEnded();
    void clearing();
    void cleared();
    void setPortOpen(bool open);
    // The text box's selection, as the samples it covers (none for an empty one).
    void showTextRange(std::optional<std::pair<SampleIndex, SampleIndex>> range);

    std::uint8_t inverted() const { return inverted_; }
    const std::array<QString, 8>& names() const { return names_; }
    void setInverted(int input, bool inverted);
    void rename(int input, const QString& name);
    QString lampToolTip(int input) const;
    ViewSaver& saver() { return *saver_; }

signals:
    // Ctrl+click, or Enter on cursor A: the text box is to show sample k's line, selected.
    void showInText(SampleIndex k);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void addShortcuts();
    void showLastValue();
    std::optional<SampleIndex> valueIn(SampleIndex from, SampleIndex to, bool first) const;
    void refreshLamps();
    void announceLamps();
    void refreshFigures();
    void showHover(int input, std::optional<SampleIndex> k);
    void offerInputMenu(int input, QPoint globalPosition);
    void setFrozen(bool frozen);
    QString nothingYet() const;
    QString fullName(int input) const;
    TickTime clockNow() const;

    const hold::ReceivedHold& hold_;
    reading::TickClock clock_;
    ModelSamples samples_;
    LampStates lamps_;
    SampleIndex lampsFrom_ = 0;  // the first sample the next tick shows on the lamps
    bool portOpen_ = false;
    std::uint8_t inverted_ = 0;
    std::array<QString, 8> names_ = defaultInputNames();

    LampPanel* lampPanel_ = nullptr;
    LanesView* lanes_ = nullptr;
    QPushButton* follow_ = nullptr;
    QPushButton* freeze_ = nullptr;
    QLabel* figures_ = nullptr;
    QLabel* hover_ = nullptr;
    SearchBar* search_ = nullptr;
    ViewSaver* saver_ = nullptr;
    QTimer flashTimer_{this};  // repaints the lamps when a flash ends
    // The lamps' changes are announced at most once a second.
    static constexpr std::int64_t kAnnounceMs = 1000;
    QTimer announceTimer_{this};
    std::optional<std::uint8_t> announced_;  // the levels last announced
    std::optional<std::int64_t> announcedAtMs_;
};

}  // namespace inputs_view
