// The Java host's advert class, as the game's native code calls it. This
// build has no advert network: each call is recorded (and printed), and a
// rewarded advert pays as soon as the host decides it has been watched.
import java.util.ArrayList;
import java.util.List;

public class AdManage {
    private static final List<String> calls = new ArrayList<>();

    static synchronized void record(String call) {
        calls.add(call);
    }

    // The calls made since the last take, one a line.
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static void showBanner() { record("showBanner()"); }
    public static void hideBanner() { record("hideBanner()"); }
    public static void showInters() { record("showInters()"); }
    public static void showRewarded() { record("showRewarded()"); }
    public static void openURL(String url) { record("openURL(" + url + ")"); }

    // Credits the reward of a rewarded advert (10 coins) in the game.
    public static native void setCoins(int coins);

    // The reward, paid from the calling thread.
    public static void rewardNow() { setCoins(10); }

    // The reward, paid from a thread of its own (as an advert network's
    // callback would); returns once that thread has made the call.
    public static void rewardFromOtherThread() throws InterruptedException {
        Thread t = new Thread(() -> setCoins(10), "advert-callback");
        t.start();
        t.join();
    }

    // The reward paid from `count` threads at once (several advert
    // callbacks); returns once every one has made the call.
    public static void rewardFromThreads(int count) throws InterruptedException {
        Thread[] threads = new Thread[count];
        for (int i = 0; i < count; ++i) {
            threads[i] = new Thread(() -> setCoins(10), "advert-callback-" + i);
            threads[i].start();
        }
        for (Thread t : threads) t.join();
    }
}
