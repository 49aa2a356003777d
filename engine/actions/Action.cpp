/*
 * Runs timed and instant changes on nodes and combines them into larger actions. A caller starts
 * an action on a target and then steps it; a timed action turns its elapsed time into a fraction
 * and sets a property from it, while the combining actions pass time down to their parts and the
 * unused rest back up. Starting reads the target's current state, so it has to come before
 * stepping. A cleared target is the shared sign that an action was stopped, and loops check it
 * after each part because a part may run foreign code. Parts are held by reference counts.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {

// Slack when comparing accumulated time with a duration (see Node.cpp).
constexpr double kTimeEpsilon = 1e-5;

// Hands the creating reference to the autorelease pool: whoever keeps the action beyond the next
// drain has to retain it.
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}

// Takes a reference on every non-null action of a list.
std::vector<Action*> retainAll(const std::vector<Action*>& list) {
    std::vector<Action*> out;
    for (Action* a : list) {
        // Nulls are dropped here, so the loops over the parts need no check of their own.
        if (!a) continue;
        a->retain();
        out.push_back(a);
    }
    return out;
}

// The copies are only autoreleased. Sequence and Spawn pass the result through retainAll, which
// takes the references that their destructors give back.
std::vector<Action*> cloneAll(const std::vector<Action*>& list) {
    std::vector<Action*> out;
    for (Action* a : list) out.push_back(a->clone());
    return out;
}

void releaseAll(std::vector<Action*>& list) {
    for (Action* a : list) a->release();
    list.clear();
}

}  // namespace

void Action::startWithTarget(Node* target) { target_ = target; }

// --- ActionInterval ---------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

// With a duration of 0.06 s and one step of 0.1 s, the action finishes, applies update(1) and
// returns 0.04. Further steps return all of dt and leave the target alone.
float ActionInterval::step(float dt) {
    if (done_) return dt;
    if (!target_) {  // stopped
        done_ = true;
        return 0;
    }
    elapsed_ += dt;
    // A zero duration ends here on the first step, so the division below never has a zero divisor.
    // Ending through update(1) makes the final value exact whatever the frame lengths were.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1);
        // The slack can end the action slightly before its duration, which would make the
        // remainder negative; it is held at 0.
        return float(std::max(0.0, elapsed_ - duration_));
    }
    update(float(elapsed_ / duration_));
    return 0;
}

// --- MoveBy / MoveTo -----------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return autoreleased(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    applied_ = {};
}

// For a delta of 100 going from t = 0.25 to 0.5, wanted is 50 and applied_ is 25, so the node
// moves by 25 from wherever it now is.
void MoveBy::update(float t) {
    if (!target_) return;
    // Only this action's own increment, so concurrent moves add up.
    Vec2 wanted = delta_ * t;
    target_->setPosition(target_->getPosition() + (wanted - applied_));
    applied_ = wanted;
}

Action* MoveBy::clone() const { return create(duration_, delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return autoreleased(new MoveTo(duration, position)); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getPosition() : Vec2();
}

// Places the node on the line from its starting position, so a position set by something else
// during the move is overwritten at the next update.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}

// Only the end is copied; the start is read from the target when the copy itself starts.
Action* MoveTo::clone() const { return create(duration_, end_); }

// --- ScaleTo / RotateBy / FadeTo -------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return autoreleased(new ScaleTo(duration, sx, sy)); }

// Both axes start from the target's present scale, so an interrupted scaling can be followed by
// another without a jump.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

Action* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

RotateBy* RotateBy::create(float duration, float degrees) { return autoreleased(new RotateBy(duration, degrees)); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getRotation() : 0;
}

// Computed from the angle at the start, not added step by step, so rounding errors do not build up
// over the frames.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

Action* RotateBy::clone() const { return create(duration_, delta_); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getOpacity() : 255;
}

void FadeTo::update(float t) {
    // The arithmetic is in float because the difference is negative when fading out. From 255 to 0
    // at t = 0.5 the value is 127.5, which rounds to 128.
    if (target_) target_->setOpacity(uint8_t(std::lround(start_ + (float(end_) - start_) * t)));
}

Action* FadeTo::clone() const { return create(duration_, end_); }

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }
Action* FadeOut::clone() const { return create(duration_); }
FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }
Action* FadeIn::clone() const { return create(duration_); }

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }
Action* DelayTime::clone() const { return create(duration_); }

// --- CallFunc -------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) { return autoreleased(new CallFunc(std::move(fn))); }

void CallFunc::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

float CallFunc::step(float dt) {
    if (done_) return dt;
    // Set before the call, so a step made from inside the function does not run it a second time.
    done_ = true;
    if (fn_) fn_();
    return dt;
}

Action* CallFunc::clone() const { return create(fn_); }

// --- Sequence -------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    Sequence* s = new Sequence();
    s->actions_ = retainAll(actions);
    return autoreleased(s);
}

Sequence::~Sequence() { releaseAll(actions_); }

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    index_ = 0;
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

// For a call followed by a wait of 0.06 s, a step of 0.1 s runs the call, which returns 0.1, then
// the wait, which returns 0.04; the sequence is done and returns 0.04.
float Sequence::step(float dt) {
    float left = dt;
    while (index_ < actions_.size()) {
        Action* current = actions_[index_];
        left = current->step(left);
        if (!target_) return 0;  // a call-back stopped this sequence
        if (!current->isDone()) return 0;
        // Instant parts run even when no time is left.
        if (++index_ < actions_.size()) actions_[index_]->startWithTarget(target_);
    }
    return left;
}

// An empty sequence is done from the start and hands all its time back.
bool Sequence::isDone() const { return index_ >= actions_.size(); }

double Sequence::secondsUntilChange() const {
    return index_ < actions_.size() ? actions_[index_]->secondsUntilChange() : 0;
}

// Only the current part is stopped: earlier ones have finished and later ones have not been
// started in this run. Clearing the own target is what ends a step() still on the stack.
void Sequence::stop() {
    if (index_ < actions_.size()) actions_[index_]->stop();
    Action::stop();
}

// Copies the parts as well, since progress is stored in them and two sequences sharing parts would
// disturb each other.
Action* Sequence::clone() const {
    Sequence* s = new Sequence();
    s->actions_ = retainAll(cloneAll(actions_));
    return autoreleased(s);
}

float Sequence::getDuration() const {
    float d = 0;
    for (Action* a : actions_) d += a->getDuration();
    return d;
}

// --- Spawn -----------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<Action*> actions) { return create(std::vector<Action*>(actions)); }

Spawn* Spawn::create(const std::vector<Action*>& actions) {
    Spawn* s = new Spawn();
    s->actions_ = retainAll(actions);
    return autoreleased(s);
}

Spawn::~Spawn() { releaseAll(actions_); }

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    for (Action* a : actions_) a->startWithTarget(target);
}

// Parts of 0.1 s and 0.3 s given one step of 0.4 s return 0.3 and 0.1; the smaller, 0.1, is handed
// on. Parts that ended in earlier steps are skipped and do not count.
float Spawn::step(float dt) {
    // Left over is what the longest part did not need.
    float left = dt;
    bool finishedNow = false;
    for (Action* a : actions_) {
        if (a->isDone()) continue;
        float l = a->step(dt);
        if (!target_) return 0;
        if (a->isDone()) {
            left = finishedNow ? std::min(left, l) : l;
            finishedNow = true;
        }
    }
    return isDone() ? left : 0;
}

bool Spawn::isDone() const {
    return std::all_of(actions_.begin(), actions_.end(), [](Action* a) { return a->isDone(); });
}

void Spawn::stop() {
    for (Action* a : actions_) a->stop();
    Action::stop();
}

Action* Spawn::clone() const {
    Spawn* s = new Spawn();
    s->actions_ = retainAll(cloneAll(actions_));
    return autoreleased(s);
}

float Spawn::getDuration() const {
    float d = 0;
    for (Action* a : actions_) d = std::max(d, a->getDuration());
    return d;
}

// --- Repeat / RepeatForever ------------------------------------------------------------

Repeat* Repeat::create(Action* action, unsigned times) {
    Repeat* r = new Repeat();
    r->inner_ = action;
    if (action) action->retain();
    // Without an action the number of rounds is 0, so step() never reaches the null inner_ and the
    // repeat is done at once.
    r->times_ = action ? times : 0;
    return autoreleased(r);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

// Several rounds can finish in one step: with rounds of 0.06 s and a step of 0.1 s, the first
// returns 0.04 and the second begins with it.
float Repeat::step(float dt) {
    float left = dt;
    while (count_ < times_) {
        left = inner_->step(left);
        if (!target_) return 0;
        if (!inner_->isDone()) return 0;
        if (++count_ < times_) inner_->startWithTarget(target_);
    }
    return left;
}

bool Repeat::isDone() const { return count_ >= times_; }

void Repeat::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

Action* Repeat::clone() const { return create(inner_ ? inner_->clone() : nullptr, times_); }

float Repeat::getDuration() const { return inner_ ? inner_->getDuration() * times_ : 0; }

RepeatForever* RepeatForever::create(Action* action) {
    RepeatForever* r = new RepeatForever();
    r->inner_ = action;
    if (action) action->retain();
    return autoreleased(r);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

// An inner action of 0.02 s and a step of 0.05 s give two full rounds and 0.01 s of a third.
// Nothing is ever handed on, because this action does not finish by itself.
float RepeatForever::step(float dt) {
    if (!inner_) return 0;
    // A part that takes no time runs once a frame instead of endlessly.
    bool instant = inner_->getDuration() <= 0;
    float left = dt;
    for (;;) {
        left = inner_->step(left);
        if (!target_ || !inner_->isDone()) return 0;
        // Restarted before the instant check, so an instant part is ready to run again in the next
        // frame.
        inner_->startWithTarget(target_);
        if (instant) return 0;
    }
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

Action* RepeatForever::clone() const { return create(inner_ ? inner_->clone() : nullptr); }

}  // namespace engine
