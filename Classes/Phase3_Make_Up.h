#pragma once

#include "ScreenLayer.h"

#include <engine/scene.h>
#include <engine/sprite.h>

/// The make-up table.
class Phase3_Make_Up : public ScreenLayer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<Phase3_Make_Up> create();

    /// Two seconds in: the back key works and the princess says it is time to get ready.
    void mainsound();
    void keyBackClicked() override;

    /// The share capture leaves the tool tray out; a tray the phase had hidden stays hidden.
    void hideForCapture() override;
    void restoreAfterCapture() override;

    /// The tool tray.
    engine::Sprite* sidePanel = nullptr;

private:
    void init();
    bool trayHiddenForCapture = false;
};
