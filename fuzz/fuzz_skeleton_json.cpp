// Skeletons: any bytes must give either a skeleton that poses without faults or a clear error.
#include "engine/skeleton_data.h"
#include "engine/skeleton_pose.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::SkeletonDataResult r = engine::parseSkeletonData({reinterpret_cast<const char*>(data), size});
    // Even a refused input must give a non-null, empty skeleton, because data is read on both
    // paths.
    if (!r.data) std::abort();
    if (!r.ok) {
        if (r.error.empty() || !r.data->empty()) std::abort();
        return 0;
    }
    engine::Skeleton skeleton(r.data);
    engine::AnimationState state(r.data);
    int n = 0;
    for (const auto& [name, anim] : r.data->animations) {
        // Eight animations bound the time one input can take.
        if (++n > 8) break;
        // Odd n replaces what plays, with true passed only for n = 3 among 1, 3, 5 and 7; even n
        // queues behind it.
        if (n % 2)
            state.setAnimation(name, n % 3 == 0);
        else
            state.addAnimation(name, false);
        // Four steps of 0.3 s give each animation 1.2 s.
        for (int i = 0; i < 4; ++i) {
            state.update(0.3f);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
    }
    state.clearTracks();
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    return 0;
}
