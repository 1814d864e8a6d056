/*
 * Finds, reads and writes files for the program. resolve looks a name up through the search paths
 * and their density folders; reading opens the file, judges it on the open descriptor and stops at
 * a byte limit. Writing goes to a temporary file beside the target, which is synced and then
 * renamed over it, so a reader meets either the old content or the new. The setters that can
 * change what resolve finds also raise _searchPathsVersion. When no writable path is set, one is
 * derived from the user's data folder.
 */
#include "eng/assets/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "eng/base/Log.h"

namespace eng {

namespace {
// Adds a slash only where one is lacking: "a" and "a/" joined with "b" both give "a/b". An empty
// directory leaves the name as it is.
std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// stat follows links, so a link to a regular file counts as one, while a folder or a dangling link
// does not.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// The current folder is the last resort, used when no folder name is set or no home can be found.
std::string defaultWritablePath(const std::string& folderName) {
    if (folderName.empty()) return "./";
    const DataFolder folder = userDataFolder(folderName);
    return folder.path.empty() ? "./" : folder.path;
}

// write may take only part of the data, so each pass goes on from the count reached. A signal's
// interruption is no failure. On false, errno still holds the cause for the caller.
bool writeAll(int fd, const std::vector<unsigned char>& data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

const char* fileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// strerror's text as the middle of a sentence: "permission denied".
std::string errorText(int error) {
    std::string text = std::strerror(error);
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char first.
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// Reads one more byte than allowed, so that a file growing while it is read is caught too.
void readRegularFile(int fd, const std::string& path, std::size_t maxBytes, FileRead& result) {
    // Drops the bytes read so far, so a refused file never hands over partial content.
    const auto refuse = [&](FileRead::Outcome outcome, std::string reason) {
        result.outcome = outcome;
        result.reason = std::move(reason);
        result.data.clear();
    };
    struct stat info {};
    // Asked of the descriptor and not of the path, so the file judged is the file read, even if
    // the path is replaced in between.
    if (::fstat(fd, &info) != 0) return refuse(FileRead::Outcome::REFUSED, errorText(errno));
    if (!S_ISREG(info.st_mode)) {
        logWarning("FileUtils: [%s] is %s, not read", path.c_str(), fileKind(info.st_mode));
        return refuse(FileRead::Outcome::REFUSED, fileKind(info.st_mode));
    }
    const auto tooLarge = [&] {
        logWarning("FileUtils: [%s] is larger than %zu bytes, not read", path.c_str(), maxBytes);
        refuse(FileRead::Outcome::TOO_LARGE, "larger than " + std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) return tooLarge();
    std::vector<unsigned char>& data = result.data;
    // For a file of 100 bytes the buffer holds 101. If the file has not changed, filled stops at
    // 100 and the next read returns 0, which ends the loop.
    data.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    while (filled < data.size()) {
        const ssize_t n = ::read(fd, data.data() + filled, data.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            logError("FileUtils: cannot read [%s]: %s", path.c_str(), std::strerror(error));
            return refuse(FileRead::Outcome::REFUSED, errorText(error));
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
        // A full buffer means there was more than fstat said. With a limit of 150 and a buffer of
        // 101, the next size is min(151, 202) = 151: byte 151 is enough to prove the file too
        // large, and no more memory is spent on it.
        if (filled == data.size() && filled <= maxBytes) data.resize(std::min(maxBytes + 1, filled * 2));
    }
    if (filled > maxBytes) return tooLarge();
    data.resize(filled);
    result.outcome = FileRead::Outcome::READ;
}

// After the rename the directory entry itself must reach the disk too.
void syncDirectoryOf(const std::string& path) {
    const std::string directory = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already taken effect by now, so a directory that cannot be opened or synced
    // does not turn the write into a failure.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

// Tries three sources in turn and names the one that answered; an empty path means none did. With
// XDG_DATA_HOME=/data the name "game" gives /data/game, and with only HOME=/home/u it gives
// /home/u/.local/share/game. The folder is not created here.
DataFolder userDataFolder(const std::string& name) {
    // The XDG rules: a relative value is to be ignored.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && dataHome[0] == '/') {
        return {joinPath(dataHome, name), "XDG_DATA_HOME"};
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return {joinPath(home, ".local/share/" + name), "HOME"};
    }
    // Without HOME the user database still knows the home; a shared folder such as /tmp would let
    // another user read or plant the file.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        // pw_dir points into the local buffer, so the path has to be built as a string of its own
        // before returning.
        return {joinPath(found->pw_dir, ".local/share/" + name), "the user database"};
    }
    return {};
}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    _searchPaths = std::move(paths);
    // Tells holders of earlier lookups that these may be stale. Any new setter that affects
    // resolve has to raise it as well.
    ++_searchPathsVersion;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), path);
    } else {
        _searchPaths.push_back(path);
    }
    ++_searchPathsVersion;
}

void FileUtils::setDensityFolders(std::vector<DensityFolder> folders) {
    // resolve takes the first usable set that has the file, so this descending order is what makes
    // it prefer the highest density.
    std::sort(folders.begin(), folders.end(),
              [](const DensityFolder& a, const DensityFolder& b) { return a.density > b.density; });
    _densityFolders = std::move(folders);
    ++_searchPathsVersion;
}

void FileUtils::setDensity(int density) {
    // Values below 1 count as 1, and at 1 resolve uses no density folder at all.
    _density = std::max(1, density);
    ++_searchPathsVersion;
}

FileUtils::Resolved FileUtils::resolve(const std::string& filename) const {
    if (filename.empty()) return {};
    // A relative name means a resource: the folder the program was started from has no say.
    if (filename.front() == '/') return {filename, 1};
    // Search paths first: a folder given before the game's own replaces its file at every density.
    for (const std::string& directory : _searchPaths) {
        for (const DensityFolder& set : _densityFolders) {
            // With _density 2 and sets for 3 and 2, the 3 is passed over, the 2 is tried, then the
            // plain file, and only then the next search path. A set of density 1 or less is
            // skipped, because the plain file plays that part.
            if (set.density > _density || set.density <= 1) continue;
            std::string candidate = joinPath(directory, joinPath(set.folder, filename));
            if (isRegularFile(candidate)) return {std::move(candidate), set.density};
        }
        std::string candidate = joinPath(directory, filename);
        if (isRegularFile(candidate)) return {std::move(candidate), 1};
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    // Tested on disk here, since resolve returns an absolute name without looking whether it
    // exists.
    return !path.empty() && isRegularFile(path);
}

FileRead FileUtils::readFile(const std::string& filename, std::size_t maxBytes) const {
    FileRead result;
    // Preset for both ways a file can be missing: the name is not found, or the open below reports
    // ENOENT.
    result.reason = "no such file";
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return result;
    // Non-blocking, so that opening a FIFO returns at once; fstat then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // A file that vanished between the lookup and the open is simply missing; any other error
        // means it is there but cannot be had.
        if (errno != ENOENT) {
            result.outcome = FileRead::Outcome::REFUSED;
            result.reason = errorText(errno);
        }
        return result;
    }
    // Called once the file is open but before its type and size are judged, so files refused
    // afterwards are reported too.
    if (_readObserver) _readObserver(path);
    readRegularFile(fd, path, maxBytes, result);
    ::close(fd);
    return result;
}

// Empty data can mean an empty file or a failed read, and only ok tells the two apart.
std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename, bool* ok,
                                                      std::size_t maxBytes) const {
    FileRead read = readFile(filename, maxBytes);
    if (ok) *ok = read.ok();
    // A member of a local is not moved by a plain return, so without std::move the whole buffer
    // would be copied.
    return std::move(read.data);
}

