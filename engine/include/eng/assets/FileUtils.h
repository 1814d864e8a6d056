#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Resource search paths (first match wins), whole-file reads, the writable directory and an
// atomic whole-file write.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    // Changes whenever the search paths do, so a name resolved before can be told stale.
    unsigned searchPathsVersion() const { return _searchPathsVersion; }
    // Absolute paths and paths that exist as given are returned unchanged; otherwise the first search
    // path holding the file; empty when none does.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // No asset of the game comes near this; a file above it is broken or hostile.
    static constexpr std::size_t kMaxAssetBytes = std::size_t{64} << 20;

    // The whole file; empty (and `ok` false) when it cannot be read. Only regular files of at most
    // `maxBytes` are read: anything else (a directory, a device, a FIFO) gets one log line and is
    // never opened for blocking reads.
    std::vector<unsigned char> getDataFromFile(const std::string& filename, bool* ok = nullptr,
                                               std::size_t maxBytes = kMaxAssetBytes) const;
    std::string getStringFromFile(const std::string& filename) const;
    // Told the path of every file opened for reading from now on; an empty function stops it.
    void setReadObserver(std::function<void(const std::string&)> observer) { _readObserver = std::move(observer); }

    // Ends with a '/'. Created on first use. Unless set, the folder named by setDataFolderName under
    // the user's data directory, or the working directory when no name was given.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    void setDataFolderName(const std::string& name) { _dataFolderName = name; }

    // Writes to a temporary file beside `fullPath`, flushes it to disk and renames it over the
    // target, so the old content stays whole if anything fails. Returns false (and logs) on failure.
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
    // Told the path of every file written whole from now on (the browser copies it to lasting storage
    // at once); an empty function stops it.
    void setWriteObserver(std::function<void(const std::string&)> observer) { _writeObserver = std::move(observer); }

private:
    FileUtils() = default;
    std::vector<std::string> _searchPaths;
    unsigned _searchPathsVersion = 0;
    std::string _writablePath;
    std::string _dataFolderName;
    std::function<void(const std::string&)> _readObserver;
    std::function<void(const std::string&)> _writeObserver;
};

}  // namespace eng
