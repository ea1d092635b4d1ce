/*
 * Runs the game frame by frame: step() brings in a waiting scene, delivers queued input, advances
 * the actions and timers of the running tree, and draws. A replacement scene and input are only
 * noted when they arrive and take effect in a step(), so a callback does not pull the scene away
 * from under the walk. m_pending holds the coming scene, and m_pendingIsFinish marks a transition
 * handing over to the scene it is already running.
 */
#include "engine/director.h"

#include "engine/file_fault.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/transition.h"

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes released during exit still reach it safely.
    static Director* director = new Director();
    return *director;
}

Director::Director() = default;
Director::~Director() = default;

void Director::reset() {
    // Taken out of the members first, so that a callback run by the exit below finds no running
    // scene.
    RefPtr<Scene> running = std::move(m_running);
    RefPtr<Scene> pending = std::move(m_pending);
    if (running) {
        if (auto* t = dynamic_cast<TransitionScene*>(running.get()))
            t->leave(false);
        else {
            running->exitTree();
            running->cleanupSubtree();
        }
    }
    // A waiting scene has either not been entered yet or was exited just above with its
    // transition, so it needs no exitTree().
    if (pending) pending->cleanupSubtree();
    // The scenes are let go before the textures, touches and notifications are cleared, while
    // their nodes can still reach these as they were.
    running.reset();
    pending.reset();
    m_hasPending = false;
    m_pendingIsFinish = false;
    m_paused = false;
    m_multiTouch = true;
    m_frames = 0;
    m_totalTime = 0;
    m_design = {};
    m_frame = {};
    m_input.clear();
    m_activeTouches.clear();
    m_singleTouchActive = false;
    m_singleTouchId = -1;
    m_textures.removeAll();
    m_textures.setBudget(0);
    m_textures.setLoader(nullptr);
    m_textures.setAssetRoot({});
    forgetFileFaults();
    m_touches.clear();
    m_notifications.clear();
    // The same seed each time, so runs that follow a reset() draw the same random numbers.
    m_random.setSeed(0x60d07);
    m_renderer = nullptr;
    m_walkStack.clear();
}

// --- Scenes --------------------------------------------------------------------------

void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene) return;
    if (m_running) {
        replaceScene(std::move(scene));
        return;
    }
    m_running = std::move(scene);
    // No scene is running yet, so there is nothing for the transition to lead out of. The first
    // scene is entered at once and does not wait for step().
    if (auto* t = dynamic_cast<TransitionScene*>(m_running.get())) t->setOutScene(nullptr);
    m_running->enterTree();
}

void Director::replaceScene(RefPtr<Scene> scene) {
    if (!scene) return;
    // A second call before the next step takes the place of the first, and the scene dropped is
    // not entered. It also takes the place of a transition's finish that was waiting.
    m_pending = std::move(scene);
    m_hasPending = true;
    m_pendingIsFinish = false;
}

void Director::finishTransition(TransitionScene* transition) {
    // A transition that has already been replaced may still call this late; acting on it would
    // swap out the scene that took its place.
    if (m_running.get() != transition) return;
    m_pending = transition->getInScene();
    m_hasPending = m_pending != nullptr;
    m_pendingIsFinish = m_hasPending;
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(m_running.get()) != nullptr; }

