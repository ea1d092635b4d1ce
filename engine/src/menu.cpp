/*
 * A layer that lays out items and turns a touch into a press on one of them. The start of a touch
 * selects the topmost item hit and enters TrackingTouch, moves carry the highlight along, and the
 * end activates the item if the touch is still on it. Cancelling or leaving the scene drops the
 * selection, and each of these endings returns to Waiting.
 */
#include "engine/menu.h"

#include "engine/director.h"

namespace engine {

RefPtr<Menu> Menu::create() { return makeRef<Menu>(); }

RefPtr<Menu> Menu::create(std::initializer_list<RefPtr<MenuItem>> items) {
    return create(std::vector<RefPtr<MenuItem>>(items));
}

RefPtr<Menu> Menu::create(const std::vector<RefPtr<MenuItem>>& items) {
    auto menu = makeRef<Menu>();
    menu->initWithItems(items);
    return menu;
}

Menu::Menu() {
    setCascadeOpacityEnabled(true);
    // Only sets the flag, as the menu is not running yet; registration follows when it enters the
    // scene.
    setTouchEnabled(true);
}

void Menu::initWithItems(const std::vector<RefPtr<MenuItem>>& items) {
    for (const auto& item : items)
        if (item) addChild(item);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding cancels the gap added after the last child. Two items 40 high with
    // padding 10 give 90, so y starts at 45 and the centres land at 25 and -25. This relies on the
    // centred anchor that MenuItem sets.
    float height = -padding;
    for (const auto& child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (const auto& child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::registerWithTouchDispatcher() {
    Director::instance().getTouchDispatcher().addTargetedHandler(this, kHandlerPriority, true);
}

MenuItem* Menu::itemForTouch(const Touch& touch) const {
    const Point local = convertTouchToNodeSpace(touch);
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) { // topmost first
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->getRect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::selectItemForTouch(const Touch& touch) {
    // Requiring Waiting refuses a second touch while one is tracked.
    if (m_state != State::Waiting || !m_enabled || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_selectedItem = item;
    m_state = State::TrackingTouch;
    m_selectedItem->selected();
    return true;
}

void Menu::followTouch(const Touch& touch) {
    MenuItem* item = itemForTouch(touch);
    if (item == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    // May become null when the touch slides off the items; the state stays TrackingTouch, so
    // sliding back highlights again.
    m_selectedItem = item;
    if (m_selectedItem) m_selectedItem->selected();
}

void Menu::activateSelectedItem() {
    RefPtr<Menu> keep(this); // the item's callback may remove the menu
    RefPtr<MenuItem> item = m_selectedItem;
    if (item) item->activate();
}

bool Menu::onTouchBegan(Touch* touch) { return selectItemForTouch(*touch); }

void Menu::onTouchMoved(Touch* touch) { followTouch(*touch); }

void Menu::onTouchEnded(Touch* touch) {
    RefPtr<Menu> keep(this); // the item's callback may remove the menu
    RefPtr<MenuItem> item = std::move(m_selectedItem);
    // Selection and state are reset before the callback, so it finds the menu ready for a new
    // touch, and a detach from inside it has nothing left to unselect.
    m_state = State::Waiting;
    if (!item) return;
    item->unselected();
    if (itemForTouch(*touch) == item.get()) item->activate();
}

void Menu::onTouchCancelled(Touch*) { stopTracking(); }

void Menu::stopTracking() {
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem.reset();
    m_state = State::Waiting;
}

void Menu::detachFromRunningScene() {
    // Once the handler is gone no end event would reset the state, and a menu left in
    // TrackingTouch would refuse touches after re-entering.
    stopTracking();
    Layer::detachFromRunningScene();
}

} // namespace engine
