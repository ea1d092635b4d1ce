#pragma once

#include "PrincessScreen.h"

#include <engine/scene.h>
#include <engine/sprite.h>

#include <array>

class ParticleSetup;

/// The hidden-object playroom: ten objects to find, each flying to its place on the tray, with
/// the dressed princess in the middle of the room. Object n sits at index n - 1 of the arrays.
class Phase4_HiddenObject : public PrincessScreen {
public:
    static constexpr int kObjects = 10;
    /// Per object: not found yet, flying to the tray, arrived with its thumbnail coloured.
    enum ObjectState { kHidden = 0, kFlying = 2, kArrived = 3 };

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<Phase4_HiddenObject> create();

    /// Two seconds in: the back key works and the princess asks to find the objects.
    void mainsound();
    /// The end of object n's flight: its thumbnail turns coloured, with a chime and a sparkle.
    void changeTexture(int n);
    /// All ten found: the celebration, then back to the phase chooser 2 s later.
    void fullScreenParticle();
    void viewComplete();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    ParticleSetup* particles = nullptr;
    int foundCount = 0;
    engine::Sprite* background = nullptr;
    engine::Sprite* tray = nullptr;
    engine::Sprite* teddy = nullptr;
    std::array<engine::Sprite*, kObjects> objectSprites{};
    engine::Sprite* necklace = nullptr;
    std::array<engine::Sprite*, kObjects> thumbnails{};
    engine::Sprite* clockFace = nullptr;
    engine::Sprite* hourHand = nullptr;
    engine::Sprite* minuteHand = nullptr;
    engine::Sprite* secondHand = nullptr;
    std::array<int, kObjects> objectState{};

private:
    void init();
    void addObjects();
    void addPrincess();
    void addThumbnails();
    void addClock();
    /// The number of the first object not yet found whose box holds the touch, or 0.
    int objectUnderTouch() const;
    void find(int n);
};
