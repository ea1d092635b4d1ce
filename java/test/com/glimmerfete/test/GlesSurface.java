package com.glimmerfete.test;

import com.jogamp.opengl.GL;
import com.jogamp.opengl.GL2ES2;
import com.jogamp.opengl.GLCapabilities;
import com.jogamp.opengl.GLContext;
import com.jogamp.opengl.GLDrawableFactory;
import com.jogamp.opengl.GLOffscreenAutoDrawable;
import com.jogamp.opengl.GLProfile;

import java.nio.ByteBuffer;

/**
 * An offscreen GL ES 2 surface the Java side owns, as an app's GLSurfaceView does: a framebuffer
 * object (its binding is not 0) or a pbuffer (binding 0), its context current on the calling thread.
 */
final class GlesSurface implements AutoCloseable {
    final int width;
    final int height;
    final GLOffscreenAutoDrawable drawable;
    final GLContext context;
    final GL2ES2 gl;

    GlesSurface(int width, int height, boolean framebufferObject) {
        this.width = width;
        this.height = height;
        GLProfile profile = GLProfile.get(GLProfile.GLES2);
        GLCapabilities caps = new GLCapabilities(profile);
        caps.setOnscreen(false);
        if (framebufferObject) caps.setFBO(true);
        else caps.setPBuffer(true);
        drawable = GLDrawableFactory.getFactory(profile).createOffscreenAutoDrawable(null, caps, null, width, height);
        drawable.display();
        context = drawable.getContext();
        if (context.makeCurrent() == GLContext.CONTEXT_NOT_CURRENT) throw new IllegalStateException("no GL context");
        gl = context.getGL().getGL2ES2();
    }

    int integer(int name) {
        int[] value = new int[4];
        gl.glGetIntegerv(name, value, 0);
        return value[0];
    }

    int[] viewport() {
        int[] value = new int[4];
        gl.glGetIntegerv(GL.GL_VIEWPORT, value, 0);
        return value;
    }

    /** The bound framebuffer's pixels as RGBA, top row first. */
    byte[] readPixels() {
        ByteBuffer buffer = ByteBuffer.allocateDirect(width * height * 4);
        gl.glReadPixels(0, 0, width, height, GL.GL_RGBA, GL.GL_UNSIGNED_BYTE, buffer);
        byte[] rgba = new byte[width * height * 4];
        for (int y = 0; y < height; y++) {
            buffer.position((height - 1 - y) * width * 4);
            buffer.get(rgba, y * width * 4, width * 4);
        }
        return rgba;
    }

    @Override
    public void close() {
        context.release();
        drawable.destroy();
    }

    interface Body {
        int run() throws Exception;
    }

    /** Runs `body` on a thread named as Android names its GL thread, and exits with its result. */
    static void exitWithGlThread(Body body) throws InterruptedException {
        int[] result = {1};
        Thread thread = new Thread(() -> {
            try {
                result[0] = body.run();
            } catch (Exception e) {
                e.printStackTrace();
            }
        }, "GLThread");
        thread.start();
        thread.join();
        System.exit(result[0]);
    }
}
