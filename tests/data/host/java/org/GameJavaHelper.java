package org;

import java.util.ArrayList;
import java.util.List;

// Host stand-in: records every call the game makes.
public final class GameJavaHelper {
    private static final List<String> calls = new ArrayList<>();

    private GameJavaHelper() {}

    public static synchronized void onPlayEvent(int id, String text, int value) {
        calls.add("onPlayEvent|" + id + "|" + text + "|" + value);
    }

    public static synchronized void onAdEvent(int id) {
        calls.add("onAdEvent|" + id);
    }

    // The calls so far, oldest first; the record starts empty again.
    public static synchronized String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }
}
