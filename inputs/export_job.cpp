// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_job.h"

#include <algorithm>

#include "export_failure.h"

namespace inputs {

namespace {

// Runs an export in slices of about a million samples, asking `progress` after each unfinished one
// whether to go on. Once step() returns false, the output's error number alone decides between
// saved and failed.
constexpr std::size_t kSliceBudget = std::size_t{1} << 20;

}  // namespace

ExportRange heldPart(ExportRange range, const ExportSource& source) {
    range.to = std::min(range.to, source.sampleCount());
    // Cut to the end already cut: with 100 samples held, 50 to 200 becomes 50 to 100, and 150 to
    // 200 the empty 100 to 100.
    range.from = std::min(range.from, range.to);
    return range;
}

double shareDone(ExportRange range, SampleIndex position) {
    if (range.to <= range.from) return 1.0;
    return static_cast<double>(position - range.from) / static_cast<double>(range.to - range.from);
}

std::optional<std::string> ExportJob::failure() const {
    if (output_.error() == 0) return std::nullopt;
    return exportFailureMessage(output_.path(), output_.error());
}

bool ExportJob::finish() {
    output_.finish();
    return false;
}

ExportResult runExport(ExportJob& job, const std::function<bool(double)>& progress) {
    while (job.step(kSliceBudget)) {
        if (!progress(job.progress())) {
            job.cancel();
            return {ExportResult::Outcome::Cancelled, {}, job.lines()};
        }
    }
    if (std::optional<std::string> failure = job.failure())
        return {ExportResult::Outcome::Failed, std::move(*failure), job.lines()};
    return {ExportResult::Outcome::Saved, {}, job.lines()};
}

}  // namespace inputs
