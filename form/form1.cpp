// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>

#include "connection_start.h"
#include "control_table.h"
#include "control_tooltips.h"
#include "inputs_window.h"
#include "notice_place.h"
#include "port_tooltips.h"
#include "receive_poll.h"
#include "received_text_view.h"
#include "screen_fit.h"
#include "setting_combo_box.h"
#include "shown_tool_tips.h"
#include "status_label.h"
#include "stop_clear_exit.h"
#include "store_notices.h"

namespace form {

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont arial(double pointSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    return font;
}

QRect twipsToPixels(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

QComboBox* makeComboBox(const ControlRow& row, QWidget* parent) {
    auto* combo = new SettingComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);  // what the user types stays exactly as typed
    for (std::string_view item : row.items) combo->addItem(fromUtf8(item));
    const QString initial = fromUtf8(row.text);
    combo->setCurrentIndex(combo->findText(initial));
    combo->setEditText(initial);  // also when the list lacks it ("0 no parity")
    return combo;
}

QWidget* makeControl(const ControlRow& row, const reading::ReceivedLines& lines, QWidget* parent) {
    switch (row.kind) {
        case ControlKind::ComboBox: return makeComboBox(row, parent);
        case ControlKind::Label: return new QLabel(fromUtf8(row.text), parent);
        case ControlKind::StatusLabel: return new StatusLabel(fromUtf8(row.text), parent);
        case ControlKind::PushButton: {
            auto* button = new QPushButton(fromUtf8(row.text), parent);
            button->setAutoDefault(true);  // Enter presses the focused button, as Space does
            return button;
        }
        case ControlKind::TextBox: return new text_view::ReceivedTextView(lines, parent);
    }
    return nullptr;
}

// A caption wider than its button goes on as many lines as it needs, as the window was designed
// with: the exit button is the taller one for its two lines.
void wrapCaption(QPushButton* button) {
    const QFontMetrics metrics = button->fontMetrics();
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int width = button->width() - 2 * frame - 2;
    QStringList lines;
    for (const QString& word : button->text().split(u' ')) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.back() + u' ' + word) <= width)
            lines.back() += u' ' + word;
        else
            lines.append(word);
    }
    button->setText(lines.join(u'\n'));
}

// Chains the focusable controls by their tab index.
void chainTabOrder(const std::vector<std::pair<int, QWidget*>>& byTabIndex) {
    QWidget* previous = nullptr;
    for (const auto& [index, widget] : byTabIndex) {
        if (widget->focusPolicy() == Qt::NoFocus) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

}  // namespace

Form1::Form1(hold::ReceivedHold& hold, reading::SerialLine& line, reading::Clock clock,
             reading::TickClock tickClock)
    : hold_(hold), line_(line), clock_(std::move(clock)) {
    state_.clock = std::move(tickClock);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(fromUtf8(kTitle));
    // The frame is not known before the window manager has the window: a title bar and a
    // border as window managers draw them stand for it.
    constexpr int kBorder = 4;
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QMargins frame(kBorder, titleBar + kBorder, kBorder, kBorder);
    setGeometry(
        on_screen::keptOnScreen(twipsToPixels(kClientLeft, kClientTop, kClientWidth, kClientHeight),
                                frame, screen()->availableGeometry()));
    buildControls();
    wireEvents();
    text4_->setFocus();
    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.start(100);
}

void Form1::buildControls() {
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(twipsToPixels(kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight));

    std::vector<std::pair<int, QWidget*>> byTabIndex;
    auto* shownToolTips = new on_screen::ShownToolTips(this);
    for (const ControlRow& row : controlTable()) {
        QWidget* control = makeControl(row, hold_.lines(), frame1);
        control->setObjectName(fromUtf8(row.name));
        control->setGeometry(twipsToPixels(row.left, row.top, row.width, row.height));
        control->setFont(arial(row.fontPointSize));
        if (!row.accessibleName.empty()) control->setAccessibleName(fromUtf8(row.accessibleName));
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            button->setAccessibleName(button->text());  // the caption as one line, as it is said
            wrapCaption(button);
        }
        control->setToolTip(fixedToolTip(row));
        control->installEventFilter(shownToolTips);
        byTabIndex.emplace_back(row.tabIndex, control);
        keep(row.name, control);
    }
    std::sort(byTabIndex.begin(), byTabIndex.end());
    chainTabOrder(byTabIndex);
    // The heading names the text box for screen readers (it has no access key to give).
    label5_->setBuddy(text4_);

    const std::initializer_list<const QWidget*> handled = {
        settings_[0], settings_[1], settings_[2], settings_[3], settings_[4],
        settings_[5], label1_,      command1_,    command2_,    command3_,
        command4_,    command5_,    text4_,       label5_};
    if (std::ranges::find(handled, nullptr) != handled.end())
        qFatal("Form1: a control that a handler needs is missing from the control table");
}

