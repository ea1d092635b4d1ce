#pragma once

#include "engine/node.h"

namespace engine {

/// The root of what is on screen. Like a layer it fills the window with its bottom-left
/// corner at its position and its anchor as the pivot only.
class Scene : public Node {
public:
    /// An empty scene.
    static RefPtr<Scene> create();
    Scene();
};

} // namespace engine
