#include "SplashScreen.h"

#include "Main_Screen.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"
#include "platform/demoClass.h"
#include "transitions/TransitionRoundFade.h"

#include <engine/director.h>
#include <engine/sprite.h>

engine::RefPtr<engine::Scene> SplashScreen::scene() { return sceneWith<SplashScreen>(); }

engine::RefPtr<SplashScreen> SplashScreen::create() {
    auto layer = engine::makeRef<SplashScreen>();
    layer->init();
    return layer;
}

void SplashScreen::init() {
    demoClass::VantorPromotion_HideMoreButton();
    auto* splash = addChild(engine::Sprite::create(kPicture));
    splash->setPosition(designPoint(384, 512));
    splash->setScaleX(POSX);
    splash->setScaleY(POSY);
    // Decoded during the splash, from its second frame: the title screen's pictures and the mask of
    // the round fades. Not for the first, which shows sooner without them taking the cores.
    scheduleOnce(
        [] {
            auto& textures = engine::Director::instance().getTextureCache();
            textures.preload(Main_Screen::pictures());
            textures.preload({TransitionRoundFade::kMaskFile});
        },
        0.0f, "preload");
    scheduleOnce([this] { RunMyScene(); }, 2.0f, "RunMyScene");
}

void SplashScreen::RunMyScene() { engine::Director::instance().replaceScene(Main_Screen::scene()); }
