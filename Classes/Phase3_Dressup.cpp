#include "Phase3_Dressup.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "PhaseServices.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"
#include "SettingPanel.h"
#include "photoShoot.h"
#include "platform/demoClass.h"
#include "transitions/TransitionRoundFade.h"

#include <engine/audio.h>
#include <engine/director.h>
#include <engine/services.h>

#include <array>

using namespace engine;

RefPtr<Scene> Phase3_Dressup::scene() { return sceneWith<Phase3_Dressup>(); }

RefPtr<Phase3_Dressup> Phase3_Dressup::create() {
    auto layer = makeRef<Phase3_Dressup>();
    layer->init();
    return layer;
}

void Phase3_Dressup::init() {
    setTouchEnabled(true);
    demoClass::VantorPromotion_ShowHomeScreenPopup(false);
    demoClass::VantorPromotion_HideMoreButton();
    sendScreenView(*this, "DressUp view");
    DressUp_Setting = addSettingPanel(*this, 1000);
    if (first_time != 0 || hair != 0) {
        lastHairTag = hair;
    } else {
        first_time = 1;
        lastHairTag = -1;
    }
    scheduleOnce([this] { mainsound(); }, 3.0f, "mainsound");
    Runnnig_View = 3;
    I5_Height = 44;
    addSprite(*this, "phase4_iphone-5.png", 384, 512, 1, 1);

    auto item = MenuItemImage::create("done.png", "done.png", [this](MenuItem*) { done(); });
    item->setScale(meanScale());
    doneButton = item.get();
    doneHolder = addChild(Menu::create({item}));
    doneHolder->setPosition(designPoint(670, 943));

    ScaleMyView_Init();
    scheduleViewFit();
}

void Phase3_Dressup::mainsound() {
    setKeypadEnabled(true);
    playEffect("TIME TO DRESS UP.mp3");
}

void Phase3_Dressup::done() {
    playEffect("Tap button.mp3");
    scheduleOnce([this] { viewComplete(); }, 3.0f, "viewComplete");
    setTouchEnabled(false);
    doneButton->stopAllActions();
    doneHolder->setEnabled(false);
    playEffect("AW I AM LOOKING SO PRETTY .mp3");
    setKeypadEnabled(false);
}

void Phase3_Dressup::viewComplete() {
    setKeypadEnabled(false);
    setTouchEnabled(false);
    Director::instance().replaceScene(TransitionRoundFade::create(1.5, photoShoot::scene()));
}

void Phase3_Dressup::keyBackClicked() {
    stopAllActions();
    unscheduleAll();
    audio().stopAllEffects();
    setTouchEnabled(false);
    backToLevelScreen();
}

void Phase3_Dressup::setControlsVisible(bool visible) {
    for (MenuItem* item : std::array<MenuItem*, 5>{dressButton, doneButton, hairButton, accessoriesButton, shoesButton})
        if (item) item->setVisible(visible);
}
