// SPDX-License-Identifier: GPL-3.0-or-later
// The lanes as a logic analyser shows them: a view of the held samples that follows the end,
// zooms and pans by keys, wheel and mouse, and carries cursors A and B, a range and a mark.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "input_names.h"
#include "lane_axis.h"
#include "lane_picture.h"
#include "sample_source.h"

namespace inputs_view {

class LanesView final : public QWidget {
    Q_OBJECT

public:
    explicit LanesView(const SampleSource& source, QWidget* parent = nullptr);

    // What the axis under the lanes counts: sample numbers, seconds from the first sample, the
    // time of day, or sample numbers times the period estimate. On the two time axes the
    // columns are stretches of time, and a stretch without samples is "bez dat".
    enum class Axis { Samples, Seconds, TimeOfDay, SamplePeriod };
    void setAxis(Axis axis);
    Axis axis() const { return axis_; }

    // The source grew or was emptied.
    void samplesChanged();
    void setInverted(std::uint8_t inverted);
    void setNames(const std::array<QString, 8>& names);

    // Holds the picture at the samples there are now, while the source goes on growing.
    void setFrozen(bool frozen);
    bool isFrozen() const { return frozenCount_.has_value(); }
    SampleIndex shownCount() const;

    bool isFollowingEnd() const { return following_; }
    void followEnd();
    void zoomToFit();                     // F: everything held in one view
    void zoomToOneToOne();                // O: one sample per 8 pixels
    void zoomBy(double factor, int atX);  // factor > 1 zooms out; atX a logical x
    void panColumns(double columns);      // in device columns, positive towards the end
    void showRange(SampleIndex from, SampleIndex to);
    void centreOn(SampleIndex k);

    // On the sample axes: the first sample in view and samples per logical pixel.
    double firstSample() const;
    double samplesPerPixel() const { return perColumn_ * devicePixelRatioF(); }
    SampleIndex lastSampleInView() const;

    std::optional<SampleIndex> cursorA() const { return cursorA_; }
    std::optional<SampleIndex> cursorB() const { return cursorB_; }
    void setCursorA(std::optional<SampleIndex> k);
    void setCursorB(std::optional<SampleIndex> k);
    void setRange(std::optional<std::pair<SampleIndex, SampleIndex>> range);
    std::optional<std::pair<SampleIndex, SampleIndex>> range() const { return range_; }
    void setMark(std::optional<SampleIndex> k);
    std::optional<SampleIndex> mark() const { return mark_; }

