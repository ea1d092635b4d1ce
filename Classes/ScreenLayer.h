#pragma once

#include <engine/layer.h>

#include <vector>

/// Base of every screen layer (title, level and the phases): the view fit that lets the
/// Java layer's banner squash the screen vertically to ScalePixels % of its height, the
/// touch bookkeeping the screens share, and what a share capture leaves out.
class ScreenLayer : public engine::Layer {
public:
    /// Every frame: when a fit request is pending, animate over 0.5 s to it and consume it.
    void ScaleMyView();
    /// During a build: apply the current fit at once and consume any pending request.
    void ScaleMyView_Init();

    /// A share capture is about to draw the screen: hide what the picture must not show.
    virtual void hideForCapture() {}
    /// The capture has been drawn: show again what hideForCapture hid.
    virtual void restoreAfterCapture() {}

    /// The last touch location, in the layer's space.
    engine::Point touchPoint;

protected:
    /// Keeps the first touch of a set (the game takes any one) in `touchPoint`; false when empty.
    bool keepTouch(const std::vector<engine::Touch*>& touches);
    /// Writes `touchPoint`, rounded to whole numbers, to the log.
    void logTouchEnded() const;
    /// True when `p` (in the layer's space) lies in the node's bounding box.
    static bool hits(const engine::Node* node, engine::Point p);

    /// Runs ScaleMyView on every frame from now until the screen is replaced.
    void scheduleViewFit();

private:
    float applyFitRule();
};
