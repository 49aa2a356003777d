// The tap, the group search on the tiles, the clearing sequence, the
// gravity pass and the column compaction of the play scene.
#include <algorithm>
#include <cstdio>

#include "board/GameScene.h"
#include "engine/actions/Action.h"
#include "engine/nodes/Particles.h"
#include "model/GameModel.h"

using namespace engine;

bool GameScene::touchBegan(Touch* touch, Event*) {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    ChessSprite* hit = nullptr;
    for (ChessSprite* s : starVector)
        if (s->getBoundingBox().containsPoint(p)) {
            hit = s;
            break;
        }

    if (isBomb || isPaint) {
        if (!hit) return true;
        if (isBomb) {
            useBomb(hit);
        } else {
            pickPaintStar(hit);
        }
        return false;
    }

    // Only the first tile under the point counts: a point on the edge of two
    // tiles of different colours must not join them into one group.
    if (hit) selectCells(core::findGroup(coreBoard(), hit->row, hit->col));

    const size_t n = selectedStars.size();
    if (n >= 2) {
        gameEnable(false);
        starScore = int(5 * n);
        auto* step = Sequence::create({CallFunc::create([this] { dispelChess(); }), DelayTime::create(0.06f)});
        Action* clearing = Repeat::create(step, unsigned(n + 1));
        clearing->setTag(kClearingTag);
        runAction(clearing);
        return true;
    }
    releaseSelected();
    return true;
}

void GameScene::selectCells(const core::CellList& cells) {
    for (uint8_t cell : cells) {
        ChessSprite* t = boardStars[core::rowOf(cell)][core::colOf(cell)];
        if (!t || containsStar(selectedStars, t)) continue;
        t->retain();
        selectedStars.push_back(t);
    }
}

core::Board GameScene::coreBoard() const { return core::Board::fromArray(board); }

void GameScene::dispelChess() {
    GameModel* model = GameModel::shareModel();
    ++dispelIndex;
    const size_t n = selectedStars.size();
    if (size_t(dispelIndex) < n) {
        model->playEffect("s_dispel.mp3");
        ChessSprite* s = selectedStars[dispelIndex];
        createParticle(s->getPosition(), s->type);
        dispelType = s->type;
        board[s->row][s->col] = 0;
        s->type = 0;
        removeStar(s);  // selectedStars keeps it alive until the group is done
        scoreAction();
        return;
    }
    dispelIndex = -1;
    if (model->gameMode == 4) {
        dispelCount = int(n);
        levelTarget();
    } else if (tipLabel) {
        tipLabel->setString(formatText(TextId::GroupPoints, int(n), int(5 * n * n)));
    }
    dropStar();
    updateMoves();
    releaseSelected();
}

void GameScene::createParticle(const Vec2& position, int type) {
    auto* burst = ParticleExplosion::createWithTotalParticles(12);
    burst->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("star.png"));
    Color4F colour = getColor4F(type);
    burst->setStartColor(colour);
    burst->setStartColorVar({0, 0, 0, 1});
    burst->setEndColor(colour);
    burst->setEndColorVar({0, 0, 0, 1});
    burst->setStartSize(0.4f * starSize);
    burst->setStartSizeVar(0.1f * starSize);
    burst->setEndSize(0.4f * starSize);
    burst->setEndSizeVar(0.1f * starSize);
    burst->setGravity({0, -640});
    burst->setSpeed(580);
    burst->setSpeedVar(50);
    burst->setLife(2.0f);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(position);
    addChild(burst, 1);
}

// Each moving tile gets one relative move over 0.2 s, so every tile of a
// pass arrives at the same moment.
void GameScene::replayFalls(const core::FallList& falls) {
    for (const core::Fall& f : falls) {
        ChessSprite* t = boardStars[f.fromRow][f.col];
        boardStars[f.fromRow][f.col] = nullptr;
        boardStars[f.toRow][f.col] = t;
        if (!t) continue;
        t->row = f.toRow;
        t->runAction(MoveBy::create(0.2f, Vec2(0, -starSize * float(f.fromRow - f.toRow))));
    }
}

void GameScene::replayShifts(const core::ShiftList& shifts) {
    for (const core::Shift& s : shifts)
        for (int row = 0; row < s.height; ++row) {
            ChessSprite* t = boardStars[row][s.fromCol];
            boardStars[row][s.fromCol] = nullptr;
            boardStars[row][s.toCol] = t;
            if (!t) continue;
            t->col = s.toCol;
            t->runAction(MoveBy::create(0.2f, Vec2(-starSize * float(s.fromCol - s.toCol), 0)));
        }
}

void GameScene::dropStar() {
    isDrop = false;
    float delay = 0;
    core::Board b = coreBoard();
    const core::FallList falls = core::applyGravity(b);
    b.toArray(board);
    replayFalls(falls);
    if (!falls.empty()) {
        isDrop = true;
        delay = 0.2f;
    }
    Action* settling = Sequence::create({DelayTime::create(delay), CallFunc::create([this] {
                                             leftStar();
                                             if (isDrop) GameModel::shareModel()->playEffect("s_drop.mp3");
                                         })});
    settling->setTag(kSettlingTag);
    runAction(settling);
}

void GameScene::leftStar() {
    core::Board b = coreBoard();
    const core::ShiftList shifts = core::compactColumns(b);
    b.toArray(board);
    replayShifts(shifts);
    gameEnable(true);
    isEndGame();
    saveGame();
}

void GameScene::sortVector() {
    if (starVector.size() < 2) return;
    // Keys are unique cells, so this is the reading order from the bottom left.
    std::sort(starVector.begin(), starVector.end(),
              [](const ChessSprite* a, const ChessSprite* b) { return a->row * 10 + a->col < b->row * 10 + b->col; });
}

bool GameScene::isHaveDispel() { return core::hasPair(coreBoard()); }
