#include "value_log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "save_note.h"
#include "text_store.h"
#include "write_all.h"

namespace reading {

std::string fileFailureCause(int error) {
    switch (error) {
        case EACCES:
        case EPERM: return "Do souboru nebo jeho složky nemáte právo zapisovat.";
        case EROFS: return "Disk nebo složka je jen pro čtení.";
        case ENOSPC:
        case EDQUOT: return "Na disku není místo.";
        case EFBIG:
            return "Soubor by přerostl největší velikost, kterou systém nebo disk dovolí "
                   "(třeba omezení ulimit -f).";
        case EISDIR: return "Na místě souboru je složka se stejným jménem.";
        case ENOTDIR: return "Část cesty k souboru není složka, ale soubor.";
        case ENOENT: return "Složka souboru už neexistuje (byla smazána nebo přesunuta).";
        case EWOULDBLOCK: return "Soubor má otevřený a zamčený jiný program.";
        case EPIPE: return "Soubor je roura a program, který z ní četl, skončil.";
        case EIO: return "Disk ohlásil chybu zápisu (je vadný nebo odpojený).";
        default:
            return "Systém hlásí chybu " + std::to_string(error) + " (" +
                   std::generic_category().message(error) + ").";
    }
}

std::string fileFailureReason(int error) {
    const char* advice = "Zkuste to znovu, nebo spusťte program z jiné složky.";
    switch (error) {
        case EACCES:
        case EPERM: advice = "Spusťte program ze složky, do které zapisovat smíte."; break;
        case EROFS: advice = "Spusťte program ze složky na disku, na který lze zapisovat."; break;
        case ENOSPC:
        case EDQUOT: advice = "Uvolněte na disku místo a uložte znovu."; break;
        case EFBIG: advice = "Soubor přejmenujte nebo přesuňte a uložte znovu."; break;
        case EISDIR: advice = "Složku přejmenujte, nebo spusťte program z jiné složky."; break;
        case ENOTDIR:
        case ENOENT: advice = "Spusťte program ze složky, která existuje."; break;
        case EWOULDBLOCK:
            advice = "Počkejte, až ho uvolní, nebo ho zavřete, a uložte znovu.";
            break;
        case EPIPE: advice = "Místo roury použijte obyčejný soubor."; break;
        case EIO: advice = "Zkontrolujte disk a uložte znovu."; break;
        default: break;
    }
    return fileFailureCause(error) + " " + advice;
}

namespace {

// How long a save waits for another copy of the program to finish its save to the same file.
constexpr auto kLockWait = std::chrono::seconds(3);
constexpr auto kLockRetry = std::chrono::milliseconds(20);

std::string notRegularReason(mode_t mode) {
    const char* what = S_ISFIFO(mode)                   ? "roura (FIFO)"
                       : S_ISSOCK(mode)                 ? "socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "zařízení"
                                                        : "něco jiného";
    return std::string("Na místě souboru je ") + what +
           ", ne obyčejný soubor, takže by se do něj záznam neuložil. Spusťte program z jiné "
           "složky, nebo to ze složky odstraňte.";
}

// The file's descriptor, or why it is not one to append to. Opened without blocking, so that a
// FIFO with no reader is refused at once instead of holding the window until one comes.
struct Opened {
    int fd = -1;
    std::string refusal;
};

Opened openForAppending(const char* path) {
    const int fd =
        open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    struct stat file {};
    if (fd < 0) {
        // A FIFO nobody reads and a socket both answer ENXIO: what it is tells more.
        const int error = errno;
        if (error == ENXIO && stat(path, &file) == 0) return {-1, notRegularReason(file.st_mode)};
        return {-1, fileFailureReason(error)};
    }
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        const int error = errno;
        close(fd);
        return {-1,
                S_ISREG(file.st_mode) ? fileFailureReason(error) : notRegularReason(file.st_mode)};
    }
    return {fd, {}};
}

// An exclusive lock, so that two programs don't interleave their records; where the file
// system has no locks, the record is appended without one. Another copy of this program saving
// to the same file is waited for a moment.
bool lockFile(int fd) {
    const auto giveUp = std::chrono::steady_clock::now() + kLockWait;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == ENOLCK || errno == EOPNOTSUPP) return true;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(kLockRetry);
    }
    return true;
}

