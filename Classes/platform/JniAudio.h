#pragma once

#include <engine/audio.h>
#include <jni.h>

#include <memory>

namespace engine {
class Files;
}

/// Looks the Java AudioPlayer class and its methods up once and keeps them as global references:
/// a native thread started later cannot find the application's classes. Call from JNI_OnLoad.
void lookUpJavaAudioPlayer(JNIEnv* env, JavaVM* vm);

/// Sound through the Java AudioPlayer: effects by path with their volume, music with its loop,
/// pause / resume / stop and volumes. Keeps the state silent audio keeps; a Java exception is
/// logged and the game goes on. Without the class it plays nothing.
std::unique_ptr<engine::Audio> createJniAudio(const engine::Files& files);
