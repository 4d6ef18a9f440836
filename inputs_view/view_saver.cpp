// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_saver.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>

#include "csv_export.h"
#include "input_names.h"
#include "lanes_view.h"
#include "value_log.h"
#include "vcd_export.h"

namespace inputs_view {

namespace {

// Saves the lanes as CSV, VCD or a PNG picture. ask() opens the file dialog and passes the choices
// to save(), which writes a picture at once but gives the other formats to an export job.
// writeOn() advances that job in slices from a zero-interval timer, and end() reports how it went.
// One job exists at a time, and cancel() drops it together with its timer and progress dialog. The
// finished signal carries an empty text on success.
const char* const kFilters[] = {"CSV pro tabulkový procesor (*.csv)",
                                "VCD pro logický analyzátor (*.vcd)", "Obrázek PNG (*.png)"};

inputs::InputNaming naming(const std::array<QString, 8>& names, std::uint8_t inverted) {
    inputs::InputNaming named;
    // Only names that differ from the default are passed on; the others stay unset in the result.
    for (int input = 0; input < 8; ++input)
        if (names[input] != defaultInputName(input))
            named.names[input] = names[input].toStdString();
    named.invert = inverted;
    return named;
}

}  // namespace

ViewSaver::ViewSaver(const inputs::InputsModel& model, LanesView& lanes, QWidget& window)
    : QObject(&window), exported_(model), lanes_(lanes), window_(window) {
    slices_.setObjectName(QStringLiteral("saveSlices"));
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, &ViewSaver::writeOn);
}

// Ends a job still being written, through the same path as a cancel.
ViewSaver::~ViewSaver() { cancel(); }

// A known suffix wins over the chosen filter, in either case of letters: "a.PNG" is a picture even
// under the CSV filter. With another suffix or none, the filter decides.
ViewSaver::Format ViewSaver::formatOf(const QString& path, Format filter) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv") return Format::Csv;
    if (suffix == u"vcd") return Format::Vcd;
    if (suffix == u"png") return Format::Png;
    return filter;
}

