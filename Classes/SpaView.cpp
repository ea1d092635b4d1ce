#include "SpaView.h"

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

RefPtr<Scene> SpaView::scene() { return sceneWith<SpaView>(); }

RefPtr<SpaView> SpaView::create() {
    auto layer = makeRef<SpaView>();
    layer->init();
    return layer;
}

void SpaView::init() {
    demoClass::VantorPromotion_HideMoreButton();
    sendScreenView(*this, "Spa view");
    demoClass::VantorPromotion_ShowHomeScreenPopup(false);
    Runnnig_View = 1;
    spaSetting = addSettingPanel(*this, 100);
    scheduleOnce([this] { mainsound(); }, 2.0f, "mainsound");
    setTouchEnabled(true);
    I5_Height = 44;
    addSprite(*this, "Phase1_i5_img.png", 384, 512, 1, 1);
    ScaleMyView_Init();
    scheduleViewFit();
}

void SpaView::mainsound() {
    setKeypadEnabled(true);
    playEffect("AW I NEED SOME TREATMENT FOR THE FACE.mp3");
}

void SpaView::keyBackClicked() {
    log("Key Back of SpaView zorbel");
    audio().stopAllEffects();
    backToLevelScreen();
}
