package com.glimmerfete.test;

import com.glimmerfete.app.AndroidJNI;
import com.glimmerfete.engine.EngineRenderer;

import java.util.Random;
import java.util.TreeSet;

/**
 * Calls the game's native entry points many times in a random order, with odd values among them:
 * frame times of 0, below 0, NaN, infinity and an hour; touches far off the surface and at NaN;
 * junk view-fit text; pause and resume unpaired; restored contexts; video-ad reports. Run under
 * -Xcheck:jni, whose warnings fail the test. Arguments: library path, asset folder, number of
 * calls (GLIMMER_BRIDGE_CALLS in the environment overrides it), seed. Exits non-zero when the game
 * no longer runs a scene. Runs on a "GLThread" with a GL ES 2 surface of its own made current, as
 * an app's GL thread does.
 */
public final class BridgeStress {
    private static final float[] ODD_FRAME_TIMES = {0f, -1f, Float.NaN, Float.POSITIVE_INFINITY, 1e30f, 3600f};
    private static final String[] VIEW_FITS = {"89", "-91", "99", "", "-", "abc", "99999999999999999999", "-0", "1e9",
                                               "\u00e9\u0000x"};

    private static float coordinate(Random dice, int size) {
        switch (dice.nextInt(40)) {
        case 0: return Float.NaN;
        case 1: return Float.POSITIVE_INFINITY;
        case 2: return -1e9f;
        default: return dice.nextFloat() * size * 1.2f - size * 0.1f;
        }
    }

    public static void main(String[] args) throws InterruptedException {
        GlesSurface.exitWithGlThread(() -> run(args));
    }

    private static int run(String[] args) throws java.io.IOException {
        final int width = 320, height = 568;
        GlesSurface surface = new GlesSurface(width, height, true);
        System.load(args[0]);
        final String asked = System.getenv("GLIMMER_BRIDGE_CALLS");
        final long calls = Long.parseLong(asked != null && !asked.isEmpty() ? asked : args[2]);
        final Random dice = new Random(Long.parseLong(args[3]));
        java.nio.file.Path data = java.nio.file.Files.createTempDirectory("glimmer-jvm-stress");
        EngineRenderer.nativeSetFolders(args[1], data.toString());
        EngineRenderer.nativeInit(width, height);
        TreeSet<String> scenes = new TreeSet<>();
        boolean fingerDown = false;
        for (long call = 0; call < calls; call++) {
            int roll = dice.nextInt(100);
            if (roll < 45) {
                EngineRenderer.nativeRender(1.0f / 60);
            } else if (roll < 47) {
                EngineRenderer.nativeRender(ODD_FRAME_TIMES[dice.nextInt(ODD_FRAME_TIMES.length)]);
            } else if (roll < 75) {
                float x = coordinate(dice, width), y = coordinate(dice, height);
                int id = dice.nextInt(8) == 0 ? 1 : 0;
                if (!fingerDown) EngineRenderer.nativeTouchesBegin(id, x, y);
                else if (dice.nextBoolean()) EngineRenderer.nativeTouchesMove(id, x, y);
                else EngineRenderer.nativeTouchesEnd(id, x, y);
                fingerDown = !fingerDown || dice.nextBoolean();
            } else if (roll < 80) {
                EngineRenderer.nativeKeyBack();
            } else if (roll < 83) {
                if (dice.nextBoolean()) EngineRenderer.nativeOnPause();
                else EngineRenderer.nativeOnResume();
            } else if (roll < 86) {
                AndroidJNI.ScaleMyView(VIEW_FITS[dice.nextInt(VIEW_FITS.length)]);
            } else if (roll < 87) {
                EngineRenderer.nativeInit(width, height);
            } else if (roll < 88) {
                if (dice.nextBoolean()) AndroidJNI.isAdColonyAdAvailable();
                else AndroidJNI.AdColonyVideoShown();
            } else {
                String scene = EngineRenderer.nativeRunningScene();
                if (scene == null || scene.isEmpty()) {
                    System.out.println("FAIL no scene runs after " + call + " calls");
                    return 1;
                }
                scenes.add(scene);
            }
        }
        EngineRenderer.nativeOnResume();
        try (var files = java.nio.file.Files.walk(data)) {
            files.sorted(java.util.Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
        System.out.println("bridge stress: " + calls + " calls, scenes seen: " + scenes);
        surface.close();
        return 0;
    }
}
