#pragma once

#include "PrincessScreen.h"

#include <engine/menu.h>
#include <engine/menu_item.h>
#include <engine/render_texture.h>
#include <engine/scene.h>
#include <engine/sprite.h>

#include <array>

class ParticleSetup;

/// The photo shoot at the end of the wardrobe: the dressed princess before a backdrop, a camera
/// that takes her picture in a frame and shows it as a print, and a share button.
class photoShoot : public PrincessScreen {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<photoShoot> create();

    void EnableKeyBackButton();
    /// The menu button: back to the phase chooser at once, silently.
    void moveToLevel();
    /// The camera's picture: the scene in its frame, without the camera and the buttons, saved
    /// and shown as a tilted print that shrinks away. Touches stay off for 7.6 s.
    void capture();
    void setTouch();
    /// A compliment on the picture, picked at random.
    void sound();
    /// The share button: the whole screen without the buttons, saved, then the share sheet.
    void Share();
    void changeShareButtonFlag();
    void enableLevel();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    ParticleSetup* particles = nullptr;
    engine::Sprite* background = nullptr;
    int shareBusy = 0;
    std::array<engine::Sprite*, 8> flowers{};
    engine::Sprite* camera = nullptr;
    engine::Sprite* cameraFlash = nullptr;
    engine::Sprite* cameraHotspot = nullptr;
    engine::Sprite* photoFrame = nullptr;
    engine::MenuItemImage* menuItem = nullptr;
    engine::MenuItemImage* shareItem = nullptr;
    engine::Menu* menuHolder = nullptr;
    engine::Menu* shareHolder = nullptr;
    /// The last camera capture.
    engine::RefPtr<engine::RenderTexture> renderTexture;
    /// The print on screen (the last one taken), or null.
    engine::Sprite* photo = nullptr;

private:
    void init();
    void addBackdrop();
    void addCamera();
    void addPrincess();
    void addButtons();
    void setButtonsVisible(bool visible);
    void printPhoto(const engine::Image& picture);
};
