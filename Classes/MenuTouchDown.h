#pragma once

#include "TouchDownMenuBase.h"

/// A menu for items inside scroll views: it sits below the scroll view in touch order
/// (priority 1, swallowing what it claims) and fires on release only inside the visible
/// band of the item lists, from 300 to 900 design units up.
class MenuTouchDown : public TouchDownMenuBase {
public:
    static constexpr int kPriority = 1;

    static engine::RefPtr<MenuTouchDown> create(std::initializer_list<engine::RefPtr<engine::MenuItem>> items = {}) {
        return withItems<MenuTouchDown>(items);
    }
    static engine::RefPtr<MenuTouchDown> create(const std::vector<engine::RefPtr<engine::MenuItem>>& items) {
        return withItems<MenuTouchDown>(items);
    }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;
};
