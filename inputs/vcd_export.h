// SPDX-License-Identifier: GPL-3.0-or-later
// The eight inputs as a value change dump (IEEE 1364 VCD) for a logic analyser's viewer: eight
// 1-bit wires (no vector: sigrok reads nothing of a file that has one), a change where a sample
// differs from the one before, a gap as x on every wire. Time 0 is the range's first sample;
// the unit is the coarsest of 1 ms, 100 us and 10 us that gives each change a time of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "export_job.h"

namespace inputs {

std::unique_ptr<ExportJob> vcdExportJob(const ExportSource& source, ExportRange range,
                                        const InputNaming& inputs, const std::string& path);
ExportResult exportVcd(const ExportSource& source, ExportRange range, const InputNaming& inputs,
                       const std::string& path, const std::function<bool(double)>& progress);

}  // namespace inputs
