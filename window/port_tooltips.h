// Combo1's tooltips: which device each COM entry, and the text in the box, stands for. They are
// worked out as they are shown, since adapters come and go while the program runs.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QComboBox;

namespace window {

class PortTooltips final : public QObject {
    Q_OBJECT

public:
    using DeviceOf = std::function<std::optional<std::string>(std::int16_t port)>;
    PortTooltips(QComboBox* combo, DeviceOf deviceOf);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString describe(const QString& text) const;

    QComboBox* combo_;
    QObject* list_;
    DeviceOf deviceOf_;
};

}  // namespace window
