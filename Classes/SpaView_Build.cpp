// The spa's build: the scene, the tray with its six pages, the princess's face and the tools.
#include "ButtonEffects.h"
#include "GameState.h"
#include "MenuTouchDown2.h"
#include "PhaseServices.h"
#include "PictureNames.h"
#include "ScreenMetrics.h"
#include "SettingPanel.h"
#include "SpaTool.h"
#include "SpaView.h"
#include "platform/demoClass.h"

#include <engine/actions.h>

#include <string>

using namespace engine;

namespace {

// Shared scale for most pictures of the build. Artwork placed with POSX and POSY instead is scaled
// separately in x and y, so its proportions may change with the window.
constexpr float kMean = meanScale();
constexpr int kFar = 20000; // a parking place well off the window, in design units

// Hiding affects drawing only: the sprite keeps its place and box, so code can position or test it
// before it is ever shown.
Sprite* addHidden(Node& parent, const char* file, Point at, float scaleX, float scaleY, int zOrder) {
    Sprite* sprite = addSpriteAt(parent, file, at, scaleX, scaleY, zOrder);
    sprite->setVisible(false);
    return sprite;
}

// A hint that breathes between two scales for ever.
Sprite* addHint(Node& parent, Point at, float small, float large, int zOrder) {
    // The hint starts at `small`, the scale each cycle ends on, so the loop has no jump. One pulse
    // takes a second, and it starts while the hint is hidden, so showing it later needs only
    // setVisible.
    Sprite* hint = addHidden(parent, "Indication2.png", at, small, small, zOrder);
    hint->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.5, large), ScaleTo::create(0.5, small)})));
    return hint;
}

// One row per single tool. The tag also indexes trayItems, trayMenus and bigTools, so it must be
// unique and below 19; the page counts from 0.
struct TrayTool {
    int tag;
    int page;
    const char* file;
    float x, y;
    float scale; // times the mean scale
};

// The tools that sit alone in their menus, page by page after each page's mask.
constexpr TrayTool kTrayTools[] = {
    {2, 0, "Phase1_towel.png", 390, 160, 1},        {3, 0, "Phase1_shower.png", 630, 150, 1},
    {5, 1, "Phase1_towel.png", 390, 160, 1},        {6, 1, "Phase1_shower.png", 630, 150, 1},
    {11, 2, "Phase1_towel.png", 390, 160, 1},       {12, 2, "Phase1_shower.png", 630, 150, 1},
    {7, 3, "Phase1_big_pluker.png", 225, 140, 1},   {8, 3, "Phase1_big_pimple-removel.png", 532, 160, 1},
    {14, 4, "Phase1_towel.png", 390, 160, 0.9f},    {15, 4, "Phase1_shower.png", 630, 150, 1},
    {16, 5, "Phase1_big_Steamer.png", 225, 199, 1}, {17, 5, "Phase1_towel.png", 532, 165, 1},
};

// Jar and brush carry the same tag, so touching either one reports the same tool. Their other
// coordinates are fixed in buildTray; only the brush height differs by mask.
struct TrayMask {
    int tag;
    int page;
    const char* jar;
    const char* brush;
    float brushY;
};

constexpr TrayMask kTrayMasks[] = {
    {1, 0, "Phase1_blue_facial.png", "Phase1_blue_facial_brush.png", 180},
    {4, 1, "Phase1_pink_facial.png", "Phase1_pink_facial_brush.png", 175},
    {10, 2, "Phase1_yellow_facial.png", "Phase1_yellow_facial_brush.png", 175},
};

// Must list each towel tag of kTrayTools: buildTray dims these menus and buildTools makes their
// dragged pictures. A towel left out would start at full opacity and have a null bigTools slot.
constexpr int kTowelTags[] = {2, 5, 11, 14, 17};

} // namespace

// Construction has two steps: the constructor alone leaves the child pointers null, and init,
// which is private, builds the tree. Going through create ensures a caller gets a built view.
RefPtr<SpaView> SpaView::create() {
    auto layer = makeRef<SpaView>();
    layer->init();
    return layer;
}

