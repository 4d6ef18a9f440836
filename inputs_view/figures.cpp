// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures.h"

#include <QLocale>
#include <algorithm>
#include <limits>

#include "line_report.h"

namespace inputs_view {

namespace {

// Composes the Czech text for the cursors and for the pulse under a sample. cursorFigures()
// describes the stretch between two cursors and each input's share of high samples; pulseFigures()
// looks for the edges around one sample and derives length, period and duty from them. Both ask
// the SampleSource for everything, keep nothing between calls, and leave out a figure whose edge
// or time isn't known. Levels come from the source uninverted, so the inversion is applied here.
QString samples(std::uint64_t count) {
    return QString::fromStdString(reading::counted(count, "vzorek", "vzorky", "vzorků"));
}

QString changes(std::uint64_t count) {
    return QString::fromStdString(reading::counted(count, "změna", "změny", "změn"));
}

}  // namespace

// QString::number() writes a '.' whatever the locale and groups no digits, so one replacement is
// enough: 1234.5 gives "1234,5".
QString czechNumber(double value, int decimals) {
    return QString::number(value, 'f', decimals).replace(u'.', u',');
}

QString cursorFigures(const SampleSource& source, std::optional<SampleIndex> a,
                      std::optional<SampleIndex> b, std::uint8_t inverted,
                      const std::array<QString, 8>& names) {
    if (!a && !b) return QStringLiteral("Kurzor A: klepnutí, kurzor B: Shift+klepnutí.");
    QString text;
    if (a) text += QStringLiteral("A: vzorek %1").arg(*a);
    if (b)
        text += QStringLiteral("%1B: vzorek %2").arg(a ? QStringLiteral(" · ") : QString()).arg(*b);
    if (!a || !b) return text;
    // The cursors may stand in either order; from here on the figures run from the earlier to the
    // later.
    const SampleIndex from = std::min(*a, *b), to = std::max(*a, *b);
    text += QStringLiteral(" · mezi nimi %1").arg(samples(to - from));
    const auto timeA = source.timeOf(from), timeB = source.timeOf(to);
    // Strictly later, as 1 / seconds follows: two samples with the same time get no Δt. A quarter
    // of a second gives 0,250 s and 4,000 Hz.
    if (timeA && timeB && timeB->sinceFirstNs > timeA->sinceFirstNs) {
        const double seconds = double(timeB->sinceFirstNs - timeA->sinceFirstNs) / 1e9;
        text += QString::fromUtf8(" · Δt = %1 s, f = 1/Δt = %2 Hz (čas ±0,1 s%3)")
                    .arg(czechNumber(seconds, 3), czechNumber(1 / seconds, 3),
                         timeA->uncertain || timeB->uncertain ? QString::fromUtf8(", nejistý")
                                                              : QString());
    }
    const Counts counts = source.counts(from, to);
    QStringList perInput;
    for (int input = 0; input < 8; ++input) {
        // For an inverted input the low values are the high ones: of 200 values with 50 high, 150
        // count, 75,0 %. Gaps are in neither number.
        const std::uint64_t high =
            ((inverted >> input) & 1) ? counts.values - counts.high[input] : counts.high[input];
        // A stretch with no values gets a dash instead of a division by zero.
        const QString share = counts.values == 0
                                  ? QStringLiteral("–")
                                  : czechNumber(100.0 * double(high) / double(counts.values), 1) +
                                        QStringLiteral(" %");
        perInput << QStringLiteral("%1: %2, podíl vzorků v log. 1 %3")
                        .arg(names[input], changes(counts.changes[input]), share);
    }
    return text + u'\n' + perInput.join(QStringLiteral("; "));
}

QString pulseFigures(const SampleSource& source, int input, SampleIndex k, SampleIndex reach,
                     bool inverted, const QString& name) {
    const Sample at = source.sample(k);
    if (!at.isValue) return QStringLiteral("Vzorek %1 není hodnota.").arg(k);
    // The level as shown: an inverted input's stored 1 reads as 0.
    const bool high = (((at.value >> input) & 1) != 0) != inverted;
    QString text = QStringLiteral("%1, vzorek %2: log. %3").arg(name).arg(k).arg(high ? 1 : 0);
    // The searches stop at the reach, so that a lane that stays put over the whole hold costs
    // what one that changes in view does.
    const SampleIndex before = k > reach ? k - reach : 0;
    // Adds no more than is left up to the largest index, so the sum can't wrap.
    const SampleIndex after = k + std::min(reach, std::numeric_limits<SampleIndex>::max() - k);
    // Starting from k + 1 lets the pulse begin at k itself.
    const auto start = source.findEdge(k + 1, input, Edge::Any, false, before);
    const auto end = source.findEdge(k, input, Edge::Any, true, after);
    if (!start || !end) return text + QStringLiteral(", puls sahá mimo dosah");
    // An edge is the first sample at the new level, so the pulse ends one before the next edge:
    // edges at 40 and 50 print 40–49, 10 samples.
    text += QStringLiteral(", puls vzorky %1–%2, délka %3")
                .arg(*start)
                .arg(*end - 1)
                .arg(samples(*end - *start));
    const auto seconds = [&](SampleIndex a, SampleIndex b) {
        const auto ta = source.timeOf(a), tb = source.timeOf(b);
        return ta && tb ? QStringLiteral(" (%1 s)").arg(
                              czechNumber(double(tb->sinceFirstNs - ta->sinceFirstNs) / 1e9, 2))
                        : QString();
    };
    text += seconds(*start, *end);
    // The next edge like the pulse's first: rising for a high pulse, for a plain input.
    const Edge like = high != inverted ? Edge::Rising : Edge::Falling;
    // The search sees stored levels, hence the inversion is undone in `like`.
    const auto next = source.findEdge(*end, input, like, true, after);
    if (!next) return text;
    const SampleIndex period = *next - *start;
    // With edges at 40, 50 and 70 the period is 30: a high pulse gives 10 / 30, 33,3 %, and a low
    // one 20 / 30, 66,7 %.
    const SampleIndex highPart = high ? *end - *start : *next - *end;
    return text + QStringLiteral(", perioda %1%2, střída %3 %")
                      .arg(samples(period), seconds(*start, *next),
                           czechNumber(100.0 * double(highPart) / double(period), 1));
}

}  // namespace inputs_view
