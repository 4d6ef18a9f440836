// SPDX-License-Identifier: GPL-3.0-or-later
// The figures the window shows in Czech: between the cursors, and of the pulse under the pointer.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "sample_source.h"

namespace inputs_view {

// A number with a decimal comma.
QString czechNumber(double value, int decimals);

// A samples, B, and between them: the samples, and per input its changes and the share of
// value samples high ("podíl vzorků v log. 1"), the inputs in `inverted` swapped.
QString cursorFigures(const SampleSource& source, std::optional<SampleIndex> a,
                      std::optional<SampleIndex> b, std::uint8_t inverted,
                      const std::array<QString, 8>& names);

// The pulse of `input` that sample k lies in: its level, its length, the period to the next
// like edge and the duty cycle, each searched for no further than `reach` samples from k.
QString pulseFigures(const SampleSource& source, int input, SampleIndex k, SampleIndex reach,
                     bool inverted, const QString& name);

}  // namespace inputs_view
