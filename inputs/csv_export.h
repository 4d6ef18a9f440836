// SPDX-License-Identifier: GPL-3.0-or-later
// The samples as CSV for a Czech spreadsheet: `;` between fields, a decimal comma, UTF-8 with a
// BOM, CR LF. A line a sample: its number, local date, seconds from the hold's first sample,
// local time of day, value and its eight inputs (each inverted as the window shows it), "ano"
// where its time is uncertain, and for a gap the line's text (values empty).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "export_job.h"

namespace inputs {

struct CsvOptions {
    bool changesOnly = false;  // only the samples where something changed
    InputNaming inputs;
};

// The most lines a spreadsheet sheet opens (Excel, LibreOffice Calc).
inline constexpr std::uint64_t kSpreadsheetLines = 1'048'576;

// For a file of `lines` lines, header included: a warning in Czech when a spreadsheet would not
// open all of it.
std::optional<std::string> spreadsheetLinesWarning(std::uint64_t lines);

std::unique_ptr<ExportJob> csvExportJob(const ExportSource& source, ExportRange range,
                                        const CsvOptions& options, const std::string& path);
ExportResult exportCsv(const ExportSource& source, ExportRange range, const CsvOptions& options,
                       const std::string& path, const std::function<bool(double)>& progress);

}  // namespace inputs
