package com.glimmerfete.test;

import com.glimmerfete.app.AndroidJNI;
import com.glimmerfete.app.CallLog;
import com.glimmerfete.engine.EngineRenderer;

import java.util.List;

/**
 * Loads the game's native library into this JVM, starts it as the Java host would (on its GL
 * thread, in a context of its own), runs frames
 * past the splash and checks the calls the game made into Java. Exits non-zero on a failure.
 * Arguments: library path, asset folder, and "lacking" when the activity class on the class
 * path lacks its promotion-button methods (the game must go on without them).
 */
public final class BridgeTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static void runFrames(double seconds) {
        int frames = (int) Math.round(seconds * 60);
        for (int i = 0; i < frames; i++) EngineRenderer.nativeRender(1.0f / 60);
    }

    private static int indexOf(List<String> calls, String call, int from) {
        for (int i = from; i < calls.size(); i++) if (calls.get(i).equals(call)) return i;
        return -1;
    }

    public static void main(String[] args) throws InterruptedException {
        GlesSurface.exitWithGlThread(() -> run(args));
    }

    private static int run(String[] args) throws java.io.IOException {
        GlesSurface surface = new GlesSurface(640, 1136, true);
        System.load(args[0]);
        java.nio.file.Path data = java.nio.file.Files.createTempDirectory("glimmer-jvm");
        EngineRenderer.nativeSetFolders(args[1], data.toString());
        EngineRenderer.nativeInit(640, 1136);

        List<String> launch = CallLog.snapshot();
        int lang = indexOf(launch, "call_multilang(13)", 0);
        int touch = indexOf(launch, "multitouchoff()", 0);
        check(lang >= 0, "launch reports the device language index: " + launch);
        check(touch > lang, "launch then switches multi-touch off");
        check(indexOf(launch, "hideMore()", 0) > touch, "the splash hides the promotion button");
        check("SplashScreen".equals(EngineRenderer.nativeRunningScene()), "the splash runs first");

        runFrames(1.9);
        check("SplashScreen".equals(EngineRenderer.nativeRunningScene()), "still the splash at 1.9 s");
        runFrames(0.5);
        String next = EngineRenderer.nativeRunningScene();
        check(!"SplashScreen".equals(next), "the splash hands over after 2.0 s, to " + next);
        runFrames(1.0);
        List<String> title = CallLog.snapshot().subList(launch.size(), CallLog.snapshot().size());
        System.out.println("calls after the splash: " + title);
        boolean lacking = args.length > 2 && args[2].equals("lacking");
        check("Main_Screen".equals(next), "the title screen follows the splash");
        check(title.contains("call_multilang(10)"), "the title screen reports the game language");
        check(title.contains("mainScreenTrue()"), "the title screen shows the home-screen pop-up");
        check(title.contains("showMore()") != lacking,
              lacking ? "a missing method is skipped" : "the title screen shows the promotion button");

        AndroidJNI.ScaleMyView("89");
        AndroidJNI.isAdColonyAdAvailable();
        AndroidJNI.AdColonyVideoShown();
        runFrames(0.6);

        // A second initialisation is a restored drawing context: the scene stays.
        String before = EngineRenderer.nativeRunningScene();
        EngineRenderer.nativeInit(640, 1136);
        runFrames(0.1);
        check(before.equals(EngineRenderer.nativeRunningScene()), "a restored context keeps the scene");

        EngineRenderer.nativeOnPause();
        EngineRenderer.nativeOnResume();
        runFrames(0.1);

        // Frame times a broken clock could pass: each returns, and the title still answers a tap
        // on its play button (design point 617, 370 of 768 x 1024) once its touches are on.
        for (float dt : new float[] {0f, -1f, Float.NaN, Float.POSITIVE_INFINITY, 1e30f, 3600f})
            EngineRenderer.nativeRender(dt);
        AndroidJNI.ScaleMyView("99");
        runFrames(1.5);
        float x = 617f / 768 * 640, y = (1 - 370f / 1024) * 1136;
        EngineRenderer.nativeTouchesBegin(0, x, y);
        runFrames(1.0 / 60);
        EngineRenderer.nativeTouchesEnd(0, x, y);
        runFrames(1.2);
        check("Level_Screen".equals(EngineRenderer.nativeRunningScene()),
              "after odd frame times a tap on play leads on, to " + EngineRenderer.nativeRunningScene());

        try (var files = java.nio.file.Files.walk(data)) {
            files.sorted(java.util.Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
        surface.close();
        System.out.println(failures == 0 ? "bridge: all checks passed" : "bridge: " + failures + " checks failed");
        return failures == 0 ? 0 : 1;
    }
}
