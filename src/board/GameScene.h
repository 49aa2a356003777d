// The play scene all four modes share: the 10 x 10 board of star tiles, the
// heads-up display, the items, and the machinery of clearing, falling and
// column compaction. Each mode is a subclass that overrides some of the
// twelve hooks.
#pragma once

#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

#include "board/ChessSprite.h"
#include "board/UndoHistory.h"
#include "core/Board.h"
#include "core/PlayState.h"
#include "screen/GameText.h"
#include "screen/ModeHud.h"

// Seconds a refilled star takes to grow to its board scale.
constexpr float kRefillGrowSeconds = 0.15f;

class GameScene;
// The play scene being shown, or null.
extern GameScene* currentGameScene;

class GameScene : public engine::Scene {
public:
    static GameScene* createScene();  // a plain play scene (tests, automation)

    bool init() override;
    ~GameScene() override;

    // --- the twelve hooks, in slot order ----------------------------------
    virtual bool touchBegan(engine::Touch* touch, engine::Event* event);
    virtual void touchMoved(engine::Touch* touch, engine::Event* event);
    virtual void touchEnded(engine::Touch* touch, engine::Event* event);
    virtual void leftStar();
    virtual void paintCancel();
    virtual void updateTime(float dt);
    virtual void continueGame();
    virtual void saveGame();
    virtual void scoreAction();
    virtual void updateMoves();
    virtual void levelTarget();
    virtual void isEndGame();

    // --- board ----------------------------------------------------------------
    void drawStar(int rows, int cols);
    void startGame();
    // Places a new tile of `type` at (row, col) exactly as the generator does
    // (hidden, in starVector); used by the generator, continueGame and refills.
    ChessSprite* addStar(int type, int row, int col);
    engine::Vec2 cellPosition(int row, int col) const;
    static engine::Color4F getColor4F(int type);
    void createParticle(const engine::Vec2& position, int type);

    // --- selecting, clearing, gravity -------------------------------------
    void dispelChess();
    void dropStar();
    void sortVector();
    bool isHaveDispel();

    // --- items ------------------------------------------------------------------
    void findBombStar(ChessSprite* t);
    void paint(const engine::Vec2& panelPosition, const engine::Vec2& starPosition);
    void menuBombCallback(engine::Ref* sender);
    void menuPaintCallback(engine::Ref* sender);
    void menuStoreCallback(engine::Ref* sender);
    void menuPauseCallback(engine::Ref* sender);
    void menuStarCallback(engine::Ref* sender);
    void menuCancelCallback(engine::Ref* sender);
    // Undo: takes the last move back for 1 coin (too few: the rewarded-advert
    // offer); redo makes a move taken back again, for free, until a new move.
    void menuUndoCallback(engine::Ref* sender);
    // A reward has landed: the undo that asked for it is carried out now.
    void rewardLanded();
    // The history's length when an undo found too few coins and asked for
    // an advert; -1 when none waits for one.
    int undoOnRewardAt = -1;
    void redoMove();
    // A move can be taken back now: one was made, the board has not ended
    // and none is being shown.
    bool canUndo() const;
    bool canRedo() const;

    // --- input and clock ----------------------------------------------------
    void gameEnable(bool on);
    static void sceneEnable(bool on);
    void startUpdateTime();
    void stopUpdateTime();
    static void updateCoins(int n);
    // The coin count of the model on the label and in the play state.
    void showCoins();

    // --- test and automation entries ------------------------------------------
    // Replaces every tile with a visible tile of types[row][col] (0: empty);
    // any selection in progress, the rest of a running move (clearing, fall,
    // compaction) and an open paint panel are dropped, and input is on again.
    void setBoard(const int types[10][10]);
    // Shows every tile of starVector (the end of a mode's start animation).
    void showAllStars();

    // The board as it is shown (the play state's board once a move has settled).
    core::Board coreBoard() const;
    // The colour of the tile shown in (row, col), 0 for an empty cell.
    int cell(int row, int col) const;
    // The player's coins, as the model keeps them.
    int coinCount() const;
    // The points each star of the group being cleared adds (0 for a bomb).
    int starScore() const { return shown.starPoints; }
    // The play state the display shows: the one before the move while the
    // move's group is still being cleared, else the play state.
    const core::PlayState& shownState() const;
    // The score the display shows: while a group is being cleared it counts
    // up from the score before the move, by starScore for each star gone.
    int shownScore() const;
    // All the display shows: shownState with shownScore, and the clock as it
    // runs on through a move.
    virtual core::PlayState displayState() const;

    // --- the play core ----------------------------------------------------------
    // What a tap on the star of (row, col) does: clears its group, or uses the
    // armed bomb or paint item on it. Touches, keys and scripts all end here.
    void tapCell(int row, int col);
    // The game's own generator of new stars (seeded in tests and automation).
    static core::StarSource& gameStars();

