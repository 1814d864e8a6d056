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
    // Changes whenever the search paths or the density do, so a name resolved before can be told stale.
    unsigned searchPathsVersion() const { return _searchPathsVersion; }
    // Resources drawn at more pixels per design point than the 1x files, each set in a folder of its own
    // under every search path, holding the same relative paths ("2x/" beside the 1x files).
    struct DensityFolder {
        int density;
        std::string folder;
    };
    void setDensityFolders(std::vector<DensityFolder> folders);
    // The set wanted: a file is taken from the densest set at or below it that holds it, else the 1x file.
    void setDensity(int density);
    int getDensity() const { return _density; }

    struct Resolved {
        std::string path;  // empty when no search path holds the file
        int density = 1;   // texture pixels per design point of the set it came from
    };
    // Absolute paths are returned unchanged (at density 1); otherwise the first search path holding the
    // file in any set at or below the chosen one, its densest copy there.
    Resolved resolve(const std::string& filename) const;
    std::string fullPathForFilename(const std::string& filename) const { return resolve(filename).path; }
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

private:
    FileUtils() = default;
    std::vector<std::string> _searchPaths;
    std::vector<DensityFolder> _densityFolders;  // densest first
    int _density = 1;
    unsigned _searchPathsVersion = 0;
    std::string _writablePath;
    std::string _dataFolderName;
    std::function<void(const std::string&)> _readObserver;
};

}  // namespace eng
