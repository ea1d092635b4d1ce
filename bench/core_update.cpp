// Update cost of the frame walk: actions and timers, per node per frame.
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60.0;

// A scene with `count` nodes under one layer, each prepared by `setup`.
template <class Setup>
Scene* buildScene(int count, Setup setup) {
    Director::instance().reset();
    auto scene = Scene::create();
    auto* layer = scene->addChild(Layer::create());
    for (int i = 0; i < count; ++i) setup(*layer->addChild(Node::create()), i);
    Director::instance().runWithScene(scene);
    Director::instance().step(kStep); // first pass: start everything
    return scene.get();
}

void reportPerNode(benchmark::State& state, int count) {
    state.counters["nodes"] = double(count);
    state.counters["per_node"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each node runs what the screens run most: a looping wobble and a timed move.
void BM_Actions(benchmark::State& state) {
    const int count = int(state.range(0));
    buildScene(count, [](Node& node, int i) {
        node.runAction(RepeatForever::create(Sequence::create({RotateBy::create(1.0, -5), RotateBy::create(1.0, 5)})));
        node.runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.5 + (i % 7) * 0.1, {10, 0}), MoveBy::create(0.5, {-10, 0})})));
    });
    for (auto _ : state) Director::instance().step(kStep);
    reportPerNode(state, count);
    Director::instance().reset();
}

// Each node has an every-frame timer and a repeating interval timer.
void BM_Timers(benchmark::State& state) {
    const int count = int(state.range(0));
    long fired = 0;
    buildScene(count, [&](Node& node, int i) {
        node.schedule([&](float) { ++fired; }, 0, "EveryFrame");
        node.schedule([&](float) { ++fired; }, 0.25f + float(i % 5) * 0.05f, "Interval");
    });
    for (auto _ : state) Director::instance().step(kStep);
    benchmark::DoNotOptimize(fired);
    reportPerNode(state, count);
    Director::instance().reset();
}

// The walk alone: nodes with nothing to run.
void BM_IdleWalk(benchmark::State& state) {
    const int count = int(state.range(0));
    buildScene(count, [](Node&, int) {});
    for (auto _ : state) Director::instance().step(kStep);
    reportPerNode(state, count);
    Director::instance().reset();
}

} // namespace

BENCHMARK(BM_Actions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Timers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