    // The sample under logical x (none left of the columns or past the last).
    std::optional<SampleIndex> sampleAt(int x) const;
    // Its logical x, the column's middle.
    double xOf(SampleIndex k) const;
    // The input lane at logical y, -1 for none.
    int inputAt(int y) const;
    // The ticks on the axis in view, with their labels.
    std::vector<AxisTick> axisTicks() const;
    // For screen readers: the range in view, and per input its level at the view's end and its
    // changes in it.
    QString description() const;
    int paintedPictures() const { return paintedPictures_; }
    // How many columns the last picture drew: all, or those that came in while following.
    int drawnColumns() const { return drawnColumns_; }
    // The lanes as last drawn, in device pixels, drawn now if they were stale.
    const QImage& picture();
    LaneGeometry geometry() const;

signals:
    void cursorsChanged();
    void followingChanged(bool following);
    void showInText(SampleIndex k);
    void hovered(int input, std::optional<SampleIndex> k);  // the pointer left: no sample
    void inputMenuRequested(int input, QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool timed() const { return axis_ == Axis::Seconds || axis_ == Axis::TimeOfDay; }
    // The samples the view shows: on a time axis only those with a time.
    SampleIndex countOnAxis() const;
    // Positions along the axis, in samples or in nanoseconds from the first sample.
    double unitOf(SampleIndex k) const;
    SampleIndex firstAtOrAfter(double unit) const;
    double extent() const;
    double unitsPerSample() const;
    void estimatePeriod();
    void summariseTimed(const LaneGeometry& g);
    // The ticks it drew.
    std::vector<AxisTick> drawAxis(QPainter& painter, const LaneGeometry& g,
                                   const QRegion& region) const;
    double labelWidth(const QFontMetricsF& metrics, const QString& text) const;
    // Repaints the axis labels that did not move with the columns by `dx` logical pixels: those
    // moved in at the ends, come or gone.
    void updateMovedLabels(double dx);
    void drawUncertain(QPainter& painter, const LaneGeometry& g) const;
    QString axisLabel(double unit, bool withDate) const;
    QString axisTitle() const;
    void summarise(const LaneGeometry& g, int fromColumn);
    void drawPicture();
    void drawColumns(const LaneGeometry& g, int from);
    // The picture as the view is now, its columns maybe still rotated by the ring.
    void bringUpToDate();
    void showPicture(QPainter& painter, const LaneGeometry& g, const QRegion& painted);
    std::vector<AxisTick> drawNamesAndAxis(QPainter& painter, const LaneGeometry& g,
                                           const QRegion& region) const;
    void drawNoDataWords(QPainter& painter, const LaneGeometry& g) const;  // on a time axis
    void showMoved();
    void drawMarks(QPainter& painter, const LaneGeometry& g) const;
    void keepInBounds();
    double wholeSamples(double perColumn) const;
    bool scrollable() const;
    // The view moved or zoomed, or samples came: a new picture, in whole unless only the end
    // was followed.
    void changed(bool onlyFollowed = false);
    void stopFollowing();
    // The sample a click at logical x means, moved onto an edge within a few pixels.
    std::optional<SampleIndex> snapped(int x, int y) const;
    double deviceX(int logicalX) const;

    const SampleSource& source_;
    std::uint8_t inverted_ = 0;
    std::array<QString, 8> names_ = defaultInputNames();
    double first_ = 0;      // the sample at the columns' left edge
    double perColumn_ = 1;  // samples per device column
    bool following_ = true;
    std::optional<SampleIndex> frozenCount_;
    std::optional<SampleIndex> cursorA_, cursorB_, mark_;
    std::optional<std::pair<SampleIndex, SampleIndex>> range_;

    QImage picture_;  // the lanes without names, axis or marks
    // Following moves the columns by turning a ring: column c lies at left + (c + ring_) % columns.
    int ring_ = 0;
    std::vector<AxisTick> shownTicks_;  // the axis's ticks as on the screen
    // The axis labels' widths, for the font they were measured in.
    mutable QHash<QString, double> labelWidths_;
    mutable QFont labelWidthsFont_;
    bool pictureStale_ = true;
    bool fullRedraw_ = true;                      // not only moved on by following
    double drawnFirst_ = 0, drawnPerColumn_ = 0;  // of the picture as drawn
    SampleIndex drawnCount_ = 0;
    // What the screen shows, or will once its pending repaints are done.
    double shownFirst_ = 0, shownPerColumn_ = 0;
    SampleIndex shownCount_ = 0;
    qreal drawnScale_ = 0;
    int drawnColumns_ = 0;
    std::vector<ColumnSummary> columns_;
    std::vector<bool> noData_;  // per device column, on a time axis: "bez dat"
    // Per device column, on a time axis: its first sample came in a late tick (its time is
    // uncertain). A late tick follows a quarter of a second without one, so in columns
    // narrower than that its samples begin a column; a wider column may hide one.
    std::vector<bool> uncertain_;
    Axis axis_ = Axis::Samples;
    double periodNs_ = 1e8;                     // the period estimate, on the axes that use it
    std::optional<SampleIndex> periodAtCount_;  // the samples it was estimated over
    int paintedPictures_ = 0;

    std::optional<QPoint> dragFrom_;  // a right or Shift drag zooms to its range
    bool dragMoved_ = false;
};

}  // namespace inputs_view
