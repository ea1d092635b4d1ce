// The native methods the Java layer calls. All run on the thread that drives the engine.

#include "GameSession.h"
#include "JavaLocale.h"
#include "JniAudio.h"
#include "JniBridge.h"
#include "SceneFactory.h"
#include "VideoAd.h"
#include "ViewFit.h"

#include <EGL/egl.h>
#include <engine/director.h>
#include <engine/log.h>
#include <jni.h>

#include <memory>
#include <string>

namespace {

// Null until nativeInit succeeds, and null again when start-up fails. Rendering, pause and resume
// then do nothing, and the next nativeInit starts from scratch.
std::unique_ptr<GameSession> g_session;
// Both folders are copied into the options when nativeInit builds a session, so nativeSetFolders
// has to run before it; a later change does not reach the running session.
std::string g_assetDir;
std::string g_writableDir;

// Copies the characters, so the result outlives the JNI buffer released here. A null string or a
// failed buffer request reads as empty text.
std::string toString(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return {};
    std::string result(chars);
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

engine::Point viewPoint(jfloat x, jfloat y) { return {x, y}; }

// The GL functions of the context the Java host made current.
void* glFunction(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

} // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // The bridge keeps only the VM pointer and asks for an environment at each call, so it is not
    // tied to the loading thread.
    setJavaBridge(std::make_unique<JniBridge>(vm));
    JNIEnv* env = nullptr;
    // The loading thread sees the application's classes; later native threads may not.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) lookUpJavaAudioPlayer(env, vm);
    // Tells the VM which JNI version the library needs; the VM refuses to load a library that
    // returns one it does not support.
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_glimmerfete_engine_EngineRenderer_nativeSetFolders(JNIEnv* env, jclass,
                                                                                   jstring assetDir,
                                                                                   jstring writableDir) {
    g_assetDir = toString(env, assetDir);
    g_writableDir = toString(env, writableDir);
}

// Called on the GL thread with the Java host's context current: a second call means that context
// was lost and made again, with none of the engine's objects in it.
JNIEXPORT void JNICALL Java_com_glimmerfete_engine_EngineRenderer_nativeInit(JNIEnv* env, jclass, jint width,
                                                                             jint height) {
    if (g_session) {
        // Keeps the existing session and the game state in it. The width and height are not used
        // on this path.
        g_session->restoreContext();
        return;
    }
    GameOptions options;
    options.host.embedded = true;
    options.host.glProcAddress = &glFunction;
    options.host.makeAudio = [](const engine::Files& files) { return createJniAudio(files); };
    const std::string language = javaDeviceLanguage(env);
    // An empty answer from the Java side falls back to English.
    options.deviceLanguage = language.empty() ? "en" : language;
    options.host.pixelWidth = width;
    options.host.pixelHeight = height;
    options.host.assetDir = g_assetDir;
    options.host.writableDir = g_writableDir;
    g_session = std::make_unique<GameSession>(options);
    // A failed session must not stay in g_session: the next nativeInit would take the restore path
    // instead of trying again, and nativeRender would run frames on it.
    if (!g_session->isOk()) {
        engine::log("Cannot start the engine on a %dx%d surface", width, height);
        g_session.reset();
        return;
    }
    // Reached once per session, since a restored context returns earlier and must not launch the
    // game again.
    g_session->launch();
}

JNIEXPORT void JNICALL Java_com_glimmerfete_engine_EngineRenderer_nativeRender(JNIEnv*, jclass, jfloat dt) {
    if (g_session) g_session->frame(dt);
}

JNIEXPORT void JNICALL Java_com_glimmerfete_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                                     jfloat y) {
    // The Director takes parallel lists of ids and points; Java reports one finger per call, so
    // each list holds one element.
    engine::Director::instance().touchesBegan({id}, {viewPoint(x, y)});
}

JNIEXPORT void JNICALL Java_com_glimmerfete_engine_EngineRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id, jfloat x,
                                                                                    jfloat y) {
    engine::Director::instance().touchesMoved({id}, {viewPoint(x, y)});
}

JNIEXPORT void JNICALL Java_com_glimmerfete_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                                   jfloat y) {
    engine::Director::instance().touchesEnded({id}, {viewPoint(x, y)});
}

JNIEXPORT void JNICALL Java_com_glimmerfete_engine_EngineRenderer_nativeKeyBack(JNIEnv*, jclass) {
    engine::Director::instance().backKey();
}

JNIEXPORT void JNICALL Java_com_glimmerfete_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
    // Java may pause before a session exists, and then there is nothing to suspend.
    if (g_session) g_session->enterBackground();
}

JNIEXPORT void JNICALL Java_com_glimmerfete_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (g_session) g_session->enterForeground();
}

JNIEXPORT jstring JNICALL Java_com_glimmerfete_engine_EngineRenderer_nativeRunningScene(JNIEnv* env, jclass) {
    // The new string is a local reference, which the VM releases once the native method has
    // returned it to Java.
    return env->NewStringUTF(runningScreenName().c_str());
}

JNIEXPORT void JNICALL Java_com_glimmerfete_app_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring pixels) {
    // A null string becomes empty text, which parses as 0, so it still makes a request and sets
    // ScalePixels to 1.
    requestViewScale(toString(env, pixels));
}

JNIEXPORT void JNICALL Java_com_glimmerfete_app_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass) {
    // Returns nothing to Java despite the question in its name: the call itself is the news that
    // an ad is available, and it stores true.
    reportVideoAdAvailable();
}

// Stores false, taking back the availability reported earlier.
JNIEXPORT void JNICALL Java_com_glimmerfete_app_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass) { reportVideoAdShown(); }

} // extern "C"
