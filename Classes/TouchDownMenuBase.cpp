/*
 * Records where a touch starts and ends around the engine menu's own item tracking; a move or
 * cancel in the wrong state is logged but still handled.
 */
#include "TouchDownMenuBase.h"

#include <engine/log.h>

using namespace engine;

bool TouchDownMenuBase::beginTracking(Touch* touch) {
    beganPoint = touch->getLocation();
    // The fraction is cut off, so 412.7 becomes 412; beganPoint keeps the exact value.
    beganY = static_cast<int>(beganPoint.y);
    return selectItemForTouch(*touch);
}

void TouchDownMenuBase::onTouchMoved(Touch* touch) {
    checkTracking("TouchDownMenu::onTouchMoved", __FILE__, __func__, __LINE__);
    followTouch(*touch);
}

void TouchDownMenuBase::onTouchCancelled(Touch* /*touch*/) {
    checkTracking("TouchDownMenu::onTouchCancelled", __FILE__, __func__, __LINE__);
    stopTracking();
}

void TouchDownMenuBase::recordEnd(const Touch& touch) {
    endedPoint = touch.getLocation();
    endedY = static_cast<int>(endedPoint.y);
}

void TouchDownMenuBase::checkTracking(const char* handler, const char* file, const char* function, int line) const {
    if (getState() != State::TrackingTouch)
        log("Assert failed: [%s] -- invalid state (%s, function %s, line %d)", handler, file, function, line);
}
