// SPDX-License-Identifier: GPL-3.0-or-later
#include "search_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "input_names.h"
#include "wrapping_row.h"

namespace inputs_view {

// Builds the search row and runs its searches against a SampleSource. find() reads the chosen
// kind: an edge is looked up in one call, while a value or pattern becomes a PatternSearch that
// searchOn() advances slice by slice from a zero-interval timer. stop() is the common way out, for
// a cancel, a finished search or a new one. Inputs shown inverted are translated before the source
// is asked, so the source deals in received levels. A hit is reported in the label and by the
// found signal.
SearchBar::SearchBar(const SampleSource& source, StartingPoint startingPoint, QWidget* parent)
    : QWidget(parent),
      source_(source),
      startingPoint_(std::move(startingPoint)),
      kind_(new QComboBox(this)),
      text_(new QLineEdit(this)),
      input_(new QComboBox(this)),
      next_(new QPushButton(QString::fromUtf8("Najít další"), this)),
      previous_(new QPushButton(QString::fromUtf8("Najít předchozí"), this)),
      result_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Storno"), this)) {
    setObjectName(QStringLiteral("search"));
    kind_->setObjectName(QStringLiteral("searchKind"));
    kind_->setAccessibleName(QString::fromUtf8("Co hledat"));
    // The item index is cast to Kind and back, so these must stay in the order of that enum.
    kind_->addItems({QStringLiteral("Hodnota"), QString::fromUtf8("Bitový vzor"),
                     QString::fromUtf8("Vzestupná hrana"), QString::fromUtf8("Sestupná hrana"),
                     QString::fromUtf8("Libovolná hrana")});
    text_->setObjectName(QStringLiteral("searchText"));
    text_->setAccessibleName(QString::fromUtf8("Hledaná hodnota nebo vzor"));
    text_->setToolTip(QString::fromUtf8(
        "Hodnota 0–255, nebo vzor osmi znaků pro Vstup 7 … Vstup 0: 1 log. 1, 0 log. 0, x "
        "cokoli (xxxx1x0x: vstup 3 v log. 1 a vstup 1 v log. 0)."));
    input_->setObjectName(QStringLiteral("searchInput"));
    input_->setAccessibleName(QString::fromUtf8("Vstup"));
    // Eight empty names, which fill the list with the default ones.
    setNames({});
    next_->setObjectName(QStringLiteral("findNext"));
    next_->setToolTip(QStringLiteral("F3"));
    previous_->setObjectName(QStringLiteral("findPrevious"));
    previous_->setToolTip(QStringLiteral("Shift+F3"));
    result_->setObjectName(QStringLiteral("searchResult"));
    progress_->setObjectName(QStringLiteral("searchProgress"));
    progress_->setAccessibleName(QString::fromUtf8("Průběh hledání"));
    // Thousandths: searchOn() sets done * 1000.
    progress_->setRange(0, 1000);
    cancel_->setObjectName(QStringLiteral("searchCancel"));
    progress_->hide();
    cancel_->hide();

    // A row that goes on below where the window is narrow, as beside Form1 at a large scale.
    auto* row = new WrappingRow;
    setLayout(row);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{kind_, text_, input_, next_, previous_,
                                                      progress_, cancel_, result_})
        row->addWidget(w);
    connect(kind_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setKind(static_cast<Kind>(index)); });
    connect(next_, &QPushButton::clicked, this, [this] { find(true); });
    connect(previous_, &QPushButton::clicked, this, [this] { find(false); });
    connect(text_, &QLineEdit::returnPressed, this, [this] { find(true); });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        stop();
        say(QString::fromUtf8("Hledání zrušeno."));
    });
    slices_.setObjectName(QStringLiteral("searchSlices"));
    // With interval 0 the timer fires each time the event loop comes round, so input and painting
    // get their turn between slices.
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, &SearchBar::searchOn);
    // The first item is already current, so no index change is signalled; this call is what sets
    // which of the text and input fields shows at the start.
    setKind(Kind::Value);
    hide();
}

void SearchBar::setNames(const std::array<QString, 8>& names) {
    // Clearing the list loses the selection, so it is kept and put back: a rename leaves the same
    // input chosen. On the first call the index is -1, taken as 0.
    const int current = std::max(0, input_->currentIndex());
    input_->clear();
    for (int input = 0; input < 8; ++input)
        input_->addItem(names[input].isEmpty() ? defaultInputName(input) : names[input]);
    input_->setCurrentIndex(current);
}

// Serves both callers and the combo box's own signal. Setting an index that is already current
// emits nothing, so the two do not call each other endlessly.
void SearchBar::setKind(Kind kind) {
    kind_->setCurrentIndex(static_cast<int>(kind));
    const bool edge = kind != Kind::Value && kind != Kind::Pattern;
    text_->setVisible(!edge);
    input_->setVisible(edge);
}

void SearchBar::setText(const QString& text) { text_->setText(text); }
void SearchBar::setInput(int input) { input_->setCurrentIndex(input); }
QString SearchBar::result() const { return result_->text(); }

void SearchBar::open() {
    // Focus already inside the bar is not remembered, so opening it a second time keeps the widget
    // to which Esc should return.
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && !isAncestorOf(focus))
        focusBefore_ = focus;
    // Must come before the choice of focus below, as isVisible() is false for a child of a hidden
    // bar.
    show();
    (text_->isVisible() ? static_cast<QWidget*>(text_) : kind_)->setFocus();
    text_->selectAll();
}

