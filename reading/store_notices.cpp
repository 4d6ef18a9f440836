// SPDX-License-Identifier: GPL-3.0-or-later
#include "store_notices.h"

#include "value_log.h"

namespace reading {

// Puts the text store's two troubles into words for the user: a spill to memory, with its folder
// and cause, and a full store, after which reading stops.
std::string heldInMemoryNotice(const TextStore::Spill& spill) {
    // The folder is empty when no cache folder could be told.
    const std::string folder = spill.folder.empty() ? "(žádná)" : spill.folder;
    return "Přijatá data nelze odkládat na disk do složky " + folder + ".\n" +
           fileFailureCause(spill.error) +
           "\nDalší přijatá data se drží v paměti, nic se neztratí. Aby se odkládala na disk, "
           "opravte to a program spusťte znovu, až text uložíte.";
}

std::string storeFullNotice(const TextStore::Full& full) {
    // An error of 0 means the reserved addresses ran out, so their size is told in MiB: 16777216
    // >> 20 gives 16.
    const std::string why =
        full.error != 0 ? std::string("Pro další přijatý text už není volná paměť.")
                        : "Přijatý text zaplnil všechny adresy, které pro něj program má (" +
                              std::to_string(full.reserved >> 20) +
                              " MiB; méně, když je adresní prostor omezen, třeba ulimit -v).";
    return why +
           "\nČtení se zastavilo. Vše přijaté zůstává v okně a Uložit hodnotu to uloží. "
           "Smazat zápis místo uvolní a Start načítání pak čte dál.";
}

}  // namespace reading
