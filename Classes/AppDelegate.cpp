#include "AppDelegate.h"

#include "DeviceLanguage.h"
#include "GameState.h"
#include "ScreenMetrics.h"
#include "SoundSwitches.h"
#include "SplashScreen.h"
#include "platform/demoClass.h"

#include <engine/audio.h>
#include <engine/director.h>
#include <engine/log.h>
#include <engine/services.h>
#include <engine/settings.h>

namespace {
constexpr std::size_t kTextureBudgetBytes = 24u << 20;
} // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = engine::Director::instance();
    const engine::Size size = director.getWinSize();
    engine::log("height===%f, width===%f", size.height, size.width);

    director.setDesignResolution(kWindowWidth, kWindowHeight);
    // The pictures of the screens last seen stay for a quick return; a whole round's (over 100 MB)
    // would not fit a phone.
    director.getTextureCache().setBudget(kTextureBudgetBytes);

    isIphone5 = true;
    I5_Height = 44;

    auto& settings = engine::settings();
    const auto pick = storedLanguagePick(settings);
    LanguageID = pick ? *pick : deviceLanguageIndex(engine::application().getLanguageCode());
    demoClass::My_LanguageCodeIs(LanguageID);

    // A failed write is logged by the store; play goes on with the values in memory.
    settings.setFloat(kKeyScaleRatio, 1.0f);
    (void)settings.flush();
    settings.setBool(kKeyAdGravityBottom, true);
    (void)settings.flush();

    engine::audio().playBackgroundMusic("Main_music.mp3", true);
    engine::audio().setBackgroundMusicVolume(1.0f);

    // The Java layer switches its surface to one finger; the engine does the same for
    // touches that reach it directly.
    demoClass::setMultiTouchOn(false);
    director.setMultiTouch(false);

    director.runWithScene(SplashScreen::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::instance().pause();
    engine::audio().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::instance().resume();
    restoreSwitchedOnSound();
}
