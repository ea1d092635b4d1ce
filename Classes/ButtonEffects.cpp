/*
 * Builds the button animations and places sprites by parent or design position. The actions are
 * made afresh on each call and left for the caller to run; pressPageArrow alone runs one itself
 * and changes opacity. Scale targets are absolute values from meanScale, so repeated taps do not
 * make a button grow or shrink step by step.
 */
#include "ButtonEffects.h"

#include "ScreenMetrics.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/menu_item.h>
#include <engine/services.h>
#include <engine/sprite.h>

using namespace engine;

RefPtr<Action> pulseAction() {
    return Sequence::create({ScaleTo::create(0.2, meanScale(1.1f)), ScaleTo::create(0.2, meanScale())});
}

// The turns are relative and cancel out, -5 + 5 = 0, so endless repeats do not drift from the
// starting angle.
RefPtr<Action> wobbleAction() {
    return RepeatForever::create(Sequence::create({RotateBy::create(1.0, -5.0f), RotateBy::create(1.0, 5.0f)}));
}

RefPtr<Action> wiggleAction() {
    return Sequence::create({RotateTo::create(0.1, -5.0f), RotateTo::create(0.1, 5.0f), RotateTo::create(0.1, 0.0f)});
}

RefPtr<Action> pressAction() {
    return Sequence::create({ScaleTo::create(0.2, meanScale(0.8f)), ScaleTo::create(0.3, meanScale())});
}

// The running-action check turns away a second tap during the 0.5 s press. The pressed arrow's own
// opacity is left as it is.
bool pressPageArrow(MenuItem& pressed, MenuItem& other) {
    if (pressed.getOpacity() != 255 || pressed.getNumberOfRunningActions() > 0) return false;
    pressed.runAction(pressAction());
    other.setOpacity(255);
    return true;
}

RefPtr<Action> menuInviteAction() {
    return RepeatForever::create(Sequence::create(
        {DelayTime::create(0.2), ScaleTo::create(0.5, meanScale(0.8f)), ScaleTo::create(0.5, meanScale(0.9f))}));
}

Sprite* addSpriteAt(Node& parent, const std::string& file, Point at, float scaleX, float scaleY, int zOrder) {
    auto* sprite = parent.addChild(Sprite::create(file), zOrder);
    sprite->setPosition(at);
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    return sprite;
}

Sprite* addSprite(Node& parent, const std::string& file, float designX, float designY, float scaleX, float scaleY,
                  int zOrder) {
    return addSpriteAt(parent, file, designPoint(designX, designY), scaleX, scaleY, zOrder);
}

void playEffect(const char* file) { audio().playEffect(file); }