// Durable: a save is on disk when it says it is. Files that can't be synced say EINVAL.
bool syncData(int fd) { return fdatasync(fd) == 0 || errno == EINVAL; }

std::string earlierSaveNotice(const EarlierSave& earlier) {
    const std::string before = std::to_string(earlier.sizeBefore);
    if (earlier.found == EarlierSave::Found::CutBack)
        return "Předchozí ukládání do tohoto souboru nedoběhlo (program byl násilně ukončen nebo "
               "vypadl proud) a zanechalo v něm neúplný záznam. Soubor byl zkrácen zpět na " +
               before + " bajtů, jak byl před ním, a nový záznam je uložen za ně.";
    return "Předchozí ukládání do tohoto souboru nedoběhlo a mohlo v něm zanechat neúplný "
           "záznam za prvními " +
           before +
           " bajty. Soubor byl od té doby změněn, proto zůstal, jak je: neúplný záznam "
           "v něm najděte a smažte ručně.";
}

constexpr std::string_view kRecordEnd = "\r\n";

std::string recordHeader(TimeOfDay time) {
    char clock[9];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return std::string("CAS ZAPISU : ") + clock + "\r\nZAPIS HODNOT : \r\n";
}

// The full path of a file in the working directory, also when that folder has been deleted
// (the kernel then still knows where it was).
std::string fullPathOf(const char* name) {
    std::error_code unknown;
    const std::filesystem::path file = std::filesystem::absolute(name, unknown);
    if (!unknown) return file.string();
    std::string folder = std::filesystem::read_symlink("/proc/self/cwd", unknown).string();
    if (unknown) return name;
    constexpr std::string_view deleted = " (deleted)";
    if (folder.ends_with(deleted)) folder.resize(folder.size() - deleted.size());
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace

TimeOfDay localTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

SaveOutcome appendWhole(const char* path, const FileWriter& write, const std::string& noteFolder) {
    const Opened opened = openForAppending(path);
    if (opened.fd < 0) return {opened.refusal, {}};
    const int fd = opened.fd;
    SaveOutcome outcome;
    if (!lockFile(fd)) {
        outcome.failure = fileFailureReason(errno);
        close(fd);
        return outcome;
    }
    if (const EarlierSave earlier = repairEarlierSave(noteFolder, fd);
        earlier.found != EarlierSave::Found::Nothing)
        outcome.earlierSave = earlierSaveNotice(earlier);
    struct stat before {};
    if (fstat(fd, &before) != 0) {
        outcome.failure = fileFailureReason(errno);
        close(fd);
        return outcome;
    }
    const std::optional<SaveNote> note = SaveNote::begin(noteFolder, fd);
    const AfterEachPiece keepMark = [&note] { return !note || note->keepMark(); };
    if (!write(fd, keepMark) || !syncData(fd)) {
        const int error = errno;
        // Not cut back, the note stays for the next save to do it.
        if (ftruncate(fd, before.st_size) == 0 && syncData(fd) && note) note->end();
        close(fd);
        outcome.failure = fileFailureReason(error);
        return outcome;
    }
    if (note) note->end();
    if (close(fd) != 0) outcome.failure = fileFailureReason(errno);
    return outcome;
}

SaveOutcome appendRecord(const char* path, TimeOfDay time, const ReaderWindow& window) {
    const std::string header = recordHeader(time);
    return appendWhole(path, [&](int fd, const AfterEachPiece& afterEachPiece) {
        return writeAll(fd, header) && window.writeReceived(fd, afterEachPiece) &&
               writeAll(fd, kRecordEnd);
    });
}

SaveOutcome saveValue(ReaderWindow& window, const Clock& clock) {
    SaveOutcome outcome = appendRecord(kValueLogFile, clock(), window);
    if (outcome.failure) window.reportSaveFailure(valueLogPath(), *outcome.failure);
    return outcome;
}

std::string valueLogPath() { return fullPathOf(kValueLogFile); }

}  // namespace reading