// Keeps the controls that the handlers use as they are built; a name that the table and this
// list spell differently stops the program at its start, not at the first click.
void Form1::keep(std::string_view name, QWidget* control) {
    static constexpr std::array<std::string_view, 6> settingNames = {"Combo1", "Combo2", "Combo3",
                                                                     "Combo4", "Combo5", "Combo6"};
    const auto as = [control, name]<typename Control>(Control*& member) {
        member = qobject_cast<Control*>(control);
        if (member == nullptr)
            qFatal("Form1: %s is not of the kind its handlers expect", name.data());
    };
    if (const auto setting = std::ranges::find(settingNames, name); setting != settingNames.end())
        as(settings_[static_cast<std::size_t>(setting - settingNames.begin())]);
    else if (name == "Label1")
        as(label1_);
    else if (name == "Command1")
        as(command1_);
    else if (name == "Command2")
        as(command2_);
    else if (name == "Command3")
        as(command3_);
    else if (name == "Command4")
        as(command4_);
    else if (name == "Command5")
        as(command5_);
    else if (name == "Text4")
        as(text4_);
    else if (name == "Label5")
        as(label5_);
    else
        qFatal("Form1: no handler knows the control %s", name.data());
}

void Form1::wireEvents() {
    using namespace reading;
    connect(command1_, &QPushButton::clicked, this,
            [this] { startConnection(state_, line_, *this); });
    connect(&timer1_, &QTimer::timeout, this, [this] { pollReceived(state_, line_, *this); });
    connect(command4_, &QPushButton::clicked, this, [this] { stopReading(state_, line_, *this); });
    connect(command2_, &QPushButton::clicked, this, [this] { clearText(*this); });
    connect(command3_, &QPushButton::clicked, this, [this] { exitProgram(state_, line_, *this); });
    connect(command5_, &QPushButton::clicked, this, [this] { save(); });
    command5_->setToolTip(saveToolTip(reading::valueLogPath(), std::nullopt));
    new PortTooltips(settings_[0], [this](std::int16_t port, bool lookForHolder) {
        return reading::portFacts(line_, port, lookForHolder);
    });
    // The window closing runs windowClosing(), in closeEvent().
    wireInputs();
}

// Form1 keeps its controls: the inputs window is found in Text4's menu and by Ctrl+G anywhere
// in the window, as Text4's tooltip says.
void Form1::wireInputs() {
    auto* show = new QAction(QString::fromUtf8("Zobrazit průběh vstupů…"), this);
    show->setObjectName(QStringLiteral("showInputs"));
    show->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    show->setShortcutContext(Qt::WindowShortcut);
    connect(show, &QAction::triggered, this, &Form1::showInputs);
    text4_->addAction(show);
    text4_->setToolTip(QString::fromUtf8("Pravé tlačítko nebo Ctrl+G: průběh vstupů"));
    connect(text4_, &text_view::ReceivedTextView::selectionChanged, this,
            &Form1::showSelectionInInputs);
}

void Form1::showInputs() {
    if (inputs_ == nullptr) {
        inputs_ = new inputs_view::InputsWindow(hold_, this, state_.clock);
        inputs_->setPortOpen(state_.portNumber > 0);
        connect(inputs_, &inputs_view::InputsWindow::showInText, text4_,
                [this](inputs_view::SampleIndex k) { text4_->showPiece(k); });
        showSelectionInInputs();
    }
    inputs_->showBeside(*this);
}

// The samples whose lines the selection touches.
void Form1::showSelectionInInputs() {
    if (inputs_ == nullptr) return;
    if (!text4_->hasSelection()) {
        inputs_->showTextRange(std::nullopt);
        return;
    }
    const reading::ReceivedLines& lines = hold_.lines();
    inputs_->showTextRange(std::pair{lines.pieceAt(text4_->selectionStart()),
                                     lines.pieceAt(text4_->selectionEnd() - 1) + 1});
}

// Once shown, the frame may be known: the first position is fitted to it.
void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || shownBefore_) return;
    shownBefore_ = true;
    const QRect client = geometry(), whole = frameGeometry();
    const QMargins frame(client.left() - whole.left(), client.top() - whole.top(),
                         whole.right() - client.right(), whole.bottom() - client.bottom());
    if (!frame.isNull())
        setGeometry(on_screen::keptOnScreen(client, frame, screen()->availableGeometry()));
}

