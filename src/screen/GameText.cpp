#include "screen/GameText.h"

#include "model/GameModel.h"

namespace {

struct Row {
    TextId id;
    const char* english;
    const char* chinese;
};

constexpr Row kTexts[] = {
    {TextId::ModeClassic, "CLASSIC", "经典过关"},
    {TextId::ModeTimed, "TIMED - %d SECONDS", "限时 %d 秒"},
    {TextId::ModeMoves, "MOVES - %d MOVES", "限定 %d 步"},
    {TextId::ModeAdventure, "ADVENTURE", "冒险模式"},
    {TextId::DescClassic, "MEET THE STAGE TARGET", "满足目标分数即可过关"},
    {TextId::DescQuick, "FREE TO PLAY, WIN UP TO %d COINS", "免费赢取最多 %d 个金币"},
    {TextId::DescAdventure, "MEET TARGET CONDITIONS, EARN STARS", "满足每一关的条件, 争取得 %d 颗星"},

    {TextId::ResultsClassic, "CLASSIC - STAGE %d", "经典过关 - 第 %d 关"},
    {TextId::ResultsCoins, "+%d COINS", "+%d 金币"},
    {TextId::ResultsNewBest, "NEW BEST", "新纪录"},

    // The question is placed by the height of this text, whatever it then says.
    {TextId::QuestionMeasure, "CONTINUE GAME", "CONTINUE GAME"},
    {TextId::AskRetry, "TRY STAGE %d AGAIN - %d COINS ?", "再试一次第 %d 关 - %d 个金币 ?"},
    {TextId::AskContinue, "CONTINUE GAME AT STAGE %d ?", "上次玩到第 %d 关, 是否继续 ?"},
    {TextId::AskNewGame, "START A NEW GAME?\nTHIS GAME WILL BE LOST.", "开始新游戏？\n当前这局将会丢失。"},
    // The rating request exists in English only.
    {TextId::RatingTitle, "Enjoy our game?", "Enjoy our game?"},
    {TextId::RatingMessage, "Would you mind taking a minute \nto give us 5 stars?\nThank You !",
     "Would you mind taking a minute \nto give us 5 stars?\nThank You !"},

    {TextId::SelectStage, "SELECT  STAGE", "选 择 关 卡"},

    {TextId::RulesHead, "BASIC RULES :", "基本规则 :"},
    {TextId::Rules,
     "- SELECT AND CLEAR CONNECTED STARS\n- MORE CONNECTED, HIGHER SCORE\n- GET BONUS WHEN LESS THAN 10 REMAINED",
     "- 选中并消除相连的星星\n- 消除相连的星星越多, 分数越高\n- 剩余星星少于 10 个, 有额外分数奖励"},
    {TextId::Connected, "CONNECTED", "相连"},
    {TextId::NotConnected, "NOT CONNECTED", "不相连"},
    {TextId::ItemsHead, "ITEMS :", "道具 :"},
    {TextId::Items,
     "BOMB OFF 3X3 STARS-%d COINS\nCHANGE THE COLOR OF A STAR-%d COINS\nADDING %d MOVES-%d COIN\nADDING %d SECONDS-%d COIN\n"
     "UNDO THE LAST MOVE-%d COIN",
     "- 炸掉 3x3 星星 - %d 个金币\n- 自选星星的颜色 - %d 个金币\n- 加 %d 步 - %d 个金币\n- 加 %d 秒 - %d 个金币\n"
     "- 撤销上一步 - %d 个金币"},

    {TextId::YouWon, "YOU WON", "恭喜获胜"},
    {TextId::TryAgain, "TRY AGAIN", "再试一次"},
    {TextId::UsedMovesMeasure, "USED 30 MOVES", "USED 30 MOVES"},
    {TextId::UsedMoves, "USED %d MOVES", "你用了 %d 步"},
    {TextId::UsedOneMove, "USED %d MOVE", "你用了 %d 步"},
    {TextId::UsedSeconds, "USED %d SECONDS", "你用了 %d 秒"},
    {TextId::UsedOneSecond, "USED %d SECOND", "你用了 %d 秒"},
    {TextId::OutOfTime, "RUN OUT OF TIME", "时间用完了"},
    {TextId::OutOfMoves, "RUN OUT OF MOVES", "步数用完了"},
    {TextId::NoGroupsLeft, "NO GROUPS LEFT", "没有可消除的星星了"},

    {TextId::GroupPoints, "%d STARS : %d", "%d 个星 : %d"},
    {TextId::BombTip, "BOMB 3x3 STARS OFF", "炸掉 3x3 星星"},
    {TextId::BombCost, "BOMB COSTS %d COINS", "炸弹花费 %d 个金币"},
    {TextId::PaintTip, "CHANGE A STAR COLOR", "选择需要变色的星星"},
    {TextId::PaintCost, "PAINT COSTS %d COINS", "变色花费 %d 个金币"},
    {TextId::UndoCost, "UNDO COSTS %d COIN", "撤销花费 %d 个金币"},

    {TextId::StageHud, "STAGE %d", "第 %d 关"},
    {TextId::TargetHud, "TARGET %d", "目标 %d"},
    {TextId::TimeHud, "TIME %d", "时间 %d"},
    {TextId::MovesHud, "MOVES %d", "步数 %d"},
    {TextId::BestHud, "BEST %d", "最高 %d"},
    {TextId::ClassicBanner, "STAGE %d\nTARGET %d", "第 %d 关\n目标 %d"},
    {TextId::BonusBanner, "BONUS %d\nREMAINED %d", "奖励 %d\n剩余 %d"},
    {TextId::BonusMeasure, "BONUS ", "奖励 "},
    {TextId::TimedBanner, "READY GO\n%d SECONDS LEFT", "准备开始\n限时 %d 秒"},
    {TextId::MovesBanner, "READY GO\n%d MOVES LEFT", "准备开始\n限定 %d 步"},
    {TextId::LevelBannerMeasure, "STAGE 120 \n30 MOVES LEFT", "STAGE 120 \n30 MOVES LEFT"},
    {TextId::LevelBannerSeconds, "STAGE %d \n%d SECONDS LEFT", "第 %d 关\n限时 %d 秒"},
    {TextId::LevelBannerMoves, "STAGE %d \n%d MOVES LEFT", "第 %d 关\n限定 %d 步"},
    {TextId::StageClear, "STAGE CLEAR", "目标达成"},
    {TextId::AddingMoves, "ADDING %d MOVES", "加 %d 步花费 %d 个金币"},
    {TextId::AddingSeconds, "ADDING %d SECONDS", "加 %d 秒花费 %d 个金币"},
    {TextId::GoalCollect, "COLLECT THE STARS", "收集以下星星"},
    {TextId::GoalScore, "REACH SCORE", "达到目标分数"},
    {TextId::GoalCollectScore, "COLLECT AND SCORE", "收集以下星星并达到目标分数"},

    {TextId::SoundOff, "SOUND OFF", "音效关闭"},
    {TextId::SoundOn, "SOUND ON", "音效开启"},
    {TextId::HostBanner, "Advertisement  -  banner placeholder", "广告  -  横幅占位"},
    {TextId::HostAdvert, "Advertisement", "广告"},
    {TextId::HostRewarded, "Rewarded advertisement", "奖励广告"},
    {TextId::HostLeaderboard, "Leaderboard", "排行榜"},
    {TextId::HostPlaceholder, "Advert placeholder", "广告占位"},
    {TextId::HostEarlyClose, "Closing early gives no reward", "提前关闭将没有奖励"},
    {TextId::HostClose, "Close", "关闭"},
    {TextId::HostRewardIn, "Reward in %d s", "奖励倒计时 %d 秒"},
    {TextId::HostNoScores, "No scores yet", "暂无成绩"},
    {TextId::HostBoardClassic, "Classic", "经典过关"},
    {TextId::HostBoardTimed, "Timed", "限时 %d 秒"},
    {TextId::HostBoardMoves, "Moves", "限定 %d 步"},
    {TextId::HostBoardAdventure, "Adventure", "冒险模式"},

    {TextId::ModeDaily, "DAILY BOARD", "每日挑战"},
    {TextId::DescDaily, "THE SAME BOARD FOR EVERYONE TODAY", "今天所有人都玩同一局"},
    {TextId::HostBoardDaily, "Daily board", "每日挑战"},
    {TextId::DailyBanner, "DAILY BOARD\n%04d-%02d-%02d", "每日挑战\n%04d-%02d-%02d"},
    {TextId::DailyHud, "DAILY %04d-%02d-%02d", "每日 %04d-%02d-%02d"},
    {TextId::DailyParHud, "PAR %d", "标准分 %d"},
    {TextId::DailyParSearching, "PAR ...", "标准分 ..."},
    {TextId::DailyResultsTitle, "DAILY BOARD - %04d-%02d-%02d", "每日挑战 - %04d-%02d-%02d"},
    {TextId::DailyParLine, "PAR %d  -  %d %% OF PAR", "标准分 %d  -  达到 %d %%"},
    {TextId::DailyPractice, "PRACTICE - TODAY'S RESULT IS KEPT", "练习局 - 今天的成绩已保留"},
    {TextId::DailyStreak, "STREAK %d  -  BEST %d %%", "连续 %d 天  -  最好 %d %%"},
    {TextId::DailyChartTitle, "LAST %d DAYS", "最近 %d 天"},
    {TextId::DailyWatch, "BEST LINE", "最佳走法"},
    {TextId::DailyShare, "SHARE", "分享"},
    {TextId::DailyShared, "COPIED TO THE CLIPBOARD", "已复制到剪贴板"},
    {TextId::DailyReplayTitle, "BEST LINE  %d / %d", "最佳走法  %d / %d"},
    {TextId::DailyReplaySkip, "TAP TO SEE THE END", "点击看结果"},
};

constexpr bool rowsInKeyOrder() {
    int i = 0;
    for (const Row& row : kTexts)
        if (int(row.id) != i++) return false;
    return i == int(TextId::Count);
}
static_assert(rowsInKeyOrder(), "one row per text, in the order of TextId");

}  // namespace

const char* textIn(int language, TextId id) {
    const int i = int(id);
    if (i < 0 || i >= int(TextId::Count)) return "";
    return language == 2 ? kTexts[i].chinese : kTexts[i].english;
}

const char* englishText(TextId id) { return textIn(1, id); }

const char* text(TextId id) { return textIn(GameModel::shareModel()->language, id); }
