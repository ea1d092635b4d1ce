#pragma once

#include "PrincessEyes.h"
#include "ScreenLayer.h"

#include <engine/sprite.h>

#include <array>
#include <string>

/// A screen where the dressed princess stands, rebuilt from the look values (the wardrobe, the
/// hidden-object room, the photo shoot): one builder for each piece that these screens draw alike,
/// and her living eyes, which follow the finger and blink. Each screen adds the shared pieces in
/// its own order, and adds what it alone shows. Pieces that exist only for a chosen look (the
/// lips, blush and eye-shadow sprites, one of the two hair sprites in the room and the photo
/// shoot) and pieces a screen does not show (the room's shoes and accessories) stay null.
class PrincessScreen : public ScreenLayer, public PrincessEyes {
public:
    /// Shows the closed eyes in place of the lashes for 0.2 s after a wait of 3 s.
    void eyeBlink();

    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;

    engine::Layer* characterLayer = nullptr;
    engine::Sprite* eyeWhiteSprite = nullptr;
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* eyeLashSprite = nullptr;
    engine::Sprite* blinkSprite = nullptr;
    engine::Sprite* dressSprite = nullptr;
    engine::Sprite* hairSprite = nullptr;
    engine::Sprite* hairDefault = nullptr;
    engine::Sprite* handLeft = nullptr;
    engine::Sprite* handRight = nullptr;
    engine::Sprite* lipsSprite = nullptr;
    engine::Sprite* blushSprite = nullptr;
    engine::Sprite* eyeShadowSprite = nullptr;
    engine::Sprite* earrings = nullptr;
    engine::Sprite* shoesSprite = nullptr;
    engine::Sprite* crownSprite = nullptr;
    engine::Sprite* handBagSprite = nullptr;
    engine::Sprite* creamSprite = nullptr;
    engine::Sprite* glaresSprite = nullptr;
    /// Necklaces 1, 2 and 3 (`nacklace` 1–3); at most one is shown.
    std::array<engine::Sprite*, 3> necklaceSprites{};

protected:
    /// The layer that holds the princess, enlarged: twice the mean scale, three times POSX wide.
    void addCharacterLayer();
    /// A piece of the princess: a sprite of `file` on characterLayer at a design point, scaled.
    engine::Sprite* addPiece(const std::string& file, float x, float y, int zOrder);

    void addEyeWhite();
    void addEyes();
    void addBody();
    void addEyeLash();
    void addBlink();
    /// The right hand, then the left.
    void addHands();
    /// The dress of `dress` (placed by its number) with both hands moved behind it, or the plain one.
    void addDress();
    /// The dress sprite shows dress `number` in its own place, or the plain dress for 0.
    void wearDress(int number);
    void addHair(int zOrder);
    void addLips();
    void addBlush(int zOrder);
    void addEyeShadow();
    /// The pair of `shoesNo`.
    void addShoes();
    /// The picture of the shoes stored as `stored` (a `shoesNo`).
    static std::string shoesFile(int stored);
    // The accessories, each returned for its screen to show or hide (the photo shoot places its
    // ear rings itself).
    engine::Sprite* addEarrings();
    engine::Sprite* addCrown(int zOrder);
    engine::Sprite* addHandBag();
    engine::Sprite* addCream(int zOrder);
    engine::Sprite* addGlasses(int zOrder);
    /// Necklaces 1, 3 and 2, in this order.
    void addNecklaces();

    /// Once she is built: her eyes rest where they are, and she blinks every 3 s from now on.
    void startEyes();
};
