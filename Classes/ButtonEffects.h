#pragma once

#include <engine/action.h>
#include <engine/geometry.h>

#include <string>

namespace engine {
class MenuItem;
class Node;
class Sprite;
} // namespace engine

/// Scale up to 1.1 times the mean scale and back, 0.2 s each way: the tap acknowledgement.
engine::RefPtr<engine::Action> pulseAction();

/// Rocks a button 5° back and forth for ever, 1.0 s each way.
engine::RefPtr<engine::Action> wobbleAction();

/// Rocks a button or an item to -5°, 5° and back, 0.1 s each: a tap on it took effect.
engine::RefPtr<engine::Action> wiggleAction();

/// A page arrow pressed: down to 0.8 times the mean scale in 0.2 s, back in 0.3 s.
engine::RefPtr<engine::Action> pressAction();

/// A tap on a page arrow: refused (false) while the arrow is dimmed or still pressed; otherwise it
/// is pressed and the arrow the other way lights up.
bool pressPageArrow(engine::MenuItem& pressed, engine::MenuItem& other);

/// The settings panel's menu button inviting the child back to the phases, for ever.
engine::RefPtr<engine::Action> menuInviteAction();

/// A sprite of `file` added to `parent` at a z-order, placed at a point of the parent's space and
/// scaled.
engine::Sprite* addSpriteAt(engine::Node& parent, const std::string& file, engine::Point at, float scaleX, float scaleY,
                            int zOrder = 0);

/// The same at a design point.
engine::Sprite* addSprite(engine::Node& parent, const std::string& file, float designX, float designY, float scaleX,
                          float scaleY, int zOrder = 0);

/// Plays an effect through the engine's audio (the effects volume decides if it is heard).
void playEffect(const char* file);
