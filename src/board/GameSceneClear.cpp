// The tap, the group search on the tiles, the clearing sequence, the
// gravity pass and the column compaction of the play scene.
#include <algorithm>
#include <cstdio>

#include "board/GameScene.h"
#include "core/Counters.h"
#include "engine/actions/Action.h"
#include "engine/nodes/Particles.h"
#include "model/GameModel.h"
#include "screen/ModeTable.h"

using namespace engine;

bool GameScene::touchBegan(Touch* touch, Event*) {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    // Only the first tile under the point counts: a point on the edge of two
    // tiles of different colours must not join them into one group.
    for (ChessSprite* s : starVector)
        if (s->getBoundingBox().containsPoint(p)) {
            const bool item = isBomb || isPaint;
            tapCell(s->row, s->col);
            return !item;
        }
    return true;
}

void GameScene::tapCell(int row, int col) {
    if (!core::Board::inside(row, col)) return;
    ChessSprite* hit = cell(row, col) ? boardStars[row][col] : nullptr;
    if (isBomb || isPaint) {
        if (!hit) return;
        if (isBomb) {
            useBomb(hit);
        } else {
            pickPaintStar(hit);
        }
        return;
    }
    const core::MoveResult result = takeMove(core::Move::tap(row, col));
    if (result.applied) showClear(result);
}

core::MoveResult GameScene::takeMove(const core::Move& move) {
    state.coins = GameModel::shareModel()->coins;  // the model keeps the wallet
    const core::PlayState before = state;
    core::MoveResult result = core::apply(state, move, gameStars());
    if (!result.applied) return result;
    const bool boardMove = move.kind == core::MoveKind::Tap || move.kind == core::MoveKind::Bomb ||
                           move.kind == core::MoveKind::Paint;
    if (boardMove) {
        stateBefore = before;
        history.record(before, state);
    }
    GameModel* model = GameModel::shareModel();
    if (result.coinsSpent) {
        core::takeCoins(*model, result.coinsSpent);
        showCoins();
    }
    commitMove(result);
    if (boardMove) saveGame();  // the classic mode stores the board
    model->commitSave();
    return result;
}

void GameScene::commitMove(const core::MoveResult&) {}

void GameScene::showClear(const core::MoveResult& result) {
    shown = result;
    isMoving = true;
    releaseSelected();
    selectCells(result.cleared);
    gameEnable(false);
    clearing_ = true;
    const size_t n = selectedStars.size();
    auto* step = Sequence::create({CallFunc::create([this] { dispelChess(); }), DelayTime::create(0.06f)});
    Action* clearing = Repeat::create(step, unsigned(n + 1));
    clearing->setTag(kClearingTag);
    runAction(clearing);
}

void GameScene::selectCells(const core::CellList& cells) {
    for (uint8_t cell : cells) {
        ChessSprite* t = boardStars[core::rowOf(cell)][core::colOf(cell)];
        if (!t || containsStar(selectedStars, t)) continue;
        t->retain();
        selectedStars.push_back(t);
    }
}

core::Board GameScene::coreBoard() const {
    int types[10][10];
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) types[r][c] = cell(r, c);
    return core::Board::fromArray(types);
}


const core::PlayState& GameScene::shownState() const { return isClearing() ? stateBefore : state; }

int GameScene::shownScore() const {
    if (!isClearing()) return state.score;
    const int gone = std::max(dispelIndex + 1, 0);
    return core::saturatingAdd(stateBefore.score, shown.starPoints * gone);
}

core::PlayState GameScene::displayState() const {
    core::PlayState d = shownState();
    d.score = shownScore();
    if (state.limit.kind == core::LimitKind::Seconds) d.limit = state.limit;
    return d;
}

int GameScene::cell(int row, int col) const {
    const ChessSprite* t = boardStars[row][col];
    return t ? t->type : 0;
}

void GameScene::dispelChess() {
    GameModel* model = GameModel::shareModel();
    ++dispelIndex;
    const size_t n = selectedStars.size();
    if (size_t(dispelIndex) < n) {
        model->playEffect("s_dispel.mp3");
        ChessSprite* s = selectedStars[dispelIndex];
        createParticle(s->getPosition(), s->type);
        dispelType = s->type;
        s->type = 0;
        removeStar(s);  // selectedStars keeps it alive until the group is done
        scoreAction();
        return;
    }
    dispelIndex = -1;
    clearing_ = false;
    if (const ModeRow* mode = currentMode(); mode && mode->goals) {
        dispelCount = int(n);
        levelTarget();
    } else if (tipLabel) {
        tipLabel->setString(formatText(TextId::GroupPoints, int(n), shown.points));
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
    // The stars above the cleared cells fall as the move's result says.
    replayFalls(shown.falls);
    isDrop = !shown.falls.empty();
    const float delay = isDrop ? 0.2f : 0;
    Action* settling = Sequence::create({DelayTime::create(delay), CallFunc::create([this] {
                                             isMoving = false;
                                             leftStar();
                                             if (isDrop) GameModel::shareModel()->playEffect("s_drop.mp3");
                                         })});
    settling->setTag(kSettlingTag);
    runAction(settling);
}

void GameScene::leftStar() {
    replayShifts(shown.shifts);
    gameEnable(true);
    isEndGame();
}

void GameScene::showRefills() {
    const float boardScale = tileScale();
    for (const core::Refill& r : shown.refills) {
        ChessSprite* star = addStar(r.type, r.row, r.col);
        if (!star) continue;  // a missing frame was already reported
        star->setScale(0);
        star->setVisible(true);
        star->runAction(ScaleTo::create(kRefillGrowSeconds, boardScale));
    }
}

void GameScene::sortVector() {
    if (starVector.size() < 2) return;
    // Keys are unique cells, so this is the reading order from the bottom left.
    std::sort(starVector.begin(), starVector.end(),
              [](const ChessSprite* a, const ChessSprite* b) { return a->row * 10 + a->col < b->row * 10 + b->col; });
}

bool GameScene::isHaveDispel() { return core::hasPair(coreBoard()); }
