// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_failure.h"

#include <cerrno>

#include "value_log.h"

namespace inputs {

namespace {

// Puts together one Czech message from the path, the cause by reading::fileFailureCause and advice
// chosen by errno. A full disk and a full quota share their advice, and an error without a case of
// its own gets the advice to choose another folder or name.
const char* adviceFor(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return "Uvolněte na disku místo, nebo zvolte jiný disk, a uložte znovu.";
        case EFBIG: return "Uložte menší úsek, nebo zvolte disk, který dovolí větší soubory.";
        case EIO: return "Zkontrolujte disk a uložte znovu.";
        default: return "Zvolte jinou složku nebo jiné jméno souboru a uložte znovu.";
    }
}

}  // namespace

std::string exportFailureMessage(const std::string& path, int error) {
    return "Průběh se nepodařilo uložit do souboru „" + path + "“. " +
           reading::fileFailureCause(error) + " " + adviceFor(error) +
           " Soubor tohoto jména zůstal, jak byl.";
}

}  // namespace inputs
