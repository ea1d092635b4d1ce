#pragma once

#include <engine/scene.h>

#include <string>

/// A new scene holding one new layer of type L (made by L::create()).
template <class L>
engine::RefPtr<engine::Scene> sceneWith() {
    auto scene = engine::Scene::create();
    scene->addChild(L::create());
    return scene;
}

/// The class name of the screen on show: the first layer of the running scene, or the
/// transition while one runs ("" when nothing runs).
[[nodiscard]] std::string runningScreenName();
