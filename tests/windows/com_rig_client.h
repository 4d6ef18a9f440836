// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux side of the line, as com_rig.py runs it beside a test under Wine: the ptys that
// Wine opens as COM3 and COM12, fed and unplugged on request.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace comrig {

// The rig's answer to one request (see com_rig.py), without its line break; empty when the
// rig can't be reached.
std::string ask(const std::string& request);

// The bytes, into the pty behind `port`.
void send(const std::string& port, std::string_view bytes);

// The byte at `index` of what "stream" sends.
unsigned char streamByte(std::size_t index);

}  // namespace comrig
