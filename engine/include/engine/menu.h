#pragma once

#include "engine/layer.h"
#include "engine/menu_item.h"

#include <initializer_list>
#include <vector>

namespace engine {

/// A layer of menu items. The standard menu takes touches one at a time ahead of every
/// other handler (priority kHandlerPriority) and swallows those it claims: it selects the
/// item under the finger on began, follows the finger on moved, fires on ended if the
/// finger is still on the item, and unselects on cancelled. Subclasses may override the
/// four touch handlers and registerWithTouchDispatcher() and build them from the protected
/// steps the standard handlers use.
/// A menu starts at (0, 0), so its items' positions are window positions until it is moved.
class Menu : public Layer {
public:
    enum class State { Waiting, TrackingTouch };
    /// The standard menu's touch priority, ahead of everything else.
    static constexpr int kHandlerPriority = -128;

    /// An empty menu.
    static RefPtr<Menu> create();
    /// A menu of items (nulls are skipped).
    static RefPtr<Menu> create(std::initializer_list<RefPtr<MenuItem>> items);
    static RefPtr<Menu> create(const std::vector<RefPtr<MenuItem>>& items);
    Menu();

    /// Adds items as children (nulls are skipped); for subclasses' factories.
    void initWithItems(const std::vector<RefPtr<MenuItem>>& items);
    /// Menus take touches only while enabled.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    /// Stacks the items top to bottom, centred on the menu's origin, `padding` points apart.
    void alignItemsVerticallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    /// Registers as a targeted handler at kHandlerPriority, swallowing.
    void registerWithTouchDispatcher() override;

    State getState() const { return m_state; }
    MenuItem* getSelectedItem() const { return m_selectedItem.get(); }
    /// The enabled, visible item whose rectangle holds the touch, or null.
    MenuItem* itemForTouch(const Touch& touch) const;

protected:
    /// Starts tracking the item under the touch and shows it selected; false (nothing changes)
    /// while already tracking, disabled, hidden in the tree, or when no item is under the touch.
    bool selectItemForTouch(const Touch& touch);
    /// Moves the selection, and its look, to the item under the touch or to none.
    void followTouch(const Touch& touch);
    /// Fires the selected item, if any; the menu and the item live through its callback.
    void activateSelectedItem();
    /// Back to waiting: the selected item, if any, loses its look and is forgotten.
    void stopTracking();

    void detachFromRunningScene() override;

    State m_state = State::Waiting;
    RefPtr<MenuItem> m_selectedItem; // kept alive even if removed while pressed
    bool m_enabled = true;
};

} // namespace engine
