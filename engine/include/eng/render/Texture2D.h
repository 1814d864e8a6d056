#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/math/Math.h"

namespace eng {

// A picture in memory (straight RGBA). The GPU copy is made lazily by each renderer that draws it.
// Its PNG bytes are decoded when its pixels are first wanted (or by decode()), so a start-up that
// loads many pictures draws its first frame without waiting for those it does not show.
class Texture2D : public Ref {
public:
    // Reads a PNG file (a full path); null and a log line naming it when it cannot be read.
    static Texture2D* createWithFile(const std::string& fullPath);
    // Takes PNG bytes; `name` is what log lines call them. Bytes that are no PNG, whose chunks run
    // past their end, or whose picture is wider or higher than maxPictureSide() are refused from
    // their header and chunk list, before anything is decoded.
    static Texture2D* createWithPngData(std::vector<unsigned char> png, const std::string& name);
    ~Texture2D() override;

    static constexpr int kDefaultMaxPictureSide = 8192;
    // A setting of the whole process: the largest width or height of a picture that is loaded.
    static int maxPictureSide();
    static void setMaxPictureSide(int side);

    int getPixelsWide() const;
    int getPixelsHigh() const;
    // Texture pixels per design point: 2 for a picture of the 2x set, drawn at the size of its 1x twin.
    float getDensity() const { return _density; }
    void setDensity(float density) { _density = density > 0 ? density : 1.0f; }
    // Size in points: the pixel size divided by the density.
    Size getContentSize() const;
    // The file it was loaded from; empty for pixels made in memory.
    const std::string& getPath() const { return _path; }

    // Decodes the pixels now unless done already; false (and one log line, the first time) when
    // the bytes do not decode: the picture then draws nothing.
    bool decode() const;
    bool isDecodePending() const { return !_png.empty(); }

    struct Impl;
    // The pixels, decoded first if need be.
    Impl& impl() const {
        decode();
        return *_impl;
    }

private:
    Texture2D();
    std::unique_ptr<Impl> _impl;
    std::string _path;
    std::string _name;  // what log lines call it
    int _width = 0, _height = 0;  // from the header
    float _density = 1;
    mutable std::vector<unsigned char> _png;  // empty once decoded
};

}  // namespace eng
