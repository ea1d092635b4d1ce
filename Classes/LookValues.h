#pragma once

// The ranges of the look values of GameState.h and how a screen that redraws the princess reads
// them. The make-up's lists and the wardrobe's items store values in these ranges; a reader takes
// a value only inside the range of pictures it indexes. Anything else (0, the stored "taken off"
// markers -1 and -30, a number no picture has) reads as no choice, so no reader can form the name
// of a picture that does not exist.

inline constexpr int kHairStyles = 8;
inline constexpr int kEyeColours = 8;
inline constexpr int kEyeLashes = 7;
inline constexpr int kLipColours = 8;
inline constexpr int kEyeShadows = 9;
inline constexpr int kBlushes = 9;
inline constexpr int kDresses = 8;
inline constexpr int kShoes = 8;
inline constexpr int kNecklaces = 3;

/// `shoesNo` keeps 30 + the pair's number (the wardrobe's item tag), or -30 once they are taken off.
inline constexpr int kShoesStoredBase = 30;
inline constexpr int kShoesTakenOff = -30;

/// `value` when it names one of `count` items (1 to `count`), else 0: nothing chosen.
constexpr int chosen(int value, int count) { return value >= 1 && value <= count ? value : 0; }

/// The pair of shoes stored in `shoesNo`, or 0 when it names none.
constexpr int shoesPair(int stored) { return chosen(stored - kShoesStoredBase, kShoes); }

/// The pair of shoes to draw for a stored `shoesNo`: pair 3 once taken off, the first pair when
/// none was chosen.
constexpr int shoesPicture(int stored) {
    if (stored == kShoesTakenOff) return 3;
    const int pair = shoesPair(stored);
    return pair ? pair : 1;
}

/// True for an accessory the child put on (stored 1; 0 or anything else is off).
constexpr bool worn(int value) { return value == 1; }
