/*
 * Game calls are packed into one HostCall, copied to a bounded record if the installed host wants
 * one, and handed to that host on the calling thread. Calls from the host go the other way: they
 * are queued with the Director, and the handler is looked up by its "className.method" key only
 * when the queued work runs. Both directions return nothing, so a call with no taker shows only as
 * a log message.
 */
#include "engine/platform/HostCalls.h"

#include <atomic>
#include <iterator>
#include <thread>

#include "engine/core/Director.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Starts as the thread that initialises the statics, so isMainThread has an answer before
// markMainThread is called.
std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
}

void markMainThread() { mainThread = std::this_thread::get_id(); }
bool isMainThread() { return std::this_thread::get_id() == mainThread.load(); }

HostCalls* HostCalls::getInstance() {
    static HostCalls instance;
    return &instance;
}

void HostCalls::setHost(std::shared_ptr<Host> host) { host_ = std::move(host); }

void HostCalls::callStaticVoidMethod(const std::string& className, const std::string& method,
                                     const std::string& signature, std::vector<HostArg> args) {
    HostCall call{className, method, signature, std::move(args)};
    if (host_ && host_->keepsRecord()) {
        // Makes room first, so the record never exceeds the limit: with 1000 calls held, the next
        // one pushes out the oldest.
        if (recorded_.size() >= kMaxRecorded) recorded_.pop_front();
        recorded_.push_back(call);
    }
    if (host_) {
        host_->callStaticVoidMethod(call);
    } else if (firstTime("host:" + className + "." + method)) {
        logMessage("no host answers " + className + "." + method + signature + "; the call is dropped");
    }
}

void HostCalls::registerNative(const std::string& className, const std::string& method, Native fn) {
    std::string key = className + "." + method;
    // Registering a key again replaces its handler in place, which keeps keys unique and makes the
    // first match in callNative the only one.
    for (auto& [k, f] : natives_) {
        if (k == key) {
            f = std::move(fn);
            return;
        }
    }
    natives_.emplace_back(key, std::move(fn));
}

void HostCalls::callNative(const std::string& className, const std::string& method, std::vector<HostArg> args) {
    std::string key = className + "." + method;
    // Natives touch the game's state: they always run on the main thread, in a frame.
    Director::getInstance()->performInMainThread([this, key, args = std::move(args)] {
        for (auto& [k, f] : natives_) {
            if (k == key) {
                // An empty handler still counts as found: nothing runs and nothing is logged.
                if (f) f(args);
                return;
            }
        }
        if (firstTime("native:" + key)) logMessage("the host called " + key + ", which the game does not have");
    });
}

std::vector<HostCall> HostCalls::takeCalls() {
    std::vector<HostCall> out(std::make_move_iterator(recorded_.begin()), std::make_move_iterator(recorded_.end()));
    recorded_.clear();
    return out;
}

}  // namespace engine
