#pragma once

#include "ScreenLayer.h"

#include <engine/scene.h>

/// The hidden-object playroom.
class Phase4_HiddenObject : public ScreenLayer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<Phase4_HiddenObject> create();

    /// Two seconds in: the back key works and the princess asks to find the objects.
    void mainsound();
    void keyBackClicked() override;

private:
    void init();
};
