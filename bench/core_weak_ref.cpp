// Cost of the weak handles screens keep in process-wide variables: reading one, and making and
// dropping one.
#include "engine/node.h"
#include "engine/weak_ref.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// Reads `count` handles to live nodes, as a screen reads its panel or pop-up.
void BM_WeakRefRead(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<RefPtr<Node>> nodes;
    std::vector<WeakRef<Node>> handles;
    for (int i = 0; i < count; ++i) handles.emplace_back(nodes.emplace_back(Node::create()));
    for (auto _ : state)
        for (const auto& handle : handles) benchmark::DoNotOptimize(handle.get());
    state.counters["per_read"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A handle made to a node and let go, as a screen build stores its panel.
void BM_WeakRefAssign(benchmark::State& state) {
    auto node = Node::create();
    WeakRef<Node> handle;
    for (auto _ : state) {
        handle = node.get();
        benchmark::DoNotOptimize(handle);
        handle.reset();
    }
}

} // namespace

BENCHMARK(BM_WeakRefRead)->Arg(1000);
BENCHMARK(BM_WeakRefAssign);
