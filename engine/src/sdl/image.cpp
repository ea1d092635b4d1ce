/*
 * Reads pictures into RGBA pixels and writes them out as PNG. A plain PNG held in memory goes to
 * decodePng; files and all other bytes pass through an SDL stream to loadWithSdlImage and then to
 * fromSurface, which turns the surface into tightly packed rows. A failed read gives an empty
 * Image, a failed save gives false.
 */
#include "engine/image.h"

#include "engine/log.h"
#include "engine/png.h"
#include "platform/shared_library.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

bool Image::saveToFile(const std::string& fullPath, bool withAlpha) const {
    if (empty()) {
        log("image: nothing to save to %s", fullPath.c_str());
        return false;
    }
    const std::vector<std::uint8_t> png = encodePng(*this, withAlpha);
    // Written beside the target and renamed, so a reader never sees half a picture.
    const std::string tmp = fullPath + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Buffered bytes may reach the disk only at the close, so a failed close counts as a failed
    // write.
    if (f) ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), fullPath.c_str()) == 0;
    if (!ok) {
        // Logged before the remove, which could change errno.
        log("image: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
    }
    return ok;
}

namespace {

// Takes over `loaded` and frees it, even when the conversion fails.
Image fromSurface(SDL_Surface* loaded) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Image{};
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    // Copied row by row because SDL's pitch may exceed width * 4, while Image keeps no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}

// SDL2_image reads what the engine does not (JPEG, other kinds of PNG); opened when first needed.
SDL_Surface* loadWithSdlImage(SDL_RWops* in) {
    using Load = SDL_Surface* (*)(SDL_RWops*, int);
    // Looked up once; a failure is remembered too, so later calls do not search again.
    static const Load load = [] {
        void* handle = nullptr;
        return openLibrary("image", {"libSDL2_image-2.0.so.0", "libSDL2_image.so"}, handle)
                   ? reinterpret_cast<Load>(librarySymbol(handle, "IMG_Load_RW"))
                   : nullptr;
    }();
    if (!load) {
        // load(in, 1) below closes the stream itself, so it is closed here as well: callers give
        // `in` away on either path.
        SDL_RWclose(in);
        SDL_SetError("no picture library");
        return nullptr;
    }
    return load(in, 1);
}

} // namespace

Image Image::fromFile(const std::string& path) {
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* loaded = in ? loadWithSdlImage(in) : nullptr;
    if (!loaded) {
        log("image: cannot read %s: %s", path.c_str(), SDL_GetError());
        return Image{};
    }
    return fromSurface(loaded);
}

Image Image::decode(std::span<const std::uint8_t> bytes) {
    // The game's own pictures: read straight into RGBA, without a surface and its conversion.
    if (isPlainPng(bytes)) return decodePng(bytes);
    // SDL takes the size as an int, so a larger buffer is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return Image{};
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = in ? loadWithSdlImage(in) : nullptr;
    return loaded ? fromSurface(loaded) : Image{};
}

} // namespace engine
