// SPDX-License-Identifier: GPL-3.0-or-later
// The axis under the lanes, drawn over the lanes' picture: its title, ticks and labels, and the
// reception's events and the late ticks' samples marked on it.
#include "lane_axis.h"

#include <QDateTime>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "figures.h"
#include "lanes_view.h"

namespace inputs_view {

namespace {

constexpr double kTickLength = 5;
constexpr double kLabelGap = 8;  // the least room between two labels
constexpr double kEdgeRoom = 2;  // between a label and the columns' ends

// A step of 1, 2 or 5 times a power of ten, at least `least`.
double niceStep(double least) {
    const double power = std::pow(10.0, std::floor(std::log10(std::max(least, 1e-9))));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= least) return factor * power;
    return 10 * power;
}

}  // namespace

std::vector<std::optional<double>> labelLefts(std::span<const double> ticks,
                                              std::span<const double> widths, double left,
                                              double right, double gap) {
    std::vector<std::optional<double>> lefts(ticks.size());
    std::optional<std::size_t> previous;  // the last label kept
    bool previousMoved = false;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const double centred = ticks[i] - widths[i] / 2;
        const double at = std::max(left, std::min(centred, right - widths[i]));
        const bool moved = at != centred;
        if (previous && at < *lefts[*previous] + widths[*previous] + gap) {
            if (!previousMoved || moved) continue;
            lefts[*previous].reset();  // one moved in at the left end gives way to a centred one
        }
        lefts[i] = at;
        previous = i;
        previousMoved = moved;
    }
    return lefts;
}

QString LanesView::axisTitle() const {
    switch (axis_) {
        case Axis::Samples: return QString::fromUtf8("vzorek č.");
        case Axis::Seconds: return QString::fromUtf8("čas [s]");
        case Axis::TimeOfDay: return QString::fromUtf8("čas dne");
        case Axis::SamplePeriod:
            return QString::fromUtf8("× perioda %1 s").arg(czechNumber(periodNs_ / 1e9, 3));
    }
    return {};
}

// A label at `unit` along the axis.
QString LanesView::axisLabel(double unit, bool withDate) const {
    switch (axis_) {
        case Axis::Samples: return QString::number(qulonglong(unit));
        case Axis::SamplePeriod: return czechNumber(unit * periodNs_ / 1e9, 2);
        case Axis::Seconds: return czechNumber(unit / 1e9, perColumn_ * 90 < 1e9 ? 2 : 0);
        case Axis::TimeOfDay: {
            // The time of day of the sample there, moved back by how far it lies after `unit`.
            const SampleIndex k = std::min(firstAtOrAfter(unit), countOnAxis() - 1);
            const auto time = source_.timeOf(k);
            if (!time) return {};
            const auto at = QDateTime::fromMSecsSinceEpoch(
                (time->wallClockNs - (time->sinceFirstNs - std::int64_t(unit))) / 1'000'000);
            return at.toString(withDate ? QStringLiteral("d. M. HH:mm:ss")
                                        : QStringLiteral("HH:mm:ss"));
        }
    }
    return {};
}

std::vector<AxisTick> LanesView::axisTicks() const {
    if (countOnAxis() == 0) return {};
    const qreal scale = devicePixelRatioF();
    const LaneGeometry g = geometry();
    const double left = g.left / scale;
    const double unitsPerPixel = perColumn_ * scale;
    double step = niceStep(100 * unitsPerPixel);
    if (axis_ == Axis::SamplePeriod) step = niceStep(100 * unitsPerPixel * periodNs_) / periodNs_;
    const double end = first_ + g.columns() * perColumn_;
    const bool acrossMidnight = axis_ == Axis::TimeOfDay &&
                                axisLabel(first_, true).section(u' ', 0, 1) !=
                                    axisLabel(std::min(end, extent()), true).section(u' ', 0, 1);
    std::vector<AxisTick> ticks;
    std::vector<double> xs, widths;
    const QFontMetricsF metrics(font());
    for (double unit = std::ceil(first_ / step) * step; unit < end; unit += step) {
        const double x = left + (unit - first_) / perColumn_ / scale;
        if (x > width()) break;
        ticks.push_back({x, axisLabel(unit, acrossMidnight), std::nullopt});
        xs.push_back(x);
        widths.push_back(labelWidth(metrics, ticks.back().text));
    }
    const auto lefts = labelLefts(xs, widths, left + kEdgeRoom, width() - kEdgeRoom, kLabelGap);
    for (std::size_t i = 0; i < ticks.size(); ++i)
        if (lefts[i] && !ticks[i].text.isEmpty())
            ticks[i].label =
                QRectF(*lefts[i], g.axisTop / scale + kTickLength, widths[i], metrics.height());
    return ticks;
}

// A label's width, measured once for the font: following lays the axis out at every tick.
double LanesView::labelWidth(const QFontMetricsF& metrics, const QString& text) const {
    if (labelWidthsFont_ != font() || labelWidths_.size() > 1024) {
        labelWidths_.clear();
        labelWidthsFont_ = font();
    }
    auto known = labelWidths_.constFind(text);
    if (known == labelWidths_.constEnd())
        known = labelWidths_.insert(text, metrics.horizontalAdvance(text));
    return *known;
}

