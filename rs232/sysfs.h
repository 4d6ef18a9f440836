// Reading sysfs, where the kernel tells what is behind each device node.
#pragma once

#include <filesystem>
#include <string>

namespace rs232 {

// The first line of a sysfs attribute, empty when it is not there.
std::string attribute(const std::filesystem::path& file);

// The USB device that `device` (a sysfs device folder under `devices`) belongs to: the nearest
// folder from it upwards with a vendor id. Empty when it is not on USB.
std::filesystem::path usbDeviceAbove(std::filesystem::path device,
                                     const std::filesystem::path& devices);

}  // namespace rs232
