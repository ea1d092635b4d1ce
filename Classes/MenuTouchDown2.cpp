#include "MenuTouchDown2.h"

#include <engine/director.h>

using namespace engine;

RefPtr<MenuTouchDown2> MenuTouchDown2::create() { return create(std::vector<RefPtr<MenuItem>>{}); }

RefPtr<MenuTouchDown2> MenuTouchDown2::create(std::initializer_list<RefPtr<MenuItem>> items) {
    return create(std::vector<RefPtr<MenuItem>>(items));
}

RefPtr<MenuTouchDown2> MenuTouchDown2::create(const std::vector<RefPtr<MenuItem>>& items) {
    auto menu = makeRef<MenuTouchDown2>();
    menu->initWithItems(items);
    return menu;
}

void MenuTouchDown2::registerWithTouchDispatcher() {
    Director::instance().touchDispatcher().addTargetedHandler(this, kPriority, false);
}

bool MenuTouchDown2::onTouchBegan(Touch* touch) {
    if (!beginTracking(touch)) return false;
    m_selectedItem->activate();
    return true;
}

void MenuTouchDown2::onTouchEnded(Touch* touch) {
    checkTracking("MenuTouchDown2::onTouchEnded", __FILE__, __func__, __LINE__);
    recordEnd(*touch);
    unselectCurrent();
    m_state = State::Waiting;
}
