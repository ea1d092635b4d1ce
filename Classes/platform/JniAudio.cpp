/*
 * Plays the game's sounds through static methods of a Java class. lookUpJavaAudioPlayer() fills
 * g_player with the class and its method ids; each JniAudio method then goes through call(), which
 * finds the current thread's JNI environment and deals with exceptions. SilentAudio, the base
 * class, supplies the effect ids and the volumes that are passed on. Without a complete Java class
 * the calls to Java are skipped and the game stays silent.
 */
#include "JniAudio.h"

#include "JniBridge.h"

#include <engine/files.h>
#include <engine/log.h>

namespace {

constexpr const char* kAudioPlayer = "com/glimmerfete/engine/AudioPlayer";

// A non-null `cls` promises that every method id is valid, as it is set last; call() tests nothing
// else of the class.
struct AudioPlayerClass {
    JavaVM* vm = nullptr;
    jclass cls = nullptr; // a global reference
    jmethodID playEffect = nullptr;
    jmethodID stopEffect = nullptr;
    jmethodID stopAllEffects = nullptr;
    jmethodID setEffectsVolume = nullptr;
    jmethodID preloadEffect = nullptr;
    jmethodID playMusic = nullptr;
    jmethodID stopMusic = nullptr;
    jmethodID pauseMusic = nullptr;
    jmethodID resumeMusic = nullptr;
    jmethodID setMusicVolume = nullptr;
};

AudioPlayerClass g_player;

class JniAudio final : public engine::SilentAudio {
public:
    explicit JniAudio(const engine::Files& files) : m_files(files) {}

    unsigned playEffect(const std::string& file, bool loop) override {
        // The base class hands out the id, and Java gets the same one, so that stopEffect() can
        // later name this sound.
        const unsigned id = SilentAudio::playEffect(file, loop);
        withPath("playEffect", file, [&](JNIEnv* env, jstring path) {
            env->CallStaticVoidMethod(g_player.cls, g_player.playEffect, static_cast<jint>(id), path,
                                      static_cast<jfloat>(getEffectsVolume()), static_cast<jboolean>(loop));
        });
        return id;
    }
    void stopEffect(unsigned id) override {
        call("stopEffect",
             [&](JNIEnv* env) { env->CallStaticVoidMethod(g_player.cls, g_player.stopEffect, static_cast<jint>(id)); });
    }
    void stopAllEffects() override {
        call("stopAllEffects", [&](JNIEnv* env) { env->CallStaticVoidMethod(g_player.cls, g_player.stopAllEffects); });
    }
    void setEffectsVolume(float volume) override {
        SilentAudio::setEffectsVolume(volume);
        call("setEffectsVolume", [&](JNIEnv* env) {
            // Sends the volume as the base class now holds it, not the raw argument.
            env->CallStaticVoidMethod(g_player.cls, g_player.setEffectsVolume, static_cast<jfloat>(getEffectsVolume()));
        });
    }
    void preloadEffect(const std::string& file) override {
        withPath("preloadEffect", file, [&](JNIEnv* env, jstring path) {
            env->CallStaticVoidMethod(g_player.cls, g_player.preloadEffect, path);
        });
    }
    void playBackgroundMusic(const std::string& file, bool loop) override {
        SilentAudio::playBackgroundMusic(file, loop);
        withPath("playMusic", file, [&](JNIEnv* env, jstring path) {
            env->CallStaticVoidMethod(g_player.cls, g_player.playMusic, path, static_cast<jboolean>(loop));
        });
    }
    void stopBackgroundMusic() override {
        SilentAudio::stopBackgroundMusic();
        call("stopMusic", [&](JNIEnv* env) { env->CallStaticVoidMethod(g_player.cls, g_player.stopMusic); });
    }
    void pauseBackgroundMusic() override {
        SilentAudio::pauseBackgroundMusic();
        call("pauseMusic", [&](JNIEnv* env) { env->CallStaticVoidMethod(g_player.cls, g_player.pauseMusic); });
    }
    void resumeBackgroundMusic() override {
        if (getMusicFile().empty()) return; // nothing was started: nothing to resume
        SilentAudio::resumeBackgroundMusic();
        call("resumeMusic", [&](JNIEnv* env) { env->CallStaticVoidMethod(g_player.cls, g_player.resumeMusic); });
    }
    void setBackgroundMusicVolume(float volume) override {
        SilentAudio::setBackgroundMusicVolume(volume);
        call("setMusicVolume", [&](JNIEnv* env) {
            env->CallStaticVoidMethod(g_player.cls, g_player.setMusicVolume,
                                      static_cast<jfloat>(getBackgroundMusicVolume()));
        });
    }

private:
    // Runs `invoke` with this thread's JNI environment, or does nothing if there is no player
    // class or no environment. `method` serves only for the log.
    template <typename F>
    void call(const char* method, F&& invoke) {
        JNIEnv* env = g_player.cls ? currentJniEnv(g_player.vm) : nullptr;
        if (!env) return;
        invoke(env);
        if (env->ExceptionCheck()) {
            // A failing player loses that sound only; it must not unwind into the game.
            engine::log("audio: AudioPlayer.%s threw; the game goes on without that sound", method);
            // Describing comes before clearing, since it prints the pending exception. Left
            // pending, it would make most later JNI calls on this thread invalid.
            env->ExceptionDescribe();
            env->ExceptionClear();
        }
    }

