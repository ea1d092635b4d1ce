package com.glimmerfete.engine;

import com.glimmerfete.app.CallLog;

/**
 * Plays the game's sounds for the native engine: effects by path, one music track. This one records
 * each call; an app plays them (SoundPool, MediaPlayer). The engine finds these methods once at load.
 */
public final class AudioPlayer {
    /** When set, the next call throws, as a failing player would. */
    private static boolean failNext = false;

    private AudioPlayer() {}

    public static synchronized void failNextCall() {
        failNext = true;
    }

    private static synchronized void record(String call) {
        if (failNext) {
            failNext = false;
            throw new IllegalStateException("player failed on " + call);
        }
        CallLog.record(call);
    }

    public static void playEffect(int id, String path, float volume, boolean loop) {
        record("playEffect(" + path + ", " + volume + (loop ? ", loop" : "") + ")");
    }

    public static void stopEffect(int id) {
        record("stopEffect(" + id + ")");
    }

    public static void stopAllEffects() {
        record("stopAllEffects()");
    }

    public static void setEffectsVolume(float volume) {
        record("setEffectsVolume(" + volume + ")");
    }

    public static void preloadEffect(String path) {
        record("preloadEffect(" + path + ")");
    }

    public static void playMusic(String path, boolean loop) {
        record("playMusic(" + path + (loop ? ", loop" : "") + ")");
    }

    public static void stopMusic() {
        record("stopMusic()");
    }

    public static void pauseMusic() {
        record("pauseMusic()");
    }

    public static void resumeMusic() {
        record("resumeMusic()");
    }

    public static void setMusicVolume(float volume) {
        record("setMusicVolume(" + volume + ")");
    }
}
