#include "ScreenLayer.h"

#include "GameState.h"

#include <engine/actions.h>

// Anchors the layer on the edge that must stay put and returns the vertical scale.
float ScreenLayer::applyFitRule() {
    const float p = ScalePixels;
    if (p < 0) {
        setAnchorPoint({0.5f, 0.0f});
        return -p / 100.0f;
    }
    setAnchorPoint({0.5f, 1.0f});
    return p / 100.0f;
}

void ScreenLayer::ScaleMyView() {
    if (!IsScaleWithAnimation) return;
    runAction(engine::ScaleTo::create(0.5, 1.0f, applyFitRule()));
    IsScaleWithAnimation = false;
}

void ScreenLayer::ScaleMyView_Init() {
    setScaleY(applyFitRule());
    IsScaleWithAnimation = false;
}

void ScreenLayer::scheduleViewFit() {
    schedule([this](float) { ScaleMyView(); }, 0.0f, "ScaleMyView");
}
