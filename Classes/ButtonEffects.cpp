#include "ButtonEffects.h"

#include "ScreenMetrics.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/services.h>
#include <engine/sprite.h>

using namespace engine;

RefPtr<Action> pulseAction() {
    return Sequence::create({ScaleTo::create(0.2, meanScale(1.1f)), ScaleTo::create(0.2, meanScale())});
}

RefPtr<Action> wobbleAction() {
    return RepeatForever::create(Sequence::create({RotateBy::create(1.0, -5.0f), RotateBy::create(1.0, 5.0f)}));
}

Sprite* addSprite(Node& parent, const char* file, float designX, float designY, float scaleX, float scaleY,
                  int zOrder) {
    auto* sprite = parent.addChild(Sprite::create(file), zOrder);
    sprite->setPosition(designPoint(designX, designY));
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    return sprite;
}

void playEffect(const char* file) { audio().playEffect(file); }
