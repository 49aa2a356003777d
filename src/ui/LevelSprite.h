// One tile of the level selection: the level's number, a locked or unlocked
// look and the strip of stars earned. A tap (a touch that moved 8 units or
// less) on an unlocked tile opens its level.
#pragma once

#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class Node;
}

class LevelSprite : public engine::Sprite {
public:
    static LevelSprite* create();  // an empty sprite, autoreleased

    // Turns the empty sprite into the tile of `index`; false when the tile
    // image cannot be set (the sprite then stays empty).
    virtual bool initLevelSprite(int index);
    virtual bool touchBegan(engine::Touch* touch, engine::Event* event);
    virtual void touchMoved(engine::Touch* touch, engine::Event* event);
    virtual void touchEnded(engine::Touch* touch, engine::Event* event);
    void updateStar(int n);

    bool isLocked() const;
    // The area through which the tile can be seen (the scroll view's window,
    // in the scene's coordinates); touches outside it never open the level.
    void setVisibleArea(const engine::Rect& sceneRect) { visibleArea_ = sceneRect; hasVisibleArea_ = true; }

    std::string className() const override { return "LevelSprite"; }

    int levelIndex = 0;
    bool isMoved = false;
    engine::Vec2 beganPoint;

protected:
    LevelSprite() = default;

private:
    engine::Vec2 pointInParent(engine::Touch* touch) const;
    bool isInside(engine::Touch* touch) const;

    engine::Vec2 beganScenePoint_;
    engine::Rect visibleArea_;
    bool hasVisibleArea_ = false;
};
