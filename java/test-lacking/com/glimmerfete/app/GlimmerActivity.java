package com.glimmerfete.app;

import com.glimmerfete.engine.EngineActivity;

/** An activity of an older Java layer that lacks the promotion button: every call to it must fail its look-up and be skipped. */
public class GlimmerActivity extends EngineActivity {
    private static final GlimmerActivity instance = new GlimmerActivity();

    public static GlimmerActivity getInstance() {
        CallLog.record("getInstance()");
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