    // Like call(), but resolves the file to its asset path and passes that as a Java string, which
    // lives only for the length of `invoke`.
    template <typename F>
    void withPath(const char* method, const std::string& file, F&& invoke) {
        call(method, [&](JNIEnv* env) {
            jstring path = env->NewStringUTF(m_files.assetPath(file).c_str());
            if (!path) return; // out of memory: the pending exception is reported by call()
            invoke(env, path);
            // Freed at once, or a thread that stays in native code would gather one reference per
            // sound. JNI allows this call with an exception pending.
            env->DeleteLocalRef(path);
        });
    }

    // Held by reference, so the Files object must outlive this player.
    const engine::Files& m_files;
};

} // namespace

void lookUpJavaAudioPlayer(JNIEnv* env, JavaVM* vm) {
    g_player.vm = vm;
    jclass local = env->FindClass(kAudioPlayer);
    if (!local) {
        // A failed FindClass leaves an exception pending, which has to go before any further JNI
        // call.
        env->ExceptionClear();
        engine::log("audio: no Java class %s; sounds are not played", kAudioPlayer);
        return;
    }
    struct Method {
        jmethodID* id;
        const char* name;
        const char* signature;
    };
    // The signatures must match the Java methods exactly: "(ILjava/lang/String;FZ)V" takes an int,
    // a String, a float and a boolean and returns nothing, in the order playEffect() passes them.
    const Method methods[] = {
        {&g_player.playEffect, "playEffect", "(ILjava/lang/String;FZ)V"},
        {&g_player.stopEffect, "stopEffect", "(I)V"},
        {&g_player.stopAllEffects, "stopAllEffects", "()V"},
        {&g_player.setEffectsVolume, "setEffectsVolume", "(F)V"},
        {&g_player.preloadEffect, "preloadEffect", "(Ljava/lang/String;)V"},
        {&g_player.playMusic, "playMusic", "(Ljava/lang/String;Z)V"},
        {&g_player.stopMusic, "stopMusic", "()V"},
        {&g_player.pauseMusic, "pauseMusic", "()V"},
        {&g_player.resumeMusic, "resumeMusic", "()V"},
        {&g_player.setMusicVolume, "setMusicVolume", "(F)V"},
    };
    for (const Method& m : methods) {
        *m.id = env->GetStaticMethodID(local, m.name, m.signature);
        // One missing method turns the whole player off: `cls` stays unset, so the ids already
        // found are not used.
        if (!*m.id) {
            env->ExceptionClear();
            engine::log("audio: %s lacks %s%s; sounds are not played", kAudioPlayer, m.name, m.signature);
            env->DeleteLocalRef(local);
            return;
        }
    }
    // A local reference ends with the native call that made it, so a global one is kept for later
    // calls and other threads.
    g_player.cls = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
}

// May be called before or after the look-up, because g_player is read anew at each sound.
std::unique_ptr<engine::Audio> createJniAudio(const engine::Files& files) { return std::make_unique<JniAudio>(files); }
