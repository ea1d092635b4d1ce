package com.glimmerfete.engine;

import com.glimmerfete.app.CallLog;

/** The engine's drawing surface; owns the multi-touch switch. */
public class EngineSurfaceView {
    public static void multitouchon() {
        CallLog.record("multitouchon()");
    }

    public static void multitouchoff() {
        CallLog.record("multitouchoff()");
    }
}
