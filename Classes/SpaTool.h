#pragma once

#include <engine/geometry.h>

#include <map>
#include <memory>

class SpaView;

/// A spa tool while it is in the finger. Points are the finger's, in design units.
class SpaTool {
public:
    explicit SpaTool(SpaView& view) : spa(view) {}
    virtual ~SpaTool() = default;
    SpaTool(const SpaTool&) = delete;
    SpaTool& operator=(const SpaTool&) = delete;

    /// The finger moved with the tool: it follows and works on what it meets.
    virtual void moved(engine::Point finger) = 0;
    /// The finger lifted, or the tool went back on its own: it returns to the tray.
    virtual void released(engine::Point finger) = 0;

protected:
    SpaView& spa;
};

using SpaToolTable = std::map<int, std::unique_ptr<SpaTool>>;

/// Where a shower waits hidden once it is back on the tray, in design units.
inline constexpr engine::Point kShowerRest{153, 212};

// Each family of tools adds its own, keyed by tray tag.
void addMaskTools(SpaView& spa, SpaToolTable& tools);
void addWaterTools(SpaView& spa, SpaToolTable& tools);
void addFaceTools(SpaView& spa, SpaToolTable& tools);
