/*
 * Reads the first line of sysfs attributes and climbs from a device folder to the USB device above
 * it.
 */
#include "sysfs.h"

#include <fstream>

namespace rs232 {

namespace fs = std::filesystem;

std::string attribute(const fs::path& file) {
    std::string line;
    std::getline(std::ifstream(file), line);
    return line;
}

fs::path usbDeviceAbove(fs::path device, const fs::path& devices) {
    // The root is its own parent, so the last test ends the climb there.
    for (; device.string().starts_with(devices.string()) && device != devices &&
           device != device.parent_path();
         device = device.parent_path()) {
        if (fs::exists(device / "idVendor")) return device;
    }
    return {};
}

}  // namespace rs232
