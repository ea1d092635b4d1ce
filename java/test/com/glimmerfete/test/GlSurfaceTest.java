package com.glimmerfete.test;

import com.glimmerfete.app.CallLog;
import com.glimmerfete.engine.AudioPlayer;
import com.glimmerfete.engine.EngineRenderer;
import com.jogamp.opengl.GL;
import com.jogamp.opengl.GL2ES2;
import com.jogamp.opengl.GLContext;

import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * The native library inside a GL ES 2 context the Java side owns, as on Android: it draws the game
 * into the surface's framebuffer (the pixels are compared with the headless program's screenshots of
 * the same moments), leaves the context current and the host's state as it was after every call,
 * sends its sounds to the Java AudioPlayer, reads the device language from java.util.Locale, and
 * draws again after a lost context. Exits non-zero on a failure.
 *
 * Arguments: library, asset folder, "fbo" or "pbuffer", the screenshots at 5.5 s and 7 s, the
 * headless program's trace. Or: library, asset folder, "memory", simulated minutes.
 */
public final class GlSurfaceTest {
    private static final int WIDTH = 320;
    private static final int HEIGHT = 568;
    // Channel difference and share of pixels past it that still count as the same picture.
    private static final int TOLERANCE = 2;
    private static final double DIFFERING_SHARE = 0.001;

    private static int failures = 0;
    private static GlesSurface surface;
    private static int[] hostViewport;
    private static int hostFramebuffer;
    private static int[] hostBindings;

    /** The program, buffer and texture bound, and whether blending is on. */
    private static int[] bindings() {
        return new int[] {surface.integer(GL2ES2.GL_CURRENT_PROGRAM), surface.integer(GL.GL_ARRAY_BUFFER_BINDING),
                          surface.integer(GL.GL_TEXTURE_BINDING_2D), surface.gl.glIsEnabled(GL.GL_BLEND) ? 1 : 0};
    }

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    /** What the host set before handing the context over, and must find again after each call. */
    private static void setHostState() {
        GL2ES2 gl = surface.gl;
        hostFramebuffer = surface.integer(GL.GL_FRAMEBUFFER_BINDING);
        gl.glViewport(1, 2, WIDTH - 3, HEIGHT - 4);
        gl.glEnable(GL.GL_SCISSOR_TEST);
        gl.glScissor(0, 0, WIDTH, HEIGHT);
        gl.glClearColor(0.25f, 0.5f, 0.75f, 1f);
        hostViewport = surface.viewport();
        hostBindings = bindings();
    }

    private static boolean stateKept = true;

    private static void afterCall(String what) {
        GL2ES2 gl = surface.gl;
        int error = gl.glGetError();
        boolean ok = GLContext.getCurrent() == surface.context && error == GL.GL_NO_ERROR
                && surface.integer(GL.GL_FRAMEBUFFER_BINDING) == hostFramebuffer
                && Arrays.equals(surface.viewport(), hostViewport) && gl.glIsEnabled(GL.GL_SCISSOR_TEST)
                && Arrays.equals(bindings(), hostBindings);
        if (!ok && stateKept) {
            check(false, "after " + what + ": context current " + (GLContext.getCurrent() == surface.context)
                    + ", GL error " + error + ", framebuffer " + surface.integer(GL.GL_FRAMEBUFFER_BINDING)
                    + ", viewport " + Arrays.toString(surface.viewport()) + ", program, buffer, texture, blending "
                    + Arrays.toString(bindings()) + " for " + Arrays.toString(hostBindings));
        }
        stateKept &= ok;
    }

    private static void frames(int count) {
        for (int i = 0; i < count; i++) {
            EngineRenderer.nativeRender(1.0f / 60);
            afterCall("nativeRender");
        }
    }

    private static int channel(int argb, int shift) {
        return (argb >> shift) & 0xff;
    }

    /** Compares the surface with a screenshot; prints and returns the share of pixels that differ. */
    private static double compare(File reference, String what) throws java.io.IOException {
        BufferedImage expected = ImageIO.read(reference);
        byte[] got = surface.readPixels();
        afterCall("reading the pixels");
        int differing = 0, worst = 0;
        for (int y = 0; y < HEIGHT; y++) {
            for (int x = 0; x < WIDTH; x++) {
                int e = expected.getRGB(x, y), at = (y * WIDTH + x) * 4, d = 0;
                d = Math.max(d, Math.abs(channel(e, 16) - (got[at] & 0xff)));
                d = Math.max(d, Math.abs(channel(e, 8) - (got[at + 1] & 0xff)));
                d = Math.max(d, Math.abs(channel(e, 0) - (got[at + 2] & 0xff)));
                worst = Math.max(worst, d);
                if (d > TOLERANCE) differing++;
            }
        }
        double share = differing / (double) (WIDTH * HEIGHT);
        System.out.println(what + ": " + differing + " pixels differ by more than " + TOLERANCE + " (at most " + worst
                + ") from " + reference.getName());
        return share;
    }

