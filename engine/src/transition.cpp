/*
 * Runs the change from one scene to another as a scene of its own. Entering brings the incoming
 * scene into the tree and starts the effect; finish() then reports to the Director, and leave()
 * takes the scenes down. Meanwhile both are drawn and updated through the transition.
 */
#include "engine/transition.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/layer.h"

#include <climits>

namespace engine {

RefPtr<TransitionScene> TransitionScene::create(double duration, RefPtr<Scene> incoming) {
    return RefPtr<TransitionScene>(new TransitionScene(duration, std::move(incoming)));
}

TransitionScene::TransitionScene(double duration, RefPtr<Scene> incoming)
    : m_duration(duration < 0 ? 0 : duration), m_inScene(std::move(incoming)) {}

void TransitionScene::onEnter() {
    if (m_inScene && !m_inScene->isRunning()) m_inScene->enterTree();
    if (m_outScene) m_outScene->setVisible(true);
    onTransitionStart();
}

void TransitionScene::onTransitionStart() {
    hideOutShowIn();
    scheduleOnce([this] { finish(); }, float(m_duration), "TransitionFinish");
}

void TransitionScene::hideOutShowIn() {
    if (m_inScene) m_inScene->setVisible(true);
    if (m_outScene) m_outScene->setVisible(false);
}

// m_finished turns a second call into a no-op, so the Director hears of the end once.
void TransitionScene::finish() {
    if (m_finished) return;
    m_finished = true;
    hideOutShowIn();
    Director::instance().finishTransition(this);
}

void TransitionScene::leave(bool keepIncoming) {
    // Keeps this object alive to the end of the function, even if the steps below drop the other
    // references to it.
    RefPtr<TransitionScene> keep(this);
    exitTree();
    cleanupSubtree();
    if (RefPtr<Scene> out = std::move(m_outScene)) {
        out->exitTree();
        out->cleanupSubtree();
    }
    if (RefPtr<Scene> in = std::move(m_inScene); in && !keepIncoming) {
        in->exitTree();
        in->cleanupSubtree();
    }
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) {
    if (!isVisible()) return;
    Scene* under = isInSceneOnTop() ? m_outScene.get() : m_inScene.get();
    Scene* over = isInSceneOnTop() ? m_inScene.get() : m_outScene.get();
    // Both scenes draw with the identity transform and full opacity, whatever the transition's own
    // are. Its children come last and so cover both.
    if (under) under->visit(renderer, AffineTransform::identity(), 255);
    if (over) over->visit(renderer, AffineTransform::identity(), 255);
    Node::visit(renderer, parentToWorld, parentOpacity);
}

void TransitionScene::collectUpdateChildren(std::vector<RefPtr<Node>>& out) const {
    if (m_outScene) out.emplace_back(m_outScene);
    if (m_inScene) out.emplace_back(m_inScene);
    Node::collectUpdateChildren(out);
}

RefPtr<TransitionFade> TransitionFade::create(double duration, RefPtr<Scene> incoming, Color3B color) {
    return RefPtr<TransitionFade>(new TransitionFade(duration, std::move(incoming), color));
}

// Replaces the base's timer: the sequence itself calls finish(). With a duration of 1, the veil is
// opaque at 0.5 s, the scenes swap behind it, and it is clear again at 1 s.
void TransitionFade::onTransitionStart() {
    if (m_inScene) m_inScene->setVisible(false);
    auto veil = LayerColor::create({m_color.r, m_color.g, m_color.b, 0});
    veil->runAction(Sequence::create({
        FadeTo::create(m_duration / 2, 255),
        CallFunc::create([this] { hideOutShowIn(); }),
        FadeTo::create(m_duration / 2, 0),
        CallFunc::create([this] { finish(); }),
    }));
    addChild(veil, INT_MAX, kFadeLayerTag);
}

} // namespace engine
