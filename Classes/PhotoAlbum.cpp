/*
 * Keeps the one album slot that the whole program shares, empty until an album is installed.
 */
#include "PhotoAlbum.h"

namespace {
std::unique_ptr<PhotoAlbum>& installed() {
    static std::unique_ptr<PhotoAlbum> album;
    return album;
}
} // namespace

PhotoAlbum* photoAlbum() { return installed().get(); }

std::unique_ptr<PhotoAlbum> setPhotoAlbum(std::unique_ptr<PhotoAlbum> album) {
    // After the swap the parameter holds the previous album, so returning it hands ownership to
    // the caller.
    installed().swap(album);
    return album;
}
