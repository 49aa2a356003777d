// The adventure level table: eleven parallel constant tables indexed by the
// 0-based level index.
//   kType    limit kind: 0 moves, 1 seconds
//   kLeft    moves or seconds granted at the start
//   kTarget  goal type 0..7 (core/Goals.h names the slots each type reads)
//   kID1..4  star colour of goal slot 1..4
//   kNeed1..4 stars of that colour to clear; the target score in slot 1 for
//            the goal types with a score (1, 3, 5, 7)
#pragma once

constexpr int kLevelCount = 120;

extern const int kType[kLevelCount];
extern const int kLeft[kLevelCount];
extern const int kTarget[kLevelCount];
extern const int kID1[kLevelCount];
extern const int kID2[kLevelCount];
extern const int kID3[kLevelCount];
extern const int kID4[kLevelCount];
extern const int kNeed1[kLevelCount];
extern const int kNeed2[kLevelCount];
extern const int kNeed3[kLevelCount];
extern const int kNeed4[kLevelCount];
