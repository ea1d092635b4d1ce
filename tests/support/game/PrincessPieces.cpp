/*
 * Puts a test's chosen look into the game's look values and checks the princess's pieces by
 * picture and place. Design points are scaled by POSX and POSY before they are compared, while the
 * eye checks take window points as they are.
 */
#include "PrincessPieces.h"

#include "GameHarness.h"
#include "GameState.h"
#include "ScreenMetrics.h"

#include <gtest/gtest.h>

// The members hide globals of the same name, which is why hair needs its leading colons.
void Look::carryIn() const {
    ::hair = hair;
    eye_ball = eyeBall;
    eye_lash = eyeLash;
    lips = lipsColour;
    eye_shadow = eyeShadow;
    blush = blushColour;
    dress = dressNo;
}

void expectAt(const engine::Node& node, float designX, float designY) {
    EXPECT_NEAR(node.getPositionX(), POSX * designX, 1e-3) << "x in design units: " << node.getPositionX() / POSX;
    EXPECT_NEAR(node.getPositionY(), POSY * designY, 1e-3) << "y in design units: " << node.getPositionY() / POSY;
}

void expectAtPoint(const engine::Node& node, engine::Point at) {
    EXPECT_NEAR(node.getPositionX(), at.x, 1e-3);
    EXPECT_NEAR(node.getPositionY(), at.y, 1e-3);
}

void expectPiece(const engine::Sprite* piece, const std::string& picture, float designX, float designY) {
    // Leaves this function on null, before the piece is dereferenced below; the calling test runs
    // on.
    ASSERT_NE(piece, nullptr) << picture;
    EXPECT_EQ(pictureOf(piece), picture);
    expectAt(*piece, designX, designY);
}

void expectOptional(const engine::Sprite* piece, const std::string& picture) {
    if (picture.empty())
        EXPECT_EQ(piece, nullptr);
    else
        EXPECT_EQ(pictureOf(piece), picture);
}

void expectEyesAt(const PrincessEyes& eyes, engine::Point left, engine::Point right) {
    SCOPED_TRACE("the eyes");
    expectAtPoint(*eyes.leftEye, left);
    expectAtPoint(*eyes.rightEye, right);
}
