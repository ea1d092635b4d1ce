#pragma once

#include "ScreenLayer.h"

#include <engine/menu.h>
#include <engine/menu_item.h>
#include <engine/scene.h>

class ParticleSetup;

/// The photo shoot at the end of the wardrobe.
class photoShoot : public ScreenLayer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<photoShoot> create();

    void EnableKeyBackButton();
    /// The menu button: back to the phase chooser at once, silently.
    void moveToLevel();
    void keyBackClicked() override;

    int shareBusy = 0;
    ParticleSetup* particles = nullptr;
    engine::MenuItemImage* menuItem = nullptr;
    engine::Menu* menuHolder = nullptr;

private:
    void init();
};
