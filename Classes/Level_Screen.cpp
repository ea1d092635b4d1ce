/*
 * Runs the screen on which a phase is chosen. Four phase buttons slide into slots while input is
 * off; timers then switch on the back key and touches. A touch is matched against the buttons and
 * leads to a phase, the title screen or the language pop-up. The slots link the two halves: they
 * are the targets of the entrance and the places where the sparkle appears. Leaving by touch stops
 * input first, because the old screen is still there during the transition.
 */
#include "Level_Screen.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "LanguageSelection.h"
#include "Main_Screen.h"
#include "ParticleSetup.h"
#include "Phase3_Dressup.h"
#include "Phase3_Make_Up.h"
#include "Phase4_HiddenObject.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"
#include "SoundSwitches.h"
#include "SpaView.h"
#include "platform/GoogleAnalytics.h"
#include "platform/demoClass.h"
#include "transitions/TransitionRoundFade.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>
#include <engine/log.h>
#include <engine/particle_system.h>
#include <engine/services.h>

using namespace engine;

namespace {

// A design point with a window-point offset of I5_Height / 1.3 added vertically.
Point lowerRow(float x, float y) { return designPoint(x, y) + Point(0, I5_Height / 1.3f); }

// Lasts 0.2 + 0.6 + 0.2 = 1.0 s, the same as the move in slideInto, so a button is upright again
// just as it arrives.
RefPtr<Action> swing() {
    return Sequence::create({RotateTo::create(0.2, -15.0f), DelayTime::create(0.6), RotateTo::create(0.2, 0.0f)});
}

RefPtr<Action> slideInto(Point slot) { return Spawn::create({MoveTo::create(1.0, slot), swing()}); }

// Squeeze and tilt one way, then spring back tilted the other: a chosen button's answer.
RefPtr<Action> pressed(float firstTilt) {
    // The rotations are absolute, so the button ends tilted: pressed(-5) finishes at 5 degrees
    // after 1.0 s. That suits a button whose screen is being replaced.
    return Sequence::create({Spawn::create({ScaleTo::create(0.5, meanScale(0.9f)), RotateTo::create(0.5, firstTilt)}),
                             Spawn::create({ScaleTo::create(0.5, meanScale()), RotateTo::create(0.5, -firstTilt)})});
}

} // namespace

RefPtr<Scene> Level_Screen::scene() { return sceneWith<Level_Screen>(); }

RefPtr<Level_Screen> Level_Screen::create() {
    auto layer = makeRef<Level_Screen>();
    layer->init();
    return layer;
}

void Level_Screen::init() {
    demoClass::VantorPromotion_ShowHomeScreenPopup(false);
    // The pop-up reads this flag when it closes; false keeps it from bringing back the home screen
    // popup here.
    isMainScreen = false;
    isOpenMultiLanguage = false;

    addChild(GoogleAnalytics::create())->call_google_analytics("level screen");
    demoClass::VantorPromotion_ShowMoreButton();
    demoClass::ShowFullScreenAd();

    // The high z-order keeps the particles above the sparkle at 150 and the language pop-up at 0.
    lvl_parti = addChild(ParticleSetup::create(), 10000);

    background = addSprite(*this, "main_iphone-5.png", 384, 512, 1, 1);
    overlay = addSprite(*this, "level_transprant-bg.png", 384, 512, 1.5f * POSX, 1.5f * POSY);

    // Must be set before startEntrance, which copies the slots into its moves. With I5_Height at
    // 44 the lower row is shifted by 44 / 1.3, about 33.8 points.
    slotA = designPoint(245, 610);
    slotB = designPoint(530, 610);
    slotC = lowerRow(245, 310);
    slotD = lowerRow(530, 310);

    addPhaseButtons();
    startEntrance();

    // The longest entrance, make-up's, ends at 1.4 + 1.0 + 1.0 = 3.4 s, so touches start once the
    // buttons rest in their slots.
    scheduleOnce([this] { TouchEnable(); }, 3.5f, "TouchEnable");

    applySwitchVolumes();

    ScaleMyView_Init();
    scheduleViewFit();

    scheduleOnce([this] { EnableKeyback(); }, 3.0f, "EnableKeyback");
    setKeypadEnabled(false);
}

void Level_Screen::addPhaseButtons() {
    const float m = meanScale();
    spaButton = addSprite(*this, "level_spa.png", -755, 650, m, m);
    makeupButton = addSprite(*this, "level_makeup.png", 245, 2150, m, m);
    dressupButton = addSprite(*this, "level_view-2.png", -755, 350, m, m);
    // addSprite knows only plain design points, so the lower row is placed again to add its
    // offset; otherwise the dress-up button would slide in at a slant.
    dressupButton->setPosition(lowerRow(-755, 350));
    hiddenButton = addSprite(*this, "level_view-1.png", 245, 1850, m, m);
    hiddenButton->setPosition(lowerRow(245, 1850));

    languageButton = addSprite(*this, "main_multy.png", -614, 933, m, m);
    languageButton->runAction(wobbleAction());
    backButton = addSprite(*this, "level_back.png", -413.40625f, 933, m, m);
    backButton->runAction(wobbleAction());
}

