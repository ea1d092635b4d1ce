/*
 * Window-sized nodes that can receive touches, and a variant that fills its area with one colour.
 * A layer is registered with the touch dispatcher only while it is both touch-enabled and in the
 * running scene: setTouchEnabled handles a change made while running, the attach and detach hooks
 * handle entering and leaving. Subclasses may override the registration to choose another kind of
 * handler.
 */
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

RefPtr<Layer> Layer::create() { return makeRef<Layer>(); }

Layer::Layer() {
    // The position now places the layer's origin corner, while the centre anchor set next still
    // serves as the pivot for scaling and rotation.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
}

Layer::~Layer() {
    // Normally done on exit; this covers a layer destroyed while still registered.
    Director::instance().getTouchDispatcher().removeStandardHandler(this);
    Director::instance().getTouchDispatcher().removeTargetedHandler(this);
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    // Outside a running scene the flag is enough, since attachToRunningScene reads it later.
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::registerWithTouchDispatcher() { Director::instance().getTouchDispatcher().addStandardHandler(this); }

// Removes both kinds of handler, so a subclass that registers as a targeted one, as Menu does,
// need not override this.
void Layer::unregisterWithTouchDispatcher() {
    auto& dispatcher = Director::instance().getTouchDispatcher();
    dispatcher.removeStandardHandler(this);
    dispatcher.removeTargetedHandler(this);
}

void Layer::attachToRunningScene() {
    Node::attachToRunningScene();
    if (m_touchEnabled) registerWithTouchDispatcher();
}

void Layer::detachFromRunningScene() {
    unregisterWithTouchDispatcher();
    Node::detachFromRunningScene();
}

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    const Size win = Director::instance().getWinSize();
    return create(color, win.width, win.height);
}

RefPtr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = makeRef<LayerColor>();
    layer->setColor({color.r, color.g, color.b});
    // The alpha lives on as the node's opacity; draw() gets it back already multiplied by what the
    // parents pass down.
    layer->setOpacity(color.a);
    layer->setContentSize({width, height});
    return layer;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity) {
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0 || opacity == 0) return;
    const Color3B c = getColor();
    const Color4B color{c.r, c.g, c.b, opacity};
    const Vertex v[4] = {{toWorld.apply(Point(0, 0)), 0, 1, color},
                         {toWorld.apply(Point(s.width, 0)), 1, 1, color},
                         {toWorld.apply(Point(s.width, s.height)), 1, 0, color},
                         {toWorld.apply(Point(0, s.height)), 0, 0, color}};
    renderer.drawQuads(nullptr, std::span<const Vertex>(v, 4), BlendFunc::alpha());
}

} // namespace engine
