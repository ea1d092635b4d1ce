#pragma once

// The princess as the tests of every screen that shows her see her: the look a test carries into
// a phase, and checks of her pieces (the picture a piece shows, where it sits in its layer, her
// eyes).
#include "PrincessEyes.h"

#include <engine/node.h>
#include <engine/sprite.h>

#include <cstdint>
#include <string>

/// The look values as the make-up and the wardrobe leave them for the next phase.
struct Look {
    int hair = 0, eyeBall = 0, eyeLash = 0, lipsColour = 0, eyeShadow = 0, blushColour = 0, dressNo = 0;

    /// Stores the look in the game's look values (the title's play button would reset them).
    void carryIn() const;
};

/// Expects `node` at a design point of its layer (to 1e-3 window points); a failure says where it
/// is in design units.
void expectAt(const engine::Node& node, float designX, float designY);
/// Expects `node` at a point of its layer's space, in window points (to 1e-3).
void expectAtPoint(const engine::Node& node, engine::Point at);

/// Expects `piece` to exist and to show `picture` at a design point of its layer.
void expectPiece(const engine::Sprite* piece, const std::string& picture, float designX, float designY);
/// Expects a piece built only for a chosen look: none for "", else one showing `picture`.
void expectOptional(const engine::Sprite* piece, const std::string& picture);

/// Expects both eye balls at the given points of their layer (to 1e-3).
void expectEyesAt(const PrincessEyes& eyes, engine::Point left, engine::Point right);

/// A piece's opacity, 0 for a piece that was not built.
inline std::uint8_t opacityOf(const engine::Node* node) { return node ? node->getOpacity() : 0; }
