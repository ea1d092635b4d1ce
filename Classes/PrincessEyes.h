#pragma once

#include <engine/geometry.h>
#include <engine/sprite.h>

/// The princess's eye balls, which lean towards a finger above the tray line and glide back to
/// rest below it. Every screen that shows her close enough to see her eyes has them.
struct PrincessEyes {
    /// Takes the eyes' places as the places they rest at.
    void recordEyeHomes();
    /// Above the tray line the eyes lean towards `finger` at once; below it they go back to rest.
    void followFinger(engine::Point finger);
    /// Stops the eyes and glides them back to rest over 0.2 s.
    void eyesToRest();

    engine::Sprite* leftEye = nullptr;
    engine::Sprite* rightEye = nullptr;
    engine::Point leftEyeHome;
    engine::Point rightEyeHome;
    /// How far the eyes follow the finger.
    float eyeFollowFactor = 0;
};