// A failed read gives the same empty string as an empty file; use readFile where the difference
// matters.
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<unsigned char> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

// Asking for the path also creates the directory and its parents. If that fails the path is
// returned all the same, and the trouble shows in the log and at the first write.
std::string FileUtils::getWritablePath() const {
    const std::string path = withTrailingSlash(_writablePath.empty() ? defaultWritablePath(_dataFolderName) : _writablePath);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) logError("FileUtils: cannot create writable directory %s: %s", path.c_str(), error.message().c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    // An empty path brings back the default. Nothing is created until getWritablePath is called.
    _writablePath = path;
}

namespace {
const char* const kTemporaryMark = ".tmp-";

// Past the file-size limit the kernel would kill the whole game at the write; ignored, the write
// fails with EFBIG like any other. A handler the program installed itself is left alone.
void failWritesPastTheFileSizeLimit() {
    // The initialiser of a local static runs once, even when several threads write at the same
    // time.
    static const bool done = [] {
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            std::signal(SIGXFSZ, SIG_IGN);
        }
        return true;
    }();
    (void)done;
}

// A name no other writer uses: this process, a counter and the clock; O_EXCL refuses whatever
// already sits there (a file, a link, a FIFO), and another name is tried.
int createTemporary(const std::string& fullPath, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    // Starts as EEXIST only to let the first pass run. After that a taken name is the sole reason
    // to try again; a missing folder, for instance, ends the loop at once.
    int error = EEXIST;
    for (int attempt = 0; attempt < 64 && error == EEXIST; ++attempt) {
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        temporary = fullPath + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                    std::to_string(now.tv_nsec);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) return fd;
        error = errno;
    }
    errno = error;
    return -1;
}
}  // namespace

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    if (fullPath.empty()) {
        logError("FileUtils: cannot write a file without a path");
        return false;
    }
    failWritesPastTheFileSizeLimit();
    std::string temporary;
    const int fd = createTemporary(fullPath, temporary);
    if (fd < 0) {
        logError("FileUtils: cannot create a temporary file beside %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename. The other way round, a crash could leave the
    // target's name on a file whose content never arrived.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // Kept at once, because close and unlink below may overwrite errno before it is logged.
    int savedErrno = errno;
    // close can report a write error late. It counts only if all went well before, so the first
    // cause is the one logged.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    // Replaces the target in one step, which needs both names on one file system; the temporary
    // lies beside the target for that reason. If the target is a link, the link itself is
    // replaced.
    if (ok && ::rename(temporary.c_str(), fullPath.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        logError("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(savedErrno));
        return false;
    }
    syncDirectoryOf(fullPath);
    if (_writeObserver) _writeObserver(fullPath);
    return true;
}

// Clears what interrupted writes left behind: for save.dat, the names that begin with
// save.dat.tmp-. The process number in the name is not looked at, so call this only while nobody
// is writing the same target. A file that cannot be removed is passed over.
void FileUtils::removeTemporariesOf(const std::string& fullPath) const {
    const std::filesystem::path target(fullPath);
    const std::string prefix = target.filename().string() + kTemporaryMark;
    std::error_code error;
    for (std::filesystem::directory_iterator it(target.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (name.compare(0, prefix.size(), prefix) == 0) std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace eng
