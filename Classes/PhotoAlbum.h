#pragma once

#include <engine/render_texture.h>

#include <memory>

/// Keeps every picture the camera takes, beside the one file each capture overwrites. The
/// desktop installs an album; a platform that keeps its pictures elsewhere installs none.
class PhotoAlbum {
public:
    virtual ~PhotoAlbum() = default;
    /// Keeps a picture just taken. Called on the main thread in the middle of a frame: it must
    /// return at once and leave the slow work (encoding, writing) to later or elsewhere.
    virtual void keep(engine::Image picture) = 0;
};

/// The album in use, or null when none is installed.
PhotoAlbum* photoAlbum();
/// Installs an album (null: none) and returns the previous one.
std::unique_ptr<PhotoAlbum> setPhotoAlbum(std::unique_ptr<PhotoAlbum> album);
