#include "permission_advice.h"

#include <grp.h>
#include <sys/stat.h>

namespace reading {

namespace {

// The group that may open `device`, to join for permission; dialout where it can't be told.
std::string groupOf(std::string_view device) {
    struct stat st {};
    if (stat(std::string(device).c_str(), &st) == 0)
        if (const group* owner = getgrgid(st.st_gid); owner != nullptr && st.st_gid != 0)
            return owner->gr_name;
    return "dialout";
}

}  // namespace

std::string permissionAdvice(std::string_view device) {
    const std::string group = groupOf(device);
    return "Přidejte se do skupiny " + group + " (sudo usermod -aG " + group +
           " $USER) a znovu se přihlaste.";
}

}  // namespace reading
