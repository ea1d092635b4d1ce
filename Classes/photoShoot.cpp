#include "photoShoot.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "ParticleSetup.h"
#include "PhaseServices.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"
#include "platform/demoClass.h"

#include <engine/audio.h>
#include <engine/log.h>
#include <engine/services.h>

using namespace engine;

RefPtr<Scene> photoShoot::scene() { return sceneWith<photoShoot>(); }

RefPtr<photoShoot> photoShoot::create() {
    auto layer = makeRef<photoShoot>();
    layer->init();
    return layer;
}

void photoShoot::init() {
    shareBusy = 0;
    setTouchEnabled(true);
    setKeypadEnabled(false);
    scheduleOnce([this] { EnableKeyBackButton(); }, 3.0f, "EnableKeyBackButton");

    demoClass::VantorPromotion_ShowHomeScreenPopup(false);
    sendScreenView(*this, "PhotoShoot");
    demoClass::VantorPromotion_HideMoreButton();
    Runnnig_View = 10;
    playEffect("TIME TO TAKE THE PICTURE .mp3");

    particles = addChild(ParticleSetup::create(), 1000);
    particles->ResetParticle(true, designPoint(384, 512), 3.0f);

    I5_Height = 44;
    addSprite(*this, "photoShoot_BG_iphone5.png", 384, 512, 1, 1);

    auto item = MenuItemImage::create("menu.png", "menu.png", [this](MenuItem*) { moveToLevel(); });
    item->setScale(meanScale());
    menuItem = item.get();
    menuHolder = addChild(Menu::create({item}));
    menuHolder->setPosition(designPoint(90, 950));

    ScaleMyView_Init();
    scheduleViewFit();
}

void photoShoot::EnableKeyBackButton() { setKeypadEnabled(true); }

void photoShoot::moveToLevel() { backToLevelScreen(); }

void photoShoot::keyBackClicked() {
    setKeypadEnabled(false);
    log("Key Back of PhotoShoot zorbel");
    audio().stopAllEffects();
    backToLevelScreen();
}
