#pragma once

#include <chrono>
#include <string>

namespace eng {

// An exclusive lock between processes on one folder, held while the object lives: a lock file in
// the folder, locked with flock. Where locks are not supported (a file system without them, a
// folder the lock file cannot be made in, a browser's single process) it degrades to no lock.
class FolderLock {
public:
    enum class State {
        HELD,
        UNSUPPORTED,  // no lock to be had here; the caller goes on alone
        BUSY,         // another process kept it for longer than the patience given
    };

    FolderLock(const std::string& folder, const std::string& lockFileName, std::chrono::milliseconds patience);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return _state; }
    // Why the state is not HELD, in a few words.
    const std::string& reason() const { return _reason; }

private:
    int _fd = -1;
    State _state = State::UNSUPPORTED;
    std::string _reason;
};

}  // namespace eng
