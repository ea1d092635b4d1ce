#pragma once

#include "engine/geometry.h"
#include "engine/notification.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/texture.h"
#include "engine/touch.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class Node;
class Renderer;
class Scene;
class TransitionScene;

/// Runs the scene, one explicit step at a time. Each step: (1) a pending scene replacement
/// takes effect; (2) queued input is delivered; (3) actions then timers of every node of the
/// running scene advance by dt; (4) the scene is drawn when a renderer is attached.
class Director {
public:
    /// The one director.
    static Director& instance();
    /// Ends the run: the running scene (or transition) exits and is dropped with any pending one,
    /// queued input, touch registrations, observers and cached textures go, and every setting is
    /// back as at process start. A new run then starts with runWithScene.
    void reset();

    /// Starts the first scene at once (it enters now).
    void runWithScene(RefPtr<Scene> scene);
    /// Replaces the running scene at the start of the next step; a TransitionScene runs
    /// between the two. The replaced scene never runs again. The last call of a frame wins.
    void replaceScene(RefPtr<Scene> scene);
    /// The running scene (during a transition: the transition), or null.
    Scene* getRunningScene() const { return m_running.get(); }
    /// True while a transition is the running scene.
    bool isInTransition() const;
    /// True while a replacement waits for the next step.
    bool hasPendingScene() const { return m_hasPending; }

    /// Advances one frame by `dt` seconds (nothing while paused). Every host's frame time passes
    /// here: a negative or NaN dt counts as 0, and a longer one (a stall, infinity) as kMaxStep.
    void step(double dt);
    /// The most time one step advances, in seconds.
    static constexpr double kMaxStep = 0.1;
    /// Stops the frame loop from advancing (the app went to the background).
    void pause() { m_paused = true; }
    /// Lets the frame loop advance again.
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    /// Steps done since the start.
    std::uint64_t getFrameCount() const { return m_frames; }
    /// Seconds advanced since the start.
    double getTotalTime() const { return m_totalTime; }

    /// Sets the window size in points (exact fit onto the frame).
    void setDesignResolution(float width, float height);
    /// The window size in points: the design resolution, or until one is set the frame size.
    Size getWinSize() const { return m_design.width > 0 ? m_design : m_frame; }
    /// Sets the size of the drawing surface in pixels.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return m_frame; }
    /// Pixels per point on each axis (1 while either size is unset).
    Point getPixelScale() const;
    /// A view location (pixels, origin top-left, y down) in window points (y up).
    Point convertToGL(Point viewPixels) const;

    /// Queues touches that landed at view locations (pixels, y down); delivered at the next step.
    void touchesBegan(const std::vector<int>& ids, const std::vector<Point>& viewPoints);
    void touchesMoved(const std::vector<int>& ids, const std::vector<Point>& viewPoints);
    void touchesEnded(const std::vector<int>& ids, const std::vector<Point>& viewPoints);
    void touchesCancelled(const std::vector<int>& ids, const std::vector<Point>& viewPoints);
    /// Queues one back-key press.
    void backKey();
    /// Off: only the first finger down is delivered until it lifts.
    void setMultiTouch(bool on) { m_multiTouch = on; }
    bool isMultiTouch() const { return m_multiTouch; }

    TextureCache& getTextureCache() { return m_textures; }
    TouchDispatcher& getTouchDispatcher() { return m_touches; }
    NotificationCenter& getNotificationCenter() { return m_notifications; }
    Random& getRandom() { return m_random; }
    /// Attaches the drawing backend (not owned); null draws nothing.
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* getRenderer() const { return m_renderer; }
    /// Draws the running scene through the attached renderer.
    void drawScene();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    ~Director();

private:
    friend class TransitionScene;

    Director();
    /// Called by TransitionScene::finish(): the incoming scene takes over at the next step.
    void finishTransition(TransitionScene* transition);
    struct InputEvent {
        TouchPhase phase;
        bool backKey = false;
        std::vector<int> ids;
        std::vector<Point> points;
    };
    void swapScene();
    void deliverInput();
    void deliverTouches(const InputEvent& event);
    void deliverBackKey();
    void walk(Node* node, double dt);

    RefPtr<Scene> m_running;
    RefPtr<Scene> m_pending;
    bool m_hasPending = false;
    bool m_pendingIsFinish = false;
    bool m_paused = false;
    bool m_multiTouch = true;
    std::uint64_t m_frames = 0;
    double m_totalTime = 0;
    Size m_design;
    Size m_frame;

    std::deque<InputEvent> m_input;
    std::map<int, std::unique_ptr<Touch>> m_activeTouches;
    int m_singleTouchId = -1;
    bool m_singleTouchActive = false;

    TextureCache m_textures;
    TouchDispatcher m_touches;
    NotificationCenter m_notifications;
    Random m_random;
    Renderer* m_renderer = nullptr;
    std::vector<RefPtr<Node>> m_walkStack;
};

} // namespace engine
