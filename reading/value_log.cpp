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

namespace reading {

namespace {

// Why a save failed, in the user's words; the system's own text for what a user rarely meets.
std::string reason(int error) {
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

// An exclusive lock, so that two programs don't interleave their records; where the file
// system has no locks, the record is appended without one.
bool lockFile(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    return errno == ENOLCK || errno == EOPNOTSUPP;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

TimeOfDay localTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

std::string valueLogRecord(TimeOfDay time, std::string_view receivedText) {
    char clock[9];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    std::string record = "CAS ZAPISU : ";
    record += clock;
    record += "\r\nZAPIS HODNOT : \r\n";
    record += receivedText;
    record += "\r\n";
    return record;
}

std::optional<std::string> appendWhole(const char* path, std::string_view bytes) {
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return reason(errno);
    struct stat before {};
    if (!lockFile(fd) || fstat(fd, &before) != 0 || !writeAll(fd, bytes)) {
        const int error = errno;
        if (S_ISREG(before.st_mode)) (void)ftruncate(fd, before.st_size);
        close(fd);
        return reason(error);
    }
    if (close(fd) != 0) return reason(errno);
    return std::nullopt;
}

void saveValue(ReaderWindow& window, const Clock& clock) {
    const TimeOfDay now = clock();
    const std::string record = valueLogRecord(now, window.receivedText());
    if (const auto failure = appendWhole(kValueLogFile, record)) {
        std::error_code unknown;
        const std::filesystem::path file = std::filesystem::absolute(kValueLogFile, unknown);
        window.reportSaveFailure(unknown ? kValueLogFile : file.string(), *failure);
    }
}

}  // namespace reading
