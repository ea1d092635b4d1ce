#pragma once

#include "TouchDownMenuBase.h"

/// A menu that fires its item the moment the finger lands and lets the same touch go on to
/// other handlers (priority 0, not swallowing), so a tool can be picked up and dragged in
/// one gesture. Lifting the finger fires nothing.
class MenuTouchDown2 : public TouchDownMenuBase {
public:
    static constexpr int kPriority = 0;

    static engine::RefPtr<MenuTouchDown2> create(std::initializer_list<engine::RefPtr<engine::MenuItem>> items = {}) {
        return withItems<MenuTouchDown2>(items);
    }
    static engine::RefPtr<MenuTouchDown2> create(const std::vector<engine::RefPtr<engine::MenuItem>>& items) {
        return withItems<MenuTouchDown2>(items);
    }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;
};