void Director::swapScene() {
    RefPtr<Scene> next = std::move(m_pending);
    const bool finishing = m_pendingIsFinish;
    // Cleared before any scene is exited or entered, so that a replaceScene() made from those
    // callbacks is kept for the next step.
    m_hasPending = false;
    m_pendingIsFinish = false;
    RefPtr<Scene> old = std::move(m_running);
    // Fingers down now belong to the old scene: their remaining events are dropped.
    m_activeTouches.clear();
    m_singleTouchActive = false;

    auto* incomingTransition = dynamic_cast<TransitionScene*>(next.get());
    RefPtr<Scene> outgoing; // what a new transition starts from
    if (auto* oldTransition = dynamic_cast<TransitionScene*>(old.get())) {
        // Finishing, or a transition replacing a transition, keeps the scene that was coming in.
        const bool keepIncoming = (finishing && next.get() == oldTransition->getInScene()) || incomingTransition;
        // If transition B replaces transition A midway, the scene A was bringing in becomes the
        // one B leads out.
        if (keepIncoming) outgoing = oldTransition->getInScene();
        oldTransition->leave(keepIncoming);
        if (!incomingTransition && outgoing && outgoing != next) {
            outgoing->exitTree();
            outgoing->cleanupSubtree();
        }
    } else if (old) {
        if (incomingTransition) {
            outgoing = old; // keeps running under the transition
        } else if (old != next) {
            old->exitTree();
            old->cleanupSubtree();
        }
    }

    m_running = std::move(next);
    if (!m_running) return;
    if (incomingTransition) {
        // Must come before enterTree(), because entering a transition starts both of its scenes.
        incomingTransition->setOutScene(outgoing);
        m_running->enterTree();
    } else if (!m_running->isRunning()) {
        // A scene handed over by its transition is running already, and entering it again would
        // start it twice.
        m_running->enterTree();
    }
}

// --- Frame ---------------------------------------------------------------------------

void Director::step(double dt) {
    // Input that arrives during a pause stays queued and is delivered in the first step after it.
    if (m_paused) return;
    // A frame time from outside may be anything: NaN would freeze every timer for good, and
    // infinity would never let a repeating action finish its step.
    if (!(dt > 0))
        dt = 0;
    else if (dt > kMaxStep)
        dt = kMaxStep;
    if (m_hasPending) {
        swapScene();
        m_textures.trim(); // the scene that went may leave pictures nothing shows any more
    }
    // Comes after the swap, so input reaches the new scene, and before the walk, so what it starts
    // already advances in this frame.
    deliverInput();
    if (m_running) {
        RefPtr<Scene> scene = m_running; // a callback may replace it; it still finishes this frame
        walk(scene.get(), dt);
    }
    ++m_frames;
    m_totalTime += dt;
    if (m_renderer) drawScene();
}

// Advances a node and then its children, depth first. All levels share m_walkStack: each call adds
// its children at the end, runs them and cuts the stack back to where it began, so no list is
// allocated for each node.
void Director::walk(Node* node, double dt) {
    node->updateActionsAndTimers(dt);
    const std::size_t begin = m_walkStack.size();
    node->collectUpdateChildren(m_walkStack);
    const std::size_t end = m_walkStack.size();
    // Uses indexes because the deeper walks push onto the same vector and may move its storage.
    // `end` is fixed beforehand, so children added during the walk wait for the next frame.
    for (std::size_t i = begin; i < end; ++i) {
        Node* child = m_walkStack[i].get(); // held by the stack while it runs
        // Skip what a callback took out of the tree during this walk.
        if (!child->isRunning() || (child->getParent() != node && child->getParent() != nullptr)) continue;
        walk(child, dt);
    }
    // Drops the walk's hold on the children; one that was removed during the walk may be freed
    // here.
    m_walkStack.resize(begin);
}

void Director::drawScene() {
    if (!m_renderer) return;
    m_renderer->beginFrame();
    if (m_running) m_running->visit(*m_renderer, AffineTransform::identity(), 255);
    m_renderer->endFrame();
}

// --- Window --------------------------------------------------------------------------

void Director::setDesignResolution(float width, float height) {
    // A size that is zero, negative or NaN is ignored and the earlier one stays.
    if (width > 0 && height > 0) m_design = {width, height};
}

void Director::setFrameSize(Size pixels) {
    if (pixels.width > 0 && pixels.height > 0) m_frame = pixels;
}

Point Director::getPixelScale() const {
    const Size points = getWinSize();
    if (points.width <= 0 || points.height <= 0) return {1, 1};
    // Pixels per point on each axis: a frame of 960 x 640 over 480 x 320 points gives 2 and 2.
    return {m_frame.width / points.width, m_frame.height / points.height};
}

