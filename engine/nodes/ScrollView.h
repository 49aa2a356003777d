// A vertical scroll view: shows its container through a clipped window of
// `viewSize`, scrolls it by dragging, keeps moving with inertia after a
// flick and settles inside the bounds. It never claims touches for itself
// exclusively: listeners inside the container still get every touch. The
// mouse wheel over the view scrolls it too.
#pragma once

#include "engine/core/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class ScrollView : public Node {
public:
    enum class Direction { VERTICAL, HORIZONTAL, BOTH };
    // The container is retained as the view's only content child.
    static ScrollView* create(const Size& viewSize, Node* container);

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setViewSize(const Size& s);
    const Size& getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return container_; }
    // The container's position inside the view; (0, 0) shows its bottom.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;  // the most negative offsets allowed
    Vec2 maxContainerOffset() const;
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }
    void setBounceable(bool on) { bounceable_ = on; }

    void onEnter() override;
    void onExit() override;
    ~ScrollView() override;
    std::string className() const override { return "ScrollView"; }
    // Touches outside the view do not reach what is scrolled there.
    bool clipsOut(const Vec2& worldPoint) const override;
    // Coasting after a flick or springing back inside its bounds.
    bool keepsMoving() const override;
    // Clips the container to the view rectangle.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity,
               const Color3B& parentColor) override;

protected:
    ScrollView();
    bool touchBegan(Touch* t);
    void touchMoved(Touch* t);
    void touchEnded(Touch* t);
    void update(float dt);  // inertia and settling
    bool wheel(const Vec2& worldPoint, float notches);
    Vec2 clampOffset(const Vec2& offset) const;
    Vec2 allowed(const Vec2& delta) const;  // the delta along the scroll direction

    Direction direction_ = Direction::VERTICAL;
    Node* container_ = nullptr;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    bool touchEnabled_ = true, dragging_ = false, bounceable_ = true;
    bool touching_ = false;
    Vec2 velocity_;           // design units per second, after a flick
    double lastMoveTime_ = 0;  // Director time of the last drag step
};

}  // namespace engine
