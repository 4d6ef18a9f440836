// SPDX-License-Identifier: GPL-3.0-or-later
// Form1's controls as data: one row per control, from which the window builds itself.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace form {

enum class ControlKind { ComboBox, Label, StatusLabel, PushButton, TextBox };

struct ControlRow {
    std::string_view name;
    ControlKind kind;
    std::string_view text;  // initial text or caption, UTF-8
    std::vector<std::string_view> items;
    int left, top, width, height;  // twips within Frame1
    double fontPointSize;
    int tabIndex;
    // What a screen reader calls a box that shows only its value; empty where the caption says it.
    std::string_view accessibleName = {};
    // What the control's tooltip tells for the whole run, UTF-8 (a box's after its name); empty
    // for the port box and the status, whose tooltips follow the port, for Command5, whose
    // tooltip tells its last save, and for the heading and the text box.
    std::string_view toolTip = {};
};

inline constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch; Qt scales logical pixels

inline constexpr std::string_view kTitle = "NAČÍTÁNÍ CD4021 PICAXEM";
inline constexpr int kClientLeft = 3135, kClientTop = 2250, kClientWidth = 6105,
                     kClientHeight = 4410;
inline constexpr int kFrameLeft = 120, kFrameTop = 0, kFrameWidth = 5895, kFrameHeight = 4335;

std::span<const ControlRow> controlTable();

}  // namespace form