void Level_Screen::startEntrance() {
    // Hidden objects first, then make-up and dress-up, then spa; make-up and hidden objects
    // pass through the spa's and the dress-up's places on their way.
    spaButton->runAction(Sequence::create({DelayTime::create(2.3), slideInto(slotA)}));
    // Make-up reaches slotA at 2.4 s and moves on to slotB; spa, which starts at 2.3 s, arrives
    // there at 3.3 s, when the place is free. The hidden objects and dress-up buttons share slotC
    // in the same way, at 1.5 s and 2.4 s.
    makeupButton->runAction(Sequence::create({DelayTime::create(1.4), MoveTo::create(1.0, slotA), slideInto(slotB)}));
    dressupButton->runAction(Sequence::create({DelayTime::create(1.4), slideInto(slotC)}));
    hiddenButton->runAction(Sequence::create({DelayTime::create(0.5), MoveTo::create(1.0, slotC), slideInto(slotD)}));

    // 720 degrees are two full turns, so the spin adds no lasting tilt to the button.
    languageButton->runAction(Spawn::create({EaseBackInOut::create(MoveTo::create(1.0, designPoint(250, 933))),
                                             EaseBackInOut::create(RotateBy::create(1.0, -720.0f))}));
    backButton->runAction(Spawn::create({EaseBackInOut::create(MoveTo::create(1.0, designPoint(86.59375f, 933))),
                                         EaseBackInOut::create(RotateBy::create(1.0, 720.0f))}));
}

void Level_Screen::TouchEnable() { setTouchEnabled(true); }

void Level_Screen::EnableKeyback() { setKeypadEnabled(true); }

// Without this a second tap during the transition could start another replacement. The timers
// cannot undo it: it is reached only through a touch, which needs TouchEnable at 3.5 s, and by
// then EnableKeyback has run too.
void Level_Screen::stopInput() {
    setTouchEnabled(false);
    setKeypadEnabled(false);
}

void Level_Screen::onTouchesBegan(const std::vector<Touch*>& touches) {
    // The table holds scene functions, not scenes, so only the chosen phase is built.
    if (!keepTouch(touches)) return;
    // Only the first region that holds the touch answers, phase buttons first.
    const PhaseChoice phases[] = {{spaButton, slotA, &SpaView::scene, 1.5},
                                  {makeupButton, slotB, &Phase3_Make_Up::scene, 1.5},
                                  {dressupButton, slotC, &Phase3_Dressup::scene, 1.0},
                                  {hiddenButton, slotD, &Phase4_HiddenObject::scene, 1.5}};
    for (const PhaseChoice& phase : phases) {
        if (hits(phase.button, touchPoint)) {
            choosePhase(phase);
            return;
        }
    }
    if (hits(backButton, touchPoint))
        goBack();
    else if (hits(languageButton, touchPoint))
        openLanguages();
}

void Level_Screen::choosePhase(const PhaseChoice& phase) {
    auto* sparkle = addChild(ParticleSystem::create("ToolCompleteParticle.plist"), 150);
    playEffect("make up sparkle.mp3");
    sparkle->setPosition(phase.slot);

    // Only the spa starts a new makeover; the other phases carry on with the look put together so
    // far.
    if (phase.button == spaButton) resetLook(); // before the phase's scene is built
    stopInput();
    phase.button->runAction(pressed(-5.0f));
    Director::instance().replaceScene(TransitionRoundFade::create(phase.fade, phase.scene()));
}

void Level_Screen::goBack() {
    stopInput();
    playEffect("other button.mp3");
    backButton->runAction(pressed(5.0f));
    Director::instance().replaceScene(TransitionRoundFade::create(0.1, Main_Screen::scene()));
}

// Input stays on here: the backdrop takes the touches, and the back key has to reach
// keyBackClicked to close the pop-up.
void Level_Screen::openLanguages() {
    isOpenMultiLanguage = true;
    playEffect("other button.mp3");
    languageButton->runAction(pulseAction());
    // Above the other children although at z-order 0: it is added last.
    Multi_level = addChild(LanguageSelection::create());
}

void Level_Screen::onTouchesMoved(const std::vector<Touch*>& touches) { keepTouch(touches); }

void Level_Screen::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (keepTouch(touches)) logTouchEnded();
}

// With the pop-up open, the key closes it and the screen stays; a second press leaves for the
// title screen.
void Level_Screen::keyBackClicked() {
    if (isOpenMultiLanguage) {
        log("Back key closes the language pop-up");
        // Removing the pop-up does not run its own close(), so the button it hid and the open flag
        // are restored here.
        demoClass::VantorPromotion_ShowMoreButton();
        isOpenMultiLanguage = false;
        closeLanguagePopup(this, Multi_level.get());
        log("Back Key Click in tag");
        return;
    }
    log("Back key on the level screen: to the title screen");
    // Unlike goBack, this way out has no transition and plays no sound, and it cuts off effects
    // still playing.
    audio().stopAllEffects();
    Director::instance().replaceScene(Main_Screen::scene());
}
