// SPDX-License-Identifier: GPL-3.0-or-later
// "Uložit průběh…" (Ctrl+S): the samples as CSV or VCD, or the view as a PNG, the format by the
// name's extension or the dialog's filter; the whole hold, between the cursors, or what is in
// view. An export runs in slices, with a progress dialog and Storno for anything longer than a
// moment, while reception goes on; the dialog starts in the folder of DATA.TXT.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <memory>

#include "export_job.h"
#include "export_model_source.h"
#include "sample_source.h"

class QProgressDialog;
class QWidget;

namespace inputs_view {

class LanesView;

class ViewSaver final : public QObject {
    Q_OBJECT

public:
    enum class Format { Csv, Vcd, Png };
    enum class Extent { Whole, BetweenCursors, Visible };

    ViewSaver(const inputs::InputsModel& model, LanesView& lanes, QWidget& window);
    ~ViewSaver() override;

    // The file dialog, and then the save.
    void ask(const std::array<QString, 8>& names, std::uint8_t inverted);
    // Starts saving to `path`; what it came to is told by finished().
    void save(const QString& path, Format format, Extent extent,
              const std::array<QString, 8>& names, std::uint8_t inverted);
    // Stops an export, with nothing left under its name (Storno, and before a clear).
    void cancel();
    bool isSaving() const { return job_ != nullptr; }

    // The format a name's extension says, else the one the dialog's filter says.
    static Format formatOf(const QString& path, Format filter);
    // How many samples a slice writes; each slice runs from the event loop.
    static constexpr std::size_t kSliceSamples = std::size_t{1} << 16;

signals:
    // Empty when it saved; otherwise what went wrong, in Czech, also shown to the user.
    void finished(const QString& problem);

private:
    void writeOn();
    void end(const QString& problem);
    void tell(QMessageBox::Icon icon, const QString& text);
    std::pair<SampleIndex, SampleIndex> rangeOf(Extent extent) const;

    inputs::ModelExportSource exported_;
    LanesView& lanes_;
    QWidget& window_;
    std::unique_ptr<inputs::ExportJob> job_;
    bool warnLines_ = false;  // a CSV longer than a spreadsheet opens
    QPointer<QProgressDialog> progress_;
    QTimer slices_{this};
};

}  // namespace inputs_view