void SpaView::init() {
    demoClass::VantorPromotion_HideMoreButton();
    sendScreenView(*this, "Spa view");
    demoClass::VantorPromotion_ShowHomeScreenPopup(false);

    // Needed before buildFace, which subtracts it from the points of the dots and drops while
    // placing them.
    dotOffset = {130, 86};
    pageIndex = 0;
    pageNumber = 1;
    Runnnig_View = 1;
    spaSetting = addSettingPanel(*this, 100);

    // audioSound plays the code it finds when the timer fires, so a voiceCode set within these two
    // seconds would replace the opening voice.
    voiceCode = 1;
    scheduleOnce([this] { audioSound(); }, 2.0f, "audioSound");
    scheduleOnce([this] { mainsound(); }, 2.0f, "mainsound");
    setTouchEnabled(true);

    // Set before the builders because their vertical and sideways shifts are fractions of it: 44 /
    // 4 lowers the face pictures by 11, 44 / 2 the drops by 22.
    I5_Height = 44;
    backgroundSprite = addSpriteAt(*this, "Phase1_i5_img.png", designPoint(384, 512), 1, 1, 0);
    bottomPanel = addSpriteAt(*this, "Phase1_Bottom_pannel.png", designPoint(386, 143), POSX, POSY, 20);

    // The order matters: buildFace creates the characterLayer that buildEyes adds to, and
    // buildEyes creates the pimples whose positions buildFaceTargets copies.
    buildTray();
    buildFace();
    buildEyes();
    buildFaceTargets();
    buildTools();
    buildParticles();

    addMaskTools(*this, m_tools);
    addWaterTools(*this, m_tools);
    addFaceTools(*this, m_tools);

    // Touches come back after five seconds, three seconds after the opening voice is due.
    layerTouchOff();
    scheduleOnce([this] { layerTouchOn(); }, 5.0f, "layerTouchOn");
    ScaleMyView_Init();
    scheduleViewFit();
}

void SpaView::buildTray() {
    for (int page = 0; page < 6; ++page) pageLayers[page] = addChild(Layer::create(), 100, 1001 + page);

    // The same picture serves both item states, so a press does not change the artwork. The tag is
    // how Button_Action tells which tool was touched.
    const auto button = [this](const char* file, float x, float y, int tag, float scaleX, float scaleY) {
        auto item = MenuItemImage::create(file, file, [this](MenuItem* touched) { Button_Action(touched); });
        item->setPosition(designPoint(x, y));
        item->setScaleX(scaleX);
        item->setScaleY(scaleY);
        item->setTag(tag);
        return item;
    };
    const auto addMenu = [this](int page, const std::vector<RefPtr<MenuItem>>& items) {
        return pageLayers[page]->addChild(MenuTouchDown2::create(items), 4);
    };
    // The arrays keep plain pointers; the menu, as the item's parent, keeps the item alive after
    // the local reference goes.
    const auto addAlone = [&](const TrayTool& tool) {
        auto item = button(tool.file, tool.x, tool.y, tool.tag, meanScale(tool.scale), meanScale(tool.scale));
        trayItems[tool.tag] = item.get();
        trayMenus[tool.tag] = addMenu(tool.page, {item});
    };

    // Menus on a page share one z-order, so they stack in the order added: mask or cucumber plate
    // first, then the single tools. Pages 3 and 5 have only rows of kTrayTools.
    for (int page = 0; page < 6; ++page) {
        for (const TrayMask& mask : kTrayMasks) {
            if (mask.page != page) continue;
            auto jar = button(mask.jar, 150, 166, mask.tag, kMean, kMean);
            auto brush = button(mask.brush, 220, mask.brushY, mask.tag, kMean, kMean);
            trayItems[mask.tag] = brush.get();
            trayMenus[mask.tag] = addMenu(page, {jar, brush});
        }
        if (page == 4) {
            // The plate is scenery: disabled, so it reports no touch, and tagged -1, which is no
            // valid slot in the tool arrays. Being first in the menu's list puts it beneath the
            // slices.
            auto plate = button("Phase1_cucumber_plate.png", 150, 142, -1, kMean, kMean);
            plate->setEnabled(false);
            auto left = button("Phase1_big_cocumber.png", 120, 160, 13, 0.7f * POSX, 0.5f * POSY);
            auto right = button("Phase1_big_cocumber.png", 170, 160, 18, 0.7f * POSX, 0.5f * POSY);
            trayItems[13] = left.get();
            trayItems[18] = right.get();
            // One menu holds the plate and both slices, so opacity or position set through either
            // tag changes all three.
            trayMenus[13] = trayMenus[18] = addMenu(page, {plate, left, right});
        }
        for (const TrayTool& tool : kTrayTools)
            if (tool.page == page) addAlone(tool);
    }
    // Towels start dimmed, at 150 of 255. This has to follow the page loop, since trayMenus is
    // null until the menus exist.
    for (int tag : kTowelTags) trayMenus[tag]->setOpacity(150);

    pageLayers[0]->setPosition(0, 0);
    // Later pages are built and attached from the start but wait far to the right, so bringing one
    // in takes a move, not a rebuild.
    for (int page = 1; page < 6; ++page) pageLayers[page]->setPosition(designPoint(10000, 0));
}

