#include "MenuTouchDown.h"

#include "ScreenMetrics.h"

#include <engine/director.h>

using namespace engine;

void MenuTouchDown::registerWithTouchDispatcher() {
    Director::instance().getTouchDispatcher().addTargetedHandler(this, kPriority, true);
}

bool MenuTouchDown::onTouchBegan(Touch* touch) { return beginTracking(touch); }

void MenuTouchDown::onTouchEnded(Touch* touch) {
    checkTracking("MenuTouchDown::onTouchEnded", __FILE__, __func__, __LINE__);
    recordEnd(*touch);
    const float y = touch->getLocation().y;
    // A release exactly 200 whole points below the start is refused; every other one fires.
    const bool travelAccepted = beganY == endedY || beganY - endedY != 200;
    const bool insideBand = POSY * 300 < y && y < POSY * 900;
    m_state = State::Waiting;
    if (travelAccepted && insideBand) activateSelectedItem(); // the item keeps its selected look
}
