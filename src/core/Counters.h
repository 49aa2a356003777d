// Counters that stop at their limit instead of wrapping: coins, scores,
// stages, play counts and totals all go through these.
#pragma once

#include <climits>

namespace core {

// a + b, held within [INT_MIN, INT_MAX].
inline int saturatingAdd(int a, int b) {
    int sum;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

// a - b, held within [INT_MIN, INT_MAX].
inline int saturatingSub(int a, int b) {
    int diff;
    if (__builtin_sub_overflow(a, b, &diff)) return b < 0 ? INT_MAX : INT_MIN;
    return diff;
}

// a * b, held within [INT_MIN, INT_MAX].
inline int saturatingMul(int a, int b) {
    int product;
    if (__builtin_mul_overflow(a, b, &product)) return (a < 0) == (b < 0) ? INT_MAX : INT_MIN;
    return product;
}

}  // namespace core
