/*
 * Turns the shared ScalePixels value into an anchor and a vertical scale, either animated or at
 * once, and gives screens small helpers for touches.
 */
#include "ScreenLayer.h"

#include "GameState.h"

#include <engine/actions.h>
#include <engine/log.h>

#include <cmath>

// Anchors the layer on the edge that must stay put and returns the vertical scale.
float ScreenLayer::applyFitRule() {
    // The sign picks the fixed edge: 90 keeps the top and scales to 0.9, -90 keeps the bottom and
    // scales to 0.9.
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
    // applyFitRule runs while the action is built, so the anchor changes at once and only the
    // scale takes 0.5 s.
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

bool ScreenLayer::keepTouch(const std::vector<engine::Touch*>& touches) {
    if (touches.empty()) return false;
    touchPoint = convertTouchToNodeSpace(*touches.front());
    return true;
}

void ScreenLayer::logTouchEnded() const {
    engine::log("touch ended at %d, %d", static_cast<int>(std::lround(touchPoint.x)),
                static_cast<int>(std::lround(touchPoint.y)));
}

bool ScreenLayer::hits(const engine::Node* node, engine::Point p) {
    return node && node->boundingBox().containsPoint(p);
}
