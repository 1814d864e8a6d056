package org;

// Host stand-in for the sign-in reports.
public final class GamePlayHelper {
    private GamePlayHelper() {}

    public static native void onGameCall(int first, int state);

    // Loads the game's library on behalf of this class, so its native method binds.
    public static void load(String path) {
        System.load(path);
    }

    // Reports a sign-in state from a thread of the host's own, as a real host does.
    public static void reportFromHostThread(final int state) throws InterruptedException {
        Thread t = new Thread(() -> onGameCall(7, state), "host-sign-in");
        t.start();
        t.join();
    }
}
