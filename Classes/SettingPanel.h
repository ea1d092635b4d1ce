#pragma once

#include <engine/layer.h>
#include <engine/menu.h>
#include <engine/menu_item.h>
#include <engine/render_texture.h>

/// The folding side panel of the play phases: one settings button that pops out, one after
/// the other, back to the phase chooser, music, sound effects and share.
class SettingPanel : public engine::Layer {
public:
    static engine::RefPtr<SettingPanel> create();

    /// Opens the panel if closed, closes it if open; ignored while the settings button animates.
    void Setting();
    /// Back to the phase chooser.
    void Menu();
    /// Toggles sound effects.
    void Sound();
    /// Toggles the background music.
    void Sound_bg();
    /// Captures the phase without the panel, saves "Image_Save.png" and, once it is written,
    /// opens the share sheet.
    void Share();
    void ShareButtonFlagChange();
    /// Switch touches on the menu, music, sound and share holders (never the settings holder).
    void fun_settingTouchOn();
    void fun_settingTouchOff();
    /// Places the five holders along the top of the screen.
    void left_side_panel();
    /// Shows or hides the five items; positions, scales and the open state stay.
    void SettingShow();
    void SettingHide();

    int shareBusy = 0;
    engine::MenuItemImage* settingItem = nullptr;
    engine::Menu* settingHolder = nullptr;
    engine::MenuItemImage* menuItem = nullptr;
    engine::Menu* menuHolder = nullptr;
    engine::MenuItemImage* soundItem = nullptr;
    engine::Menu* soundHolder = nullptr;
    engine::MenuItemImage* musicItem = nullptr;
    engine::Menu* musicHolder = nullptr;
    engine::MenuItemImage* shareItem = nullptr;
    engine::Menu* shareHolder = nullptr;

private:
    void init();
    engine::MenuItemImage* addButton(const char* file, void (SettingPanel::*callback)(), float scale, int zOrder,
                                     bool touchable, engine::Menu** holder);
    void setItemsVisible(bool visible);
    engine::Image captureForShare(bool wholeScene);
};
