#include "value_log.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "write_all.h"

namespace reading {

std::string fileFailureReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM: return "Do souboru nebo jeho složky nemáte právo zapisovat.";
        case EROFS: return "Disk nebo složka je jen pro čtení.";
        case ENOSPC:
        case EDQUOT: return "Na disku není místo.";
        case EISDIR: return "Na místě souboru je složka se stejným jménem.";
        case EWOULDBLOCK: return "Soubor má otevřený a zamčený jiný program.";
        default: return std::generic_category().message(error);
    }
}

namespace {

// An exclusive lock, so that two programs don't interleave their records; where the file
// system has no locks, the record is appended without one.
bool lockFile(int fd) {
    return flock(fd, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK || errno == EOPNOTSUPP;
}

constexpr std::string_view kRecordEnd = "\r\n";

std::string recordHeader(TimeOfDay time) {
    char clock[9];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return std::string("CAS ZAPISU : ") + clock + "\r\nZAPIS HODNOT : \r\n";
}

}  // namespace

TimeOfDay localTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<std::string> appendWhole(const char* path, const FileWriter& write) {
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return fileFailureReason(errno);
    struct stat before {};
    if (!lockFile(fd) || fstat(fd, &before) != 0 || !write(fd)) {
        const int error = errno;
        if (S_ISREG(before.st_mode)) (void)ftruncate(fd, before.st_size);
        close(fd);
        return fileFailureReason(error);
    }
    if (close(fd) != 0) return fileFailureReason(errno);
    return std::nullopt;
}

std::optional<std::string> appendRecord(const char* path, TimeOfDay time,
                                        const ReaderWindow& window) {
    const std::string header = recordHeader(time);
    return appendWhole(path, [&](int fd) {
        return writeAll(fd, header) && window.writeReceived(fd) && writeAll(fd, kRecordEnd);
    });
}

void saveValue(ReaderWindow& window, const Clock& clock) {
    if (const auto failure = appendRecord(kValueLogFile, clock(), window)) {
        std::error_code unknown;
        const std::filesystem::path file = std::filesystem::absolute(kValueLogFile, unknown);
        window.reportSaveFailure(unknown ? kValueLogFile : file.string(), *failure);
    }
}

}  // namespace reading
