// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "append_file.h"
#include "file_path.h"
#include "save_note.h"
#include "text_store.h"
#include "write_all.h"

namespace reading {

namespace {

// What went wrong with a file, and what the user can do about it.
struct FileFailure {
    std::string cause;
    const char* advice;
};

FileFailure fileFailure(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return {"Do souboru nebo jeho složky nemáte právo zapisovat.",
                    "Spusťte program ze složky, do které zapisovat smíte."};
        case EROFS:
            return {"Disk nebo složka je jen pro čtení.",
                    "Spusťte program ze složky na disku, na který lze zapisovat."};
        case ENOSPC:
        case EDQUOT: return {"Na disku není místo.", "Uvolněte na disku místo a uložte znovu."};
        case EFBIG:
            return {
                "Soubor by přerostl největší velikost, kterou systém nebo disk dovolí "
                "(třeba omezení ulimit -f).",
                "Soubor přejmenujte nebo přesuňte a uložte znovu."};
        case EISDIR:
            return {"Na místě souboru je složka se stejným jménem.",
                    "Složku přejmenujte, nebo spusťte program z jiné složky."};
        case ENOTDIR:
            return {"Část cesty k souboru není složka, ale soubor.",
                    "Spusťte program ze složky, která existuje."};
        case ENOENT:
            return {"Složka souboru už neexistuje (byla smazána nebo přesunuta).",
                    "Spusťte program ze složky, která existuje."};
        case EWOULDBLOCK:
            return {"Soubor má otevřený a zamčený jiný program.",
                    "Počkejte, až ho uvolní, nebo ho zavřete, a uložte znovu."};
        case EPIPE:
            return {"Soubor je roura a program, který z ní četl, skončil.",
                    "Místo roury použijte obyčejný soubor."};
        case EIO:
            return {"Disk ohlásil chybu zápisu (je vadný nebo odpojený).",
                    "Zkontrolujte disk a uložte znovu."};
        default:
            return {"Systém hlásí chybu " + std::to_string(error) + " (" +
                        std::generic_category().message(error) + ").",
                    "Zkuste to znovu, nebo spusťte program z jiné složky."};
    }
}

}  // namespace

std::string fileFailureCause(int error) { return fileFailure(error).cause; }

std::string fileFailureReason(int error) {
    const FileFailure failure = fileFailure(error);
    return failure.cause + " " + failure.advice;
}

namespace {

// How long a save waits for another copy of the program to finish its save to the same file.
constexpr auto kLockWait = std::chrono::seconds(3);
constexpr auto kLockRetry = std::chrono::milliseconds(20);

using append_file::Kind;

constexpr std::string_view kRecordEnd = "\r\n";

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Fifo: return "roura (FIFO)";
        case Kind::Socket: return "socket";
        case Kind::Device: return "zařízení";
        case Kind::Folder: return "složka";
        case Kind::Link: return "symbolický odkaz";
        case Kind::Regular:
        case Kind::Other: break;
    }
    return "něco jiného";
}

std::string notRegularReason(Kind kind) {
    return std::string("Na místě souboru je ") + kindName(kind) +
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
    const int fd = append_file::openForAppend(path);
    if (fd < 0) {
        // A FIFO nobody reads and a socket both answer ENXIO: what it is tells more.
        const int error = errno;
        if (error == ENXIO)
            if (const std::optional<Kind> kind = append_file::kindAt(path))
                return {-1, notRegularReason(*kind)};
        return {-1, fileFailureReason(error)};
    }
    Kind kind = Kind::Regular;
    if (!append_file::kindOf(fd, kind) || kind != Kind::Regular) {
        const int error = errno;
        append_file::closeFile(fd);
        return {-1, kind == Kind::Regular ? fileFailureReason(error) : notRegularReason(kind)};
    }
    return {fd, {}};
}

// An exclusive lock, so that two programs don't interleave their records; where the file
// system has no locks, the record is appended without one. Another copy of this program saving
// to the same file is waited for a moment.
bool lockFile(int fd) {
    const auto giveUp = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        switch (append_file::tryLock(fd)) {
            case append_file::Lock::Taken:
            case append_file::Lock::NotSupported: return true;
            case append_file::Lock::Failed: return false;
            case append_file::Lock::HeldElsewhere: break;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(kLockRetry);
    }
}

