// One star tile: its colour type (1..5, 0 once cleared) and its cell.
#pragma once

#include "engine/nodes/Sprite.h"

class ChessSprite : public engine::Sprite {
public:
    static ChessSprite* create(int type);  // autoreleased; null if the frame is missing

    // Frame "star%d.png" of the type, scale 0.8 (0.7 on wide screens),
    // row and col -1. False when the frame cannot be found.
    virtual bool chessWithType(int type);
    void changeType(int type);

    int type = 0;
    int col = -1;
    int row = -1;

    std::string className() const override { return "ChessSprite"; }

protected:
    ChessSprite() = default;
};
