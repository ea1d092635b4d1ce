#pragma once

// How long the screens take, in seconds of game time, named after what a child sees. Tests wait
// with these names instead of bare sums. A screen counts from its build: the screen after a
// transition is built, and runs, from the transition's start.

/// Waited past a due time, so that the frame firing the timer and the one handing over the scene
/// have both run.
inline constexpr double kSettleSeconds = 0.1;

/// The splash hands over to the title screen.
inline constexpr double kSplashSeconds = 2.0;

/// The title screen's buttons fly in; touches and the back key wait this long.
inline constexpr double kTitleTouchesOnSeconds = 3.0;
/// The play button's fade through black to the level screen.
inline constexpr double kTitleFadeSeconds = 1.0;

/// The level screen's back key; its touches wait for the last phase button (spa, 2.3 + 1.0 s).
inline constexpr double kLevelBackKeyOnSeconds = 3.0;
inline constexpr double kLevelTouchesOnSeconds = 3.5;
/// The level screen's back button: a round fade to the title screen.
inline constexpr double kLevelBackFadeSeconds = 0.1;

/// The round fade into a phase; the dress-up's is shorter.
inline constexpr double kRoundFadeSeconds = 1.5;
inline constexpr double kDressUpRoundFadeSeconds = 1.0;

/// The phases' touches and back keys, from their build.
inline constexpr double kSpaTouchesOnSeconds = 5.0;
inline constexpr double kSpaBackKeyOnSeconds = 2.0;
inline constexpr double kMakeUpBackKeyOnSeconds = 2.0;
inline constexpr double kDressUpBackKeyOnSeconds = 3.0;
inline constexpr double kHiddenObjectBackKeyOnSeconds = 2.0;

/// The dress-up's done button: the photo shoot follows after this, through a round fade of
/// kRoundFadeSeconds; its back key waits kPhotoShootBackKeyOnSeconds.
inline constexpr double kDressUpDoneSeconds = 3.0;
inline constexpr double kPhotoShootBackKeyOnSeconds = 3.0;

/// The settings panel: opening pops the last button out by 0.7 s, closing folds the settings
/// button back by 0.8 s; a share tap holds off the next for 3 s.
inline constexpr double kPanelOpenSeconds = 0.7;
inline constexpr double kPanelCloseSeconds = 0.8;
inline constexpr double kShareGuardSeconds = 3.0;
