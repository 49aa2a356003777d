// The Java host's activity, as far as the game's native code calls it: the
// leaderboards. This build records each call.
package org.lumora.game;

public class AppActivity {
    private static final StringBuilder calls = new StringBuilder();

    public static synchronized String takeCalls() {
        String all = calls.toString();
        calls.setLength(0);
        return all;
    }

    private static synchronized void record(String call) {
        if (calls.length() > 0) calls.append('\n');
        calls.append(call);
    }

    public static void showLeader() { record("showLeader()"); }

    public static void upLoadScore(int score, String leaderboardId) {
        record("upLoadScore(" + score + "," + leaderboardId + ")");
    }
}
