#pragma once

#include "ScreenLayer.h"

#include <engine/menu.h>
#include <engine/menu_item.h>
#include <engine/scene.h>

/// The wardrobe; done leads, three seconds later, to the photo shoot.
class Phase3_Dressup : public ScreenLayer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<Phase3_Dressup> create();

    /// Three seconds in: the back key works and the princess says it is time to dress up.
    void mainsound();
    /// The done button: the princess admires herself, then the photo shoot follows.
    void done();
    void viewComplete();
    void keyBackClicked() override;

    /// Shows or hides the wardrobe's own controls (the share capture leaves them out).
    void setControlsVisible(bool visible);
    void hideForCapture() override { setControlsVisible(false); }
    void restoreAfterCapture() override { setControlsVisible(true); }

    engine::MenuItemImage* dressButton = nullptr;
    engine::MenuItemImage* hairButton = nullptr;
    engine::MenuItemImage* accessoriesButton = nullptr;
    engine::MenuItemImage* shoesButton = nullptr;
    engine::MenuItemImage* doneButton = nullptr;
    engine::Menu* doneHolder = nullptr;
    int lastHairTag = 0;

private:
    void init();
};
