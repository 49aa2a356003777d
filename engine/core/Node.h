// The scene-graph node: a transform, a colour, children drawn in z-order,
// plus the node's own actions and timers. A node's actions and timers advance
// only while the node is part of a running scene.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;

struct Timer;

class Node : public Ref {
public:
    static Node* create();  // autoreleased

    // --- tree -------------------------------------------------------------
    // Children are drawn in ascending z-order; equal z keeps insertion order.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent();               // with cleanup
    void removeAllChildren();
    // Cleanup stops the node's actions and timers and those of its subtree.
    void cleanup();

    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }  // in draw order
    int getChildrenCount() const { return int(children_.size()); }
    Node* getChildByName(const std::string& name) const;  // direct children only
    Node* getChildByTag(int tag) const;
    // The scene this node belongs to, or null.
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // --- transform ----------------------------------------------------------
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }

    // Anchor in fractions of the content size; (0.5, 0.5) by default for
    // sprites and labels, (0, 0) for plain nodes, layers and scenes.
    void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    // When set, the node's origin is its anchor point.
    void setIgnoreAnchorPointForPosition(bool ignore);

    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }  // x scale when they differ
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }

    // The content rectangle as drawn in the parent's space (scale and
    // rotation included; the box of the rotated rectangle).
    Rect getBoundingBox() const;

    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;  // world = the scene's space
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // --- look ---------------------------------------------------------------
    void setVisible(bool v) {
        if (v != visible_) noteChange();
        visible_ = v;
    }
    bool isVisible() const { return visible_; }
    // Opacity 0..255 and colour tint the node's own drawing. A node that
    // cascades multiplies them into its descendants' drawing too (menus and
    // menu items do; plain nodes, layers, sprites and labels do not, so a
    // half-transparent dimming layer keeps its panel opaque).
    virtual void setOpacity(uint8_t o) {
        if (o != opacity_) noteChange();
        opacity_ = o;
    }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) {
        if (!(c == color_)) noteChange();
        color_ = c;
    }
    const Color3B& getColor() const { return color_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- actions --------------------------------------------------------------
    Action* runAction(Action* action);  // retained until done or stopped
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;
    // How the running actions stand, for a window that draws only what
    // changes: whether one may change the node in its next step, whether
    // such a one ends (else only endless loops move it: a slow shine or a
    // pulse, ambient motion drawn at a lower rate), and otherwise how long
    // until one changes it (the rest of a wait).
    struct ActionOutlook {
        bool changing = false, ending = false;
        double nextChange = std::numeric_limits<double>::infinity();
    };
    ActionOutlook actionOutlook() const;

    // --- timers ---------------------------------------------------------------
    // `fn` receives the timer's interval as dt. With delay 0 the first call
    // comes one interval after scheduling, then every interval; with a delay,
    // the first call comes after the delay. `runs` is the total number of
    // calls (-1: until unscheduled). Several calls may fall into one long
    // frame; leftover time carries over, so timers never drift.
    // Scheduling a key that exists replaces it.
    static constexpr int kForever = -1;
    void schedule(const std::string& key, std::function<void(float)> fn, float interval,
                  int runs = kForever, float delay = 0);
    void scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay);
    // Every frame that runs, to look at what changed (a board watched, a
    // scroll that may coast): such a timer never keeps a window awake and
    // its calls alone count as no change to the picture. On the virtual
    // clock it runs every frame, as any every-frame timer does.
    void scheduleWatch(const std::string& key, std::function<void(float)> fn);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;
    // Seconds until this node's earliest timer falls due: 0 for a timer that
    // runs every frame, infinity for none (the window loop sleeps until then).
    double secondsToNextTimer() const;
    // Timer calls made by every node so far (the Director tells from it
    // whether a frame did anything).
    static unsigned long timerCallCount();
    // Anything drawn changed (a node moved, shown, hidden, tinted, added or
    // removed, a frame or a text replaced): counted, so that a frame whose
    // work changed nothing draws nothing.
    static void noteChange() { ++changes_; }
    static unsigned long changeCount() { return changes_; }

    // True while the node is in the tree of a running scene.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // --- drawing and frames (engine use) -----------------------------------
    // Draws children with negative z, then the node, then the other children.
    // `parentOpacity` (0..1) and `parentColor` are what the parent cascades.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity,
               const Color3B& parentColor);
    // `opacity` (0..1) and `color` are the node's displayed values.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity,
                      const Color3B& color);
    // Advances this node's timers, then its actions (the Director calls it
    // for every running node, timers first for all nodes, then actions).
    void updateTimers(float dt);
    void updateActions(float dt);
    // Every running node below and including this one, parents first.
    void collectRunningNodes(std::vector<Ptr<Node>>& out);
    // The Director brackets the timer and action passes of a frame with
    // these: timers and actions started during them (by a timer or a
    // call-back) take their first step in the next frame, as if started at
    // the end of this one. Those started by touches step in the same frame.
    static void beginUpdatePasses();
    static void endUpdatePasses();

    // Whether the node moves by itself in the next frames without an action
    // (a scroll still coasting or springing back): a window keeps drawing.
    virtual bool keepsMoving() const { return false; }

    // True when this node clips its children and `worldPoint` lies outside
    // the clip: listeners below it do not see touches there.
    virtual bool clipsOut(const Vec2& worldPoint) const { return false; }

    // A readable class name for tools ("Sprite", "Menu"...).
    virtual std::string className() const { return "Node"; }

    ~Node() override;

protected:
    Node();

private:
    static inline unsigned long changes_ = 0;
    void insertChild(Node* child);  // at its place in draw order
    void detachChild(size_t index, bool cleanup);
    void compactTimers();
    void compactActions();

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // retained, in draw order
    int zOrder_ = 0;
    unsigned orderOfArrival_ = 0;  // serial of the last insertion or z change
    int tag_ = -1;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    Size contentSize_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    bool running_ = false;

    // Removal while a pass runs leaves a null slot, compacted afterwards.
    std::vector<Action*> actions_;  // retained
    std::vector<Timer*> timers_;    // owned
    int actionPasses_ = 0, timerPasses_ = 0;  // > 0 while being advanced
};

}  // namespace engine
