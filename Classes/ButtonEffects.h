#pragma once

#include <engine/action.h>

namespace engine {
class Node;
class Sprite;
} // namespace engine

/// Scale up to 1.1 times the mean scale and back, 0.2 s each way: the tap acknowledgement.
engine::RefPtr<engine::Action> pulseAction();

/// Rocks a button 5° back and forth for ever, 1.0 s each way.
engine::RefPtr<engine::Action> wobbleAction();

/// A sprite of `file` added to `parent` at a z-order, placed at a design point and scaled.
engine::Sprite* addSprite(engine::Node& parent, const char* file, float designX, float designY, float scaleX,
                          float scaleY, int zOrder = 0);

/// Plays an effect through the engine's audio (the effects volume decides if it is heard).
void playEffect(const char* file);
