// Calls from the game to its host app, in the shape of static Java methods
// with JNI signatures ("()V", "(Ljava/lang/String;)V", "(ILjava/lang/String;)V").
// The game never waits for an answer. The desktop build answers the calls
// itself, tests record them, and inside the Java host they become real JNI
// calls. The host calls back through registered native methods, which are
// always run on the main thread.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using HostArg = std::variant<int, std::string>;

struct HostCall {
    std::string className;   // the host class, "org/example/Ads"
    std::string method;      // its static method, "showAd"
    std::string signature;   // "()V"
    std::vector<HostArg> args;
};

class Host {
public:
    virtual ~Host() = default;
    // A call the host cannot answer is dropped (logged once).
    virtual void callStaticVoidMethod(const HostCall& call) = 0;
    // Per frame on the main thread (overlays, timers of the desktop host).
    virtual void update(float dt) { (void)dt; }
    // Whether update has work in the next frames (a banner to place): a
    // window loop keeps its frames going meanwhile. What changes only now and
    // then (a countdown) is a Director's timer instead, so the window sleeps.
    virtual bool isLive() const { return false; }
    // Whether the host shows something over the game that takes the input.
    virtual bool isBlockingInput() const { return false; }
    // Whether the calls are kept for takeCalls (tests, automation); the
    // hosts of real sessions keep nothing, so long sessions do not grow.
    virtual bool keepsRecord() const { return false; }
};

class HostCalls {
public:
    static HostCalls* getInstance();
    void setHost(std::shared_ptr<Host> host);
    Host* getHost() const { return host_.get(); }
    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature, std::vector<HostArg> args = {});

    // Native methods the host may call: className.method -> handler.
    using Native = std::function<void(const std::vector<HostArg>& args)>;
    void registerNative(const std::string& className, const std::string& method, Native fn);
    // From any thread: the handler runs on the main thread at the start of
    // the next frame (Director::performInMainThread). An unknown native is
    // logged once and dropped.
    void callNative(const std::string& className, const std::string& method,
                    std::vector<HostArg> args = {});

    // The calls made since the last take while a host that keeps a record
    // was installed; only the latest kMaxRecorded are kept.
    std::vector<HostCall> takeCalls();
    static constexpr size_t kMaxRecorded = 1000;

private:
    std::shared_ptr<Host> host_;
    std::vector<std::pair<std::string, Native>> natives_;
    std::deque<HostCall> recorded_;
};

// A host that answers nothing and keeps a record of the calls (tests,
// automation): they are read with HostCalls::takeCalls.
class RecordingHost : public Host {
public:
    void callStaticVoidMethod(const HostCall&) override {}
    bool keepsRecord() const override { return true; }
};

// Marks the calling thread as the engine's main thread (done at start-up).
void markMainThread();
bool isMainThread();

}  // namespace engine
