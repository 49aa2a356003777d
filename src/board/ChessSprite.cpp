/*
 * Turns a star type into a sprite: create builds one through chessWithType and gives null when the
 * frame is missing, and changeType swaps type and frame together, leaving scale and cell alone.
 */
#include "board/ChessSprite.h"

#include <cstdio>

#include "model/GameModel.h"

namespace {
std::string frameName(int type) {
    char name[32];
    std::snprintf(name, sizeof name, "star%d.png", type);
    return name;
}
}  // namespace

ChessSprite* ChessSprite::create(int type) {
    auto* s = new ChessSprite();
    if (!s->chessWithType(type)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool ChessSprite::chessWithType(int t) {
    if (!initWithSpriteFrameName(frameName(t))) return false;
    setScale(GameModel::shareModel()->isPad ? 0.7f : 0.8f);
    type = t;
    col = -1;
    row = -1;
    return true;
}

void ChessSprite::changeType(int t) {
    type = t;
    setSpriteFrame(frameName(t));
}
