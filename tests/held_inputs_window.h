// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs window with a hold of its own, told of each tick as Form1 tells it, on a clock the
// test moves.
#pragma once

#include <QTest>
#include <string>
#include <string_view>

#include "inputs_window.h"
#include "lanes_view.h"

struct HeldInputsWindow {
    hold::ReceivedHold hold;
    inputs_view::TickTime now{100'000, 1'767'268'800'000};  // 2026-01-01 12:00:00 UTC
    inputs_view::InputsWindow window{hold, nullptr, [this] { return stamp(); }};

    HeldInputsWindow() {
        hold.receptionChanged({reading::ReceptionEvent::Kind::Started, stamp(), 86'806});
        window.resize(inputs_view::InputsWindow::kSize);
        window.show();
        window.activateWindow();  // for its shortcuts
        (void)QTest::qWaitForWindowActive(&window);
    }
    // One tick's drain, told as Form1 tells it: `bytes` with CR LF line breaks.
    void tick(std::string_view bytes) {
        const std::size_t from = hold.lines().size();
        hold.append(bytes);
        window.appended(from);
        hold.tickEnded(stamp(), bytes.size());
        window.tickEnded();
    }
    reading::TickStamp stamp() const {
        return {now.monotonicMs * 1'000'000, now.wallClockMs * 1'000'000};
    }
    void clear() {
        window.clearing();
        hold.clear();
        window.cleared();
    }
    inputs_view::LanesView& lanes() {
        return *window.findChild<inputs_view::LanesView*>(QStringLiteral("lanes"));
    }
};

// Each value on a line of its own.
inline std::string linesOf(std::initializer_list<int> values) {
    std::string text;
    for (const int v : values) text += std::to_string(v) + "\r\n";
    return text;
}

// `count` lines counting 0 to 255 and round again.
inline std::string countingLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(i % 256) + "\r\n";
    return text;
}
