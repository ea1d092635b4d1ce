#pragma once

#include "JavaBridge.h"

#include <set>
#include <vector>

/// Keeps every call for tests; methods named in `missing` fail their look-up like a Java
/// layer that lacks them.
class RecordingBridge : public JavaBridge {
public:
    bool callStatic(const JavaCall& call) override;
    void openShareSheet(const JavaCall& call) override { callStatic(call); }

    std::vector<JavaCall> calls;
    std::set<std::string> missing;
};
