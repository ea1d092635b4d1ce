/*
 * Builds the title screen from sprites placed by design coordinates, sets them moving and answers
 * taps. init settles LanguageID first, because the title's picture depends on it, and starts the
 * actions last, when the sprites they run on exist. Timers bring in the pop-up, the title sound,
 * the princess's changing expressions and, after three seconds, touch and the back key. A touch
 * goes through keepTouch into touchPoint and is tested against the buttons. The title and the
 * camera use their own rotation as a busy flag, and isOpenMultiLanguage decides what the back key
 * does.
 */
#include "Main_Screen.h"

#include "ButtonEffects.h"
#include "DeviceLanguage.h"
#include "GameState.h"
#include "LanguageSelection.h"
#include "Level_Screen.h"
#include "ParticleSetup.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"
#include "SoundSwitches.h"
#include "platform/GoogleAnalytics.h"
#include "platform/demoClass.h"

#include <engine/actions.h>
#include <engine/application.h>
#include <engine/director.h>
#include <engine/log.h>
#include <engine/services.h>
#include <engine/settings.h>
#include <engine/skeleton_animation.h>
#include <engine/transition.h>

#include <array>

using namespace engine;

namespace {

// The index of a row in kTitles is its language number, so moving or inserting a row changes the
// title of the languages after it.
struct TitlePicture {
    const char* file;
    const char* logLine; // null: nothing is logged
};

// By LanguageID; anything else shows the English title.
constexpr std::array<TitlePicture, 10> kTitles = {{
    {"Chinese(Simplified).png", "0"},
    {"French.png", "1"},
    {"German.png", "2"},
    {"Spqanish.png", "3"},
    {"Russian.png", "4"},
    {"korean.png", "5"},
    {"Japanese.png", "6"},
    {"Dutch.png", "7"},
    {"Arabic.png", "8"},
    {"Hindi.png", "9"},
}};

// Sixteen names, as many as four bits can pick, so princessAnimation needs no range check. With
// fifteen, the value 15 would read past the end; a seventeenth could not be reached.
constexpr std::array<const char*, 16> kPrincessAnimations = {
    "idle_Happy_full",
    "idle_Happy_full_EB",
    "idle_Happy_full_looking_down_side_EB",
    "idle_Happy_full_looking_left_side_EB",
    "idle_Happy_full_looking_right_side_EB",
    "idle_Happy_full_looking_up_side_EB",
    "idle_normal_EB",
    "idle_normal_looking_down_side_EB",
    "idle_normal_looking_left_side_EB",
    "idle_normal_looking_right_side_EB",
    "idle_normal_looking_up_side_EB",
    "idle_movement_1",
    "idle_movement_2",
    "idle_movement_3",
    "idle_movement_4",
    "idle_movemany_5",
};

} // namespace

// Masks the number itself, so a caller may pass a full random value: 35, for example, picks entry
// 3.
const char* princessAnimation(unsigned r) { return kPrincessAnimations[r & 15u]; }

RefPtr<Scene> Main_Screen::scene() { return sceneWith<Main_Screen>(); }

RefPtr<Main_Screen> Main_Screen::create() {
    auto layer = makeRef<Main_Screen>();
    layer->init();
    return layer;
}

void Main_Screen::init() {
    // Has to come before addTitle, which reads LanguageID for the title's picture, place and size.
    chooseLanguage();

    // This z-order is far above the 1000 that openLanguages gives the pop-up, so sparkles are
    // drawn over both.
    main_parti = addChild(ParticleSetup::create(), 100000000);
    // Cleared on entry because keyBackClicked reads it: a flag left set would send the first back
    // press to close a pop-up that is not there.
    isOpenMultiLanguage = false;

    scheduleOnce([this] { showPopup(); }, 0.3f, "showPopup");
    scheduleOnce([this] { TitleVocal(); }, 0.5f, "TitleVocal");

    addChild(GoogleAnalytics::create())->call_google_analytics("Main Screen");
    isMainScreen = true;

    background = addSprite(*this, "main_iphone-5.png", 384, 512, 1, 1);
    addButtons();
    addTitle();
    addPrincessAndCamera();
    startActions();

    // The buttons slide in within one second, so they have arrived by the time touch is switched
    // on.
    scheduleOnce([this] { TouchEnable(); }, 3.0f, "TouchEnable");
    schedule([this](float) { RandomExpression(); }, 5.0f, "RandomExpression");
    scheduleViewFit();
    scheduleOnce([this] { EnableKeyBackButton(); }, 3.0f, "EnableKeyBackButton");
}

