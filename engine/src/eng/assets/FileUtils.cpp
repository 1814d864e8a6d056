#include "eng/assets/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "eng/base/Log.h"

namespace eng {

namespace {
std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string defaultWritablePath(const std::string& folderName) {
    if (folderName.empty()) return "./";
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && dataHome[0] == '/') {
        return joinPath(dataHome, folderName);
    }
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        return joinPath(home, ".local/share/" + folderName);
    }
    return "./";
}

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

// Reads one more byte than allowed, so that a file growing while it is read is caught too.
bool readRegularFile(int fd, const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& data) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) {
        logWarning("FileUtils: [%s] is %s, not read", path.c_str(), fileKind(info.st_mode));
        return false;
    }
    const auto tooLarge = [&] {
        logWarning("FileUtils: [%s] is larger than %zu bytes, not read", path.c_str(), maxBytes);
        data.clear();
        return false;
    };
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) return tooLarge();
    data.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    while (filled < data.size()) {
        const ssize_t n = ::read(fd, data.data() + filled, data.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            logError("FileUtils: cannot read [%s]: %s", path.c_str(), std::strerror(errno));
            data.clear();
            return false;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
        if (filled == data.size() && filled <= maxBytes) data.resize(std::min(maxBytes + 1, filled * 2));
    }
    if (filled > maxBytes) return tooLarge();
    data.resize(filled);
    return true;
}

// After the rename the directory entry itself must reach the disk too.
void syncDirectoryOf(const std::string& path) {
    const std::string directory = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    _searchPaths = std::move(paths);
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

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    // A relative name means a resource: the folder the program was started from has no say.
    if (filename.front() == '/') return filename;
    for (const std::string& directory : _searchPaths) {
        std::string candidate = joinPath(directory, filename);
        if (isRegularFile(candidate)) return candidate;
    }
    return std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    return !path.empty() && isRegularFile(path);
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename, bool* ok,
                                                      std::size_t maxBytes) const {
    if (ok) *ok = false;
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return {};
    // Non-blocking, so that opening a FIFO returns at once; fstat then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return {};
    if (_readObserver) _readObserver(path);
    std::vector<unsigned char> data;
    if (readRegularFile(fd, path, maxBytes, data) && ok) *ok = true;
    ::close(fd);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<unsigned char> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    const std::string path = withTrailingSlash(_writablePath.empty() ? defaultWritablePath(_dataFolderName) : _writablePath);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) logError("FileUtils: cannot create writable directory %s: %s", path.c_str(), error.message().c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = path;
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    if (fullPath.empty()) {
        logError("FileUtils: cannot write a file without a path");
        return false;
    }
    // One fixed name: a writer killed mid-write leaves a stale temporary that the next write reuses.
    const std::string temporary = fullPath + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        logError("FileUtils: cannot create %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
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

}  // namespace eng
