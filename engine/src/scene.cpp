/*
 * Builds scenes as nodes that take the director's window size once, at construction.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

RefPtr<Scene> Scene::create() { return makeRef<Scene>(); }

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
}

} // namespace engine