void SpaView::buildFace() {
    const float down4 = -static_cast<float>(I5_Height / 4);
    characterLayer = addChild(Layer::create(), 13);
    bodySprite = addSpriteAt(*characterLayer, "Phase1_body.png", designPoint(396, 392), kMean, kMean, 4);
    dressSprite =
        addSpriteAt(*characterLayer, "Phase1_dress.png", shifted(406, 156, 0, I5_Height / 3.1f), kMean, kMean, 4);
    // Dirt stands at 15 inside characterLayer, but that whole layer stands at 13 in the view. The
    // masks, at 14 and 15 in the view itself, therefore cover it.
    const Point dirtAt[] = {shifted(379, 549, 0, down4), shifted(370, 535, 0, down4), shifted(380, 535, 0, down4)};
    for (int i = 0; i < 3; ++i) {
        dirt[i] =
            addSpriteAt(*characterLayer, numberedPicture("Phase1_dirt%d.png", i + 1), dirtAt[i], kMean, kMean, 15);
        dirt[i]->setOpacity(200);
    }

    masks[0] = addSpriteAt(*this, "Phase1_mask-1.png", shifted(394, 552, 0, down4), kMean, kMean, 15);
    masks[1] = addSpriteAt(*this, "Phase1_mask-2.png", shifted(397, 558, 0, down4), kMean, kMean, 14);
    masks[2] = addSpriteAt(*this, "Phase1_mask-3.png", shifted(397, 558, 0, down4), kMean, kMean, 14);
    // Masks are visible but fully transparent, so raising the opacity is enough to make one
    // appear.
    for (Sprite* mask : masks) mask->setOpacity(0);

    // Transparent, yet it still has a bounding box, which is what meets and holds work with.
    faceArea = addSpriteAt(*this, "face_hidden.png", shifted(394, 558, 0, down4), meanScale(3), meanScale(3), 220);
    faceArea->setOpacity(0);

    // Brush dots make a brushed face wet again; drops run down it after the shower.
    for (std::size_t k = 0; k < brushDots.size(); ++k) {
        // The minus sign on y turns the subtraction into a rise: with the offset (130, 86), a
        // point at (400, 500) puts the dot at (270, 586). The dots' 1000 counts only inside
        // characterLayer, so masks still draw over them.
        const Point at = dotPoints[k] - Point(dotOffset.x, -dotOffset.y);
        brushDots[k] =
            addHidden(*characterLayer, "Brush.png", designPoint(at.x, at.y), meanScale(1.5f), meanScale(1.5f), 1000);
    }
    // Same offset as the dots, then lowered by half of I5_Height. Drops belong to the view at 102,
    // so they run over the masks, the lashes and the closed eyes.
    for (std::size_t k = 0; k < drops.size(); ++k) {
        const Point at = dropPoints[k] - Point(dotOffset.x, -dotOffset.y);
        drops[k] =
            addHidden(*this, "Phase1_water-drop.png", shifted(at.x, at.y, 0, -(I5_Height / 2)), kMean, kMean, 102);
    }

    headTowel = addSpriteAt(*this, "Phase1_head_towel.png", shifted(374, 774, 0, -(I5_Height / 2)), kMean, kMean, 16);
    const float browDrop = -I5_Height / 2.25f;
    eyebrowLeft = addSpriteAt(*this, "Phase1_eyebrow_left.png", shifted(287, 640, 0, browDrop), 1.2f * POSX, POSY, 16);
    // The anchors mirror each other, 0.65 and 1 - 0.65 = 0.35. Each brow extends further outward
    // than inward from its position, and scaling or rotation pivots nearer its inner end.
    eyebrowLeft->setAnchorPoint({0.65f, 0.5f});
    eyebrowRight =
        addSpriteAt(*this, "Phase1_eyebrow_right.png", shifted(517, 637, 0, browDrop), 1.2f * POSX, POSY, 16);
    eyebrowRight->setAnchorPoint({0.35f, 0.5f});

    // `item` is an output: it receives the button, while the menu is returned. `turn` is captured
    // by value because the handler outlives this call. Here the menu carries the position and the
    // button stays at its origin, the reverse of the tray.
    const auto pager = [this](const char* file, void (SpaView::*turn)(), float x, MenuItemImage*& item) {
        auto button = MenuItemImage::create(file, file, [this, turn](MenuItem*) { (this->*turn)(); });
        button->setScale(kMean);
        item = button.get();
        auto* menu = addChild(MenuTouchDown2::create({button}), 200);
        menu->setPosition(designPoint(x, 300));
        return menu;
    };
    nextMenu = pager("next_dummy.png", &SpaView::Next_Menu, 720, nextItem);
    prevMenu = pager("prev_dummy.png", &SpaView::Prev_Menu, 40, prevItem);
    // Dimmed because the view opens on the first page, with nothing before it.
    prevItem->setOpacity(100);
}

