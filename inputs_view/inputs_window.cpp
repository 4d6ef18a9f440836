// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <utility>

#include "figures.h"
#include "fitting_column.h"
#include "input_names.h"
#include "lamp_panel.h"
#include "lanes_view.h"
#include "line_report.h"
#include "search_bar.h"
#include "view_saver.h"
#include "window_place.h"
#include "wrapping_row.h"

namespace inputs_view {

namespace {

// Joins the lamps, the lanes, the search and the figures over one hold of samples and keeps them
// in step. New samples reach the lanes as they are appended, but the lamps wait for the end of the
// tick, which sums up the samples from lampsFrom_ on and moves that index past them. The inversion
// mask and the names are kept here: a change is passed to the lanes and the search, and the lamps
// and figures are worked out anew. While the view is frozen, lampsFrom_ stays put, so that
// unfreezing catches up in one step.
QString lines(std::uint64_t count) {
    return QString::fromStdString(reading::counted(count, "řádek", "řádky", "řádků"));
}

// The tenths are cut off, not rounded: 789 ms gives ",7", so the time never runs ahead into the
// next second.
QString timeOfDay(std::int64_t wallClockMs) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(wallClockMs);
    return at.toString(QStringLiteral("HH:mm:ss")) + u',' + QString::number(at.time().msec() / 100);
}

}  // namespace

InputsWindow::InputsWindow(const hold::ReceivedHold& hold, QWidget* parent,
                           reading::TickClock clock)
    : QWidget(parent, Qt::Window), hold_(hold), clock_(std::move(clock)), samples_(hold.inputs()) {
    setObjectName(QStringLiteral("InputsWindow"));
    setWindowTitle(QString::fromUtf8("PRŮBĚH VSTUPŮ CD4021"));
    setAccessibleName(windowTitle());
    // The controls come first, since the refreshes below write to the lamps and labels made here.
    buildControls();
    flashTimer_.setObjectName(QStringLiteral("flashTimer"));
    flashTimer_.setSingleShot(true);
    connect(&flashTimer_, &QTimer::timeout, this, &InputsWindow::refreshLamps);
    announceTimer_.setObjectName(QStringLiteral("announceTimer"));
    announceTimer_.setSingleShot(true);
    connect(&announceTimer_, &QTimer::timeout, this, &InputsWindow::announceLamps);
    // Before refreshLamps, so that a hold with values is shown at once and not as one where
    // nothing has come.
    showLastValue();
    refreshLamps();
    refreshFigures();
}

InputsWindow::~InputsWindow() = default;

