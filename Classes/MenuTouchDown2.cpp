/*
 * The item fires inside onTouchBegan, once beginTracking has accepted the touch; a refused touch
 * returns false, and the release only records its end and stops tracking.
 */
#include "MenuTouchDown2.h"

#include <engine/director.h>

using namespace engine;

void MenuTouchDown2::registerWithTouchDispatcher() {
    Director::instance().getTouchDispatcher().addTargetedHandler(this, kPriority, false);
}

bool MenuTouchDown2::onTouchBegan(Touch* touch) {
    if (!beginTracking(touch)) return false;
    activateSelectedItem();
    return true;
}

void MenuTouchDown2::onTouchEnded(Touch* touch) {
    checkTracking("MenuTouchDown2::onTouchEnded", __FILE__, __func__, __LINE__);
    recordEnd(*touch);
    stopTracking();
}