void Form1::closeEvent(QCloseEvent* event) {
    if (inputs_ != nullptr) inputs_->close();
    reading::windowClosing(state_, line_);
    event->accept();
}

reading::SettingTexts Form1::settingTexts() const {
    reading::SettingTexts texts;
    for (std::size_t i = 0; i < settings_.size(); ++i)
        texts[i] = settings_[i]->currentText().toStdString();
    return texts;
}

void Form1::showStatus(std::string_view status) {
    label1_->showStatus(fromUtf8(status));
    // Told before the state takes the port: a start or a stop tells by its status.
    if (inputs_ != nullptr)
        inputs_->setPortOpen(status == reading::kStatusOn ||
                             (status != reading::kStatusOff && state_.portNumber > 0));
}

void Form1::explainStatus(std::string_view explanation) { label1_->explain(fromUtf8(explanation)); }

void Form1::appendReceived(std::string_view bytes) {
    const std::size_t from = hold_.lines().size();
    const std::size_t held = hold_.append(bytes);
    text4_->appended(from);
    if (inputs_ != nullptr) inputs_->appended(from);
    if (const auto spill = hold_.takeSpill())
        showNotice(heldInMemoryBox_, fromUtf8(reading::heldInMemoryNotice(*spill)));
    if (held < bytes.size()) stopForFullStore();
}

// Nothing more can be held: the reading stops, and what is held stays to be saved.
void Form1::stopForFullStore() {
    reading::closeReading(state_, line_, *this);
    const std::string notice = reading::storeFullNotice(hold_.full());
    explainStatus(notice);
    showNotice(storeFullBox_, fromUtf8(notice));
}

void Form1::repaintReceived() { text4_->repaintNow(); }

// The inputs window takes a tick once its samples have their times; a tick that brought
// nothing changes nothing there.
void Form1::receivedTickEnded(const reading::TickStamp& stamp, std::size_t bytesRead) {
    hold_.tickEnded(stamp, bytesRead);
    if (inputs_ != nullptr && bytesRead > 0) inputs_->tickEnded();
}

void Form1::receptionChanged(const reading::ReceptionEvent& event) {
    hold_.receptionChanged(event);
}

void Form1::clearReceived() {
    text4_->clearing();
    if (inputs_ != nullptr) inputs_->clearing();
    hold_.clear();
    text4_->cleared();
    if (inputs_ != nullptr) inputs_->cleared();
}

std::string_view Form1::receivedText() const { return hold_.lines().bytes(); }

std::size_t Form1::receivedSize() const { return hold_.lines().size(); }

bool Form1::writeReceived(int fd) const {
    return hold_.lines().store().writeTo(fd, 0, hold_.lines().size());
}

// A save that succeeds takes down the notice of one that failed, and the button's tooltip then
// tells what it saved.
void Form1::save() {
    const reading::SaveOutcome outcome = reading::saveValue(*this, clock_);
    if (outcome.earlierSave)
        showNotice(earlierSaveBox_,
                   QStringLiteral("Soubor %1:\n%2")
                       .arg(fromUtf8(outcome.path), fromUtf8(*outcome.earlierSave)));
    if (outcome.failure) return;
    if (saveFailureBox_ != nullptr) saveFailureBox_->close();
    command5_->setToolTip(saveToolTip(
        outcome.path, SavedRecord{outcome.time, receivedText().size(), outcome.fileBytes}));
}

void Form1::reportSaveFailure(std::string_view file, std::string_view reason) {
    const QString text = QStringLiteral("Hodnotu se nepodařilo uložit do souboru %1.\n%2")
                             .arg(fromUtf8(file), fromUtf8(reason));
    showNotice(saveFailureBox_, text);
}

// Shown without waiting for the user, so that the timer goes on; a further notice of the same
// kind updates the message that is up instead of stacking another on it.
void Form1::showNotice(QPointer<QMessageBox>& box, const QString& text) {
    if (box == nullptr) {
        box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
        box->setTextFormat(Qt::PlainText);  // a folder's name is shown as it is, "<b>" too
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
    }
    box->setText(text);
    box->show();
    placeNotice(*box);
    box->raise();
}

// Over the received text or beside the window, never over the buttons or the status.
void Form1::placeNotice(QMessageBox& box) const {
    box.adjustSize();
    QRect keepClear;
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             settings_[0], settings_[5], label1_, command1_, command3_, command5_})
        keepClear |= QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    // A top-level widget moves by its frame's corner.
    box.move(noticePosition(keepClear, frameGeometry(), box.frameGeometry().size(),
                            screen()->availableGeometry()));
}

void Form1::endProgram() { QCoreApplication::exit(0); }

}  // namespace form