void InputsWindow::buildControls() {
    lampPanel_ = new LampPanel(this);
    lanes_ = new LanesView(samples_, this);
    lanes_->setAccessibleName(QString::fromUtf8("Průběh vstupů"));
    follow_ = new QPushButton(QStringLiteral("Sledovat konec"), this);
    follow_->setObjectName(QStringLiteral("followEnd"));
    follow_->setToolTip(QString::fromUtf8("Klávesa End: zobrazí nejnovější vzorky a sleduje je."));
    freeze_ = new QPushButton(QStringLiteral("Zmrazit obraz"), this);
    freeze_->setObjectName(QStringLiteral("freeze"));
    freeze_->setCheckable(true);
    freeze_->setToolTip(
        QString::fromUtf8("Zastaví obraz, kontrolky i údaje; příjem běží dál a nic se neztratí."));
    figures_ = new QLabel(this);
    figures_->setObjectName(QStringLiteral("cursorFigures"));
    figures_->setWordWrap(true);
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hover_ = new QLabel(this);
    hover_->setObjectName(QStringLiteral("hoverFigures"));
    // The callback gives the search its place: the mark, else cursor A, else the first sample in
    // view. A find sets the mark (below), so the next call gives that find.
    search_ = new SearchBar(
        samples_,
        [this] {
            return lanes_->mark().value_or(
                lanes_->cursorA().value_or(static_cast<SampleIndex>(lanes_->firstSample())));
        },
        this);

    auto* save = new QPushButton(QString::fromUtf8("Uložit průběh…"), this);
    save->setObjectName(QStringLiteral("save"));
    save->setToolTip(QString::fromUtf8(
        "Ctrl+S: vzorky jako CSV pro tabulkový procesor nebo VCD pro logický analyzátor, nebo "
        "obraz jako PNG."));
    saver_ = new ViewSaver(hold_.inputs(), *lanes_, *this);
    connect(save, &QPushButton::clicked, this, [this] { saver_->ask(names_, inverted_); });
    auto* axis = new QComboBox(this);
    axis->setObjectName(QStringLiteral("axis"));
    axis->setAccessibleName(QString::fromUtf8("Osa"));
    // The order of the items must be that of LanesView::Axis, as the chosen index is cast straight
    // to it.
    axis->addItems({QString::fromUtf8("vzorek č."), QString::fromUtf8("čas [s]"),
                    QString::fromUtf8("čas dne"), QString::fromUtf8("vzorek × perioda")});
    axis->setToolTip(
        QString::fromUtf8("Co ukazuje osa pod průběhem. Časy jsou časy příjmu, asi ±0,1 s."));
    connect(axis, &QComboBox::currentIndexChanged, this, [this](int index) {
        lanes_->setAxis(static_cast<LanesView::Axis>(index));
        refreshFigures();
    });
    auto* axisLabel = new QLabel(QString::fromUtf8("&Osa:"), this);
    axisLabel->setBuddy(axis);
    auto* axisChoice = new QHBoxLayout;
    axisChoice->addWidget(axisLabel);
    axisChoice->addWidget(axis);
    // On in a row below where the window is narrow, as it is beside Form1 at scale 2.
    auto* buttons = new WrappingRow;
    buttons->addWidget(follow_);
    buttons->addWidget(freeze_);
    buttons->addWidget(save);
    buttons->addSpacing(12);
    buttons->addGroup(axisChoice);
    auto* column = new FittingColumn(this);
    column->addWidget(lampPanel_);
    column->addLayout(buttons);
    // The only row with a stretch factor, so the lanes take the height left over.
    column->addWidget(lanes_, 1);
    column->addWidget(search_);
    column->addWidget(hover_);
    column->addWidget(figures_);
    setTabOrder(lanes_, follow_);
    setTabOrder(follow_, freeze_);

    for (int input = 0; input < 8; ++input) {
        Lamp& lamp = lampPanel_->lamp(input);
        // The lamp asks for the text when a tooltip is due, so the age in it is counted to that
        // moment.
        lamp.setToolTipSource([this](int i) { return lampToolTip(i); });
        connect(&lamp, &Lamp::menuRequested, this, &InputsWindow::offerInputMenu);
    }
    connect(follow_, &QPushButton::clicked, lanes_, &LanesView::followEnd);
    connect(lanes_, &LanesView::followingChanged, follow_,
            [this](bool following) { follow_->setEnabled(!following); });
    // Set by hand, since the handler above runs only when the signal comes. The button can be used
    // only while the end is not being followed.
    follow_->setEnabled(false);
    // The signal toggled comes from setChecked as well as from a click, so cleared() unfreezes by
    // this same path.
    connect(freeze_, &QPushButton::toggled, this, &InputsWindow::setFrozen);
    connect(lanes_, &LanesView::cursorsChanged, this, &InputsWindow::refreshFigures);
    connect(lanes_, &LanesView::hovered, this, &InputsWindow::showHover);
    connect(lanes_, &LanesView::showInText, this, &InputsWindow::showInText);
    connect(lanes_, &LanesView::inputMenuRequested, this, &InputsWindow::offerInputMenu);
    connect(search_, &SearchBar::found, this, [this](SampleIndex k) {
        lanes_->setMark(k);
        lanes_->centreOn(k);
    });
    addShortcuts();
    lanes_->setFocus();
}

