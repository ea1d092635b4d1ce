#pragma once

// What the renderers' textures share: pictures read through the asset reader, kept sources for a
// rebuild after a lost device, and captures' premultiplied colour turned back to straight alpha.
#include "engine/file_fault.h"
#include "engine/image.h"

#include <string>

namespace engine {

/// The picture at `path`, read through the asset reader; empty when it cannot be read or decoded.
Image readPicture(const std::string& path);

/// Divides premultiplied colour back to straight alpha, in place.
void unpremultiply(Image& image);

/// Where a texture's pixels come from, kept so that a lost device can make it again.
struct PictureSource {
    std::string path; // read through the asset reader; empty for pixels kept here
    Image pixels;

    /// Calls `upload` with the picture: the file read again, or the kept pixels; false (with a log
    /// line for a file that can no longer be read) when there is none.
    template <typename Upload>
    bool reload(Upload&& upload) const {
        if (path.empty()) return upload(pixels);
        const Image picture = readPicture(path);
        if (picture.empty()) {
            logFileFault("texture", path, {}, "not shown again after the lost device");
            return false;
        }
        return upload(picture);
    }
};

} // namespace engine
