// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_export.h"

#include <charconv>
#include <ctime>

#include "csv_field.h"
#include "export_local_time.h"
#include "export_sample_walk.h"
#include "shown_bytes.h"

namespace inputs {

namespace {

// Turns a range of samples into CSV lines, a slice at a time. The constructor writes the header,
// each step() has the walk hand samples to writeLine, and the step that leaves the walk nothing
// more calls finish(). A value line is formatted straight into room reserved in the output: the
// pointer `at` passes from writer to writer, and the line is committed up to where it ended.
constexpr std::int64_t kNsPerSecond = 1'000'000'000;
// A value line's longest: two 20-digit numbers, the times, the inputs and separators.
constexpr std::size_t kLongestValueLine = 160;

// Twenty characters hold the largest 64-bit number, so to_chars can't run out of room; it writes
// no terminating zero.
char* writeNumber(char* at, std::uint64_t number) { return std::to_chars(at, at + 20, number).ptr; }

// Filled from the last digit back, so that short numbers get leading zeros: 7 in 2 digits is "07".
// Digits beyond `digits` would be lost from the front, so the number must fit.
char* writeDigits(char* at, std::uint64_t number, int digits) {
    for (int i = digits - 1; i >= 0; --i, number /= 10)
        at[i] = static_cast<char>('0' + number % 10);
    return at + digits;
}

// Rounds down where `/` rounds toward zero: -1 ns over a second's nanoseconds gives -1, not 0, so
// that what is left within the second is never negative.
std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// "d.m.yyyy;" and "hh:mm:ss" of the second last asked for, which the next lines mostly share.
class LocalSecond {
public:
    void set(std::int64_t second) {
        if (second == second_) return;
        second_ = second;
        const std::tm local = localCalendarTime(second);
        char* at = date_;
        at = writeNumber(at, static_cast<std::uint64_t>(local.tm_mday));
        *at++ = '.';
        // tm_mon counts from 0 and tm_year from 1900: January 2024 comes as 0 and 124.
        at = writeNumber(at, static_cast<std::uint64_t>(local.tm_mon + 1));
        *at++ = '.';
        at = writeNumber(at, static_cast<std::uint64_t>(local.tm_year + 1900));
        dateLength_ = static_cast<std::size_t>(at - date_);
        at = writeDigits(timeOfDay_, static_cast<std::uint64_t>(local.tm_hour), 2);
        *at++ = ':';
        at = writeDigits(at, static_cast<std::uint64_t>(local.tm_min), 2);
        *at++ = ':';
        writeDigits(at, static_cast<std::uint64_t>(local.tm_sec), 2);
    }
    std::string_view date() const { return {date_, dateLength_}; }
    std::string_view timeOfDay() const { return {timeOfDay_, sizeof timeOfDay_}; }

private:
    // No nanosecond time divided down to seconds gets this low, so the first set() always
    // converts.
    std::int64_t second_ = INT64_MIN;
    char date_[32] = {};
    std::size_t dateLength_ = 0;
    // Exactly "hh:mm:ss" without a terminating zero; timeOfDay() takes its length from the array's
    // size.
    char timeOfDay_[8] = {};
};

class CsvJob final : public ExportJob {
public:
    // `source` is kept by reference and must outlive the job; of the options, the names are needed
    // only for the header.
    CsvJob(const ExportSource& source, ExportRange range, const CsvOptions& options,
           const std::string& path)
        : ExportJob(path),
          source_(source),
          range_(range),
          walk_(source, range.from, range.to,
                options.changesOnly ? ExportSampleWalk::Rows::Changes
                                    : ExportSampleWalk::Rows::Every),
          invert_(options.inputs.invert) {
        writeHeader(options.inputs);
    }

    bool step(std::size_t budget) override {
        if (ended()) return false;
        const bool more = walk_.walk(
            budget, [this](SampleIndex k, const ExportedSample& sample) { writeLine(k, sample); });
        // A write may have failed during the walk; then finish() must not be reached.
        if (ended()) return false;
        return more || finish();
    }