// The axis under the lanes, and the reception's starts, stops and lost devices, and the late
// ticks' samples, marked on it.
std::vector<AxisTick> LanesView::drawAxis(QPainter& painter, const LaneGeometry& g,
                                          const QRegion& region) const {
    const qreal scale = devicePixelRatioF();
    const double axisTop = g.axisTop / scale, left = g.left / scale;
    painter.fillRect(QRectF(0, axisTop, width(), height() - axisTop), palette().window());
    // The title only where it is painted: not at each tick that following moves the axis.
    const QRectF title(2, axisTop, left - 4, height() - axisTop);
    if (region.intersects(title.toAlignedRect()))
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, axisTitle());
    if (countOnAxis() == 0) return {};
    // A tick's line stays within the columns: one at their left end would otherwise reach
    // into the names, which following does not move, and stay there once the tick moved on.
    const std::vector<AxisTick> ticks = axisTicks();
    painter.save();
    painter.setClipRect(QRectF(left, axisTop, width() - left, kTickLength));
    for (const AxisTick& tick : ticks)
        painter.drawLine(QLineF(tick.x, axisTop, tick.x, axisTop + kTickLength));
    painter.restore();
    for (const AxisTick& tick : ticks) {
        // Only those painted: following paints the labels that did not move with the columns.
        if (tick.label && region.intersects(tick.label->toAlignedRect().adjusted(-1, 0, 1, 0)))
            painter.drawText(*tick.label, Qt::AlignLeft | Qt::AlignTop, tick.text);
    }
    const auto xAt = [&](double unit) { return left + (unit - first_) / perColumn_ / scale; };
    // Marks stay within the columns, which move while following: none is left behind.
    painter.save();
    painter.setClipRect(QRectF(left, 0, width() - left, height()), Qt::IntersectClip);
    drawUncertain(painter, g);
    for (const inputs::Event& event : source_.events()) {
        double unit = double(event.at);
        if (timed()) {
            const auto at = source_.sinceFirstNs(event.stamp.monotonicNs);
            if (!at) continue;
            unit = double(*at);
        }
        const double x = xAt(unit);
        const bool start = event.kind == inputs::Event::Kind::Start;
        const bool ends = event.kind == inputs::Event::Kind::Stop ||
                          event.kind == inputs::Event::Kind::DeviceLost;
        const QString word = start                                     ? QStringLiteral("Start")
                             : event.kind == inputs::Event::Kind::Stop ? QStringLiteral("Stop")
                             : ends ? QString::fromUtf8("odpojeno")
                                    : QString::fromUtf8("posun hodin");
        // An end's word before its line, over the samples it ends: followed, the line is at the
        // columns' right end (or just past it), where a word after it would be cut off.
        const double wordX = ends ? x - 3 - painter.fontMetrics().horizontalAdvance(word) : x + 3;
        // None of one past the columns shows; one left of them may have its words in them.
        if (std::min(x, wordX) > width()) continue;
        // Nor is one laid out where this paint does not reach (following paints a strip): its
        // line, and its word at most its letters' widest wide.
        const double from = std::min(x, wordX) - 2;
        const double to = std::max(x, wordX + word.size() * painter.fontMetrics().maxWidth()) + 2;
        if (!region.intersects(QRectF(from, 0, to - from, axisTop).toAlignedRect())) continue;
        painter.setPen(QPen(start ? QColor(0, 130, 0) : QColor(190, 0, 0), 2));
        painter.drawLine(QLineF(x, 0, x, axisTop));
        painter.drawText(QPointF(wordX, axisTop - 4), word);
    }
    painter.restore();
    return ticks;
}

void LanesView::updateMovedLabels(double dx) {
    std::vector<AxisTick> ticks = axisTicks();
    // Within the columns: what moved out of them is gone, and the names beside them stay.
    const int left = static_cast<int>(std::floor(geometry().left / devicePixelRatioF()));
    const QRect columns(left, 0, width() - left, height());
    const auto area = [&](const QRectF& label) {
        return label.toAlignedRect().adjusted(-1, 0, 1, 0) & columns;
    };
    const auto among = [](const std::vector<AxisTick>& in, const QString& text, const QRectF& at) {
        return std::ranges::any_of(in, [&](const AxisTick& t) {
            return t.label && t.text == text && std::abs(t.label->x() - at.x()) < 1e-6 &&
                   std::abs(t.label->width() - at.width()) < 1e-6;
        });
    };
    for (const AxisTick& shown : shownTicks_)
        if (shown.label) {
            const QRectF moved = shown.label->translated(-dx, 0);
            if (!among(ticks, shown.text, moved)) update(area(moved));
        }
    for (const AxisTick& tick : ticks)
        if (tick.label) {
            const QRectF before = tick.label->translated(dx, 0);
            if (!among(shownTicks_, tick.text, before)) update(area(*tick.label));
        }
    shownTicks_ = std::move(ticks);
}

// A short bar along the axis's top over each run of columns whose samples' times are uncertain,
// at least a few pixels wide so that one column's shows.
void LanesView::drawUncertain(QPainter& painter, const LaneGeometry& g) const {
    if (!timed()) return;
    const qreal scale = devicePixelRatioF();
    const auto logical = [scale](double device) { return device / scale; };
    for (std::size_t c = 1, run = 0; c + 1 <= uncertain_.size(); ++c) {
        const bool in = c + 1 < uncertain_.size() && uncertain_[c];
        if (in) ++run;
        if (!in && run > 0) {
            const double from = logical(g.left + double(c - 1 - run));
            const double width = std::max(logical(double(run)), 3.0);
            painter.fillRect(
                QRectF(from + logical(double(run)) / 2 - width / 2, logical(g.axisTop), width, 4),
                QColor::fromRgb(LaneColors::kUncertain));
        }
        if (!in) run = 0;
    }
}

}  // namespace inputs_view
