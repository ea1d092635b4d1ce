#pragma once

// The four play phases as the level screen offers them, with what a test needs to enter one.
#include "Level_Screen.h"
#include "SettingPanel.h"

#include <engine/weak_ref.h>

#include <array>

enum class Phase { Spa, MakeUp, DressUp, HiddenObject };

struct PhaseInfo {
    Phase phase;
    const char* screen;                    ///< the phase layer's class name
    engine::Sprite* Level_Screen::*button; ///< its button on the level screen
    double fadeSeconds;                    ///< the round fade into it
    double touchesOnSeconds;               ///< from its build until its layer takes touches
    double backKeyOnSeconds;               ///< from its build until the back key works
    engine::WeakRef<SettingPanel>* panel;  ///< the game variable holding its settings panel
};

/// Every phase, in the level screen's order.
const std::array<PhaseInfo, 4>& allPhases();
const PhaseInfo& phaseInfo(Phase phase);
