package com.glimmerfete.engine;

import com.glimmerfete.app.CallLog;

/** The engine's base activity. */
public class EngineActivity {
    public static void showInterstitialAd() {
        CallLog.record("showInterstitialAd()");
    }
}
