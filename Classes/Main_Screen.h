#pragma once

#include "ScreenLayer.h"

#include <engine/scene.h>
#include <engine/sprite.h>

#include <string>
#include <vector>

namespace engine {
class SkeletonAnimation;
}

/// The title screen: the animated princess beside the title, play, the sound and music
/// switches, the language pop-up, and two toys (the title and the camera).
class Main_Screen : public ScreenLayer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<Main_Screen> create();
    /// The pictures its build shows, for the language and the sound switches as they stand now.
    static std::vector<std::string> pictures();

    void showPopup();
    void TitleVocal();
    void TouchEnable();
    void EnableKeyBackButton();
    void RandomExpression();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    engine::Sprite* background = nullptr;
    engine::Sprite* languageButton = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* effectsButton = nullptr;
    engine::Sprite* musicButton = nullptr;
    engine::Sprite* titleStripe = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* titleStarLeft = nullptr;
    engine::Sprite* titleStarRight = nullptr;
    engine::SkeletonAnimation* princess = nullptr;
    engine::Sprite* flashSprite = nullptr;
    engine::Sprite* cameraButton = nullptr;

private:
    void init();
    void chooseLanguage();
    void addButtons();
    void addTitle();
    void addPrincessAndCamera();
    void startActions();

    void pressPlay();
    void toggleMusic();
    void toggleEffects();
    void openLanguages();
    void playWithTitle();
    void playWithCamera();
};

/// The princess's idle animation for a random number's low four bits.
[[nodiscard]] const char* princessAnimation(unsigned r);
