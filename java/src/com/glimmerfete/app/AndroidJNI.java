package com.glimmerfete.app;

/** The bridge class: native entry points of the game, and the share sheet it asks for. */
public final class AndroidJNI {
    private AndroidJNI() {}

    /** The banner fit: a decimal integer n; the game scales its screen to (n + 1) %. */
    public static native void ScaleMyView(String pixels);

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();

    /** Shares "Image_Save.png" of the game's writable folder. */
    public static void SaveImageAndroidJNI() {
        CallLog.record("SaveImageAndroidJNI()");
    }
}
