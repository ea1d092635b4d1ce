package com.glimmerfete.engine;

/** Drives the native engine: surface set-up, frames, touches, back key, pause and resume. */
public final class EngineRenderer {
    private EngineRenderer() {}

    /** Folders of the read-only assets and of the writable data; call before the first nativeInit. */
    public static native void nativeSetFolders(String assetDir, String writableDir);

    /** First call starts the game on a surface of width × height pixels; later calls restore a lost context. */
    public static native void nativeInit(int width, int height);

    /** Runs one frame of dt seconds. */
    public static native void nativeRender(float dt);

    /** Touch events in surface pixels, y down. */
    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int id, float x, float y);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeKeyBack();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    /** Name of the scene on screen, for hosts and tests. */
    public static native String nativeRunningScene();
}
