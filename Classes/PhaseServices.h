#pragma once

#include <engine/layer.h>

class SettingPanel;

/// Adds the analytics sender to a phase and reports the screen view.
void sendScreenView(engine::Layer& phase, const char* screenName);

/// Adds a new settings panel to a phase at `zOrder` and returns it.
SettingPanel* addSettingPanel(engine::Layer& phase, int zOrder);

/// Leaves a phase for the phase chooser at once, without a transition.
void backToLevelScreen();