void SearchBar::say(const QString& text) { result_->setText(text); }

void SearchBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {  // closes the search, not the window
        // Drops a running search, which would otherwise go on behind the hidden bar. If the
        // remembered widget has been destroyed meanwhile, its QPointer is null and the parent gets
        // the focus.
        stop();
        hide();
        (focusBefore_ ? focusBefore_.data() : parentWidget())->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The pattern in the window's terms (inverted inputs swapped), as received.
std::optional<inputs::Pattern> SearchBar::pattern() const {
    // Spaces may group the digits: "xxxx 1x0x" is read as eight characters.
    const QString text = text_->text().trimmed().remove(u' ');
    inputs::Pattern pattern;
    if (static_cast<Kind>(kind_->currentIndex()) == Kind::Value) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < 0 || value > 255) return std::nullopt;
        pattern = inputs::Pattern::value(static_cast<std::uint8_t>(value));
    } else {
        if (text.size() != 8) return std::nullopt;
        for (int i = 0; i < 8; ++i) {
            // The leftmost character is input 7, as in a written binary number. For xxxx1x0x the
            // loop marks inputs 3 and 1 in the mask and sets only input 3 in the bits.
            const int input = 7 - i;
            const QChar c = text[i].toLower();
            if (c == u'x') continue;
            if (c != u'0' && c != u'1') return std::nullopt;
            pattern.mask |= static_cast<std::uint8_t>(1 << input);
            if (c == u'1') pattern.bits |= static_cast<std::uint8_t>(1 << input);
        }
    }
    // An inverted input is wanted at the opposite received level. With input 1 inverted, xxxx1x0x
    // looks for 1 on both input 3 and input 1. The mask then clears inverted inputs the pattern
    // leaves open.
    pattern.bits = static_cast<std::uint8_t>((pattern.bits ^ inverted_) & pattern.mask);
    return pattern;
}

void SearchBar::find(bool forward) {
    // A new search replaces a running one, and this also hides the progress left from it.
    stop();
    show();
    const Kind kind = static_cast<Kind>(kind_->currentIndex());
    if (kind != Kind::Value && kind != Kind::Pattern) {
        findEdge(forward);
        return;
    }
    const auto wanted = pattern();
    if (!wanted) {
        say(kind == Kind::Value ? QString::fromUtf8("Zadejte hodnotu 0–255.")
                                : QString::fromUtf8("Zadejte vzor osmi znaků 0, 1 nebo x."));
        return;
    }
    // The starting point is asked anew for each search, so repeated finds move on only as far as
    // that callback does.
    search_ = source_.search(*wanted, startingPoint_(), forward);
    progress_->setValue(0);
    // The first slice runs at once, so a search that ends within it never shows the progress bar.
    searchOn();
}

void SearchBar::searchOn() {
    if (!search_) return;
    const PatternSearch::Progress progress = search_->step(kSliceSamples);
    using State = PatternSearch::Progress::State;
    if (progress.state == State::Running) {
        progress_->setValue(static_cast<int>(progress.done * 1000));
        progress_->show();
        cancel_->show();
        say(QString::fromUtf8("Hledám…"));
        slices_.start();
        return;
    }
    // Ends the search before the result is announced, so a slot of found() sees none running and
    // may start another. `progress` is a copy and outlives the search.
    stop();
    if (progress.state == State::NotFound) {
        say(QStringLiteral("Nenalezeno"));
        return;
    }
    say(QStringLiteral("Nalezeno: vzorek %1").arg(progress.found));
    emit found(progress.found);
}

void SearchBar::stop() {
    search_.reset();
    slices_.stop();
    progress_->hide();
    cancel_->hide();
}

void SearchBar::findEdge(bool forward) {
    const int input = input_->currentIndex();
    const bool inverted = (inverted_ >> input) & 1;
    const Kind kind = static_cast<Kind>(kind_->currentIndex());
    Edge edge = kind == Kind::AnyEdge  ? Edge::Any
                : kind == Kind::Rising ? Edge::Rising
                                       : Edge::Falling;
    // A rise shown on an inverted input is a fall in the received samples. From here on `edge`
    // means the received direction, as do the counters and levels below.
    if (inverted && edge != Edge::Any) edge = edge == Edge::Rising ? Edge::Falling : Edge::Rising;
    const auto at = source_.findEdge(startingPoint_(), input, edge, forward);
    if (!at) {
        say(QStringLiteral("Nenalezeno"));
        return;
    }
    // Their number from the counters: the rising and the falling edges alternate.
    const SampleIndex count = source_.sampleCount();
    // Counted over the whole record, not from the starting point, so the number stays the same
    // while stepping from edge to edge.
    const Counts counts = source_.counts(0, count);
    std::uint64_t many = counts.changes[input];
    if (edge != Edge::Any) {
        // The first edge tells which direction has the odd one. With 5 changes and a rising first
        // edge, rising gives (5 + 1) / 2 = 3 and falling 5 / 2 = 2; with 4 changes both give 2.
        const auto first = source_.findEdge(0, input, Edge::Any, true);
        const bool firstRises = first && ((source_.sample(*first).value >> input) & 1);
        many = (many + ((edge == Edge::Rising) == firstRises ? 1 : 0)) / 2;
    }
    say(QString::fromUtf8("Nalezeno %1× · vzorek %2").arg(many).arg(*at));
    emit found(*at);
}

}  // namespace inputs_view
