#pragma once

#include <engine/render_texture.h>

#include <string>

namespace engine {
class Node;
}

/// The picture every capture overwrites and the share sheet shares, in the writable folder.
inline constexpr const char* kSavedPicture = "Image_Save.png";

/// The full path of "Image_Save.png".
std::string savedPicturePath();

/// Empties the texture cache, then draws `subject` as it stands in its scene into a render
/// texture of the whole window; null (logged by the engine) when none can be made.
engine::RefPtr<engine::RenderTexture> drawWindow(engine::Node& subject);

/// Writes `picture` as "Image_Save.png" in the writable folder; false, with the reason in the
/// log, when the file was not written (an empty picture is never written).
[[nodiscard]] bool saveCapture(const engine::Image& picture, bool withAlpha);

/// The end of every share button: saves the picture and, only once the file is written, logs
/// the success line (when `logSuccess`) and opens the share sheet on it. A picture that could
/// not be saved is never shared: the sheet would show an older one, or nothing.
void saveAndShare(const engine::Image& picture, bool withAlpha, bool logSuccess);