    // The play as committed: each move is applied to it at once and the
    // model saved; the scene then shows the move's result.
    core::PlayState state;
    // The result of the board move being shown.
    core::MoveResult shown;
    // The board moves that can be taken back and made again.
    UndoHistory history;

    std::string className() const override { return "GameScene"; }

    // Members, in declaration order.
    ChessSprite* boardStars[10][10] = {};
    ChessSprite* paintStar = nullptr;
    float starSize = 0;
    bool isBomb = false;
    bool isPaint = false;
    bool isDrop = false;
    int dispelIndex = -1;
    int dispelCount = 0;
    int dispelType = 0;
    engine::Label* coinsLabel = nullptr;
    engine::Label* tipLabel = nullptr;
    engine::Menu* gameMenu = nullptr;
    engine::MenuItem* bombItem = nullptr;
    engine::MenuItemSprite* undoItem = nullptr;  // left of the bomb (or the limit item)
    float tipBaseScale_ = 0;  // the tip line's scale as the layout gives it
    engine::Sprite* paintPanel = nullptr;
    std::vector<ChessSprite*> starVector;     // each retained
    std::vector<ChessSprite*> selectedStars;  // each retained
    engine::EventListenerTouchOneByOne* touchListener = nullptr;

protected:
    static constexpr int kClearingTag = 0x434c;  // the repeated clearing step on the scene
    static constexpr int kSettlingTag = 0x5354;  // the wait for the fall, then leftStar
    GameScene() = default;
    bool containsStar(const std::vector<ChessSprite*>& list, ChessSprite* s) const;
    void releaseSelected();
    // Drops s from starVector (releasing that reference) and from the scene.
    void removeStar(ChessSprite* s);
    // The play state a new scene starts with, on the board it has just built;
    // each mode starts its own.
    virtual core::PlayState startState() const;
    // Applies `move` to the play state; a move taken is committed to the model
    // and saved at once (the mode's part through commitMove).
    core::MoveResult takeMove(const core::Move& move);
    // The mode's part of committing a taken move to the model.
    virtual void commitMove(const core::MoveResult& result);
    // After an undo or a redo: the mode's counters, labels and model fields
    // shown from `state`.
    virtual void showPlayState() {}
    // Puts `s` in place of the play state: the board's tiles, the mode's
    // display and the model (saved).
    void restoreState(const core::PlayState& s);
    // Takes the last move back and charges its coin.
    void takeBackMove();
public:
    // A tip line in the undo button's row (the adventure's goal title) is
    // drawn smaller when its text would reach the button, keeping its centre.
    void fitTipBesideUndo();
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld, float parentOpacity,
               const engine::Color3B& parentColor) override;  // the tip fitted first
    // The board or its input switch changed: the undo button's state and
    // the hint's wait follow.
    void boardChanged();
    // The goal the hint's search is asked to reach; the adventure sets its
    // level's goal as it stands now, the other modes leave `goal` as it is.
    virtual void hintGoal(core::Goal& goal) const {}
protected:
    // Starts showing a tap's or a bomb's result: the clearing, then the fall.
    void showClear(const core::MoveResult& result);
    // The refills of the move being shown: new stars grow in their cells.
    void showRefills();
    // Shows how a board move that ended the board or the game ends: the
    // classic end of board (through isEndGame), or the end of a refilled
    // mode's game or level.
    virtual void showOutcome();
    // A board move (tap, bomb, paint) is being shown; the state before it, for
    // a board replaced in the middle of it.
    bool isMoving = false;
    core::PlayState stateBefore;
    // A tap's group is being cleared star by star.
    bool isClearing() const { return clearing_; }
    // Adds the heads-up display of the mode's row, if it has one, and returns it.
    ModeHud* addModeHud();
    // The mode's heads-up display shows displayState.
    void showHud();
    // Shows the text of `id` on the tip line, in the game's language.
    void setTip(TextId id);
    void setTipText(const std::string& line);
    void clearTip();
    void replayFalls(const core::FallList& falls);
    void replayShifts(const core::ShiftList& shifts);
    // Takes the tiles of `cells` into selectedStars, in that order.
    void selectCells(const core::CellList& cells);
    float tileScale() const;
    void closePaintPanel();
    // The lowest edge of what the heads-up display shows above the board.
    float hudBottom() const;
    bool usesClock() const;
    // The item paths of a tap on tile t.
    void useBomb(ChessSprite* t);
    void pickPaintStar(ChessSprite* t);

private:
    bool clearing_ = false;
    ModeHud* hud_ = nullptr;  // a child, or null
};
