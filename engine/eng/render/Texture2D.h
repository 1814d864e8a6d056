#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/math/Math.h"

namespace eng {

// A picture in memory (straight RGBA). The GPU copy is made lazily by each renderer that draws it.
class Texture2D : public Ref {
public:
    // Loads a PNG file (a full path); null and a log line naming it when it cannot be read.
    static Texture2D* createWithFile(const std::string& fullPath);
    // Decodes PNG bytes; `name` is what log lines call them. A picture wider or higher than
    // maxPictureSide() is refused from its header, before anything is decoded.
    static Texture2D* createWithPngData(const std::vector<unsigned char>& png, const std::string& name);
    ~Texture2D() override;

    static constexpr int kDefaultMaxPictureSide = 8192;
    // A setting of the whole process: the largest width or height of a picture that is loaded.
    static int maxPictureSide();
    static void setMaxPictureSide(int side);

    int getPixelsWide() const;
    int getPixelsHigh() const;
    // Size in points (one point per pixel: the content scale factor is 1).
    Size getContentSize() const;
    // The file it was loaded from; empty for pixels made in memory.
    const std::string& getPath() const { return _path; }

    struct Impl;
    Impl& impl() const { return *_impl; }

private:
    Texture2D();
    std::unique_ptr<Impl> _impl;
    std::string _path;
};

}  // namespace eng
