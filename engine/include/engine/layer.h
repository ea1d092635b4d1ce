#pragma once

#include "engine/node.h"
#include "engine/touch.h"

#include <vector>

namespace engine {

/// A full-window node that can take touches and the back key. Its bottom-left corner sits
/// at its position, its content size is the window's, and its anchor (0.5, 0.5) is only the
/// pivot for scale and rotation.
class Layer : public Node, public TouchHandler {
public:
    /// An empty layer.
    static RefPtr<Layer> create();
    Layer();
    ~Layer() override;

    /// Turns touch delivery on or off (registers at once while running).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    /// Turns back-key delivery on or off.
    void setKeypadEnabled(bool enabled) { m_keypadEnabled = enabled; }
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    /// Touches that began and were not swallowed (layers registered for sets).
    virtual void onTouchesBegan(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& /*touches*/) {}
    /// The hardware back key (when the keypad is enabled).
    virtual void keyBackClicked() {}

    /// One-at-a-time handling, used when a subclass registers as a targeted handler.
    bool onTouchBegan(Touch* /*touch*/) override { return false; }
    Node* touchOwner() override { return this; }

    /// Registers with the director's touch dispatcher; by default for touch sets.
    /// Menus and other one-at-a-time widgets override it with their priority and swallowing.
    virtual void registerWithTouchDispatcher();
    /// Removes every registration of this layer.
    virtual void unregisterWithTouchDispatcher();

protected:
    void attachToRunningScene() override;
    void detachFromRunningScene() override;

private:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
};

/// A layer filled with one colour (its opacity and colour are the node's).
class LayerColor : public Layer {
public:
    /// A window-sized layer of `color` (its alpha becomes the opacity).
    static RefPtr<LayerColor> create(Color4B color);
    /// A layer of `color` with its own size.
    static RefPtr<LayerColor> create(Color4B color, float width, float height);
    LayerColor() = default;

protected:
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity) override;
};

} // namespace engine
