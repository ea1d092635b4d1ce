/*
 * Walks the game from the title through the language panel, the level screen, the spa settings and
 * dress-up, and prints where the controls are. Its result is the printed text, as it asserts
 * nothing itself. Steps depend on their order, since a tap or call opens the screen whose controls
 * are printed next.
 */
#include "GameHarness.h"
#include "GameState.h"
#include "Main_Screen.h"
#include "Phase3_Dressup.h"
#include "photoShoot.h"
#include "LanguageSelection.h"
#include "SettingPanel.h"
#include <gtest/gtest.h>
#include <cstdio>
namespace {
// Takes the box's centre in the parent's space, converts it to world points and scales it to a 768
// by 1024 screen, with y still counted upwards. In a 320 by 568 window, (160, 284) prints as 384
// 512. A node that is not null needs a parent.
void show(const char* name, const engine::Node* node) {
    if (!node) { std::printf("%s: none\n", name); return; }
    const engine::Rect box = node->boundingBox();
    const engine::Point world = node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    const engine::Size win = engine::Director::instance().getWinSize();
    std::printf("%s: %.0f %.0f\n", name, world.x * 768.0f / win.width, world.y * 1024.0f / win.height);
}
}
TEST(Scratch, Coordinates) {
    GameHarness game;
    game.launchToTitle();
    auto* t = game.layer<Main_Screen>();
    show("title play", t->playButton); show("title language", t->languageButton); show("title music", t->musicButton);
    show("title effects", t->effectsButton); show("title camera", t->cameraButton);
    game.tapNode(*t->languageButton); game.advance(1.0);
    if (Multi) { for (int i = 0; i < 11; ++i) { char n[32]; std::snprintf(n, 32, "lang %d", i); show(n, Multi->languageButtons[i]); } show("lang close", Multi->closeButton); }
    game.tapNode(*Multi->closeButton); game.advance(1.0);
    game.tapNode(*t->playButton); game.advance(4.0);
    auto* l = game.layer<Level_Screen>();
    show("level spa", l->spaButton); show("level makeup", l->makeupButton); show("level dressup", l->dressupButton);
    show("level hidden", l->hiddenButton); show("level back", l->backButton); show("level language", l->languageButton);
    game.enterPhaseFromLevel(Phase::Spa);
    show("spa settings", spaSetting->settingItem); game.tapNode(*spaSetting->settingItem); game.advance(1.0);
    show("spa menu", spaSetting->menuItem); show("spa sound", spaSetting->soundItem); show("spa music", spaSetting->musicItem); show("spa share", spaSetting->shareItem);
    // Returns to the level screen, where the next phase is entered from.
    game.back(); game.advance(4.0);
    game.enterPhaseFromLevel(Phase::DressUp);
    auto* d = game.layer<Phase3_Dressup>();
    show("dress dress", d->dressButton); show("dress hair", d->hairButton); show("dress acc", d->accessoriesButton); show("dress shoes", d->shoesButton); show("dress done", d->doneButton);
    game.tapNode(*d->doneButton); game.advance(6.0);
    std::printf("screen %s\n", game.screen().c_str());
    auto* p = game.layer<photoShoot>();
    if (p) show("photo menu", p->menuItem);
}
