/*
 * Checks the initial window size computed for a portrait game: whole numbers in the 320:568
 * aspect, small enough to leave room for a title bar, with the design size as the answer when the
 * display reports no usable area.
 */
#include "engine/host.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr engine::Size kPortrait{320, 568};
// What a desktop's window manager adds above a window, at the least.
constexpr float kTitleBar = 40;

} // namespace

TEST(DefaultWindowSize, FitsTheUsableAreaInThePortraitAspect) {
    struct Case {
        const char* name;
        engine::Size usable;
        engine::Size expected;
    };
    // The expected sizes use nine tenths of the limiting side, rounded down: 1053 gives 947, and
    // 947 x 320 / 568 = 533.5 gives 533. For 1080 x 1920 the width limits: 972 allows a height of
    // 1725, whose matching width is 971.
    const Case cases[] = {
        {"1080-line laptop under a top bar", {1920, 1053}, {533, 947}},
        {"1080 lines, nothing reserved", {1920, 1080}, {547, 972}},
        {"768-line netbook", {1366, 740}, {375, 666}},
        {"1440-line monitor", {2560, 1400}, {709, 1260}},
        {"display turned to portrait: the width limits", {1080, 1920}, {971, 1725}},
        {"narrow and short", {400, 500}, {253, 450}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Size size = engine::defaultWindowSize(c.usable, kPortrait);
        EXPECT_EQ(size, c.expected);
        EXPECT_LE(size.width, c.usable.width);
        EXPECT_LE(size.height + kTitleBar, c.usable.height);
        // Rounding the width down loses less than one unit, which shifts the ratio by less than 1
        // / height.
        EXPECT_NEAR(size.width / size.height, kPortrait.width / kPortrait.height, 1.0 / size.height);
        EXPECT_EQ(size.width, std::floor(size.width));
        EXPECT_EQ(size.height, std::floor(size.height));
    }
}

TEST(DefaultWindowSize, ADisplayWithoutAnAreaGetsTheDesignSize) {
    for (const engine::Size usable : {engine::Size{0, 0}, engine::Size{1920, 0}, engine::Size{-1, 800}}) {
        SCOPED_TRACE(std::to_string(usable.width) + "x" + std::to_string(usable.height));
        EXPECT_EQ(engine::defaultWindowSize(usable, kPortrait), kPortrait);
    }
}