namespace {

// The language the title is shown in: the one picked in the pop-up, else the device's.
int titleLanguage() {
    if (settings().getBool(kKeyIsLocalAppLanguage))
        return sanitizeGameLanguage(settings().getInt(kKeyMyMultiLanguageID));
    return gameLanguageForDeviceIndex(deviceLanguageIndex(application().getLanguageCode()));
}

// Null for a number outside the table, negative ones included: 9 gives the Hindi row, while 10 and
// -1 give null and titleFile falls back to main_title.png.
const TitlePicture* localizedTitle(int language) {
    return language >= 0 && language < static_cast<int>(kTitles.size()) ? &kTitles[language] : nullptr;
}

const char* titleFile(int language) {
    const TitlePicture* title = localizedTitle(language);
    return title ? title->file : "main_title.png";
}

} // namespace

// Works out the language afresh with titleLanguage instead of reading LanguageID, so it does not
// depend on a Main_Screen having been initialised. The two plain sound pictures stand beside the
// switches' current ones because addButtons creates its sprites with the former and then swaps the
// textures. A picture added to the build needs its name here too.
std::vector<std::string> Main_Screen::pictures() {
    return {"main_iphone-5.png",
            "main_multy.png",
            "main_play.png",
            "sound-on.png",
            "sound-on-bg.png",
            switchPicture(SoundSwitch::Effects),
            switchPicture(SoundSwitch::Music),
            "main_Title_stripe.png",
            titleFile(titleLanguage()),
            "main_Title_star.png",
            "girl.png", // the princess's atlas page
            "main_flash.png",
            "main_camera.png"};
}

void Main_Screen::chooseLanguage() {
    LanguageID = titleLanguage();
    log(settings().getBool(kKeyIsLocalAppLanguage) ? "LanguageID IsLocalAppLanguage true %d"
                                                   : "LanguageID IsLocalAppLanguage false %d",
        LanguageID);
    demoClass::My_LanguageCodeIs(LanguageID);
}

void Main_Screen::addButtons() {
    const float m = meanScale();
    // Waits far off the left edge until startActions slides it to (83, 735).
    languageButton = addSprite(*this, "main_multy.png", -5000, 675, m, m);
    languageButton->runAction(wobbleAction());

    // Starts about 500 units to the right of its resting place at x 617.
    playButton = addSprite(*this, "main_play.png", 1117.6797f, 370.6797f, m, m);

    effectsButton = addSprite(*this, "sound-on.png", -2000, 955, m, m);
    effectsButton->runAction(wobbleAction());
    effectsButton->runAction(EaseBackIn::create(MoveTo::create(1.0, designPoint(83, 955))));

    musicButton = addSprite(*this, "sound-on-bg.png", -2000, 855, m, m);
    musicButton->runAction(EaseBackIn::create(MoveTo::create(1.0, designPoint(83, 845))));
    musicButton->runAction(wobbleAction());

    // The files given above only create the sprites; these textures match the switches as they
    // stand, so the buttons show the right state from the start.
    musicButton->setTexture(switchPicture(SoundSwitch::Music));
    effectsButton->setTexture(switchPicture(SoundSwitch::Effects));
}

void Main_Screen::addTitle() {
    titleStripe = addSprite(*this, "main_Title_stripe.png", 452.3203f, 817.082f, POSX, POSY);

    if (const TitlePicture* title = localizedTitle(LanguageID)) log("%s", title->logLine);
    const char* file = titleFile(LanguageID);
    // The Hindi picture is placed about 31 units further left and begins at 0.8 of the others'
    // scale.
    if (LanguageID == kLangHindi)
        titleSprite = addSprite(*this, file, 410, 730, 0.8f * POSX, 0.8f * POSY);
    else
        titleSprite = addSprite(*this, file, 440.7656f, 730, POSX, POSY);

    titleStarLeft = addSprite(*this, "main_Title_star.png", 417.4023f, 898.4023f, POSX, 1);
    titleStarRight = addSprite(*this, "main_Title_star.png", 632, 722, POSX, 1);
}

