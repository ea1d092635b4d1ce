/*
 * Reads and decodes a picture file, and turns premultiplied pixels back to straight alpha in
 * place.
 */
#include "platform/picture_source.h"

#include "engine/asset_reader.h"

#include <algorithm>

namespace engine {

Image readPicture(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!assetReader().read(path, bytes)) return Image{};
    return Image::decode(bytes);
}

void unpremultiply(Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        if (a == 255) continue;
        // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        for (size_t c = 0; c < 3; ++c)
            image.rgba[i + c] =
                a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (image.rgba[i + c] * 255u + a / 2) / a));
    }
}

} // namespace engine
