#pragma once

#include <engine/layer.h>
#include <engine/scene.h>

/// The studio's splash, shown for 2.0 s at launch; it ignores touches and the back key.
class SplashScreen : public engine::Layer {
public:
    /// The first picture the game shows, decoded by the host while its window opens: an asset
    /// folder without it is not the game's.
    static constexpr const char* kPicture = "splash_brimble.png";

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<SplashScreen> create();

    /// Leaves the splash for the title screen.
    void RunMyScene();

private:
    void init();
};
