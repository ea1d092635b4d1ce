#pragma once

#include "ScreenLayer.h"

#include <engine/scene.h>
#include <engine/sprite.h>

/// The phase chooser: four phase buttons slide into a two-by-two grid; back returns to the
/// title screen; the language button opens the language pop-up.
class Level_Screen : public ScreenLayer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<Level_Screen> create();

    void TouchEnable();
    void EnableKeyback();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    engine::Sprite* background = nullptr;
    engine::Sprite* overlay = nullptr;
    engine::Sprite* spaButton = nullptr;
    engine::Sprite* makeupButton = nullptr;
    engine::Sprite* dressupButton = nullptr;
    engine::Sprite* hiddenButton = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* languageButton = nullptr;
    engine::Point slotA, slotB, slotC, slotD;

private:
    void init();
    void addPhaseButtons();
    void startEntrance();
    struct PhaseChoice {
        engine::Sprite* button;
        engine::Point slot;
        engine::RefPtr<engine::Scene> (*scene)();
        double fade; // seconds of the round fade into the phase
    };
    void choosePhase(const PhaseChoice& phase);
    void goBack();
    void openLanguages();
    void stopInput();
};
