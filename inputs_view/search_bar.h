// SPDX-License-Identifier: GPL-3.0-or-later
// Search (Ctrl+F): a value, a bit pattern, or a rising, falling or any edge of an input, forward
// (Najít další, F3) or back (Najít předchozí, Shift+F3). Edges come from the summary at once,
// with their number from the counters; a value or a pattern is searched in slices, with its
// progress and Storno, so that the window is never held up.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "sample_source.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace inputs_view {

class SearchBar final : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Value, Pattern, Rising, Falling, AnyEdge };
    // Where a search starts: the sample found last, cursor A, or the first in view.
    using StartingPoint = std::function<SampleIndex()>;
    SearchBar(const SampleSource& source, StartingPoint startingPoint, QWidget* parent);

    void open();  // shown, its text focused
    void find(bool forward);
    void stop();  // Storno, and what a clear does
    void setInverted(std::uint8_t inverted) { inverted_ = inverted; }
    void setNames(const std::array<QString, 8>& names);
    void setKind(Kind kind);
    void setText(const QString& text);
    void setInput(int input);
    QString result() const;
    bool isSearching() const { return search_ != nullptr; }

    // How many samples a slice reads; each slice runs from the event loop.
    static constexpr std::size_t kSliceSamples = 1 << 18;

signals:
    void found(SampleIndex k);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void findEdge(bool forward);
    void searchOn();
    std::optional<inputs::Pattern> pattern() const;
    void say(const QString& text);

    const SampleSource& source_;
    StartingPoint startingPoint_;
    std::uint8_t inverted_ = 0;
    QComboBox* kind_;
    QLineEdit* text_;
    QComboBox* input_;
    QPushButton* next_;
    QPushButton* previous_;
    QLabel* result_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    std::unique_ptr<PatternSearch> search_;
    QPointer<QWidget> focusBefore_;  // where Esc gives the focus back
    QTimer slices_{this};
};

}  // namespace inputs_view
