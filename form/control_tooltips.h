// SPDX-License-Identifier: GPL-3.0-or-later
// The tooltips of the setting boxes and the buttons. A setting box has no caption, so its
// tooltip starts with what a screen reader calls it; each button's says what it does.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "value_log.h"

namespace form {

struct ControlRow;

// The tooltip that a control keeps for the whole run, from its row of the control table: a
// box's begins with its accessible name. Empty where the row gives none ("Uložit hodnotu" has
// saveToolTip's).
QString fixedToolTip(const ControlRow& row);

struct SavedRecord {
    reading::TimeOfDay time;
    std::size_t textBytes = 0;     // what the received-text box held
    std::uintmax_t fileBytes = 0;  // the file's size after it
};

// "Uložit hodnotu": where it saves, that it says nothing when it succeeds and that each save
// writes the whole box again; after a save, when, where and how much.
QString saveToolTip(const std::string& file, const std::optional<SavedRecord>& last);

}  // namespace form
