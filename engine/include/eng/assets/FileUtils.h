#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct FileRead {
    enum class Outcome {
        READ,
        MISSING,    // no file of that name
        REFUSED,    // it exists but cannot be read: permissions, not a regular file, a read error
        TOO_LARGE,  // a regular file above the limit
    };
    Outcome outcome = Outcome::MISSING;
    std::vector<unsigned char> data;
    std::string reason;  // why not READ, in a few words ("permission denied", "a FIFO")
    bool ok() const { return outcome == Outcome::READ; }
};

struct DataFolder {
    std::string path;    // empty when no home is known
    std::string source;  // what chose it, for messages: "XDG_DATA_HOME", "HOME" or "the user database"
};
// The per-user folder `name` by the XDG rules: under $XDG_DATA_HOME when it is an absolute path
// (a relative one is ignored), else under the home's .local/share, the home being $HOME when it is
// absolute, or else the user database's.
DataFolder userDataFolder(const std::string& name);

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

    // Files still on their way (the browser fetches the music after the first frame): a reader may
    // wait for one rather than call it missing. fileCame ends the wait, whether the file came or not.
    void setFilesComing(std::set<std::string> names) { _coming = std::move(names); }
    bool isFileComing(const std::string& filename) const { return _coming.count(filename) != 0; }
    void fileCame(const std::string& filename) { _coming.erase(filename); }

    // No asset of the game comes near this; a file above it is broken or hostile.
    static constexpr std::size_t kMaxAssetBytes = std::size_t{64} << 20;

    // The whole file and why it could not be read. Only regular files of at most `maxBytes` are
    // read: anything else (a directory, a device, a FIFO) gets one log line and is never opened
    // for blocking reads.
    FileRead readFile(const std::string& filename, std::size_t maxBytes = kMaxAssetBytes) const;
    // The same, with only the bytes: empty (and `ok` false) when the file cannot be read.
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

    // Writes to a temporary file of its own beside `fullPath` (a new name, created exclusively,
    // never through a link), flushes it to disk and renames it over the target, so the old content
    // stays whole if anything fails and two writers never share a file. A failed write leaves no
    // temporary file behind. Returns false (and logs) on failure.
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
    // Removes the temporary files that writers killed mid-write left beside `fullPath`. Only for a
    // caller who knows that no write of that file is under way (one holding its folder's lock).
    void removeTemporariesOf(const std::string& fullPath) const;
    // Told the path of every file written whole from now on (the browser copies it to lasting storage
    // at once); an empty function stops it.
    void setWriteObserver(std::function<void(const std::string&)> observer) { _writeObserver = std::move(observer); }

private:
    FileUtils() = default;
    std::vector<std::string> _searchPaths;
    std::vector<DensityFolder> _densityFolders;  // densest first
    int _density = 1;
    unsigned _searchPathsVersion = 0;
    std::set<std::string> _coming;
    std::string _writablePath;
    std::string _dataFolderName;
    std::function<void(const std::string&)> _readObserver;
    std::function<void(const std::string&)> _writeObserver;
};

}  // namespace eng
