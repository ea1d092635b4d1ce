/*
 * Runs a scene change as one action sequence on a scaled mask sprite, which is added at the start
 * and removed on exit.
 */
#include "TransitionRoundFade.h"

#include <engine/actions.h>
#include <engine/director.h>
#include <engine/sprite.h>

using namespace engine;

RefPtr<TransitionRoundFade> TransitionRoundFade::create(double duration, RefPtr<Scene> incoming) {
    return create(duration, std::move(incoming), Color3B{0, 0, 0});
}

RefPtr<TransitionRoundFade> TransitionRoundFade::create(double duration, RefPtr<Scene> incoming, Color3B /*color*/) {
    return RefPtr<TransitionRoundFade>(new TransitionRoundFade(duration, std::move(incoming)));
}

void TransitionRoundFade::onTransitionStart() {
    const Size win = Director::instance().getWinSize();
    auto mask = Sprite::create(kMaskFile);
    mask->setPosition({win.width / 2, win.height / 2});
    mask->setScale(kOpenScale);
    // The incoming scene stays hidden until hideOutShowIn swaps the two at the smallest hole.
    getInScene()->setVisible(false);
    addChild(mask, 2, kMaskTag);

    const double half = getDuration() / 2;
    // With a duration of 1.0 the mask shrinks from 17 to 1 in 0.5 s, the scenes swap, and it grows
    // back in 0.5 s before finish runs.
    mask->runAction(Sequence::create({ScaleTo::create(half, 1.0f), CallFunc::create([this] { hideOutShowIn(); }),
                                      ScaleTo::create(half, kOpenScale), CallFunc::create([this] { finish(); })}));
}

void TransitionRoundFade::onExit() {
    // Removed by tag, so the mask also goes when the transition is left before its sequence ends.
    removeChildByTag(kMaskTag);
    TransitionScene::onExit();
}
