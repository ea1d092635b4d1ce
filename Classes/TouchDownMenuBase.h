#pragma once

#include <engine/menu.h>

/// What the two touch-down menus share: the engine menu's item handling, selection and
/// activation, with the touch's start and end recorded and the common moved / cancelled steps.
class TouchDownMenuBase : public engine::Menu {
public:
    engine::Point beganPoint;
    engine::Point endedPoint;
    int beganY = 0;
    int endedY = 0;

    void onTouchMoved(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

protected:
    /// A new menu of type M holding `items`: the factories both touch-down menus share.
    template <class M>
    static engine::RefPtr<M> withItems(const std::vector<engine::RefPtr<engine::MenuItem>>& items) {
        auto menu = engine::makeRef<M>();
        menu->initWithItems(items);
        return menu;
    }
    /// Records the start and selects the item under the touch; false refuses the touch.
    [[nodiscard]] bool beginTracking(engine::Touch* touch);
    /// Records the end of the touch.
    void recordEnd(const engine::Touch& touch);
    /// Logs a touch that arrives while nothing is tracked; handling goes on.
    void checkTracking(const char* handler, const char* file, const char* function, int line) const;
};
