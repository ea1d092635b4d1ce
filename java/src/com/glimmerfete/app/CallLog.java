package com.glimmerfete.app;

import java.util.ArrayList;
import java.util.List;

/** Every call the native game made into this Java layer, in order, as "method(args)". */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();

    private CallLog() {}

    public static synchronized void record(String call) {
        calls.add(call);
    }

    public static synchronized List<String> snapshot() {
        return new ArrayList<>(calls);
    }

    public static synchronized void clear() {
        calls.clear();
    }
}