    double progress() const override { return shareDone(range_, walk_.position()); }

private:
    void writeHeader(const InputNaming& inputs) {
        std::string header = "\xEF\xBB\xBFvzorek;datum;čas [s];čas dne;hodnota";
        for (std::size_t b = 0; b < inputs.names.size(); ++b) {
            header += ';';
            // The number goes before the name, so a named input reads "vstup 0 (name)". The name
            // may hold `;` or quotes and so goes through appendCsvText, while the number alone
            // needs no quoting.
            const std::string number = "vstup " + std::to_string(b);
            if (inputs.names[b].empty())
                header += number;
            else
                appendCsvText(header, number + " (" + inputs.names[b] + ")");
        }
        header += ";nejistý čas;text řádku\r\n";
        output_.append(header);
        // The header counts as a line, so 10 samples written give 11.
        ++lines_;
    }

    void writeLine(SampleIndex k, const ExportedSample& sample) {
        char* at = output_.reserve(kLongestValueLine);
        at = writeNumber(at, k);
        *at++ = ';';
        at = writeTimes(at, sample);
        if (sample.isValue) {
            at = writeNumber(at, sample.value);
            // The number column keeps the value as received and only the eight input columns are
            // inverted: value 5 with invert 1 writes 5, then 0;0;1;0;0;0;0;0.
            const unsigned shown = sample.value ^ invert_;
            for (unsigned b = 0; b < 8; ++b) {
                *at++ = ';';
                *at++ = static_cast<char>('0' + (shown >> b & 1));
            }
        } else {
            // Eight separators stand for the empty value and inputs, the same number as a value
            // line has here, so that the columns after them stay aligned.
            at = writeView(at, ";;;;;;;;");
        }
        at = writeView(at, sample.uncertain ? ";ano;" : ";;");
        if (sample.isValue) {
            at = writeView(at, "\r\n");
            output_.commit(at);
        } else {
            // The fields must be committed before the text is appended after them. The text may be
            // of any length, so it doesn't go into the reserved room.
            output_.commit(at);
            writeGapText(k);
        }
        ++lines_;
    }

    char* writeTimes(char* at, const ExportedSample& sample) {
        const std::int64_t second = floorDivide(sample.wallClockNs, kNsPerSecond);
        local_.set(second);
        at = writeView(at, local_.date());
        *at++ = ';';
        const std::int64_t since = sample.sinceFirstNs;
        // Both fractions are cut, not rounded: 1 234 567 890 ns since the first sample is written
        // as 1,234567, and 45 999 999 ns within a second as 045.
        at = writeNumber(at, static_cast<std::uint64_t>(since / kNsPerSecond));
        *at++ = ',';
        at = writeDigits(at, static_cast<std::uint64_t>(since % kNsPerSecond / 1000), 6);
        *at++ = ';';
        at = writeView(at, local_.timeOfDay());
        *at++ = ',';
        const std::int64_t withinSecond = sample.wallClockNs - second * kNsPerSecond;
        at = writeDigits(at, static_cast<std::uint64_t>(withinSecond / 1'000'000), 3);
        *at++ = ';';
        return at;
    }

    // Ends the line that writeLine left open. Both strings are members so that their memory serves
    // the next gap too.
    void writeGapText(SampleIndex k) {
        shown_.clear();
        reading::appendShownUtf8(shown_, source_.gapText(k));
        field_.clear();
        appendCsvText(field_, shown_);
        field_ += "\r\n";
        output_.append(field_);
    }

    const ExportSource& source_;
    ExportRange range_;
    ExportSampleWalk walk_;
    unsigned invert_;
    LocalSecond local_;
    std::string shown_;
    std::string field_;
};

}  // namespace

std::optional<std::string> spreadsheetLinesWarning(std::uint64_t lines) {
    // The header is among the lines, so a file of 1 048 575 samples still gets no warning.
    if (lines <= kSpreadsheetLines) return std::nullopt;
    return "Soubor má " + std::to_string(lines) +
           " řádků, tabulkový procesor (Excel, LibreOffice Calc) jich otevře nejvýš 1 048 576 "
           "a zbytek vynechá. Uložte menší úsek nebo jen vzorky se změnou.";
}

std::unique_ptr<ExportJob> csvExportJob(const ExportSource& source, ExportRange range,
                                        const CsvOptions& options, const std::string& path) {
    // Cut before the job is made, so that the walk and the progress go by the same range.
    return std::make_unique<CsvJob>(source, heldPart(range, source), options, path);
}

ExportResult exportCsv(const ExportSource& source, ExportRange range, const CsvOptions& options,
                       const std::string& path, const std::function<bool(double)>& progress) {
    const std::unique_ptr<ExportJob> job = csvExportJob(source, range, options, path);
    return runExport(*job, progress);
}

}  // namespace inputs
