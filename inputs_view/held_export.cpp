// SPDX-License-Identifier: GPL-3.0-or-later
#include "held_export.h"

#include <algorithm>

namespace inputs_view {

// Hands the held samples to an export: records with their times, the text of a gap, and the next
// sample that differs from a value. The source and the lines are held by reference and must
// outlive this object.
void HeldExport::read(inputs::ExportIndex from, std::span<inputs::ExportedSample> out) const {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const SampleIndex k = from + i;
        const Sample s = source_.sample(k);
        inputs::ExportedSample& sample = out[i];
        sample = {s.isValue, false, s.value, 0, 0};
        if (const auto time = source_.timeOf(k)) {
            sample.uncertain = time->uncertain;
            sample.sinceFirstNs = time->sinceFirstNs;
            sample.wallClockNs = time->wallClockNs;
        }
    }
}

std::string HeldExport::gapText(inputs::ExportIndex k) const {
    return std::string(lines_.text(static_cast<std::size_t>(k)));
}

inputs::ExportIndex HeldExport::nextDifferent(inputs::ExportIndex from, inputs::ExportIndex to,
                                              std::uint8_t value) const {
    // Stretches that the summary shows to hold the value alone are skipped unread.
    constexpr inputs::ExportIndex kStretch = 4096;
    // From 0 to 10000 the stretches end at 4096, 8192 and 10000. One with a gap or another value
    // ends the loop with `from` still at its start.
    while (from < to) {
        const inputs::ExportIndex end = std::min(to, from + kStretch);
        const SampleIndex edges[] = {from, end};
        ColumnSummary stretch;
        source_.columns(edges, std::span(&stretch, 1));
        if (stretch.hasGap || stretch.min != value || stretch.max != value) break;
        from = end;
    }
    // Finds the exact sample within that stretch; a gap counts as different too.
    for (; from < to; ++from) {
        const Sample s = source_.sample(from);
        if (!s.isValue || s.value != value) return from;
    }
    return to;
}

}  // namespace inputs_view
