#pragma once

#include "ScreenLayer.h"

#include <engine/scene.h>

/// The facial spa.
class SpaView : public ScreenLayer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<SpaView> create();

    /// Two seconds in: the back key works and the princess asks for a treatment.
    void mainsound();
    void keyBackClicked() override;

private:
    void init();
};
