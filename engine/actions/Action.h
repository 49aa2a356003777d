// Actions change a node over time. Every action advances by `step(dt)` and
// hands back the part of dt it did not need once it is done, so sequences
// and repeats carry leftover time exactly: "call, wait 0.06 s" repeated fires
// at 0, 0.06, 0.12 ... whatever the frame length.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // Called when the action starts on `target`; starting again restarts it
    // from the beginning (Sequence and Repeat restart their parts this way).
    virtual void startWithTarget(Node* target);
    // Advances by dt; returns the unused remainder (>= 0) once done, else 0.
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    // A fresh copy that has not started.
    virtual Action* clone() const = 0;  // autoreleased
    virtual float getDuration() const { return 0; }
    // Seconds the action leaves its target as it is (a wait running); 0 when
    // its next step may change it. The window sleeps through such waits.
    virtual double secondsUntilChange() const { return 0; }

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    friend class Node;
    Node* target_ = nullptr;  // not retained: the node owns its actions
    int tag_ = -1;
    unsigned pass_ = 0;       // frame it was started in by a timer or call-back
};

// An action with a duration; subclasses implement update(t), t from 0 to 1.
class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float getDuration() const override { return duration_; }
    virtual void update(float t) = 0;

protected:
    explicit ActionInterval(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

class MoveBy : public ActionInterval {
public:
    // Relative: applies only its own increments, so several MoveBy on one
    // node add up.
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    MoveBy(float d, const Vec2& delta) : ActionInterval(d), delta_(delta) {}
    Vec2 delta_;
    Vec2 applied_;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    MoveTo(float d, const Vec2& end) : ActionInterval(d), end_(end) {}
    Vec2 start_, end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degreesClockwise);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    RotateBy(float d, float deg) : ActionInterval(d), delta_(deg) {}
    float start_ = 0, delta_;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    FadeTo(float d, uint8_t o) : ActionInterval(d), end_(o) {}
    uint8_t start_ = 255, end_;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    Action* clone() const override;

protected:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    Action* clone() const override;

protected:
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    Action* clone() const override;
    double secondsUntilChange() const override { return done_ ? 0 : std::max(0.0, duration_ - elapsed_); }

protected:
    explicit DelayTime(float d) : ActionInterval(d) {}
};

// Instant: runs its function when stepped, takes no time.
class CallFunc : public Action {
public:
    static CallFunc* create(std::function<void()> fn);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    Action* clone() const override;

protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
    bool done_ = false;
};

// Runs its actions one after another, handing leftover time on.
class Sequence : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Action* clone() const override;
    float getDuration() const override;
    double secondsUntilChange() const override;
    ~Sequence() override;

protected:
    Sequence() = default;
    std::vector<Action*> actions_;  // retained, run in place one by one
    size_t index_ = 0;
};

// Runs its actions side by side; done when the longest is.
class Spawn : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    static Spawn* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Action* clone() const override;
    float getDuration() const override;
    ~Spawn() override;

protected:
    Spawn() = default;
    std::vector<Action*> actions_;  // retained
};

class Repeat : public Action {
public:
    static Repeat* create(Action* action, unsigned times);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Action* clone() const override;
    float getDuration() const override;
    double secondsUntilChange() const override { return inner_ && !isDone() ? inner_->secondsUntilChange() : 0; }
    ~Repeat() override;

protected:
    Repeat() = default;
    Action* inner_ = nullptr;  // retained, restarted for every round
    unsigned times_ = 0, count_ = 0;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Action* clone() const override;
    double secondsUntilChange() const override { return inner_ ? inner_->secondsUntilChange() : 0; }
    ~RepeatForever() override;

protected:
    RepeatForever() = default;
    Action* inner_ = nullptr;  // retained, restarted for every round
};

}  // namespace engine
