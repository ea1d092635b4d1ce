#pragma once

#include <engine/layer.h>
#include <engine/menu_item.h>

#include <array>

/// The language pop-up of the title and level screens: eleven language buttons and a close
/// button over a backdrop that swallows every other touch.
class LanguageSelection : public engine::Layer {
public:
    static constexpr int kBackdropTag = 1000;
    static constexpr int kCloseTag = 1001;

    static engine::RefPtr<LanguageSelection> create();

    /// The callback of every item of the pop-up, by the item's tag.
    void Button_TouchMethod(engine::MenuItem* item);

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    engine::Size windowSize;
    float scaleX = 0;
    float scaleY = 0;
    engine::MenuItemImage* backdrop = nullptr;
    engine::MenuItemImage* closeButton = nullptr;
    std::array<engine::MenuItemImage*, 11> languageButtons{};
    engine::Point touchLocation;

private:
    void init();
    engine::MenuItemImage* addItem(const std::string& file, int tag, engine::Point position, float scale);
    void moveAway();
    void pickLanguage(int id);
    void close();
};

/// Removes `popup` from `owner` if it is that screen's pop-up (which frees it); a pop-up that is
/// gone or belongs to another screen is left alone.
void closeLanguagePopup(engine::Node* owner, LanguageSelection* popup);
