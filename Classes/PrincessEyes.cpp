/*
 * Moves the two eye balls around their recorded rest places. recordEyeHomes must run first,
 * because leaning and gliding back both work from those places.
 */
#include "PrincessEyes.h"

#include "ScreenMetrics.h"

#include <engine/actions.h>

using namespace engine;

namespace {

constexpr float kEyeFollowAbove = 250; // design units: below it the finger is on the tray

} // namespace

void PrincessEyes::recordEyeHomes() {
    leftEyeHome = leftEye->getPosition();
    rightEyeHome = rightEye->getPosition();
}

void PrincessEyes::followFinger(Point finger) {
    if (finger.y <= kEyeFollowAbove * POSY) {
        eyesToRest();
        return;
    }
    // Measured from the rest place, not from where the eye is now, so repeated moves do not add
    // up.
    leftEye->setPosition(leftEyeHome + (finger - leftEyeHome) * eyeFollowFactor);
    rightEye->setPosition(rightEyeHome + (finger - rightEyeHome) * eyeFollowFactor);
}

void PrincessEyes::eyesToRest() {
    // Ends an earlier glide first, so that two never pull at the same eye.
    leftEye->stopAllActions();
    leftEye->runAction(MoveTo::create(0.2, leftEyeHome));
    rightEye->stopAllActions();
    rightEye->runAction(MoveTo::create(0.2, rightEyeHome));
}
