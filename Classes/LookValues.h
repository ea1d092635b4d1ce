#pragma once

// How a screen that redraws the princess reads the look values of GameState.h. The make-up and
// dress-up phases store them; a reader takes a value only inside the range of pictures it
// indexes. Anything else (0, the stored "taken off" markers -1 and -30, a number no picture has)
// reads as no choice, so no reader can form the name of a picture that does not exist.

inline constexpr int kHairStyles = 8;
inline constexpr int kEyeColours = 8;
inline constexpr int kEyeLashes = 7;
inline constexpr int kLipColours = 8;
inline constexpr int kEyeShadows = 9;
inline constexpr int kBlushes = 9;
inline constexpr int kDresses = 8;
inline constexpr int kShoes = 8;
inline constexpr int kNecklaces = 3;

/// `value` when it names one of `count` items (1 to `count`), else 0: nothing chosen.
constexpr int chosen(int value, int count) { return value >= 1 && value <= count ? value : 0; }

/// The pair of shoes to draw for a stored `shoesNo`: kept as 30 + the pair's number, -30 once taken
/// off (pair 3 then), anything else the first pair.
constexpr int shoesPicture(int stored) {
    if (stored == -30) return 3;
    const int pair = chosen(stored - 30, kShoes);
    return pair ? pair : 1;
}

/// True for an accessory the child put on (stored 1; 0 or anything else is off).
constexpr bool worn(int value) { return value == 1; }
