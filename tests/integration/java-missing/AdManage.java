// An advert class that lacks showInters and openURL, and whose showRewarded
// throws: the game must drop those calls and go on.
public class AdManage {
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

    public static void showBanner() { record("showBanner()"); }
    public static void hideBanner() { record("hideBanner()"); }
    public static void showRewarded() { throw new IllegalStateException("no advert today"); }
    // openURL takes an int here: the wrong signature counts as missing.
    public static void openURL(int url) { record("openURL(int)"); }

    public static native void setCoins(int coins);
}
