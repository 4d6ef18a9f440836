#include "text_selection.h"

#include "accessible_text.h"
#include "shown_text.h"

namespace window {

namespace {

bool isWordByte(char byte) {
    const QChar shown = shownCharacter(static_cast<unsigned char>(byte));
    return shown.isLetterOrNumber() || shown == u'_';
}

}  // namespace

TextSelection TextSelection::wordAt(const reading::ReceivedLines& text, std::size_t offset) {
    const std::string_view bytes = text.bytes();
    std::size_t from = std::min(offset, bytes.size()), to = from;
    while (from > 0 && isWordByte(bytes[from - 1])) --from;
    while (to < bytes.size() && isWordByte(bytes[to])) ++to;
    if (from == to && to < bytes.size() && !text.isLineBreakAt(to)) ++to;  // a lone sign or blank
    return {from, to, bytes.size()};
}

TextSelection TextSelection::lineAt(const reading::ReceivedLines& text, std::size_t offset) {
    const TextUnit line = unitAt(text, offset, QAccessible::ParagraphBoundary);
    return {line.start, line.end, text.size()};
}

}  // namespace window
