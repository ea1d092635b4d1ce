#pragma once

// What the wardrobe's build and its item taps share: where each piece of the princess sits for
// a look value.

#include "LookValues.h"

#include <engine/geometry.h>
#include <engine/sprite.h>

#include <array>

namespace dressup {

/// The dress sprite's place without a dress.
inline constexpr engine::Point kNoDressPoint{380, 406};

struct DressPlacement {
    engine::Point point; ///< design units
    float scaleX;        ///< times POSX
};

/// Dresses 1–8.
inline constexpr std::array<DressPlacement, kDresses> kDressTable{{
    {{380, 407}, 1.0f},
    {{377, 410}, 1.0f},
    {{380, 408}, 1.06f},
    {{378, 410}, 1.0f},
    {{379, 407}, 1.0f},
    {{377, 406}, 1.0f},
    {{380, 406}, 1.0f},
    {{378, 406}, 1.0f},
}};

/// The hair sprite's place; a hair style put on by a tap sits by hairPoint.
inline constexpr engine::Point kHairPoint{388, 701};
/// Hair 5 sits a little lower and to the left of the others.
constexpr engine::Point hairPoint(int hairValue) { return hairValue == 5 ? engine::Point{385, 706} : kHairPoint; }

/// A sprite of `file` added to `parent` at a design point and z-order, scaled by (POSX, POSY) times
/// the given factors.
engine::Sprite* addPiece(engine::Node& parent, const char* file, engine::Point at, int zOrder, float scaleX = 1,
                         float scaleY = 1);

} // namespace dressup
