// How the received bytes look in Text4.
#pragma once

#include <QString>
#include <string_view>

namespace window {

// Each byte as its Windows-1250 character; the CR of a CR LF line break is left out. Byte 0
// shows as U+2400 and the bytes that Windows-1250 leaves undefined as U+FFFD, so that nothing
// after them is hidden; the received bytes themselves are kept unchanged elsewhere.
QString shownText(std::string_view bytes);

}  // namespace window
