/*
 * Translates the game's requests into static Java calls, each naming a class, method, signature
 * and string arguments, and hands them to the installed bridge. The bridge's result is ignored.
 */
#include "demoClass.h"

#include "JavaBridge.h"

#include <string>

namespace {

// The signature is part of the look-up, so each Java method called through here must have exactly
// this one.
void callMain(const char* method) {
    javaBridge().callStatic({java_class::kMainActivity, method, java_class::kReturnsActivity, {}});
}

} // namespace

void demoClass::VantorPromotion_ShowMoreButton() { callMain("showMore"); }

void demoClass::VantorPromotion_HideMoreButton() { callMain("hideMore"); }

void demoClass::VantorPromotion_ShowHomeScreenPopup(bool show) {
    callMain(show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::setMultiTouchOn(bool on) {
    javaBridge().callStatic({java_class::kSurfaceView, on ? "multitouchon" : "multitouchoff", "()V", {}});
}

void demoClass::ShowFullScreenAd() {
    javaBridge().callStatic({java_class::kEngineActivity, "showInterstitialAd", "()V", {}});
}

void demoClass::My_LanguageCodeIs(int id) {
    javaBridge().callStatic(
        {java_class::kMainActivity, "call_multilang", "(Ljava/lang/String;)V", {std::to_string(id)}});
}

void demoClass::Open_Share_Sheet() {
    // Uses the bridge's separate share entry, which lets a bridge treat sharing differently;
    // RecordingBridge just records it.
    javaBridge().openShareSheet({java_class::kAndroidJNI, "SaveImageAndroidJNI", "()V", {}});
}

void demoClass::RequestActivityInstance() { callMain("getInstance"); }