void ViewSaver::ask(const std::array<QString, 8>& names, std::uint8_t inverted) {
    auto* dialog =
        new QFileDialog(&window_, QString::fromUtf8("Uložit průběh"),
                        QFileInfo(QString::fromStdString(reading::valueLogPath())).path());
    dialog->setObjectName(QStringLiteral("saveDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontUseNativeDialog);  // for the choice of range below
    QStringList filters;
    for (const char* filter : kFilters) filters << QString::fromUtf8(filter);
    dialog->setNameFilters(filters);
    auto* extent = new QComboBox(dialog);
    extent->setObjectName(QStringLiteral("saveExtent"));
    extent->addItems({QString::fromUtf8("celý záznam"), QString::fromUtf8("mezi kurzory A a B"),
                      QString::fromUtf8("co je vidět")});
    // In the combo box's standard item model, the role just below Qt::UserRole holds the item's
    // flags: 0 clears them all, an empty QVariant leaves the defaults. The cursors are looked at
    // once, when the dialog is made.
    extent->setItemData(1, lanes_.cursorA() && lanes_.cursorB() ? QVariant() : QVariant(0),
                        Qt::UserRole - 1);  // disabled without both cursors
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        const int row = grid->rowCount();
        auto* label = new QLabel(QString::fromUtf8("Uložit:"), dialog);
        label->setBuddy(extent);
        grid->addWidget(label, row, 0);
        grid->addWidget(extent, row, 1);
    }
    // Runs after ask() has returned, so names, inverted and the filters are captured as copies.
    connect(dialog, &QFileDialog::fileSelected, this, [=, this](const QString& file) {
        // The filter's place in the list is cast to Format, so kFilters must keep the order of
        // that enum. A filter not found gives -1, taken as the first.
        const auto filter = static_cast<Format>(
            std::max<qsizetype>(0, filters.indexOf(dialog->selectedNameFilter())));
        QString path = file;
        if (QFileInfo(path).suffix().isEmpty())
            path += filter == Format::Csv ? u".csv" : filter == Format::Vcd ? u".vcd" : u".png";
        save(path, formatOf(path, filter), static_cast<Extent>(extent->currentIndex()), names,
             inverted);
    });
    dialog->open();
}

// The range is half open: the second index is one past the last sample. With cursors at 900 and
// 300 it is 300 to 900, without sample 900. If a cursor is missing, the whole record is taken.
std::pair<SampleIndex, SampleIndex> ViewSaver::rangeOf(Extent extent) const {
    const SampleIndex count = lanes_.shownCount();
    switch (extent) {
        case Extent::Whole: break;
        case Extent::BetweenCursors:
            if (lanes_.cursorA() && lanes_.cursorB())
                return std::minmax(*lanes_.cursorA(), *lanes_.cursorB());
            break;
        case Extent::Visible:
            // Held at 0 before the cast, which also drops the fraction: -12.5 gives 0 and 12.7
            // gives 12.
            return {std::min(count, static_cast<SampleIndex>(std::max(0.0, lanes_.firstSample()))),
                    lanes_.lastSampleInView()};
    }
    return {0, count};
}

void ViewSaver::save(const QString& path, Format format, Extent extent,
                     const std::array<QString, 8>& names, std::uint8_t inverted) {
    // A job still running is dropped first, as job_ and progress_ hold just one save.
    cancel();
    if (format == Format::Png) {  // what is in view, as drawn
        end(lanes_.grab().save(path, "PNG")
                ? QString()
                : QString::fromUtf8("Obrázek se nepodařilo uložit do souboru %1.").arg(path));
        return;
    }
    // Only samples with a time: not those after the last tick's end.
    auto [from, to] = rangeOf(extent);
    to = std::min<SampleIndex>(to, exported_.sampleCount());
    // Clipping `to` can put it below `from`: with 1000 timed samples and cursors at 1200 and 1500,
    // both become 1000, an empty range instead of a reversed one.
    from = std::min(from, to);
    const std::string file = path.toStdString();
    if (format == Format::Csv) {
        job_ = inputs::csvExportJob(exported_, {from, to}, {false, naming(names, inverted)}, file);
        // The notice about the number of lines concerns spreadsheets, so it is asked for with CSV
        // alone.
        warnLines_ = true;
    } else {
        job_ = inputs::vcdExportJob(exported_, {from, to}, naming(names, inverted), file);
        warnLines_ = false;
    }
    progress_ =
        new QProgressDialog(QString::fromUtf8("Ukládám %1…").arg(QFileInfo(path).fileName()),
                            QStringLiteral("Storno"), 0, 1000, &window_);
    progress_->setObjectName(QStringLiteral("saveProgress"));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(500);  // only for what takes longer than a moment
    // Left on, these two would reset and hide the dialog as soon as it reached its maximum; it
    // stays until end() or cancel() removes it.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    connect(progress_, &QProgressDialog::canceled, this, [this] {
        // cancel() itself emits nothing, since save() and the destructor call it too; the message
        // is sent from here.
        cancel();
        emit finished(QString::fromUtf8("Ukládání zrušeno."));
    });
    writeOn();
}

void ViewSaver::writeOn() {
    if (!job_) return;
    // True means there is more to write; the timer then brings the next slice.
    if (job_->step(kSliceSamples)) {
        if (progress_) progress_->setValue(static_cast<int>(job_->progress() * 1000));
        slices_.start();
        return;
    }
    // A failure takes the place of the line-count notice. That notice alone leaves `problem`
    // empty, so the save still counts as a success.
    QString problem;
    if (const auto failure = job_->failure())
        problem = QString::fromStdString(*failure);
    else if (warnLines_)
        if (const auto warning = inputs::spreadsheetLinesWarning(job_->lines()))
            tell(QMessageBox::Information, QString::fromStdString(*warning));
    // Dropped before finished is emitted, so a slot may start the next save.
    job_.reset();
    end(problem);
}

void ViewSaver::end(const QString& problem) {
    slices_.stop();
    if (progress_) progress_->deleteLater();
    if (!problem.isEmpty()) tell(QMessageBox::Warning, problem);
    emit finished(problem);
}

// Without waiting for the user, so that reception and drawing go on.
void ViewSaver::tell(QMessageBox::Icon icon, const QString& text) {
    auto* box = new QMessageBox(icon, window_.windowTitle(), text, QMessageBox::Ok, &window_);
    box->setObjectName(QStringLiteral("saveNotice"));
    box->setTextFormat(Qt::PlainText);  // a folder's name is shown as it is, "<b>" too
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, and the box deletes itself when closed.
    box->open();
}

void ViewSaver::cancel() {
    slices_.stop();
    if (job_) job_->cancel();
    job_.reset();
    if (progress_) {
        const QSignalBlocker quiet(progress_.data());
        // Deleted later rather than here, because cancel() may be running inside this dialog's own
        // canceled signal.
        progress_->deleteLater();
    }
}

}  // namespace inputs_view
