// Opens web pages ("more games", "rate") with the desktop's opener, one at
// a time: a click while a page is being opened (the opener still runs), or
// within a second of the click that started it, does nothing, so a burst
// of clicks starts one opener, not hundreds.
#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

namespace host {

class PageOpener {
public:
    using Clock = std::function<double()>;  // seconds, from any origin
    static constexpr double kQuietSeconds = 1.0;

    // `clock` defaults to the system's steady clock; tests give a virtual one.
    explicit PageOpener(std::string opener, Clock clock = {});

    enum class Result { Started, Ignored, Refused };
    // Started: the opener runs with `url`. Ignored: a page is being opened or
    // was asked for less than a second ago. Refused: `error` says why (not a
    // web address, or the opener could not be started).
    Result open(const std::string& url, std::string& error);

    // Whether the opener started last still runs (it is reaped once it ended).
    bool isOpening();
    pid_t child() const { return child_; }

private:
    std::string opener_;
    Clock clock_;
    pid_t child_ = 0;       // 0: none running
    bool asked_ = false;    // whether lastAsked_ holds a time yet
    double lastAsked_ = 0;
};

}  // namespace host
