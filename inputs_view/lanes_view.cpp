// SPDX-License-Identifier: GPL-3.0-or-later
#include "lanes_view.h"

#include "lane_axis.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <bit>
#include <cmath>

namespace inputs_view {

namespace {

constexpr double kWheelZoom = 1.25;  // a notch zooms by a quarter, as PulseView does
constexpr double kKeyZoom = 2;
constexpr int kSnapPixels = 5;
constexpr int kDragPixels = 4;
constexpr double kOneToOnePixels = 8;
constexpr double kMostPixelsPerSample = 16;

}  // namespace

LanesView::LanesView(const SampleSource& source, QWidget* parent)
    : QWidget(parent), source_(source) {
    setObjectName(QStringLiteral("lanes"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(296, 200);
    perColumn_ = 1 / (kOneToOnePixels * devicePixelRatioF());
}

SampleIndex LanesView::shownCount() const { return frozenCount_.value_or(source_.sampleCount()); }

SampleIndex LanesView::countOnAxis() const {
    return timed() ? std::min(shownCount(), source_.stampedCount()) : shownCount();
}

double LanesView::unitsPerSample() const { return timed() ? periodNs_ : 1; }

// Asked again once the hold has grown by a sixteenth, or 1024 samples, since: the model reads
// the text for it.
void LanesView::estimatePeriod() {
    if (axis_ == Axis::Samples) return;
    const SampleIndex count = shownCount();
    if (periodAtCount_ && count >= *periodAtCount_ &&
        count - *periodAtCount_ < std::max<SampleIndex>(1024, *periodAtCount_ / 16))
        return;
    periodAtCount_ = count;
    // A tenth of a second, a PICAXE's usual pace, until there is an estimate.
    periodNs_ = double(source_.periodEstimateNs().value_or(100'000'000));
}

double LanesView::unitOf(SampleIndex k) const {
    if (!timed()) return double(k);
    const SampleIndex count = countOnAxis();
    if (count == 0) return 0;
    const auto time = source_.timeOf(std::min(k, count - 1));
    // Past the last sample: a period on from it.
    return time ? double(time->sinceFirstNs) + (k >= count ? unitsPerSample() : 0) : 0;
}

SampleIndex LanesView::firstAtOrAfter(double unit) const {
    const SampleIndex count = countOnAxis();
    if (unit <= 0) return 0;
    if (!timed()) return std::min<SampleIndex>(count, static_cast<SampleIndex>(std::ceil(unit)));
    const std::int64_t at = static_cast<std::int64_t>(std::ceil(unit));
    SampleIndex k = 0;
    source_.firstAtOrAfterEach(std::span(&at, 1), std::span(&k, 1));
    return std::min(k, count);
}

// The whole hold's length along the axis: on a time axis to a period past the last sample.
double LanesView::extent() const { return unitOf(countOnAxis()); }

double LanesView::firstSample() const { return timed() ? double(firstAtOrAfter(first_)) : first_; }

void LanesView::setAxis(Axis axis) {
    if (axis == axis_) return;
    // The same samples in view on the new axis.
    const SampleIndex from = firstAtOrAfter(first_), to = lastSampleInView();
    const bool following = following_;
    axis_ = axis;
    periodAtCount_.reset();
    estimatePeriod();
    if (to > from && !following)
        showRange(from, to);
    else
        zoomToOneToOne();
    if (following) followEnd();
    changed();
}

LaneGeometry LanesView::geometry() const {
    const qreal scale = devicePixelRatioF();
    return LaneGeometry(QSize(static_cast<int>(std::lround(width() * scale)),
                              static_cast<int>(std::lround(height() * scale))),
                        scale);
}

double LanesView::deviceX(int logicalX) const {
    return logicalX * devicePixelRatioF() - geometry().left;
}

void LanesView::samplesChanged() {
    if (isFrozen()) {
        frozenCount_ = std::min(*frozenCount_, source_.sampleCount());  // emptied meanwhile
        if (*frozenCount_ == shownCount() && source_.sampleCount() > 0) return;
    }
    if (source_.sampleCount() == 0) {
        cursorA_.reset();
        cursorB_.reset();
        mark_.reset();
        range_.reset();
        frozenCount_.reset();
        following_ = true;
        emit cursorsChanged();
        changed();
        return;
    }
    changed(following_);
}

void LanesView::setInverted(std::uint8_t inverted) {
    inverted_ = inverted;
    pictureStale_ = fullRedraw_ = true;
    update();
}

void LanesView::setNames(const std::array<QString, 8>& names) {
    names_ = names;
    update();
}

void LanesView::setFrozen(bool frozen) {
    if (frozen)
        frozenCount_ = source_.sampleCount();
    else
        frozenCount_.reset();
    changed();
}

// Following on the sample axis, a column wider than a sample holds a whole number of them, so
// that the columns' edges stay where they were as the view moves on by whole columns.
double LanesView::wholeSamples(double perColumn) const {
    if (timed() || perColumn <= 1) return perColumn;
    return std::ceil(perColumn - 1e-9);
}

// Whether the columns' edges fall on the same samples after a move by whole columns, exactly:
// a whole number of samples a column, or a power of two columns a sample.
bool LanesView::scrollable() const {
    if (timed()) return false;
    if (perColumn_ >= 1) return perColumn_ == std::floor(perColumn_);
    const double columnsPerSample = 1 / perColumn_;
    return columnsPerSample == std::floor(columnsPerSample) &&
           std::has_single_bit(static_cast<unsigned>(columnsPerSample));
}

void LanesView::keepInBounds() {
    const int columns = std::max(1, geometry().columns());
    const double count = extent();
    const double sample = unitsPerSample();
    const double fewest = sample / (kMostPixelsPerSample * devicePixelRatioF());
    const double most =
        std::max(std::ceil(count / columns), sample / (kOneToOnePixels * devicePixelRatioF()));
    perColumn_ = std::clamp(following_ ? wholeSamples(perColumn_) : perColumn_, fewest, most);
    const double lastFirst = std::max(0.0, count - columns * perColumn_);
    first_ = following_ ? lastFirst : std::clamp(first_, 0.0, lastFirst);
    // Following, the view moves by whole columns: what is drawn moves with it.
    if (following_ && scrollable()) first_ = std::ceil(first_ / perColumn_) * perColumn_;
}

void LanesView::changed(bool onlyFollowed) {
    estimatePeriod();
    keepInBounds();
    pictureStale_ = true;
    fullRedraw_ = fullRedraw_ || !onlyFollowed;
    showMoved();
}

// While only following, what is on the screen moves with the view, so that a tick paints the
// columns that came in and the one that held the last sample, as the text box does; anything
// else repaints the whole.
void LanesView::showMoved() {
    const double scale = devicePixelRatioF();
    const double moved = (first_ - shownFirst_) / perColumn_ / scale;  // logical pixels
    const long dx = std::lround(moved);
    const int plotLeft = static_cast<int>(std::lround(geometry().left / scale));
    const bool follows = !fullRedraw_ && scrollable() && perColumn_ == shownPerColumn_ &&
                         std::abs(moved - double(dx)) < 1e-6 && dx >= 0 && dx < width() - plotLeft;
    if (follows) {
        const double lastShown =
            xOf(shownCount_ > 0 ? shownCount_ - 1 : 0) - 1 / perColumn_ / scale;
        const int from = std::max(plotLeft, static_cast<int>(std::floor(lastShown)) - 2);
        // Only what stays is moved, into [plotLeft, from): the columns from `from` on are
        // painted anew, and on X11 a paint over moved pixels first reads them back.
        if (dx > 0 && from > plotLeft)
            scroll(-static_cast<int>(dx), 0,
                   QRect(plotLeft, 0, std::min(from + static_cast<int>(dx), width()) - plotLeft,
                         height()));
        update(QRect(from, 0, width() - from, height()));
        updateMovedLabels(double(dx));
    } else {
        update();
    }
    shownFirst_ = first_;
    shownPerColumn_ = perColumn_;
    shownCount_ = shownCount();
}

void LanesView::stopFollowing() {
    if (!following_) return;
    following_ = false;
    emit followingChanged(false);
}

void LanesView::followEnd() {
    if (!following_) {
        following_ = true;
        emit followingChanged(true);
    }
    changed();
}

void LanesView::zoomToFit() {
    perColumn_ = extent() / std::max(1, geometry().columns());
    first_ = 0;
    changed();
}

void LanesView::zoomToOneToOne() {
    const double middle = first_ + geometry().columns() * perColumn_ / 2;
    perColumn_ = unitsPerSample() / (kOneToOnePixels * devicePixelRatioF());
    first_ = middle - geometry().columns() * perColumn_ / 2;
    if (!following_) first_ = std::max(0.0, first_);
    changed();
}

void LanesView::zoomBy(double factor, int atX) {
    const int columns = geometry().columns();
    const double column = std::clamp(deviceX(atX), 0.0, double(columns));
    const double at = first_ + column * perColumn_;
    // Zooming in anywhere but at the end leaves the end.
    if (following_ && factor < 1 && column < columns - 1) stopFollowing();
    perColumn_ *= factor;
    keepInBounds();
    if (!following_) first_ = at - column * perColumn_;
    changed();
}

void LanesView::panColumns(double columns) {
    first_ += columns * perColumn_;
    if (columns < 0) stopFollowing();
    const double lastFirst = std::max(0.0, extent() - geometry().columns() * perColumn_);
    if (columns > 0 && first_ >= lastFirst) {
        followEnd();  // panned onto the end: it is followed again, as the text box does
        return;
    }
    changed();
}

void LanesView::showRange(SampleIndex from, SampleIndex to) {
    if (to <= from) return;
    stopFollowing();
    first_ = unitOf(from);
    perColumn_ = (unitOf(to) - first_) / std::max(1, geometry().columns());
    changed();
}

void LanesView::centreOn(SampleIndex k) {
    stopFollowing();
    first_ = unitOf(k) - geometry().columns() * perColumn_ / 2;
    changed();
}

SampleIndex LanesView::lastSampleInView() const {
    return firstAtOrAfter(first_ + geometry().columns() * perColumn_);
}

void LanesView::setCursorA(std::optional<SampleIndex> k) {
    cursorA_ = k;
    update();
    emit cursorsChanged();
}

void LanesView::setCursorB(std::optional<SampleIndex> k) {
    cursorB_ = k;
    update();
    emit cursorsChanged();
}

void LanesView::setRange(std::optional<std::pair<SampleIndex, SampleIndex>> range) {
    range_ = range;
    update();
}

void LanesView::setMark(std::optional<SampleIndex> k) {
    mark_ = k;
    update();
}

QString LanesView::description() const {
    const SampleIndex count = shownCount();
    if (count == 0) return QString::fromUtf8("Zatím žádné vzorky.");
    const SampleIndex from = firstAtOrAfter(first_);
    const SampleIndex to = lastSampleInView();
    QString text = QString::fromUtf8("Vzorky %1 až %2 z %3.").arg(from).arg(to - 1).arg(count);
    std::optional<std::uint8_t> last;  // the last value in view, looked for a little way back
    std::array<Sample, 64> tail;
    const SampleIndex tailFrom = to - std::min<SampleIndex>(to - from, tail.size());
    const std::size_t read = source_.readSamples(tailFrom, std::span(tail).first(to - tailFrom));
    for (std::size_t i = read; i > 0 && !last;)
        if (const Sample s = tail[--i]; s.isValue) last = s.value;
    const Counts counts = source_.counts(from, to);
    QStringList inputs;
    for (int input = 0; input < 8; ++input) {
        QString says = names_[input];
        if (last)
            says += QString::fromUtf8(": na konci log. %1").arg(((*last ^ inverted_) >> input) & 1);
        says += QString::fromUtf8(", změn %1").arg(counts.changes[input]);
        inputs << says;
    }
    return text + u' ' + inputs.join(QStringLiteral("; ")) + u'.';
}

std::optional<SampleIndex> LanesView::sampleAt(int x) const {
    const double column = deviceX(x);
    if (column < 0) return std::nullopt;
    const double unit = first_ + std::floor(column) * perColumn_;
    if (timed()) {  // the sample shown there: the last that began before the column's end
        const SampleIndex after = firstAtOrAfter(unit + perColumn_);
        if (after == 0) return std::nullopt;
        return after - 1;
    }
    const double k = std::floor(unit);
    if (k < 0 || k >= double(countOnAxis())) return std::nullopt;
    return static_cast<SampleIndex>(k);
}

double LanesView::xOf(SampleIndex k) const {
    const double middle = !timed() && perColumn_ < 1 ? double(k) + 0.5 : unitOf(k);
    return (geometry().left + (middle - first_) / perColumn_) / devicePixelRatioF();
}

int LanesView::inputAt(int y) const {
    const int lane = geometry().laneAt(static_cast<int>(y * devicePixelRatioF()));
    return lane >= 0 && lane < 8 ? lane : -1;
}

// One column of summaries per device column, and one more on either side for their neighbours.
// From column `fromColumn` on (-1: all); columns_[c + 1] is column c.
void LanesView::summarise(const LaneGeometry& g, int fromColumn) {
    const int columns = std::max(0, g.columns());
    if (fromColumn < 0) {
        columns_.assign(columns + 2, ColumnSummary{});
        noData_.assign(columns + 2, false);
        uncertain_.assign(columns + 2, false);
    }
    const SampleIndex count = countOnAxis();
    if (columns == 0 || count == 0) return;
    if (timed()) {
        summariseTimed(g);
        return;
    }
    // Where column c (from -1) begins; a column wholly before the first sample is empty.
    const auto edgeAt = [&](int c) {
        const double at = std::floor(first_ + c * perColumn_);
        return at <= 0 ? SampleIndex{0}
                       : std::min<SampleIndex>(count, static_cast<SampleIndex>(at));
    };
    if (perColumn_ >= 1) {
        std::vector<SampleIndex> edges;
        for (int c = fromColumn; c <= columns + 1; ++c) edges.push_back(edgeAt(c));
        source_.columns(edges, std::span(columns_).subspan(fromColumn + 1));
        return;
    }
    // Zoomed in, a sample spans several columns: each is summarised once.
    const SampleIndex from = edgeAt(-1), to = std::min(count, edgeAt(columns + 1) + 1);
    std::vector<SampleIndex> edges;
    for (SampleIndex k = from; k <= to; ++k) edges.push_back(k);
    std::vector<ColumnSummary> samples(to - from);
    source_.columns(edges, samples);
    for (int c = -1; c <= columns; ++c) {
        const double at = std::floor(first_ + c * perColumn_);
        columns_[c + 1] =
            at >= 0 && at < double(to) ? samples[SampleIndex(at) - from] : ColumnSummary{};
    }
}

// Columns of time: each the samples that began in it. One without any shows the level held
// from the sample before it while samples came at their pace, and "bez dat" across a stretch
// of more than ten periods, a stop or a lost device.
void LanesView::summariseTimed(const LaneGeometry& g) {
    const int columns = g.columns();
    const SampleIndex count = countOnAxis();
    std::vector<std::int64_t> times(columns + 3);
    for (int c = -1; c <= columns + 1; ++c)
        times[c + 1] = static_cast<std::int64_t>(std::ceil(first_ + c * perColumn_));
    std::vector<SampleIndex> edges(times.size());
    source_.firstAtOrAfterEach(times, edges);
    for (SampleIndex& e : edges) e = std::min(e, count);
    source_.columns(edges, columns_);
    const double silence = 10 * unitsPerSample();
    std::vector<std::int64_t> stops;  // where reception paused, from the first sample
    for (const inputs::Event& event : source_.events())
        if (event.kind == inputs::Event::Kind::Stop ||
            event.kind == inputs::Event::Kind::DeviceLost)
            if (const auto at = source_.sinceFirstNs(event.stamp.monotonicNs)) stops.push_back(*at);
    for (int c = 0; c < columns + 2; ++c) {
        if (edges[c] < edges[c + 1]) {
            const auto time = source_.timeOf(edges[c]);
            uncertain_[c] = time && time->uncertain;
        }
        if (columns_[c].hasValue || columns_[c].hasGap) continue;
        const SampleIndex after = edges[c];
        if (after == 0) continue;  // before the first sample
        const double before = unitOf(after - 1);
        const double next = after < count ? unitOf(after) : extent();
        const bool stopped =
            std::ranges::any_of(stops, [&](std::int64_t at) { return at >= before && at <= next; });
        if (next - before > silence || stopped || double(times[c]) >= extent()) {
            noData_[c] = true;
            continue;
        }
        columns_[c] = source_.span(after - 1, after);
    }
}

void LanesView::drawPicture() {
    LaneGeometry g = geometry();
    // The hatching moves with the columns it is drawn in, counted from the first sample.
    if (scrollable()) g.hatchOrigin = g.left - std::lround(first_ / perColumn_);
    const int columns = g.columns();
    const double moved = (first_ - drawnFirst_) / perColumn_;
    const long shift = std::lround(moved);
    // Following the end, only the columns that came in are drawn, as the text box does.
    const bool scroll = !fullRedraw_ && picture_.size() == QSize(g.width, g.height) &&
                        drawnScale_ == devicePixelRatioF() && scrollable() &&
                        perColumn_ == drawnPerColumn_ && std::abs(moved - double(shift)) < 1e-6 &&
                        shift >= 0 && shift < columns;
    if (picture_.size() != QSize(g.width, g.height))
        picture_ = QImage(g.width, g.height, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(1);
    if (scroll) {
        ring_ = (ring_ + int(shift)) % columns;
        std::move(columns_.begin() + shift, columns_.end(), columns_.begin());
        // From the column that held the last sample drawn (it may have grown), and the one
        // before it, whose right neighbour changed.
        const double lastDrawn = (double(drawnCount_) - first_) / perColumn_;
        const int from = std::clamp(int(std::floor(lastDrawn)) - 1, 0, columns - int(shift) - 1);
        summarise(g, from);
        drawColumns(g, from);
        drawnColumns_ = columns - from;
    } else {
        ring_ = 0;
        summarise(g, -1);
        fillBackground(picture_, g, 0, g.left);
        drawColumns(g, 0);
        drawNoData(picture_, g, noData_);
        drawnColumns_ = columns;
    }
    picture_.setDevicePixelRatio(devicePixelRatioF());
    drawnFirst_ = first_;
    drawnPerColumn_ = perColumn_;
    drawnCount_ = shownCount();
    drawnScale_ = devicePixelRatioF();
    pictureStale_ = fullRedraw_ = false;
    ++paintedPictures_;
}

// Columns [from, columns) where the ring puts them: in one piece, or in two where it wraps.
void LanesView::drawColumns(const LaneGeometry& g, int from) {
    const int columns = g.columns();
    for (int c = from; c < columns;) {
        const int at = (c + ring_) % columns;
        const int count = std::min(columns - c, columns - at);
        LaneGeometry part = g;
        part.left = g.left + at;
        part.hatchOrigin = g.hatchOrigin + (at - c);
        drawLanes(picture_, part, std::span(columns_).subspan(c, count + 2), inverted_);
        c += count;
    }
}

void LanesView::bringUpToDate() {
    if (picture_.devicePixelRatio() != devicePixelRatioF()) keepInBounds();  // another screen
    if (pictureStale_ || picture_.devicePixelRatio() != devicePixelRatioF()) drawPicture();
}

const QImage& LanesView::picture() {
    bringUpToDate();
    if (ring_ != 0) {  // in the order the columns are shown
        const LaneGeometry g = geometry();
        for (int y = 0; y < picture_.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(picture_.scanLine(y)) + g.left;
            std::rotate(row, row + ring_, row + g.columns());
        }
        ring_ = 0;
    }
    return picture_;
}

void LanesView::paintEvent(QPaintEvent* event) {
    bringUpToDate();
    QPainter painter(this);
    const LaneGeometry g = geometry();
    showPicture(painter, g, event->region());
    std::vector<AxisTick> ticks = drawNamesAndAxis(painter, g, event->region());
    drawMarks(painter, g);
    // The axis as shown, for following to tell which of its labels move with the columns.
    const int left = static_cast<int>(std::floor(g.left / devicePixelRatioF()));
    const int top = static_cast<int>(std::floor(g.axisTop / devicePixelRatioF()));
    if (event->region().contains(QRect(left, top, width() - left, height() - top)))
        shownTicks_ = std::move(ticks);
}

// In device pixels, as the picture is drawn: the names' margin, then the columns from the
// ring's start, then those it wrapped to the left; each only where it is painted, and above
// the axis, which is painted over it. One rectangle of the region at a time, so that each is a
// plain copy rather than a fill clipped to the region (which Qt spreads over threads).
void LanesView::showPicture(QPainter& painter, const LaneGeometry& g, const QRegion& painted) {
    const qreal scale = devicePixelRatioF();
    const int columns = g.columns();
    struct Piece {
        int x, fromX, width;
    };
    const Piece pieces[] = {{0, 0, g.left},
                            {g.left, g.left + ring_, columns - ring_},
                            {g.left + columns - ring_, g.left, ring_}};
    for (const QRect& part : painted) {
        painter.save();
        painter.setClipRect(part);
        painter.scale(1 / scale, 1 / scale);
        for (const Piece& piece : pieces) {
            const QRect logical(static_cast<int>(std::floor(piece.x / scale)), 0,
                                static_cast<int>(std::ceil(piece.width / scale)) + 1,
                                static_cast<int>(std::ceil(g.axisTop / scale)));
            if (piece.width > 0 && part.intersects(logical))
                painter.drawImage(QRect(piece.x, 0, piece.width, g.axisTop), picture_,
                                  QRect(piece.fromX, 0, piece.width, g.axisTop));
        }
        painter.restore();
    }
}

std::vector<AxisTick> LanesView::drawNamesAndAxis(QPainter& painter, const LaneGeometry& g,
                                                  const QRegion& region) const {
    const qreal scale = devicePixelRatioF();
    const auto logical = [scale](int device) { return device / scale; };
    painter.setPen(palette().color(QPalette::WindowText));
    // The names only where they are painted: not while following paints the new columns (a
    // text costs more to lay out than the columns to draw).
    if (region.intersects(QRect(0, 0, int(logical(g.left)), height()))) {
        for (int input = 0; input < 8; ++input) {
            const QRectF lane(2, logical(g.laneTop(input)), logical(g.left) - 6,
                              logical(g.laneTop(input + 1) - g.laneTop(input)));
            QString name = names_[input];
            if ((inverted_ >> input) & 1) name += QStringLiteral(" ¬");
            painter.drawText(
                lane, Qt::AlignVCenter | Qt::AlignLeft,
                painter.fontMetrics().elidedText(name, Qt::ElideRight, int(lane.width())));
        }
        const QRect value = g.valueLane();
        painter.drawText(
            QRectF(2, logical(value.top()), logical(g.left) - 6, logical(value.height())),
            Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Hodnota"));
    }

    if (timed()) drawNoDataWords(painter, g);
    return drawAxis(painter, g, region);
}

// "bez dat" over each stretch of it wide enough for the words.
void LanesView::drawNoDataWords(QPainter& painter, const LaneGeometry& g) const {
    const qreal scale = devicePixelRatioF();
    const auto logical = [scale](int device) { return device / scale; };
    const QString noData = QStringLiteral("bez dat");
    const int wordsWidth = painter.fontMetrics().horizontalAdvance(noData) * scale;
    for (std::size_t c = 1, run = 0; c + 1 <= noData_.size(); ++c) {
        const bool in = c + 1 < noData_.size() && noData_[c];
        if (in) ++run;
        if (!in && run > std::size_t(wordsWidth) + 8)
            painter.drawText(QRectF(logical(g.left + int(c - 1 - run)), 0, logical(int(run)),
                                    logical(g.axisTop)),
                             Qt::AlignCenter, noData);
        if (!in) run = 0;
    }
}

void LanesView::drawMarks(QPainter& painter, const LaneGeometry& g) const {
    const double top = 0, bottom = g.axisTop / devicePixelRatioF();
    const double left = g.left / devicePixelRatioF();
    painter.setClipRect(QRectF(left, 0, width() - left, height()), Qt::IntersectClip);
    if (range_) {
        const double from = std::max(left, xOf(range_->first) - 0.5);
        const double to = xOf(range_->second) + 0.5;
        if (to > from)
            painter.fillRect(QRectF(from, top, to - from, bottom), QColor(255, 200, 0, 70));
    }
    const auto line = [&](std::optional<SampleIndex> k, QColor colour, const QString& label) {
        if (!k) return;
        const double x = xOf(*k);
        if (x < left || x > width()) return;
        painter.setPen(QPen(colour, 0));
        painter.drawLine(QLineF(x, top, x, bottom));
        painter.drawText(QPointF(x + 3, bottom - 3), label);
    };
    line(mark_, QColor(0, 140, 60), QStringLiteral("▼"));
    line(cursorA_, QColor(0, 90, 220), QStringLiteral("A"));
    line(cursorB_, QColor(200, 0, 0), QStringLiteral("B"));
    if (dragFrom_ && dragMoved_) {
        const QPoint now = mapFromGlobal(QCursor::pos());
        painter.fillRect(QRectF(QPointF(std::min(dragFrom_->x(), now.x()), top),
                                QPointF(std::max(dragFrom_->x(), now.x()), bottom)),
                         QColor(0, 90, 220, 50));
    }
}

void LanesView::resizeEvent(QResizeEvent*) { changed(); }

void LanesView::keyPressEvent(QKeyEvent* event) {
    const int columns = geometry().columns();
    const int middle = width() / 2;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (event->matches(QKeySequence::ZoomIn))
        zoomBy(1 / kKeyZoom, middle);
    else if (event->matches(QKeySequence::ZoomOut) ||
             (event->key() == Qt::Key_Minus && event->modifiers() & Qt::ControlModifier))
        zoomBy(kKeyZoom, middle);
    else if (event->key() == Qt::Key_F && plain)
        zoomToFit();
    else if (event->key() == Qt::Key_O && plain)
        zoomToOneToOne();
    else if (event->key() == Qt::Key_Left)
        panColumns(-columns / 8.0);
    else if (event->key() == Qt::Key_Right)
        panColumns(columns / 8.0);
    else if (event->key() == Qt::Key_PageUp)
        panColumns(-columns);
    else if (event->key() == Qt::Key_PageDown)
        panColumns(columns);
    else if (event->key() == Qt::Key_Home) {
        stopFollowing();
        first_ = 0;
        changed();
    } else if (event->key() == Qt::Key_End)
        followEnd();
    else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && cursorA_)
        emit showInText(*cursorA_);
    else
        QWidget::keyPressEvent(event);
}

void LanesView::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / double(QWheelEvent::DefaultDeltasPerStep);
    const double sideways = event->angleDelta().x() / double(QWheelEvent::DefaultDeltasPerStep);
    if (event->modifiers() & Qt::ShiftModifier || sideways != 0)
        panColumns(-(notches != 0 ? notches : sideways) * geometry().columns() / 8.0);
    else
        zoomBy(std::pow(kWheelZoom, -notches), static_cast<int>(event->position().x()));
    event->accept();
}

std::optional<SampleIndex> LanesView::snapped(int x, int y) const {
    const auto at = sampleAt(x);
    if (!at) return std::nullopt;
    const int lane = inputAt(y);
    // The searches look no further than the samples a snap can reach.
    const SampleIndex earliest = sampleAt(x - kSnapPixels - 1).value_or(0);
    const SampleIndex latest = sampleAt(x + kSnapPixels + 1).value_or(shownCount() - 1);
    std::optional<SampleIndex> best;
    double bestDistance = kSnapPixels + 0.5;
    for (int input = 0; input < 8; ++input) {
        if (lane >= 0 && input != lane) continue;
        for (const bool forward : {false, true}) {  // a tie goes to the clicked sample's edge
            const auto edge = source_.findEdge(forward ? *at : *at + 1, input, Edge::Any, forward,
                                               forward ? latest : earliest);
            if (!edge || *edge >= shownCount()) continue;
            const double edgeX =
                (geometry().left + (unitOf(*edge) - first_) / perColumn_) / devicePixelRatioF();
            if (std::abs(edgeX - x) < bestDistance) {
                bestDistance = std::abs(edgeX - x);
                best = edge;
            }
        }
    }
    return best ? best : at;
}

void LanesView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    dragMoved_ = false;
    if (event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && event->modifiers() & Qt::ShiftModifier)) {
        dragFrom_ = point;
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const auto k = snapped(point.x(), point.y());
    if (!k) return;
    setCursorA(k);
    if (event->modifiers() & Qt::ControlModifier) emit showInText(*k);
}

void LanesView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (dragFrom_) {
        dragMoved_ = dragMoved_ || std::abs(point.x() - dragFrom_->x()) > kDragPixels;
        update();
        return;
    }
    emit hovered(inputAt(point.y()), sampleAt(point.x()));
}

void LanesView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragFrom_) return;
    const QPoint from = *dragFrom_, to = event->position().toPoint();
    dragFrom_.reset();
    update();
    if (dragMoved_) {
        const auto a = sampleAt(std::min(from.x(), to.x()));
        const auto b = sampleAt(std::max(from.x(), to.x()));
        if (a) showRange(*a, b ? *b + 1 : shownCount());
    } else if (event->button() == Qt::LeftButton) {
        if (const auto k = snapped(to.x(), to.y())) setCursorB(k);
    } else if (event->button() == Qt::RightButton) {
        emit inputMenuRequested(inputAt(to.y()), event->globalPosition().toPoint());
    }
}

// The mouse's menu comes on the right button's release, so that a right drag can zoom.
void LanesView::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse) return;
    emit inputMenuRequested(std::max(0, inputAt(event->pos().y())), event->globalPos());
}

void LanesView::leaveEvent(QEvent*) { emit hovered(-1, std::nullopt); }

}  // namespace inputs_view
