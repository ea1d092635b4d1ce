#pragma once

#include "PrincessEyes.h"
#include "ScreenLayer.h"

#include <engine/sprite.h>

#include <string>

/// A screen where the dressed princess waits, rebuilt from the look values: the pieces that the
/// hidden-object room and the photo shoot draw alike, and her living eyes, which follow the finger
/// and blink. Each screen adds the shared pieces in its own order, and adds what it alone shows.
/// Pieces that exist only for a chosen look (the lips, blush and eye-shadow sprites, one of the
/// two hair sprites) stay null otherwise.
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
    void addHair(int zOrder);
    void addLips();
    void addBlush();
    void addEyeShadow();
};
