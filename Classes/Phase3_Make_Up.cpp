#include "Phase3_Make_Up.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "PhaseServices.h"
#include "SceneFactory.h"
#include "SettingPanel.h"
#include "platform/demoClass.h"

#include <engine/audio.h>
#include <engine/services.h>

using namespace engine;

RefPtr<Scene> Phase3_Make_Up::scene() { return sceneWith<Phase3_Make_Up>(); }

RefPtr<Phase3_Make_Up> Phase3_Make_Up::create() {
    auto layer = makeRef<Phase3_Make_Up>();
    layer->init();
    return layer;
}

void Phase3_Make_Up::init() {
    Runnnig_View = 2;
    demoClass::VantorPromotion_ShowHomeScreenPopup(false);
    pageno = 1;
    setTouchEnabled(true);
    demoClass::VantorPromotion_HideMoreButton();
    sendScreenView(*this, "Make up view");
    setting_makeup = addSettingPanel(*this, 1000);
    I5_Height = 44;
    addSprite(*this, "iphone-5.png", 384, 512, 1, 1);
    scheduleOnce([this] { mainsound(); }, 2.0f, "mainsound");
    ScaleMyView_Init();
    scheduleViewFit();
}

void Phase3_Make_Up::mainsound() {
    setKeypadEnabled(true);
    playEffect("TIME TO GET READY.mp3");
}

void Phase3_Make_Up::keyBackClicked() {
    audio().stopAllEffects();
    backToLevelScreen();
}

void Phase3_Make_Up::hideForCapture() {
    trayHiddenForCapture = sidePanel && sidePanel->isVisible();
    if (trayHiddenForCapture) sidePanel->setVisible(false);
}

void Phase3_Make_Up::restoreAfterCapture() {
    if (trayHiddenForCapture) sidePanel->setVisible(true);
    trayHiddenForCapture = false;
}