void Main_Screen::addPrincessAndCamera() {
    princess = addChild(SkeletonAnimation::create("girl.json", "girl.atlas", 1.0f));
    // Loops until the first RandomExpression, whose animations play once.
    princess->setAnimation("idle_Happy_full_EB", true);
    princess->setPosition(designPoint(128, 159));
    princess->setScaleX(0.5f * POSX);
    princess->setScaleY(0.5f * POSY);
    // Plays at two fifths of normal speed: an animation two seconds long takes five.
    princess->setTimeScale(0.4f);

    // Scale 0 keeps the flash out of sight until playWithCamera enlarges it.
    flashSprite = addSprite(*this, "main_flash.png", 110, 315.082f, 0, 0);
    // With the anchor a quarter of the way in, the flash grows three times as far to the right as
    // to the left.
    flashSprite->setAnchorPoint({0.25f, 0.5f});

    cameraButton = addSprite(*this, "main_camera.png", 82.81641f, 157.0547f, POSX, POSY);
}

void Main_Screen::startActions() {
    const float m = meanScale();
    // Lasts 1.2 seconds. The endless action started on the title at the end of this method opens
    // with a 2-second delay, so the two do not set its scale at the same time.
    titleSprite->runAction(Sequence::create(
        {ScaleTo::create(0.5, POSX, 0.9f * POSY), ScaleTo::create(0.5, 0.9f * POSX, POSY), ScaleTo::create(0.2, m)}));

    languageButton->runAction(Spawn::create({EaseBackInOut::create(MoveTo::create(1.0, designPoint(83, 735))),
                                             EaseBackInOut::create(RotateBy::create(1.0, -720.0f))}));

    auto swing = Sequence::create({RotateTo::create(1.0, 10.0f), RotateTo::create(1.0, -10.0f)});
    // Slide and spin share the first second; the swing between 10 and -10 degrees follows in the
    // outer sequence, so it cannot disturb the spin.
    playButton->runAction(
        Sequence::create({Spawn::create({EaseBackInOut::create(MoveTo::create(1.0, designPoint(617, 370))),
                                         EaseBackInOut::create(RotateBy::create(1.0, -720.0f))}),
                          Repeat::create(swing, 3567587327u)}));

    // `half` must be half of `spin`, so that shrinking and growing together last exactly one turn:
    // 1.5 + 1.5 seconds for 3, and 2 + 2 for 4. Otherwise one of them would pause at the end of
    // each round.
    auto twinkle = [m](double spin, double half) {
        return RepeatForever::create(
            Spawn::create({RotateBy::create(spin, 360.0f),
                           Sequence::create({ScaleTo::create(half, 0.2f * m), ScaleTo::create(half, m)})}));
    };
    titleStarLeft->runAction(twinkle(3.0, 1.5));
    titleStarRight->runAction(twinkle(4.0, 2.0));

    titleStripe->runAction(RepeatForever::create(RotateBy::create(5.0, 360.0f)));

    // One round takes 2 + 3 + 0.3 + 0.6 = 5.9 seconds. The negative jump height makes the title
    // dip instead of hop, and the negative y scale turns it over top to bottom before the last
    // step sets it right.
    titleSprite->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(2.0), JumpBy::create(3.0, Point(0, 0), -10.0f, 3),
                                                ScaleTo::create(0.3, POSX, -POSY), ScaleTo::create(0.6, POSX, POSY)})));
}

void Main_Screen::showPopup() {
    demoClass::VantorPromotion_ShowMoreButton();
    demoClass::VantorPromotion_ShowHomeScreenPopup(true);
}

void Main_Screen::TitleVocal() { playEffect("GLIMMERFETE.mp3"); }

void Main_Screen::TouchEnable() { setTouchEnabled(true); }

void Main_Screen::EnableKeyBackButton() { setKeypadEnabled(true); }

void Main_Screen::RandomExpression() {
    const unsigned r = Director::instance().getRandom().next() & 15u;
    // Without clearing the tracks, addAnimation would queue the new animation behind the current
    // one. The setup pose then removes what the old animation left on parts the new one does not
    // move.
    princess->clearTracks();
    princess->setToSetupPose();
    princess->addAnimation(princessAnimation(r), false);
}

