#pragma once

#include <string>

/// Shows a saved picture to the player outside the game: the desktop's default viewer, or in a
/// browser its share sheet (a download where there is none). Returns at once.
void openPictureViewer(const std::string& path);
