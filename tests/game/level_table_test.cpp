// The 120 fixed levels and the star rating derived from their limits.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "modes/LevelData.h"
#include "modes/LevelMode.h"

namespace {

// Checks the fixed tables that define the levels and the star rating computed from a level's
// limit. Each table holds one property and is indexed by the level number minus one, so a level is
// spread over several arrays at the same index. kIDs and kNeeds gather the colour and count tables
// so that the tests can loop over slots, with slot 1 at index 0. slotsRead and hasScore tell which
// entries a goal type uses, and the consistency test requires the others to be zero apart from two
// known entries.
const int* const kIDs[4] = {kID1, kID2, kID3, kID4};
const int* const kNeeds[4] = {kNeed1, kNeed2, kNeed3, kNeed4};

// Colour slots (1..4) each goal type reads.
std::set<int> slotsRead(int type) {
    // Types 3, 5 and 7 leave out slot 1 because its count holds the score: level 36, type 5, has
    // 4000 there and 15, 25 and 35 in slots 2 to 4. Type 1 is a score alone and reads no colour.
    switch (type) {
        case 0: return {1};
        case 1: return {};
        case 2: case 3: return {2, 3};
        case 4: return {1, 2, 3};
        case 5: return {2, 3, 4};
        case 6: return {1, 2, 3, 4};
        case 7: return {2};
    }
    return {};
}

bool hasScore(int type) { return type == 1 || type == 3 || type == 5 || type == 7; }

TEST(LevelTable, LimitsAlternateInBlocksOfFour) {
    for (int i = 0; i < kLevelCount; ++i) {
        // Indices 0 to 3 give 0, 4 to 7 give 1, and 8 to 11 give 0 again.
        EXPECT_EQ(kType[i], (i / 4) % 2) << "level " << i + 1;
        EXPECT_GE(kLeft[i], 3) << "level " << i + 1;
        EXPECT_LE(kLeft[i], 120) << "level " << i + 1;
    }
}

TEST(LevelTable, GoalTypesOccurAsOften) {
    std::array<int, 8> counts{};
    for (int i = 0; i < kLevelCount; ++i) {
        // These two must stop the test, because the value is used as an index into counts right
        // after them.
        ASSERT_GE(kTarget[i], 0);
        ASSERT_LE(kTarget[i], 7);
        ++counts[kTarget[i]];
    }
    // The eight counts add up to 120, one goal for each level.
    EXPECT_EQ(counts, (std::array<int, 8>{17, 30, 17, 9, 11, 12, 15, 9}));
}

TEST(LevelTable, EveryLevelReadsDistinctColoursAndPositiveCounts) {
    for (int i = 0; i < kLevelCount; ++i) {
        const int type = kTarget[i];
        const std::set<int> read = slotsRead(type);
        std::set<int> colours;
        for (int slot = 1; slot <= 4; ++slot) {
            const int id = kIDs[slot - 1][i], need = kNeeds[slot - 1][i];
            if (read.count(slot)) {
                EXPECT_GE(id, 1) << "level " << i + 1 << " slot " << slot;
                EXPECT_LE(id, 5) << "level " << i + 1 << " slot " << slot;
                EXPECT_GT(need, 0) << "level " << i + 1 << " slot " << slot;
                // insert reports false for a colour already in the set, so a level that asks for
                // the same colour twice fails.
                EXPECT_TRUE(colours.insert(id).second) << "level " << i + 1 << " repeats colour " << id;
            } else {
                // This count is a score, so it may not be held to zero; it is checked to be
                // positive after the loop.
                const bool scoreSlot = slot == 1 && hasScore(type);
                if (!scoreSlot) {
                    EXPECT_EQ(need, 0) << "level " << i + 1 << " slot " << slot;
                }
                const bool strayColour = slot == 4 && (i == 6 || i == 16);  // levels 7 and 17
                EXPECT_EQ(id, strayColour ? 3 : 0) << "level " << i + 1 << " slot " << slot;
            }
        }
        if (hasScore(type)) {
            EXPECT_GT(kNeed1[i], 0) << "level " << i + 1;
        }
    }
}

TEST(LevelTable, WholeRows) {
    struct Row { int level, type, left, target, id[4], need[4]; };
    const Row rows[] = {
        {1, 0, 3, 0, {1, 0, 0, 0}, {2, 0, 0, 0}},
        {2, 0, 5, 1, {0, 0, 0, 0}, {120, 0, 0, 0}},
        {3, 0, 6, 2, {0, 2, 3, 0}, {0, 3, 3, 0}},
        {7, 1, 20, 4, {1, 2, 3, 3}, {5, 5, 5, 0}},
        {14, 1, 22, 1, {0, 0, 0, 0}, {1000, 0, 0, 0}},
        {17, 0, 40, 0, {1, 0, 0, 3}, {30, 0, 0, 0}},
        {36, 0, 80, 5, {0, 2, 3, 5}, {4000, 15, 25, 35}},
        {44, 0, 85, 7, {0, 3, 0, 0}, {5000, 60, 0, 0}},
        {67, 0, 95, 6, {1, 2, 4, 5}, {35, 40, 45, 50}},
        {98, 0, 98, 1, {0, 0, 0, 0}, {10000, 0, 0, 0}},
        {115, 0, 120, 6, {1, 2, 3, 5}, {80, 80, 80, 80}},
        {120, 1, 100, 3, {0, 3, 5, 0}, {16000, 120, 120, 0}},
    };
    for (const Row& r : rows) {
        // Rows carry the level number as players count it, so level 36 is read at index 35.
        const int i = r.level - 1;
        SCOPED_TRACE(r.level);
        EXPECT_EQ(kType[i], r.type);
        EXPECT_EQ(kLeft[i], r.left);
        EXPECT_EQ(kTarget[i], r.target);
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(kIDs[s][i], r.id[s]) << "slot " << s + 1;
            EXPECT_EQ(kNeeds[s][i], r.need[s]) << "slot " << s + 1;
        }
    }
}