void SpaView::buildEyes() {
    const float down4 = -static_cast<float>(I5_Height / 4);
    const float side8 = static_cast<float>(I5_Height / 8);
    const Point markerAt[] = {designPoint(295, 563), designPoint(493, 564), designPoint(304, 513),
                              designPoint(500, 509)};
    for (int i = 0; i < 4; ++i) {
        eyeMarkers[i] = addSpriteAt(*this, "Brush.png", markerAt[i], POSX, POSY, 100);
        eyeMarkers[i]->setVisible(i < 2);
    }
    // The white lies under the body picture, 3 against 4, so it shows only where that picture is
    // transparent. The pupils belong to the view at 19, above body and masks.
    eyeWhite = addSpriteAt(*characterLayer, "Phase1_Eye-white-part.png", shifted(400, 552, 0, down4), kMean, kMean, 3);
    eyeLeft = addSpriteAt(*this, "Eye (0).png", shifted(295, 556, -side8, down4), kMean, kMean, 19);
    eyeRight = addSpriteAt(*this, "Eye (0).png", shifted(511, 556, side8, down4), kMean, kMean, 19);

    // At 14 in characterLayer the pimples lie just under the dirt, which is at 15.
    for (int k = 0; k < 7; ++k) {
        const Point at = designPoint(pimplePoints[k].x, pimplePoints[k].y);
        pimples[k] = addSpriteAt(*characterLayer, "Phase1_pimple.png", at, kMean, kMean, 14);
    }

    eyeLash = addSpriteAt(*this, "Phase1_eye-lash.png", shifted(402, 561, 0, down4), kMean, kMean, 100);
    hintSprites[0] = addHint(*this, designPoint(500, 541), meanScale(0.4f), meanScale(0.5f), 100);
    hintSprites[1] = addHint(*this, designPoint(305, 543), meanScale(0.4f), meanScale(0.5f), 100);

    eyeClosed = addHidden(*this, "Phase1_eye_blink.png", shifted(402, 555, 0, down4), kMean, kMean, 101);
    // Blink and lash loops are opposites: for 5 s the lashes show, then for 0.3 s the closed eyes
    // replace them. They stay in step only while both have equal delays and start together.
    // Visibility set from elsewhere is overwritten by the next Show or Hide unless the loops are
    // stopped.
    eyeClosed->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(5), Show::create(), DelayTime::create(0.3), Hide::create()})));
    eyeLash->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(5), Hide::create(), DelayTime::create(0.3), Show::create()})));

    hintSprites[2] = addHint(*this, designPoint(638, 403), meanScale(0.3f), meanScale(0.4f), 100);
    hintSprites[3] = addHint(*this, designPoint(428, 402), meanScale(0.3f), meanScale(0.4f), 100);
}

void SpaView::buildFaceTargets() {
    const float side8 = static_cast<float>(I5_Height / 8);
    const float browDrop = -I5_Height / 2.3f;
    for (int n = 0; n < 8; ++n) {
        const std::string file = numberedPicture("character_eyeBrow_Hair%d.png", n + 1);
        const Point right = rightHairPoints[n], left = leftHairPoints[n];
        // Both brows use the same eight pictures; the left copies are flipped. The sideways shift
        // has opposite signs, moving each set away from the nose.
        browHairsRight[n] = addSpriteAt(*this, file, shifted(right.x, right.y, side8, browDrop), POSX, POSY, 100);
        browHairsLeft[n] = addSpriteAt(*this, file, shifted(left.x, left.y, -side8, browDrop), POSX, POSY, 100);
        browHairsLeft[n]->setFlipX(true);
    }
    for (int k = 0; k < 7; ++k) {
        // The pimple's position is in characterLayer's space and is reused in the view's. The two
        // agree because characterLayer is left at the origin; moving it would separate hints from
        // pimples.
        Sprite* hint = addHidden(*this, "Indication2.png", pimples[k]->getPosition(), 0.4f, 0.4f, 100);
        hint->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.5, 0.3f), DelayTime::create(0.01),
                                                                ScaleTo::create(0.5, 0.4f), DelayTime::create(0.01)})));
        pimpleHints[k] = hint;
    }
    hintSprites[4] = addHint(*this, designPoint(500, 640), meanScale(0.4f), meanScale(0.5f), 100);
    hintSprites[5] = addHint(*this, designPoint(300, 640), meanScale(0.4f), meanScale(0.5f), 100);

    // A hidden sprite still has a box, so hiding alone would not keep these three out of overlap
    // tests. Until they are moved into use, the distance does.
    tipSensor = addHidden(*this, "Phase1_pimple.png", designPoint(200000, 200000), 0.7f * POSX, 0.7f * POSY, 3000);
    pimpleSensor = addHidden(*this, "Brush.png", designPoint(2077000, 2077000), POSX, POSY, 3000);
    towelDrip = addHidden(*this, "Phase1_water-drop.png", designPoint(207000, 207000), 1.5f * POSX, 1.5f * POSY, 3000);
}

