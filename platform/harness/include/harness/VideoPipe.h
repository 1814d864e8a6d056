#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace harness {

// An ffmpeg child that turns raw RGBA frames into a clip: H.264 in an .mp4 file, or an animated
// .gif with a palette of its own.
class VideoPipe {
public:
    // Starts ffmpeg for a clip of width x height frames at `fps`; null with one line in `error`
    // when the name has no .mp4 or .gif ending or ffmpeg cannot be started.
    static std::unique_ptr<VideoPipe> open(const std::string& path, int width, int height, int fps, std::string& error);
    ~VideoPipe();
    VideoPipe(const VideoPipe&) = delete;
    VideoPipe& operator=(const VideoPipe&) = delete;

    // One frame of `height` rows `pitch` bytes apart. False once ffmpeg has stopped reading.
    bool write(const uint8_t* pixels, int pitch);
    // Ends the clip and waits for ffmpeg; false with one line in `error` when it failed.
    bool close(std::string& error);

    // The extensions open() takes, lower case.
    static bool knownExtension(const std::string& path);

private:
    VideoPipe(pid_t child, int fd, int width, int height, std::string path);
    bool send(const uint8_t* bytes, std::size_t size);

    pid_t _child;
    int _fd;
    int _width, _height;
    std::string _path;
    bool _broken = false;
};

}  // namespace harness
