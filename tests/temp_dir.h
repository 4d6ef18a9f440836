// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh folder that is the working directory for as long as it exists.
#pragma once

#include <filesystem>
#include <random>
#include <string>

// Makes a randomly named folder under the system's temporary directory and enters it; destruction
// goes back and removes it with its contents. The working directory belongs to the whole process,
// so nested instances must end in reverse order.
class TempDir {
public:
    TempDir() : previous_(std::filesystem::current_path()) {
        std::random_device random;
        // create_directory gives false for a name already taken, and another number is drawn.
        do path_ = std::filesystem::temp_directory_path() / ("cd4021-" + std::to_string(random()));
        while (!std::filesystem::create_directory(path_));
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        std::filesystem::current_path(previous_);
        // With an error code, a failed removal doesn't throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
