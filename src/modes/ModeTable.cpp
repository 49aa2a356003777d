#include "modes/Modes.h"

#include "core/Goals.h"
#include "core/Rewards.h"
#include "model/GameModel.h"
#include "modes/DailyMode.h"
#include "modes/DailySession.h"
#include "modes/LevelMode.h"
#include "modes/MoveMode.h"
#include "modes/RefillModes.h"
#include "modes/TargetMode.h"
#include "modes/TimeMode.h"
#include "screen/Router.h"
#include "screen/SceneFields.h"
#include "screen/Settings.h"

namespace {

// A classic game from stage 1 with score 0; a saved game is dropped.
engine::Scene* freshClassic() {
    GameModel* model = GameModel::shareModel();
    model->isContinue = false;
    model->stage = 1;
    model->stageScore = 0;
    return TargetMode::createScene(true);
}
engine::Scene* enterClassic() { return TargetMode::createScene(true); }
engine::Scene* newTimed() { return TimeMode::createScene(); }
engine::Scene* newMoves() { return MoveMode::createScene(); }
engine::Scene* newLevel() { return LevelMode::createScene(); }
engine::Scene* levelSelection() { return router().levelSelection(); }
engine::Scene* mainMenu() { return router().menu(); }
engine::Scene* newDaily() { return DailyMode::createScene(); }

// What the dump shows of each mode's play scene, by the scene's own names;
// nothing when the running scene is not the mode's.
void dumpClassic(engine::Scene& scene, SceneFields& out) {
    auto* t = dynamic_cast<TargetMode*>(&scene);
    if (!t) return;
    out.field("score", t->score());
    out.field("stage", t->stage());
    out.field("target", t->target());
    out.field("leftIndex", t->leftIndex);
    out.field("startDelay", t->startDelay);
    out.field("isReached", t->isReached);
}
void dumpTimed(engine::Scene& scene, SceneFields& out) {
    auto* t = dynamic_cast<TimeMode*>(&scene);
    if (!t) return;
    out.field("time", t->time());
    out.field("score", t->score());
}
void dumpMoves(engine::Scene& scene, SceneFields& out) {
    auto* m = dynamic_cast<MoveMode*>(&scene);
    if (!m) return;
    out.field("moves", m->moves());
    out.field("score", m->score());
}
void dumpAdventure(engine::Scene& scene, SceneFields& out) {
    auto* l = dynamic_cast<LevelMode*>(&scene);
    if (!l) return;
    out.field("levelIndex", l->levelIndex());
    out.field("time", l->time());
    out.field("moves", l->moves());
    out.field("score", l->score());
    out.field("starNum", l->starNum);
    out.field("need1", l->need1());
    out.field("need2", l->need2());
    out.field("need3", l->need3());
    out.field("need4", l->need4());
    out.field("isReached", l->isReached());
}

const ModeRow kRows[] = {
    {.gameMode = 1,
     .rules = core::Mode::Classic,
     .title = TextId::ModeClassic,
     .description = TextId::DescClassic,
     .boardName = TextId::HostBoardClassic,
     .toggleFrames = "btn_target_mode",
     .leaderboard = settings::kBoardClassic,
     .resumable = true,
     .newGame = freshClassic,
     .menuEntry = enterClassic,
     .leave = mainMenu,
     .newHud = newClassicHud,
     .scores = {.last = &core::Progress::lastTargetScore},
     .resultsTitle = TextId::ResultsClassic,
     .dumpState = dumpClassic},
    {.gameMode = 2,
     .rules = core::Mode::Timed,
     .title = TextId::ModeTimed,
     .limit = core::kTimedSeconds,
     .description = TextId::DescQuick,
     .descriptionAmount = core::kMostRewardCoins,
     .boardName = TextId::HostBoardTimed,
     .toggleFrames = "btn_time_mode",
     .leaderboard = settings::kBoardTimed,
     .clock = true,
     .newGame = newTimed,
     .menuEntry = newTimed,
     .leave = mainMenu,
     .newHud = newTimedHud,
     .scores = {.best = &core::Progress::bestTimeScore, .last = &core::Progress::lastTimeScore},
     .resultsTitle = TextId::ModeTimed,
     .rewardCoins = core::timedRewardCoins,
     .dumpState = dumpTimed},
    {.gameMode = 3,
     .rules = core::Mode::Moves,
     .title = TextId::ModeMoves,
     .limit = core::kMovesGameMoves,
     .description = TextId::DescQuick,
     .descriptionAmount = core::kMostRewardCoins,
     .boardName = TextId::HostBoardMoves,
     .toggleFrames = "btn_step_mode",
     .leaderboard = settings::kBoardMoves,
     .newGame = newMoves,
     .menuEntry = newMoves,
     .leave = mainMenu,
     .newHud = newMovesHud,
     .scores = {.best = &core::Progress::bestMoveScore, .last = &core::Progress::lastMoveScore},
     .resultsTitle = TextId::ModeMoves,
     .rewardCoins = core::movesRewardCoins,
     .dumpState = dumpMoves},
    {.gameMode = 4,
     .rules = core::Mode::Adventure,
     .title = TextId::ModeAdventure,
     .description = TextId::DescAdventure,
     .descriptionAmount = core::kMostLevelStars,
     .boardName = TextId::HostBoardAdventure,
     .toggleFrames = "btn_level_mode",
     .backFrames = "btn_stage",
     .leaderboard = settings::kBoardAdventure,
     .clock = true,
     .goals = true,
     .newGame = newLevel,
     .menuEntry = levelSelection,
     .leave = levelSelection,
     .newHud = newAdventureHud,
     .resultsTitle = TextId::ModeAdventure,
     .dumpState = dumpAdventure},
    {.gameMode = 5,
     .rules = core::Mode::Classic,
     .title = TextId::ModeDaily,
     .description = TextId::DescDaily,
     .boardName = TextId::HostBoardDaily,
     .toggleFrames = "btn_daily_mode",
     .leaderboard = daily::kLeaderboard,
     .newGame = newDaily,
     .menuEntry = newDaily,
     .leave = mainMenu,
     .resultsTitle = TextId::ModeDaily},
};

}  // namespace

std::span<const ModeRow> modes::rows() { return kRows; }
