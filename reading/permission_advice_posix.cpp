// SPDX-License-Identifier: GPL-3.0-or-later
#include "permission_advice.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace reading {

namespace {

// Whether the user's account is in group `gid`, which a login takes on only when it starts.
bool accountIsIn(gid_t gid) {
    // The groups are looked up in the account database, not among those this process runs with, so
    // a membership added since login is found too.
    const passwd* user = getpwuid(getuid());
    if (user == nullptr) return false;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // With glibc, a list longer than the buffer makes this return -1 and put the needed length in
    // `count`, which sizes the second try.
    if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) return false;
    }
    // On success `count` is the number filled in; the zeros left beyond it would read as group 0.
    groups.resize(static_cast<std::size_t>(count));
    for (const gid_t group : groups)
        if (group == gid) return true;
    return false;
}

std::string ownerName(uid_t uid) {
    const passwd* owner = getpwuid(uid);
    return owner != nullptr ? owner->pw_name : std::to_string(uid);
}

}  // namespace

std::string permissionAdvice(const std::string& device) {
    struct stat st {};
    if (device.empty() || stat(device.c_str(), &st) != 0)
        return "Požádejte správce počítače o přístup k zařízení.";
    // Group 0 is never suggested for joining: it counts as no group, and the advice falls through
    // to the owner's.
    const group* owners = st.st_gid != 0 ? getgrgid(st.st_gid) : nullptr;
    // Joining helps only if the group may read: mode 0660 passes, 0600 does not.
    if (owners != nullptr && (st.st_mode & S_IRGRP) != 0) {
        // Copied before accountIsIn, whose lookups may overwrite the static storage that getgrgid
        // returns.
        const std::string name = owners->gr_name;
        if (accountIsIn(st.st_gid))
            return "Do skupiny " + name +
                   " už patříte, ale platí to až od dalšího přihlášení: odhlaste se a znovu se "
                   "přihlaste.";
        return "Přidejte se do skupiny " + name + " (sudo usermod -aG " + name +
               " $USER) a znovu se přihlaste.";
    }
    const std::string owner = ownerName(st.st_uid);
    return "Číst ho smí jen jeho vlastník " + owner +
           ", žádná skupina, do které se lze přidat. Spusťte program jako " + owner +
           ", nebo ať správce povolí čtení skupině dialout (sudo chgrp dialout " + device +
           " && sudo chmod g+r " + device + ", natrvalo pravidlem udev) a vy se do ní přidáte.";
}

}  // namespace reading
