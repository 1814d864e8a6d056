#include "harness/VideoPipe.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace harness {

namespace {

std::string extensionOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The first ffmpeg on PATH, so a missing one gets its own message instead of a failed start.
std::string findFfmpeg() {
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/ffmpeg";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

// The command as an argument vector: no shell ever sees the file name. "file:" keeps ffmpeg from
// reading a name that starts with "-" or holds "proto:" as anything but a file.
std::vector<std::string> ffmpegArgs(const std::string& ffmpeg, const std::string& path, int width, int height, int fps) {
    std::vector<std::string> args = {ffmpeg, "-hide_banner", "-loglevel", "error", "-y",
                                     "-f", "rawvideo", "-pixel_format", "rgba",
                                     "-video_size", std::to_string(width) + "x" + std::to_string(height),
                                     "-framerate", std::to_string(fps), "-i", "pipe:0"};
    if (extensionOf(path) == ".gif") {
        // Half the frame rate and one palette made from the whole clip keep the picture small and clean.
        args.insert(args.end(), {"-vf", "fps=" + std::to_string(fps / 2) +
                                            ",split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=dither=bayer",
                                 "-loop", "0"});
    } else {
        // 4:2:0 needs even sizes.
        args.insert(args.end(), {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-preset", "ultrafast",
                                 "-crf", "20", "-pix_fmt", "yuv420p", "-movflags", "+faststart"});
    }
    args.push_back("file:" + path);
    return args;
}

}  // namespace

bool VideoPipe::knownExtension(const std::string& path) {
    const std::string ext = extensionOf(path);
    return ext == ".mp4" || ext == ".gif";
}

std::unique_ptr<VideoPipe> VideoPipe::open(const std::string& path, int width, int height, int fps, std::string& error) {
    if (!knownExtension(path)) {
        error = "--video: " + path + ": the name must end in .mp4 or .gif";
        return nullptr;
    }
    const std::string ffmpeg = findFfmpeg();
    if (ffmpeg.empty()) {
        error = "--video: ffmpeg not found on PATH (install the ffmpeg package)";
        return nullptr;
    }
    // A socket rather than a pipe: a write after ffmpeg has gone fails with EPIPE instead of a signal.
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        error = std::string("--video: cannot make a pipe to ffmpeg: ") + std::strerror(errno);
        return nullptr;
    }
    ::shutdown(fds[0], SHUT_WR);
    // Room for a few whole frames, so the game and ffmpeg rarely wait for each other.
    const int buffer = std::max(1 << 20, width * height * 4 * 4);
    ::setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    const std::vector<std::string> args = ffmpegArgs(ffmpeg, path, width, height, fps);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, ffmpeg.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (spawned != 0) {
        ::close(fds[1]);
        error = "--video: cannot start " + ffmpeg + ": " + std::strerror(spawned);
        return nullptr;
    }
    return std::unique_ptr<VideoPipe>(new VideoPipe(child, fds[1], width, height, path));
}

VideoPipe::VideoPipe(pid_t child, int fd, int width, int height, std::string path)
    : _child(child), _fd(fd), _width(width), _height(height), _path(std::move(path)) {}

VideoPipe::~VideoPipe() {
    std::string ignored;
    close(ignored);
}

bool VideoPipe::send(const uint8_t* bytes, std::size_t size) {
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(_fd, bytes + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool VideoPipe::write(const uint8_t* pixels, int pitch) {
    if (_broken || _fd < 0) return false;
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    if (static_cast<std::size_t>(pitch) == row) {
        _broken = !send(pixels, row * static_cast<std::size_t>(_height));
        return !_broken;
    }
    for (int y = 0; y < _height && !_broken; ++y) {
        _broken = !send(pixels + static_cast<std::ptrdiff_t>(y) * pitch, row);
    }
    return !_broken;
}

bool VideoPipe::close(std::string& error) {
    if (_fd < 0) return true;
    ::close(_fd);
    _fd = -1;
    int status = 0;
    while (::waitpid(_child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || _broken) {
        error = "--video: ffmpeg could not write " + _path;
        return false;
    }
    return true;
}

}  // namespace harness