std::string earlierSaveNotice(const EarlierSave& earlier, bool onANewLine) {
    const std::string newLine = onANewLine ? " Nový záznam proto začíná na novém řádku." : "";
    switch (earlier.found) {
        case EarlierSave::Found::CutBack:
            return "Předchozí ukládání do tohoto souboru nedoběhlo (program byl násilně ukončen "
                   "nebo vypadl proud) a zanechalo v něm neúplný záznam. Soubor byl zkrácen zpět "
                   "na " +
                   std::to_string(earlier.lengthBefore) +
                   " bajtů, jak byl před ním, a nový záznam je uložen za ně.";
        case EarlierSave::Found::LeftAlone:
            return "Předchozí ukládání do tohoto souboru nedoběhlo a mohlo v něm zanechat "
                   "neúplný záznam za prvními " +
                   std::to_string(earlier.lengthBefore) +
                   " bajty. Soubor byl od té doby změněn i jinak, proto zůstal, jak je: neúplný "
                   "záznam v něm najděte a smažte ručně." +
                   newLine;
        case EarlierSave::Found::NotANote:
            return "Na místě poznámky, kterou si program při ukládání vede (" + earlier.notePath +
                   "), je " + kindName(earlier.kind) +
                   ", ne obyčejný soubor. Program ji proto nečte ani nepíše a záznam, který by "
                   "ukládání nedokončilo, by v souboru nenašel." +
                   newLine + " Odstraňte to ze složky.";
        case EarlierSave::Found::Nothing: break;
    }
    return {};
}

// What the file's last line lacks of its CR LF: nothing after a whole record (and for an empty
// file, or one whose last byte can't be read), LF after a lone CR, else both.
std::string_view lineEndLacking(int fd, std::uint64_t length) {
    std::string last;
    if (length == 0 || !append_file::readAt(fd, length - 1, 1, last) || last == "\n") return {};
    return last == "\r" ? kRecordEnd.substr(1) : kRecordEnd;
}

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
    if (!unknown) return utf8Path(file);
    std::string folder = utf8Path(std::filesystem::read_symlink("/proc/self/cwd", unknown));
    if (unknown) return name;
    constexpr std::string_view deleted = " (deleted)";
    if (folder.ends_with(deleted)) folder.resize(folder.size() - deleted.size());
    return utf8Path(fileSystemPath(folder) / name);
}

}  // namespace

SaveOutcome appendWhole(const char* path, const Appending& appending,
                        const std::string& noteFolder) {
    SaveOutcome outcome;
    const Opened opened = openForAppending(path);
    if (opened.fd < 0) {
        outcome.failure = opened.refusal;
        return outcome;
    }
    const int fd = opened.fd;
    if (!lockFile(fd)) {
        outcome.failure = fileFailureReason(errno);
        append_file::closeFile(fd);
        return outcome;
    }
    const EarlierSave earlier = repairEarlierSave(noteFolder, fd);
    PlannedAppend planned;
    if (!append_file::lengthOf(fd, planned.lengthBefore)) {
        outcome.failure = fileFailureReason(errno);
        append_file::closeFile(fd);
        return outcome;
    }
    // So that a record never starts in the middle of a line: one that a record cut short left
    // where it could not be cut back (or was not found), or someone else's.
    const std::string_view lineEnd = lineEndLacking(fd, planned.lengthBefore);
    const bool onANewLine = !lineEnd.empty();
    planned.head = std::string(lineEnd) + appending.head;
    if (earlier.found != EarlierSave::Found::Nothing)
        outcome.earlierSave = earlierSaveNotice(earlier, onANewLine);
    planned.lengthAfter = planned.lengthBefore + planned.head.size() + appending.restSize;
    const std::optional<SaveNote> note = SaveNote::begin(noteFolder, fd, planned);
    if (!writeAll(fd, planned.head) || (appending.writeRest && !appending.writeRest(fd)) ||
        !append_file::syncData(fd)) {
        const int error = errno;
        // Not cut back, the note stays for the next save to do it.
        if (append_file::cutBackTo(fd, planned.lengthBefore) && append_file::syncData(fd) && note)
            note->end();
        append_file::closeFile(fd);
        outcome.failure = fileFailureReason(error);
        return outcome;
    }
    if (note) note->end();
    if (!append_file::lengthOf(fd, outcome.fileBytes)) outcome.fileBytes = 0;
    if (!append_file::closeFile(fd)) outcome.failure = fileFailureReason(errno);
    return outcome;
}

SaveOutcome appendRecord(const char* path, TimeOfDay time, const ReaderWindow& window) {
    return appendWhole(
        path, {recordHeader(time), window.receivedSize() + kRecordEnd.size(),
               [&window](int fd) { return window.writeReceived(fd) && writeAll(fd, kRecordEnd); }});
}

SaveOutcome saveValue(ReaderWindow& window, const Clock& clock) {
    const TimeOfDay time = clock();
    SaveOutcome outcome = appendRecord(kValueLogFile, time, window);
    outcome.path = valueLogPath();
    outcome.time = time;
    if (outcome.failure) window.reportSaveFailure(outcome.path, *outcome.failure);
    return outcome;
}

std::string valueLogPath() { return fullPathOf(kValueLogFile); }

}  // namespace reading