void Main_Screen::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!keepTouch(touches)) return;
    // Independent tests: one touch runs every region that holds it.
    if (hits(playButton, touchPoint)) pressPlay();
    if (hits(musicButton, touchPoint)) toggleMusic();
    if (hits(effectsButton, touchPoint)) toggleEffects();
    if (hits(languageButton, touchPoint)) openLanguages();
    // playWithTitle sets the rotation to 1, and its last step reaches 0 again after 0.4 + 0.5 +
    // 0.2 + 1.2 = 2.3 seconds; taps in between are ignored.
    if (hits(titleSprite, touchPoint) && titleSprite->getRotation() == 0.0f) playWithTitle();
    if (hits(cameraButton, touchPoint) && cameraButton->getRotation() == 0.0f) playWithCamera();
}

void Main_Screen::onTouchesMoved(const std::vector<Touch*>& touches) { keepTouch(touches); }

void Main_Screen::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (keepTouch(touches)) logTouchEnded();
}

void Main_Screen::pressPlay() {
    playButton->setRotation(0);
    // Ends the swing, which would otherwise turn the button away from the upright angle just set.
    playButton->stopAllActions();
    playButton->runAction(pulseAction());
    main_parti->ResetParticle(false, playButton->getPosition(), 0.001f);
    // Comes before Level_Screen::scene() builds the next screen, so that screen starts from the
    // reset values.
    resetLook();
    Director::instance().replaceScene(TransitionFade::create(1.0, Level_Screen::scene()));
}

void Main_Screen::toggleMusic() {
    // The picture comes from the press itself, so button and switch change together.
    musicButton->setTexture(pressSwitch(SoundSwitch::Music));
    musicButton->runAction(pulseAction());
}

void Main_Screen::toggleEffects() {
    effectsButton->setTexture(pressSwitch(SoundSwitch::Effects));
    effectsButton->runAction(pulseAction());
}

void Main_Screen::openLanguages() {
    // The home-screen pop-up stays away while the language pop-up is open; keyBackClicked brings
    // it back.
    demoClass::VantorPromotion_ShowHomeScreenPopup(false);
    playEffect("other button.mp3");
    isOpenMultiLanguage = true;
    languageButton->runAction(pulseAction());
    Multi = addChild(LanguageSelection::create(), 1000);
}

void Main_Screen::playWithTitle() {
    playEffect("GLIMMERFETE.mp3");
    titleSprite->setRotation(1.0f); // busy until the animation turns it back to 0
    log("title touch");
    titleSprite->runAction(Sequence::create({ScaleTo::create(0.4, 1.15f * POSX, 0.9f * POSY),
                                             ScaleTo::create(0.5, 0.8f * POSX, 1.1f * POSY),
                                             ScaleTo::create(0.2, meanScale()), RotateTo::create(1.2, 0.0f)}));
}

void Main_Screen::playWithCamera() {
    const float m = meanScale();
    playEffect("camera click.mp3");
    cameraButton->stopAllActions();
    cameraButton->setRotation(1.0f);
    cameraButton->runAction(
        Sequence::create({ScaleTo::create(0.2, 1.05f * m), ScaleTo::create(0.2, m), RotateTo::create(0.1, 0.0f)}));
    // The camera takes a new tap after 0.5 seconds but the flash runs for 0.51, so an old flash
    // may still be in its last step and is stopped first.
    flashSprite->stopAllActions();
    flashSprite->runAction(
        Sequence::create({ScaleTo::create(0.1, m), ScaleTo::create(0.1, 10 * m), ScaleTo::create(0.1, m),
                          DelayTime::create(0.1), ScaleTo::create(0.1, 10 * m), ScaleTo::create(0.01, 0.0f)}));
}

void Main_Screen::keyBackClicked() {
    // Closing the language pop-up uses up the key press: the early return keeps it from also
    // reaching the request below.
    if (isOpenMultiLanguage) {
        closeLanguagePopup(this, Multi.get());
        demoClass::VantorPromotion_ShowMoreButton();
        isOpenMultiLanguage = false;
        log("Back Key Click in tag");
        demoClass::VantorPromotion_ShowHomeScreenPopup(true);
        return;
    }
    log("Key Back of Mainscreen zorbel");
    demoClass::RequestActivityInstance();
    log("Back Key Click");
}