    /** The sounds in the trace up to `until` seconds, as the AudioPlayer records them. */
    private static List<String> tracedSounds(Path trace, String assets, double until) throws java.io.IOException {
        List<String> sounds = new ArrayList<>();
        for (String line : Files.readAllLines(trace)) {
            String[] words = line.trim().split("\\s+");
            if (words.length < 4 || !words[1].equals("audio") || Double.parseDouble(words[0]) > until) continue;
            String file = assets + "/" + words[3].replace("\"", "");
            if (words[2].equals("playEffect")) sounds.add("playEffect(" + file + ", 1.0)");
            if (words[2].equals("playBackgroundMusic"))
                sounds.add("playMusic(" + file + (line.contains("loop=1") ? ", loop" : "") + ")");
        }
        return sounds;
    }

    private static List<String> recordedSounds() {
        List<String> sounds = new ArrayList<>();
        for (String call : CallLog.snapshot())
            if (call.startsWith("playEffect(") || call.startsWith("playMusic(")) sounds.add(call);
        return sounds;
    }

    private static long peakKilobytes() throws java.io.IOException {
        for (String line : Files.readAllLines(Path.of("/proc/self/status")))
            if (line.startsWith("VmHWM:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
        return -1;
    }

    private static int run(String[] args) throws Exception {
        boolean memory = args[2].equals("memory");
        surface = new GlesSurface(memory ? WIDTH / 2 : WIDTH, memory ? HEIGHT / 2 : HEIGHT, !args[2].equals("pbuffer"));
        setHostState();
        System.load(args[0]);
        Path data = Files.createTempDirectory("glimmer-gl");
        String assets = new File(args[1]).getCanonicalPath();
        EngineRenderer.nativeSetFolders(assets, data.toString());
        EngineRenderer.nativeInit(surface.width, surface.height);
        afterCall("nativeInit");
        if (memory) return soak(Double.parseDouble(args[3]));

        check(hostFramebuffer != 0 == args[2].equals("fbo"), "the host's framebuffer binding is " + hostFramebuffer);
        check(CallLog.snapshot().contains("call_multilang(38)"), "the device language is Portuguese (index 38)");
        frames(330);
        check("Main_Screen".equals(EngineRenderer.nativeRunningScene()), "the title screen follows the splash");
        check(compare(new File(args[3]), "title at 5.5 s") <= DIFFERING_SHARE, "the surface shows the title screen");
        List<String> traced = tracedSounds(Path.of(args[5]), assets, 5.5);
        check(!traced.isEmpty() && recordedSounds().equals(traced),
              "the sounds reach the AudioPlayer in order with their paths: " + recordedSounds());

        // A player that throws loses that call; the game goes on and the next calls arrive.
        AudioPlayer.failNextCall();
        EngineRenderer.nativeOnPause();
        EngineRenderer.nativeOnResume();
        frames(1);
        check(CallLog.snapshot().contains("resumeMusic()"), "after a failing call the player is still called");

        // The context is lost with every object in it; the app makes a new one and calls nativeInit.
        surface.close();
        surface = new GlesSurface(WIDTH, HEIGHT, args[2].equals("fbo"));
        setHostState();
        EngineRenderer.nativeInit(WIDTH, HEIGHT);
        afterCall("the second nativeInit");
        frames(89); // to 7.0 s, with the frame that came back from the background
        check(compare(new File(args[4]), "title at 7 s, after the lost context") <= DIFFERING_SHARE,
              "the new context shows the title screen again");
        check(stateKept, "after every call the same context is current, no GL error is pending, and the host's "
                + "framebuffer, viewport, program, buffer, texture, blending and scissor are as it set them");
        surface.close();
        System.out.println(failures == 0 ? "gl surface: all checks passed" : "gl surface: " + failures + " checks failed");
        return failures == 0 ? 0 : 1;
    }

    // Frames of the idle title screen: the peak memory after the first minute and at the end.
    private static int soak(double minutes) throws java.io.IOException {
        frames(60 * 60);
        long first = peakKilobytes();
        frames((int) Math.round((minutes - 1) * 60 * 60));
        long last = peakKilobytes();
        System.out.printf("JNI frames: peak RSS %d MB after 1 simulated minute, %d MB after %.0f%n", first / 1024,
                          last / 1024, minutes);
        check(stateKept, "every frame left the host's state as it was");
        check(last - first < 64 * 1024, "the peak grows by less than 64 MB after the first minute");
        surface.close();
        return failures == 0 ? 0 : 1;
    }

    public static void main(String[] args) throws InterruptedException {
        GlesSurface.exitWithGlThread(() -> run(args));
    }
}
