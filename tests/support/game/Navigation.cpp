// The harness's ways through the screens, and the phases' table.
#include "GameHarness.h"
#include "GameState.h"
#include "Main_Screen.h"
#include "Phase3_Dressup.h"
#include "ScreenTimings.h"

#include <gtest/gtest.h>

#include <algorithm>

const std::array<PhaseInfo, 4>& allPhases() {
    static const std::array<PhaseInfo, 4> phases{{
        {Phase::Spa, "SpaView", &Level_Screen::spaButton, kRoundFadeSeconds, kSpaTouchesOnSeconds, kSpaBackKeyOnSeconds,
         &spaSetting},
        {Phase::MakeUp, "Phase3_Make_Up", &Level_Screen::makeupButton, kRoundFadeSeconds, 0.0, kMakeUpBackKeyOnSeconds,
         &setting_makeup},
        {Phase::DressUp, "Phase3_Dressup", &Level_Screen::dressupButton, kDressUpRoundFadeSeconds, 0.0,
         kDressUpBackKeyOnSeconds, &DressUp_Setting},
        {Phase::HiddenObject, "Phase4_HiddenObject", &Level_Screen::hiddenButton, kRoundFadeSeconds, 0.0,
         kHiddenObjectBackKeyOnSeconds, &hiddenObj_setting},
    }};
    return phases;
}

// The enum's value is the index, so the table's rows must stay in the order in which Phase lists
// them: DressUp is 2 and reads the third row. A reordered enum alone would hand out another
// phase's button and waits.
const PhaseInfo& phaseInfo(Phase phase) { return allPhases()[static_cast<std::size_t>(phase)]; }

// Null means the wrong screen. A screen that takes no touches also fails the test but is still
// returned, so non-null alone is no proof of a good arrival.
ScreenLayer* GameHarness::arriveIn(const char* expected, bool takesTouches) {
    auto* screen = layer<ScreenLayer>();
    if (this->screen() != expected || !screen) {
        ADD_FAILURE() << "expected to arrive in " << expected << ", but " << this->screen() << " is on show";
        return nullptr;
    }
    if (takesTouches && !screen->isTouchEnabled()) ADD_FAILURE() << expected << " takes no touches on arrival";
    return screen;
}

void GameHarness::launchToTitle() {
    launch();
    advance(kSplashSeconds + kTitleTouchesOnSeconds + kSettleSeconds);
    arriveIn("Main_Screen", true);
}

void GameHarness::toLevelScreen() {
    launchToTitle();
    // Without a title there is no tap, and the arrival check below reports the screen that is up
    // instead.
    if (auto* title = layer<Main_Screen>()) tapNode(*title->playButton);
    // The level screen runs from the start of the fade.
    advance(std::max(kTitleFadeSeconds, kLevelTouchesOnSeconds) + kSettleSeconds);
    arriveIn("Level_Screen", true);
}

ScreenLayer* GameHarness::enterPhaseFromLevel(Phase phase) {
    const PhaseInfo& info = phaseInfo(phase);
    auto* level = layer<Level_Screen>();
    if (!level) {
        ADD_FAILURE() << "entering " << info.screen << " from " << screen() << " instead of Level_Screen";
        return nullptr;
    }
    tapNode(*(level->*info.button));
    // Fade and touch delay both count from the tap's transition, so the longer one covers both:
    // the spa waits max(1.5, 5.0) + 0.1 = 5.1 s, the dress-up max(1.0, 0.0) + 0.1 = 1.1 s.
    advance(std::max(info.fadeSeconds, info.touchesOnSeconds) + kSettleSeconds);
    return arriveIn(info.screen, true);
}

ScreenLayer* GameHarness::enterPhase(Phase phase) {
    toLevelScreen();
    return enterPhaseFromLevel(phase);
}

ScreenLayer* GameHarness::enterPhotoShoot(const std::function<void()>& beforeBuild) {
    enterPhase(Phase::DressUp);
    if (auto* dressUp = layer<Phase3_Dressup>()) tapNode(*dressUp->doneButton);
    // Runs ahead of the done button's 3 s wait, so what it changes is in place when the photo
    // shoot is built.
    if (beforeBuild) beforeBuild();
    // These waits add up, since the fade starts only once the done wait is over: 3.0 + 1.5 + 0.1 =
    // 4.6 s.
    advance(kDressUpDoneSeconds + kRoundFadeSeconds + kSettleSeconds);
    return arriveIn("photoShoot", true);
}
