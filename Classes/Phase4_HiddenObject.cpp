#include "Phase4_HiddenObject.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "PhaseServices.h"
#include "SceneFactory.h"
#include "SettingPanel.h"
#include "platform/demoClass.h"

#include <engine/audio.h>
#include <engine/log.h>
#include <engine/services.h>

using namespace engine;

RefPtr<Scene> Phase4_HiddenObject::scene() { return sceneWith<Phase4_HiddenObject>(); }

RefPtr<Phase4_HiddenObject> Phase4_HiddenObject::create() {
    auto layer = makeRef<Phase4_HiddenObject>();
    layer->init();
    return layer;
}

void Phase4_HiddenObject::init() {
    demoClass::VantorPromotion_HideMoreButton();
    scheduleOnce([this] { mainsound(); }, 2.0f, "mainsound");
    sendScreenView(*this, "Hidden object");
    demoClass::VantorPromotion_ShowHomeScreenPopup(false);
    setTouchEnabled(true);
    Runnnig_View = 4;
    hiddenObj_setting = addSettingPanel(*this, 1000);
    I5_Height = 44;
    addSprite(*this, "phase4_iphone-5.png", 384, 512, 1, 1);
    ScaleMyView_Init();
    scheduleViewFit();
}

void Phase4_HiddenObject::mainsound() {
    setKeypadEnabled(true);
    playEffect("LET'S FIND OUT THE HIDDEN OBJECTS.mp3");
}

void Phase4_HiddenObject::keyBackClicked() {
    log("Key Back of HiddenObject zorbel");
    audio().stopAllEffects();
    stopAllActions();
    unscheduleAll();
    playEffect("Other button.mp3");
    backToLevelScreen();
}