TEST(LevelRating, ThresholdsFollowTheLimit) {
    // limit, what is left, stars. At 20 and below the factors are 0.6 and
    // 0.3, above 20 they are 0.5 and 0.25; the comparisons include equality.
    struct Case { int limit, left, stars; };
    // For limit 20 the bounds are 12 and 6. For limit 22 they are 11 and 5.5, so 6 left still
    // earns two stars and 5 only one.
    const Case cases[] = {
        {3, 2, 3},   {3, 1, 2},   {3, 0, 1},
        {5, 3, 3},   {5, 2, 2},   {5, 1, 1},
        {20, 12, 3}, {20, 11, 2}, {20, 6, 2},  {20, 5, 1},
        {22, 11, 3}, {22, 10, 2}, {22, 6, 2},  {22, 5, 1},
        {25, 13, 3}, {25, 12, 2}, {25, 7, 2},  {25, 6, 1},
        {100, 50, 3}, {100, 49, 2}, {100, 25, 2}, {100, 24, 1},
        {120, 60, 3}, {120, 59, 2}, {120, 30, 2}, {120, 29, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelMode::rateLevel(c.limit, c.left, 0), c.stars) << "moves " << c.left << " of " << c.limit;
        // The amount left counts the same whether it is passed as moves or as seconds, with the
        // other argument zero.
        EXPECT_EQ(LevelMode::rateLevel(c.limit, 0, c.left), c.stars) << "seconds " << c.left << " of " << c.limit;
    }
}

TEST(LevelRating, SinglePrecisionAgreesWithDecimalForEveryLevel) {
    for (int i = 0; i < kLevelCount; ++i) {
        const int L = kLeft[i];
        // Going five past the limit covers more being left than the level began with, which must
        // still give three stars.
        for (int left = 0; left <= L + 5; ++left) {
            // Exact decimal: 3 stars when left >= a*L, with a = 5/10 or 6/10.
            const int aNum = L > 20 ? 5 : 6, bNum = L > 20 ? 25 : 30;
            // Whole numbers do not round: limit 5 with 3 left compares 30 with 30 and gives three
            // stars, where a float product slightly above 3 would lose one. The second bound works
            // in hundredths because 0.25 does not fit in tenths.
            const int expected = left * 10 >= aNum * L ? 3 : left * 100 >= bNum * L ? 2 : 1;
            ASSERT_EQ(LevelMode::rateLevel(L, left, 0), expected) << "level " << i + 1 << " left " << left;
        }
    }
}

}  // namespace
