#pragma once

#include <engine/layer.h>

/// Base of every screen layer (title, level and the phases): the view fit that lets the
/// Java layer's banner squash the screen vertically to ScalePixels % of its height.
class ScreenLayer : public engine::Layer {
public:
    /// Every frame: when a fit request is pending, animate over 0.5 s to it and consume it.
    void ScaleMyView();
    /// During a build: apply the current fit at once and consume any pending request.
    void ScaleMyView_Init();

protected:
    /// Runs ScaleMyView on every frame from now until the screen is replaced.
    void scheduleViewFit();

private:
    float applyFitRule();
};
