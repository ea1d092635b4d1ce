#pragma once

#include <memory>
#include <string>
#include <vector>

// The Java classes the game calls, by role. Their packages are ours.
namespace java_class {
inline constexpr const char* kMainActivity = "com/glimmerfete/app/GlimmerActivity";
inline constexpr const char* kEngineActivity = "com/glimmerfete/engine/EngineActivity";
inline constexpr const char* kSurfaceView = "com/glimmerfete/engine/EngineSurfaceView";
inline constexpr const char* kAndroidJNI = "com/glimmerfete/app/AndroidJNI";
// Signature of the main activity's static methods that hand back the activity instance.
inline constexpr const char* kReturnsActivity = "()Lcom/glimmerfete/app/GlimmerActivity;";
} // namespace java_class

/// One fire-and-forget call of a static Java method.
struct JavaCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<std::string> stringArgs; // each passed as a new Java string

    bool operator==(const JavaCall&) const = default;
};

/// Calls into the Java layer. Every call is fire-and-forget; a failed look-up is logged by
/// the backend and the game goes on.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    /// Looks the method up and calls it on the main thread; false when the look-up failed.
    virtual bool callStatic(const JavaCall& call) = 0;
    /// Shows the saved picture to the user; the desktop opens it, Java shares it.
    virtual void openShareSheet(const JavaCall& call) { callStatic(call); }
};

/// The bridge in use (the desktop one until another is installed).
JavaBridge& javaBridge();
/// Replaces the bridge; returns the previous one.
std::unique_ptr<JavaBridge> setJavaBridge(std::unique_ptr<JavaBridge> bridge);

/// Writes the one line every backend logs for a method it could not find.
void logFailedLookup(const JavaCall& call);
