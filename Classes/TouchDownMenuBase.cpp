#include "TouchDownMenuBase.h"

#include <engine/log.h>

using namespace engine;

bool TouchDownMenuBase::beginTracking(Touch* touch) {
    beganPoint = touch->getLocation();
    beganY = static_cast<int>(beganPoint.y);
    if (m_state != State::Waiting || !isVisible() || !m_enabled || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(*touch);
    if (!item) return false;
    m_state = State::TrackingTouch;
    m_selectedItem = item;
    item->selected();
    return true;
}

void TouchDownMenuBase::onTouchMoved(Touch* touch) {
    checkTracking("TouchDownMenu::onTouchMoved", __FILE__, __func__, __LINE__);
    MenuItem* item = itemForTouch(*touch);
    if (item == m_selectedItem) return;
    unselectCurrent();
    m_selectedItem = item;
    if (m_selectedItem) m_selectedItem->selected();
}

void TouchDownMenuBase::onTouchCancelled(Touch* /*touch*/) {
    checkTracking("TouchDownMenu::onTouchCancelled", __FILE__, __func__, __LINE__);
    unselectCurrent();
    m_state = State::Waiting;
}

void TouchDownMenuBase::recordEnd(const Touch& touch) {
    endedPoint = touch.getLocation();
    endedY = static_cast<int>(endedPoint.y);
}

void TouchDownMenuBase::unselectCurrent() {
    if (m_selectedItem) m_selectedItem->unselected();
}

void TouchDownMenuBase::checkTracking(const char* handler, const char* file, const char* function, int line) const {
    if (m_state != State::TrackingTouch)
        log("Assert failed: [%s] -- invalid state (%s, function %s, line %d)", handler, file, function, line);
}
