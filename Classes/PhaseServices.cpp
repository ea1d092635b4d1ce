/*
 * Holds small helpers for the phases: two attach a new child to the layer they are given, and the
 * third replaces the running scene.
 */
#include "PhaseServices.h"

#include "Level_Screen.h"
#include "SettingPanel.h"
#include "platform/GoogleAnalytics.h"

#include <engine/director.h>

void sendScreenView(engine::Layer& phase, const char* screenName) {
    phase.addChild(GoogleAnalytics::create())->call_google_analytics(screenName);
}

SettingPanel* addSettingPanel(engine::Layer& phase, int zOrder) {
    return phase.addChild(SettingPanel::create(), zOrder);
}

void backToLevelScreen() { engine::Director::instance().replaceScene(Level_Screen::scene()); }
