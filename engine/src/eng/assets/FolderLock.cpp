/*
 * Takes an exclusive lock on a file in a folder, so that processes using the same lock file can
 * take turns there. The constructor makes the whole attempt and leaves the outcome in _state and
 * _reason, and the lock lasts as long as the object. The lock is advisory: it holds back only
 * those who ask for it.
 */
#include "eng/assets/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace eng {

FolderLock::FolderLock(const std::string& folder, const std::string& lockFileName,
                       std::chrono::milliseconds patience) {
    const std::string path = folder.empty() || folder.back() == '/' ? folder + lockFileName : folder + "/" + lockFileName;
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and the lock with
    // it.
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (_fd < 0) {
        _reason = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        _reason = path + " is not a regular file";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Tried without blocking, because a blocking flock has no time limit. The deadline is
        // checked only after a try, so a patience of zero still makes one.
        if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
            _state = State::HELD;
            return;
        }
        const int error = errno;
        if (error == EINTR) continue;
        // Only a lock held elsewhere is worth waiting for; any other answer (ENOLCK, ENOSYS, ...)
        // says there is no lock to be had here.
        if (error != EWOULDBLOCK) {
            _reason = std::string("cannot lock ") + path + ": " + std::strerror(error);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            _state = State::BUSY;
            _reason = path + " stays locked by another process";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FolderLock::~FolderLock() {
    // Closing the file releases the lock.
    if (_fd >= 0) ::close(_fd);
}

}  // namespace eng
