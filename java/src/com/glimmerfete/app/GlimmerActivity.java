package com.glimmerfete.app;

import com.glimmerfete.engine.EngineActivity;

/** The application's activity: promotion button, home-screen pop-up, language report. */
public class GlimmerActivity extends EngineActivity {
    private static final GlimmerActivity instance = new GlimmerActivity();

    public static GlimmerActivity getInstance() {
        CallLog.record("getInstance()");
        return instance;
    }

    public static GlimmerActivity showMore() {
        CallLog.record("showMore()");
        return instance;
    }

    public static GlimmerActivity hideMore() {
        CallLog.record("hideMore()");
        return instance;
    }

    public static GlimmerActivity mainScreenTrue() {
        CallLog.record("mainScreenTrue()");
        return instance;
    }

    public static GlimmerActivity mainScreenFalse() {
        CallLog.record("mainScreenFalse()");
        return instance;
    }

    public static void call_multilang(String languageId) {
        CallLog.record("call_multilang(" + languageId + ")");
    }
}
