// The in-place refill of the modes whose board never runs empty (timed,
// moves, adventure). After a move has settled, every empty cell gets a new
// random star in its own cell: columns never shift. The cells are visited
// from the top row (9) down to the bottom row (0), each row from column 0 to
// column 9; a new star appears at scale 0, visible at once, and grows to its
// board scale in 0.15 s. The caller decides afterwards whether play goes on.
#pragma once

class GameScene;

// Seconds a refilled star takes to grow to its board scale.
constexpr float kRefillGrowSeconds = 0.15f;

// Fills every cell of `scene` whose board value is 0 and returns how many
// stars were added (0 when the board was full, or when a star frame is
// missing and no tile could be made).
int refillEmptyCells(GameScene& scene);