void SpaView::buildTools() {
    // Each dragged picture waits hidden at its rest point, in design units. At 200 in the view it
    // is drawn over the tray pages at 100 and the face. The sprite is returned so that the caller
    // can turn or flip it.
    const auto dragged = [this](int tag, const char* file, Point rest) {
        bigTools[tag] = addHidden(*this, file, designPoint(rest.x, rest.y), POSX, POSY, 200);
        return bigTools[tag];
    };
    dragged(1, "Phase1_blue_facial_brush.png", {114, 169})->setRotation(260);
    Sprite* pink = dragged(4, "Phase1_pink_facial_brush.png", {114, 169});
    pink->setRotation(200);
    pink->setFlipX(true);
    dragged(10, "Phase1_yellow_facial_brush.png", {114, 169})->setRotation(300);
    // Towels share a file but each tag gets its own sprite, so one can be moved or hidden without
    // touching another page's. The showers below work the same way.
    for (int tag : kTowelTags) dragged(tag, "Phase1_big_towel.png", {108, 327});
    for (int tag : {3, 6, 12, 15}) dragged(tag, "Phase1_big_shower.png", {347, 161});
    dragged(8, "Phase1_big_pimple-removel.png", {105, 196})->setFlipX(true);
    dragged(7, "Phase1_big_pluker.png", {102, 310});
    dragged(16, "Phase1_big_Steamer.png", {249, 502});

    const float side8 = static_cast<float>(I5_Height / 8);
    const float padDrop = -I5_Height / 2.3f;
    cucumberInHand = addHidden(*this, "Phase1_big_cocumber.png", designPoint(108, 327), kMean, kMean, 150);
    eyePadLeft = addHidden(*this, "Phase1_big_cocumber.png", shifted(295, 551, -side8, padDrop), kMean, kMean, 150);
    eyePadRight = addHidden(*this, "Phase1_big_cocumber.png", shifted(515, 553, side8, padDrop), kMean, kMean, 150);
    // One sprite fills both slots, so a loop over bigTools meets it twice. Slots 0 and 9 stay null
    // here and in the tray arrays, so such a loop must also test for null.
    bigTools[13] = bigTools[18] = cucumberInHand;
}

void SpaView::buildParticles() {
    showerParticle = addChild(ParticleSystem::create("shower_view1_particle.plist"), 300);
    // Sizes and their variances scale together to keep the spray's look: with POSY 0.5, a start
    // size of 40 varying by 10 becomes 20 varying by 5. Each value is read back and overwritten,
    // so running this twice would scale twice.
    showerParticle->setStartSize(showerParticle->getStartSize() * POSY);
    showerParticle->setEndSize(showerParticle->getEndSize() * POSY);
    showerParticle->setStartSizeVariance(showerParticle->getStartSizeVariance() * POSY);
    showerParticle->setEndSizeVariance(showerParticle->getEndSizeVariance() * POSY);
    park(showerParticle);

    pimpleParticle = addChild(ParticleSystem::create("pimple_parti.plist"), 33300);
    // This emitter and the next are only moved away, without park, so whatever they emit on
    // creation plays off the window.
    pimpleParticle->setPosition(designPoint(kFar, kFar));
    toolCompleteParticle = addChild(ParticleSystem::create("ToolCompleteParticle.plist"), 33301);
    toolCompleteParticle->setPosition(designPoint(kFar, kFar));
    steamParticle = addChild(ParticleSystem::create("Steam.plist"), 300);
    park(steamParticle);
}