Point Director::convertToGL(Point viewPixels) const {
    const Point scale = getPixelScale();
    // View pixels count down from the top, points up from the bottom. At a scale of 2 in a window
    // 320 points high, pixel row 100 becomes 320 - 50 = 270.
    return {viewPixels.x / scale.x, getWinSize().height - viewPixels.y / scale.y};
}

// --- Input ---------------------------------------------------------------------------

void Director::touchesBegan(const std::vector<int>& ids, const std::vector<Point>& viewPoints) {
    m_input.push_back({TouchPhase::Began, false, ids, viewPoints});
}
void Director::touchesMoved(const std::vector<int>& ids, const std::vector<Point>& viewPoints) {
    m_input.push_back({TouchPhase::Moved, false, ids, viewPoints});
}
void Director::touchesEnded(const std::vector<int>& ids, const std::vector<Point>& viewPoints) {
    m_input.push_back({TouchPhase::Ended, false, ids, viewPoints});
}
void Director::touchesCancelled(const std::vector<int>& ids, const std::vector<Point>& viewPoints) {
    m_input.push_back({TouchPhase::Cancelled, false, ids, viewPoints});
}
// Goes into the same queue as the touches, so the order in which they came is kept.
void Director::backKey() { m_input.push_back({TouchPhase::Began, true, {}, {}}); }

void Director::deliverInput() {
    std::deque<InputEvent> events;
    events.swap(m_input); // input queued by handlers waits for the next frame
    for (const auto& event : events) {
        if (event.backKey)
            deliverBackKey();
        else
            deliverTouches(event);
    }
}

void Director::deliverTouches(const InputEvent& event) {
    // Nothing reaches either scene during a transition; fingers that land then are ignored to the end.
    if (!m_running || isInTransition()) return;
    std::vector<Touch*> touches;
    std::vector<int> finished;
    // If the lists differ in length, the entries without a partner are ignored.
    const std::size_t n = std::min(event.ids.size(), event.points.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int id = event.ids[i];
        const Point location = convertToGL(event.points[i]);
        if (event.phase == TouchPhase::Began) {
            if (m_activeTouches.count(id)) continue;
            if (!m_multiTouch) {
                // A further finger gets no entry in m_activeTouches, so its later moves and its
                // end are dropped too, even if the first finger has been lifted by then.
                if (m_singleTouchActive) continue;
                m_singleTouchActive = true;
                m_singleTouchId = id;
            }
            auto touch = std::make_unique<Touch>(id, location);
            touches.push_back(touch.get());
            // The Touch stays where it is on the heap when its owner moves into the map, so the
            // pointer added above remains valid.
            m_activeTouches.emplace(id, std::move(touch));
            continue;
        }
        auto it = m_activeTouches.find(id);
        if (it == m_activeTouches.end()) continue;
        it->second->moveTo(location);
        touches.push_back(it->second.get());
        if (event.phase != TouchPhase::Moved) finished.push_back(id);
    }
    if (!touches.empty()) {
        RefPtr<Scene> scene = m_running;
        m_touches.dispatch(event.phase, touches, scene.get());
    }
    // Done after the dispatch, because `touches` still points at these entries during it.
    for (int id : finished) {
        if (m_singleTouchActive && id == m_singleTouchId) m_singleTouchActive = false;
        m_activeTouches.erase(id);
    }
}

namespace {
void collectKeypadLayers(Node* node, std::vector<RefPtr<Layer>>& out) {
    // A layer comes before its children, and a layer with the keypad off does not hide those below
    // it.
    if (auto* layer = dynamic_cast<Layer*>(node); layer && layer->isKeypadEnabled()) out.emplace_back(layer);
    for (const auto& child : node->getChildren()) collectKeypadLayers(child.get(), out);
}
} // namespace

void Director::deliverBackKey() {
    if (!m_running || isInTransition()) return;
    std::vector<RefPtr<Layer>> layers;
    collectKeypadLayers(m_running.get(), layers);
    // The layers were collected first, so a handler may change the tree. Each is tested again
    // because an earlier one may have removed it or switched its keypad off.
    for (const auto& layer : layers)
        if (layer->isRunning() && layer->isKeypadEnabled()) layer->keyBackClicked();
}

} // namespace engine
