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
    if (hit) {
        if (!containsStar(selectedStars, hit)) {
            hit->retain();
            selectedStars.push_back(hit);
        }
        findLeftStar(hit);
        findRightStar(hit);
        findUpStar(hit);
        findDownStar(hit);
    }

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

void GameScene::searchFrom(ChessSprite* s, Arm arm) {
    bool in[100] = {};
    for (ChessSprite* t : selectedStars)
        if (t->row >= 0 && t->col >= 0) in[t->row * 10 + t->col] = true;
    std::vector<int> cells;
    searchArm(board, s->row, s->col, arm, cells, in);
    for (int cell : cells) {
        ChessSprite* t = boardStars[cell / 10][cell % 10];
        t->retain();
        selectedStars.push_back(t);
    }
}

void GameScene::findLeftStar(ChessSprite* s) { searchFrom(s, Arm::Left); }
void GameScene::findRightStar(ChessSprite* s) { searchFrom(s, Arm::Right); }
void GameScene::findUpStar(ChessSprite* s) { searchFrom(s, Arm::Up); }
void GameScene::findDownStar(ChessSprite* s) { searchFrom(s, Arm::Down); }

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

void GameScene::replayMoves(const std::vector<CellMove>& moves, const Vec2& step, bool vertical) {
    // A tile moving k cells gets k one-cell moves at once; they add up, so
    // every tile of the pass arrives after the same 0.2 s.
    for (const CellMove& m : moves) {
        ChessSprite* t = boardStars[m.fromRow][m.fromCol];
        if (vertical)
            t->row -= 1;
        else
            t->col -= 1;
        boardStars[m.toRow][m.toCol] = t;
        t->runAction(MoveBy::create(0.2f, step));
    }
}

void GameScene::dropStar() {
    isDrop = false;
    float delay = 0;
    std::vector<CellMove> moves = fallMoves(board);
    replayMoves(moves, {0, -starSize}, true);
    if (!moves.empty()) {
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
    replayMoves(compactMoves(board), {-starSize, 0}, false);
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

bool GameScene::isHaveDispel() { return hasPair(board); }
