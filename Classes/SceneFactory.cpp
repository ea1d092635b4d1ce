/*
 * Names the running scene, or its first child once no transition runs, by demangling the run-time
 * type of that node.
 */
#include "SceneFactory.h"

#include <cxxabi.h>
#include <engine/director.h>

#include <memory>
#include <typeinfo>

namespace {
std::string className(const engine::Node& node) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the holder releases it with std::free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? std::string(name.get()) : typeid(node).name();
}
} // namespace

std::string runningScreenName() {
    auto& director = engine::Director::instance();
    const engine::Scene* scene = director.getRunningScene();
    if (!scene) return {};
    if (director.isInTransition() || scene->getChildren().empty()) return className(*scene);
    return className(*scene->getChildren().front());
}
