#include "host/PageOpener.h"

#include <cerrno>
#include <chrono>
#include <sys/wait.h>

#include "host/WebAddress.h"

namespace host {

PageOpener::PageOpener(std::string opener, Clock clock) : opener_(std::move(opener)), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
}

bool PageOpener::isOpening() {
    if (child_ == 0) return false;
    int status = 0;
    pid_t r = waitpid(child_, &status, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR)) return true;
    child_ = 0;  // ended (or no longer ours to wait for)
    return false;
}

PageOpener::Result PageOpener::open(const std::string& url, std::string& error) {
    pid_t child = 0;
    if (!isWebAddress(url)) {
        openWebAddress(url, opener_, child, error);  // refuses it, saying why
        return Result::Refused;
    }
    const double now = clock_();
    if (isOpening() || (asked_ && now - lastAsked_ < kQuietSeconds)) return Result::Ignored;
    // The quiet second counts from every attempt: a missing opener is named once a burst.
    asked_ = true;
    lastAsked_ = now;
    if (!openWebAddress(url, opener_, child, error)) return Result::Refused;
    child_ = child;
    return Result::Started;
}

}  // namespace host
