// SPDX-License-Identifier: GPL-3.0-or-later
// An export as a job done in slices, so that a window can show its progress and offer Storno
// between them, with reception going on: it writes a range fixed at its start (a clear of the
// hold must cancel it first). The file appears under its name only when all of it is on disk.
// From a window: `ModelExportSource source(hold.inputs());` (kept while the job runs), then
// `auto job = csvExportJob(source, range, options, path);` (or vcdExportJob), `job->step(n)`
// from a timer until it returns false, showing `job->progress()`; `job->cancel()` for Storno;
// at the end `job->failure()`, and for a CSV spreadsheetLinesWarning(job->lines()).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "export_output.h"
#include "export_source.h"

namespace inputs {

// Samples [from, to).
struct ExportRange {
    SampleIndex from = 0;
    SampleIndex to = 0;
};

// `range` cut to the samples that `source` holds.
ExportRange heldPart(ExportRange range, const ExportSource& source);
// The share of `range` before `position`, from 0 to 1 (1 for an empty range).
double shareDone(ExportRange range, SampleIndex position);

// What the window calls the inputs and which it shows inverted ("Obrátit vstup"): an empty
// name is the input's number alone.
struct InputNaming {
    std::array<std::string, 8> names;
    std::uint8_t invert = 0;  // bit b: input b written inverted
};

class ExportJob {
public:
    virtual ~ExportJob() = default;
    // About `budget` samples' worth of work (a million takes some milliseconds); false once
    // the job has ended: done, or failed().
    virtual bool step(std::size_t budget) = 0;
    // From 0 to 1.
    virtual double progress() const = 0;
    // Ends the job with nothing of it left on disk; what had the name keeps it.
    void cancel() {
        cancelled_ = true;
        output_.discard();
    }
    // After the end: what went wrong, in Czech; nothing when the file is whole under its name.
    std::optional<std::string> failure() const;
    // Lines written (for the CSV, its header included).
    std::uint64_t lines() const { return lines_; }

protected:
    explicit ExportJob(const std::string& path) : output_(path) {}
    // Cancelled, or a write failed: nothing more to do.
    bool ended() const { return cancelled_ || output_.error() != 0; }
    // Called by step() at the end of the range: the file under its name. False, as step().
    bool finish();

    ExportOutput output_;
    std::uint64_t lines_ = 0;

private:
    bool cancelled_ = false;
};

struct ExportResult {
    enum class Outcome { Saved, Cancelled, Failed } outcome = Outcome::Saved;
    std::string failure;  // for Failed, in Czech
    std::uint64_t lines = 0;
};

// Runs `job` to its end, calling `progress` with the share done after each slice; `progress`
// returning false cancels it.
ExportResult runExport(ExportJob& job, const std::function<bool(double)>& progress);

}  // namespace inputs