void InputsWindow::addShortcuts() {
    const auto add = [this](QKeySequence keys, auto slot) {
        auto* shortcut = new QShortcut(keys, this);
        // The keys work whichever widget of this window has the focus.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    add(QKeySequence::Find, [this] { search_->open(); });
    add(QKeySequence::Save, [this] { saver_->ask(names_, inverted_); });
    add(QKeySequence(Qt::Key_F3), [this] { search_->find(true); });
    add(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { search_->find(false); });
}

void InputsWindow::showBeside(const QWidget& form) {
    if (!isVisible()) {
        // This window's frame is not known before it is shown: Form1's stands for it.
        const QRect client = form.geometry(), whole = form.frameGeometry();
        // QRect's right() and bottom() lie one pixel inside the true edge, but do so in both
        // rectangles, so the differences are the real frame widths: a client left of 108 in a
        // whole left of 100 gives 8.
        const QMargins frame(client.left() - whole.left(), client.top() - whole.top(),
                             whole.right() - client.right(), whole.bottom() - client.bottom());
        setGeometry(placedBeside(whole, kSize, minimumSizeHint(), frame,
                                 form.screen()->availableGeometry()));
    }
    show();
    raise();
    activateWindow();
}

void InputsWindow::appended(std::size_t) {
    lanes_->samplesChanged();
    // With no value on the lamps the heading tells how many lines came, so it must follow each
    // append; otherwise it changes with the lamps, at the end of a tick.
    if (!lamps_.hasValue()) lampPanel_->setHeading(nothingYet());
}

void InputsWindow::tickEnded() {
    // Leaves before lampsFrom_ moves on, so the samples that come while frozen are kept for the
    // tick run by setFrozen.
    if (lanes_->isFrozen()) return;
    if (lanes_->axis() == LanesView::Axis::Seconds || lanes_->axis() == LanesView::Axis::TimeOfDay)
        lanes_->samplesChanged();  // only samples with a time are on a time axis
    // Takes the old start and sets the new one in one step: with lampsFrom_ at 100 and 130 samples
    // held, the tick covers 100 to 129 and the next begins at 130.
    const SampleIndex from = std::exchange(lampsFrom_, samples_.sampleCount());
    // A tick that brought no value leaves the lamps as they are: a flash ends by its timer.
    const auto last = valueIn(from, lampsFrom_, false);
    if (!last) return;
    // Cannot be empty, as the range ends with the value just found; with a single value, first and
    // last are the same sample.
    const SampleIndex first = *valueIn(from, *last + 1, true);
    LampStates::Tick brought{samples_.sample(first).value, samples_.sample(*last).value,
                             samples_.counts(first, *last + 1).changes};
    lamps_.tick(brought, clockNow());
    refreshLamps();
}

void InputsWindow::clearing() { saver_->cancel(); }

// Opened over a hold that has values: the lamps show the last, without a flash.
void InputsWindow::showLastValue() {
    const SampleIndex count = samples_.sampleCount();
    // What is held already counts as shown, so the next tick covers only what comes after it.
    lampsFrom_ = count;
    if (const auto last = valueIn(0, count, false)) {
        const std::uint8_t value = samples_.sample(*last).value;
        lamps_.tick({value, value, {}}, clockNow());
    }
}

// The first (or last) value sample in [from, to), found by halving the range by its summary,
// so that the text is read for it alone.
std::optional<SampleIndex> InputsWindow::valueIn(SampleIndex from, SampleIndex to,
                                                 bool first) const {
    const auto hasValue = [this](SampleIndex a, SampleIndex b) {
        return samples_.span(a, b).hasValue;
    };
    if (from >= to || !hasValue(from, to)) return std::nullopt;
    // The range always holds a value, and halving keeps the half nearer the wanted end if it has
    // one. With values at 3 and 6 in [0, 8), the first is found by way of [0, 4), [2, 4) and [3,
    // 4); the last by way of [4, 8), [6, 8) and [6, 7).
    while (to - from > 1) {
        const SampleIndex middle = from + (to - from) / 2;
        if (first ? hasValue(from, middle) : !hasValue(middle, to))
            to = middle;
        else
            from = middle;
    }
    return from;
}

void InputsWindow::cleared() {
    lamps_.clear();
    // Indices start again from 0; an old, higher start would make tickEnded pass over the new
    // samples.
    lampsFrom_ = 0;
    announceTimer_.stop();
    search_->stop();
    // On a frozen view this runs setFrozen and through it tickEnded, so the lamps and lampsFrom_
    // have to be reset by now.
    freeze_->setChecked(false);
    lanes_->samplesChanged();
    refreshLamps();
    refreshFigures();
}

void InputsWindow::setPortOpen(bool open) {
    if (open == portOpen_) return;
    portOpen_ = open;
    // The state of the port shows only in the heading, and only while no line has come.
    refreshLamps();
}

void InputsWindow::showTextRange(std::optional<std::pair<SampleIndex, SampleIndex>> range) {
    lanes_->setRange(range);
}

// The verb agrees with the count as Czech requires: "Přišel" for 1, "Přišly" for 2 to 4, "Přišlo"
// from 5 up.
QString InputsWindow::nothingYet() const {
    const SampleIndex count = samples_.sampleCount();
    if (count > 0)
        return QStringLiteral(
                   "%1 %2, žádný není číslo 0–255 (zkontrolujte rychlost a program PICAXE).")
            .arg(count == 1  ? QStringLiteral("Přišel")
                 : count < 5 ? QStringLiteral("Přišly")
                             : QStringLiteral("Přišlo"),
                 lines(count));
    return portOpen_ ? QStringLiteral("Port je otevřen, zatím nic nepřišlo.")
                     : QStringLiteral("Zatím nic nepřišlo – stiskněte Start načítání.");
}

void InputsWindow::refreshLamps() {
    const std::int64_t now = clockNow().monotonicMs;
    for (int input = 0; input < 8; ++input) {
        LampLook look;
        // The comparison works as an exclusive or: an inverted input shows the opposite level.
        // Without a value `high` stays empty, which the lamp paints as a dash and not as 0.
        if (lamps_.hasValue()) look.high = lamps_.high(input) != bool((inverted_ >> input) & 1);
        look.flashing = lamps_.flashing(input, now);
        look.name = names_[input];
        lampPanel_->lamp(input).setLook(look);
    }
    if (!lamps_.hasValue()) {
        lampPanel_->setHeading(nothingYet());
    } else {
        // The heading agrees with the lamps and adds the received number if any input is inverted:
        // 5 received with input 0 inverted is shown as 4, with "přijato 5".
        const auto shown = static_cast<std::uint8_t>(lamps_.value() ^ inverted_);
        lampPanel_->setHeading(
            valueHeading(shown) +
            (inverted_ != 0 ? QStringLiteral(" (přijato %1)").arg(lamps_.value()) : QString()));
    }
    // One timer serves all the lamps: it is set for the next end of a flash, and the refresh it
    // brings sets it again if another is still to come.
    if (const auto end = lamps_.nextFlashEnd(now)) flashTimer_.start(static_cast<int>(*end - now));
    announceLamps();
}

// Politely: the inputs that changed since the last announcement, at most once a second.
void InputsWindow::announceLamps() {
    if (!lamps_.hasValue()) {
        // The first value after this is announced for all eight inputs. The time of the last
        // announcement is kept, so the limit of one a second holds across a clear.
        announced_.reset();
        return;
    }
    const auto shown = static_cast<std::uint8_t>(lamps_.value() ^ inverted_);
    // An empty `announced_` equals no value, so the first one always gets past here. A change
    // undone before its turn ends here unannounced.
    if (shown == announced_) return;
    const std::int64_t now = clockNow().monotonicMs;
    // Announced at 5000 and changed at 5300, the timer is set for 700 ms. Later changes leave it
    // running and are told together when it fires, as the levels are read afresh then.
    if (announcedAtMs_ && now - *announcedAtMs_ < kAnnounceMs) {
        if (!announceTimer_.isActive())
            announceTimer_.start(static_cast<int>(kAnnounceMs - (now - *announcedAtMs_)));
        return;
    }
    QStringList changed;
    // The exclusive or leaves the changed bits: from 5 to 4 it is 1, so only input 0 is named.
    for (int input = 0; input < 8; ++input)
        if (!announced_ || (((*announced_ ^ shown) >> input) & 1))
            changed << QStringLiteral("%1: log. %2").arg(names_[input]).arg((shown >> input) & 1);
    lampPanel_->announce(changed.join(QStringLiteral(", ")));
    announced_ = shown;
    announcedAtMs_ = now;
}

// Both times come from one stamp, cut from nanoseconds to milliseconds. Durations are reckoned on
// the monotonic one, so setting the system clock does not disturb flashes or announcements.
TickTime InputsWindow::clockNow() const {
    const reading::TickStamp stamp = clock_();
    return {stamp.monotonicNs / 1'000'000, stamp.wallClockNs / 1'000'000};
}

// A renamed input also tells its number, which its name may no longer show: "Vstup 3 (váha 8)",
// but "Motor (vstup 3, váha 8)".
QString InputsWindow::fullName(int input) const {
    const QString inverted = (inverted_ >> input) & 1 ? QString::fromUtf8(", obrácený") : QString();
    if (names_[input] == defaultInputName(input))
        return QString::fromUtf8("%1 (váha %2%3)").arg(names_[input]).arg(1 << input).arg(inverted);
    return QString::fromUtf8("%1 (vstup %2, váha %3%4)")
        .arg(names_[input])
        .arg(input)
        .arg(1 << input)
        .arg(inverted);
}

QString InputsWindow::lampToolTip(int input) const {
    if (!lamps_.hasValue()) return fullName(input) + QString::fromUtf8(": zatím žádná hodnota");
    const TickTime at = clockNow();
    const TickTime since = lamps_.since(input);
    const bool high = lamps_.high(input) != bool((inverted_ >> input) & 1);
    // The wall clock gives the time of the change and the monotonic clock its age: 1500 ms is
    // shown as "1,5".
    QString tip = QString::fromUtf8("%1: log. %2 od %3 (před %4 s), čas ±0,1 s")
                      .arg(fullName(input))
                      .arg(high ? 1 : 0)
                      .arg(timeOfDay(since.wallClockMs),
                           czechNumber(double(at.monotonicMs - since.monotonicMs) / 1000, 1));
    if (const std::uint64_t changed = lamps_.changesInLastTick(input, at.monotonicMs); changed > 1)
        tip += QString::fromUtf8("; během posledních 0,1 s se změnil %1×").arg(changed);
    return tip;
}

void InputsWindow::refreshFigures() {
    figures_->setText(
        cursorFigures(samples_, lanes_->cursorA(), lanes_->cursorB(), inverted_, names_));
}

void InputsWindow::showHover(int input, std::optional<SampleIndex> k) {
    if (!k) {
        hover_->clear();
        return;
    }
    // The pulse is searched for no further than the view is wide: with samples 100 to 299 in view,
    // 200 each way.
    const SampleIndex reach = lanes_->lastSampleInView() - SampleIndex(lanes_->firstSample()) + 1;
    if (input >= 0) {
        hover_->setText(
            pulseFigures(samples_, input, *k, reach, (inverted_ >> input) & 1, names_[input]));
        return;
    }
    // With no single input under the pointer, the whole value is shown as received, without the
    // inversion.
    const Sample s = samples_.sample(*k);
    hover_->setText(s.isValue ? QStringLiteral("Vzorek %1: %2").arg(*k).arg(valueHeading(s.value))
                              : QStringLiteral("Vzorek %1 není hodnota.").arg(*k));
}

void InputsWindow::offerInputMenu(int input, QPoint globalPosition) {
    if (input < 0) return;
    QMenu menu(this);
    QAction* invert = menu.addAction(QString::fromUtf8("Obrátit vstup"));
    invert->setCheckable(true);
    invert->setChecked((inverted_ >> input) & 1);
    // Connected after setChecked, so that opening the menu on an inverted input does not itself
    // call setInverted.
    connect(invert, &QAction::toggled, this, [this, input](bool on) { setInverted(input, on); });
    menu.addAction(QString::fromUtf8("Přejmenovat vstup…"), this, [this, input] {
        bool ok = false;
        const QString name = QInputDialog::getText(
            this, windowTitle(), QString::fromUtf8("Nový název vstupu %1:").arg(input),
            QLineEdit::Normal, names_[input], &ok);
        // Cancelling keeps the old name, while confirming an empty one brings back the default, as
        // rename sees to.
        if (ok) rename(input, name);
    });
    menu.exec(globalPosition);
}

void InputsWindow::setInverted(int input, bool inverted) {
    // Only this input's bit changes: from a mask of 5, turning input 1 on gives 7 and turning
    // input 0 off gives 4.
    inverted_ =
        static_cast<std::uint8_t>(inverted ? inverted_ | (1 << input) : inverted_ & ~(1 << input));
    lanes_->setInverted(inverted_);
    search_->setInverted(inverted_);
    refreshLamps();
    refreshFigures();
}

void InputsWindow::rename(int input, const QString& name) {
    const QString trimmed = name.trimmed();
    names_[input] = trimmed.isEmpty() ? defaultInputName(input) : trimmed;
    lanes_->setNames(names_);
    search_->setNames(names_);
    refreshLamps();
    refreshFigures();
}

void InputsWindow::setFrozen(bool frozen) {
    // Does nothing if the lanes are in that state already, so the catching up below runs only on a
    // real unfreezing.
    if (frozen == lanes_->isFrozen()) return;
    lanes_->setFrozen(frozen);
    // Must follow the lanes' unfreezing, since tickEnded returns at once while they are frozen.
    if (!frozen) tickEnded();  // what came meanwhile
}

void InputsWindow::keyPressEvent(QKeyEvent* event) {
    // Qt passes a key up to the window only if the focused child ignored it, so a child that uses
    // Escape itself keeps it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace inputs_view
