#include "core/search/Position.h"

#include <algorithm>
#include <cstring>

namespace lumora::search::detail {

namespace {

// The row of every bordered cell, for each board height; built once.
struct CellTables {
    uint8_t row[kMaxSide + 1][kPaddedCells];
    CellTables() {
        for (int h = 1; h <= kMaxSide; ++h)
            for (int p = 0; p < kPaddedCells; ++p) row[h][p] = uint8_t(p % (h + 1));
    }
};
const CellTables& tables() {
    static const CellTables t;
    return t;
}

}  // namespace

void loadCells(const Board& board, uint8_t* cells) {
    for (int c = 0; c < board.width; ++c)
        for (int r = 0; r < board.height; ++r) cells[c * board.height + r] = board.at(r, c);
}

void padCells(const Geometry& g, const uint8_t* cells, uint8_t* pad) {
    const int h = g.height, stride = h + 1;
    std::memset(pad, 0, size_t(paddedBytes(g)));
    for (int c = 0; c < g.width; ++c) std::memcpy(pad + (c + 1) * stride, cells + c * h, size_t(h));
}

void unpadCells(const Geometry& g, const uint8_t* pad, uint8_t* cells) {
    const int h = g.height, stride = h + 1, w = g.width;
    int c = 0;
    // Short columns go over in whole 16-byte blocks while one fits: what a
    // block writes past its column, the next columns write again.
    if (h < 16)
        for (; c + 1 < w && c * h + 16 <= w * h; ++c) std::memcpy(cells + c * h, pad + (c + 1) * stride, 16);
    for (; c < w; ++c) std::memcpy(cells + c * h, pad + (c + 1) * stride, size_t(h));
}

void analyse(const Geometry& g, const uint8_t* cells, Scratch& s, Analysis& out) {
    const int h = g.height, w = g.width;
    const int stride = h + 1;  // a padded column: its stones and an empty cell on top
    out.groupCount = 0;
    out.stones = 0;
    out.groupPoints = 0;
    out.singles = 0;
    out.componentCount = 0;
    std::memset(out.colourCount, 0, sizeof out.colourCount);
    std::memset(out.colourGroups, 0, sizeof out.colourGroups);
    uint8_t* pad = s.padded;
    padCells(g, cells, pad);
    uint16_t* stack = s.stack;
    for (int c = 0; c < w; ++c) {
        const int base = c * h;
        const int pbase = (c + 1) * stride;
        for (int r = 0; r < h; ++r) {
            if (cells[base + r] == 0) break;  // stones lie on each other: nothing above a hole
            const int start = pbase + r;
            const uint8_t v = pad[start];
            if (v == 0) continue;  // counted in an earlier group
            pad[start] = 0;
            int top = 0, size = 0;
            const uint16_t id = uint16_t(out.componentCount++);
            stack[top++] = uint16_t(start);
            while (top > 0) {
                const int p = stack[--top];
                ++size;
                out.label[p] = id;
                if (pad[p + 1] == v) { pad[p + 1] = 0; stack[top++] = uint16_t(p + 1); }
                if (pad[p - 1] == v) { pad[p - 1] = 0; stack[top++] = uint16_t(p - 1); }
                if (pad[p + stride] == v) { pad[p + stride] = 0; stack[top++] = uint16_t(p + stride); }
                if (pad[p - stride] == v) { pad[p - stride] = 0; stack[top++] = uint16_t(p - stride); }
            }
            out.componentSize[id] = uint16_t(size);
            out.componentColour[id] = v;
            out.stones += size;
            out.colourCount[v] += size;
            ++out.colourGroups[v];
            if (size >= 2) {
                out.groups[out.groupCount++] = Group{uint16_t(base + r), uint16_t(size), v};
                out.groupPoints += groupScore(g.rules, size);
            } else {
                ++out.singles;
            }
        }
    }
}

int applyMove(const Geometry& g, uint8_t* cells, int cell, Scratch& s) {
    padCells(g, cells, s.padded);
    ColumnSpan span;
    const int removed = applyPaddedMove(g, s.padded, paddedCell(g, cell), s, span);
    unpadCells(g, s.padded, cells);
    return removed;
}

int applyPaddedMove(const Geometry& g, uint8_t* pad, int start, Scratch& s, ColumnSpan& span) {
    const int h = g.height, w = g.width, stride = h + 1;
    const uint8_t* rowOf = tables().row[h];
    const uint8_t v = pad[start];
    if (v == 0) return 0;
    uint16_t* stack = s.stack;
    int top = 0, removed = 0;
    int minCell = start, maxCell = start, minRow = rowOf[start];
    pad[start] = 0;
    stack[top++] = uint16_t(start);
    while (top > 0) {
        const int p = stack[--top];
        ++removed;
        minCell = std::min(minCell, p);
        maxCell = std::max(maxCell, p);
        minRow = std::min(minRow, int(rowOf[p]));
        if (pad[p + 1] == v) { pad[p + 1] = 0; stack[top++] = uint16_t(p + 1); }
        if (pad[p - 1] == v) { pad[p - 1] = 0; stack[top++] = uint16_t(p - 1); }
        if (pad[p + stride] == v) { pad[p + stride] = 0; stack[top++] = uint16_t(p + stride); }
        if (pad[p - stride] == v) { pad[p - stride] = 0; stack[top++] = uint16_t(p - stride); }
    }
    const int minCol = minCell / stride - 1, maxCol = maxCell / stride - 1;
    // Gravity in the columns the group touched, above its lowest stone.
    for (int c = minCol; c <= maxCol; ++c) {
        uint8_t* col = pad + (c + 1) * stride;
        int to = minRow;
        for (int r = minRow; r < h; ++r)
            if (col[r] != 0) col[to++] = col[r];
        for (int r = to; r < h; ++r) col[r] = 0;
    }
    span = ColumnSpan{minCol, maxCol, minRow, 0, false};
    if (g.closeColumns) {
        int to = 0, gapsElsewhere = 0;
        for (int c = 0; c < w; ++c) {
            if (pad[(c + 1) * stride] == 0) {
                if (c >= minCol && c <= maxCol) ++span.closed;
                else ++gapsElsewhere;  // only a board loaded with a gap has one
                continue;
            }
            if (c != to) {
                if (gapsElsewhere > 0) span.shiftedLeft = true;
                std::memcpy(pad + (to + 1) * stride, pad + (c + 1) * stride, size_t(h));
            }
            ++to;
        }
        if (to < w) std::memset(pad + (to + 1) * stride, 0, size_t(w - to) * size_t(stride));
    }
    return removed;
}

void analyseAfterMove(const Geometry& g, const uint8_t* parentPad, const Analysis& before, const uint8_t* childPad,
                      const ColumnSpan& span, Scratch& s, Analysis& out) {
    if (span.shiftedLeft) {  // every column may have moved: count them all
        uint8_t cells[kMaxCells];
        unpadCells(g, childPad, cells);
        analyse(g, cells, s, out);
        return;
    }
    const int h = g.height, w = g.width, stride = h + 1;
    // Kept in locals: the compiler cannot keep `out`'s fields in registers.
    int groupCount = before.groupCount, stones = before.stones, singles = before.singles;
    int64_t groupPoints = before.groupPoints;
    int colourCount[kMaxColours + 1], colourGroups[kMaxColours + 1];
    std::memcpy(colourCount, before.colourCount, sizeof colourCount);
    std::memcpy(colourGroups, before.colourGroups, sizeof colourGroups);
    const uint32_t stamp = s.nextStamp();
    uint32_t* seen = s.seen;
    uint32_t* taken = s.taken;
    // Outside the group's columns and their two neighbours, and below the
    // row under its lowest stone, no stone moved and no stone's neighbours
    // changed (columns right of them only moved over together; a column
    // that closed held stones down to row 0), so only groups that reach
    // into that window change: take them off the parent's counts ...
    const int first = std::max(0, span.first - 1);
    const int last = std::min(w - 1, span.last + 1);
    const int low = std::max(0, span.lowest - 1);  // a stone below it has the same neighbours
    for (int c = first; c <= last; ++c)
        for (int p = (c + 1) * stride + low; parentPad[p] != 0; ++p) {
            const int id = before.label[p];
            if (taken[id] == stamp) continue;
            taken[id] = stamp;
            const int size = before.componentSize[id];
            const uint8_t v = before.componentColour[id];
            stones -= size;
            colourCount[v] -= size;
            --colourGroups[v];
            if (size >= 2) {
                --groupCount;
                groupPoints -= groupScore(g.rules, size);
            } else {
                --singles;
            }
        }
    // ... and count the child's groups that reach into the same columns.
    uint16_t* stack = s.stack;
    const int childLast = std::min(w - 1, last - span.closed);
    for (int c = first; c <= childLast; ++c)
        for (int start = (c + 1) * stride + low; childPad[start] != 0; ++start) {
            if (seen[start] == stamp) continue;
            const uint8_t v = childPad[start];
            seen[start] = stamp;
            int top = 0, size = 0;
            stack[top++] = uint16_t(start);
            while (top > 0) {
                const int p = stack[--top];
                ++size;
                const auto visit = [&](int q) {
                    if (childPad[q] == v && seen[q] != stamp) {
                        seen[q] = stamp;
                        stack[top++] = uint16_t(q);
                    }
                };
                visit(p + 1);
                visit(p - 1);
                visit(p + stride);
                visit(p - stride);
            }
            stones += size;
            colourCount[v] += size;
            ++colourGroups[v];
            if (size >= 2) {
                ++groupCount;
                groupPoints += groupScore(g.rules, size);
            } else {
                ++singles;
            }
        }
    out.groupCount = groupCount;
    out.stones = stones;
    out.singles = singles;
    out.groupPoints = groupPoints;
    std::memcpy(out.colourCount, colourCount, sizeof colourCount);
    std::memcpy(out.colourGroups, colourGroups, sizeof colourGroups);
}

uint64_t hashCells(const uint8_t* cells, int count) {
    uint64_t hash = 0x9e3779b97f4a7c15ull ^ uint64_t(count);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, cells + i, 8);
        hash = (hash ^ word) * 0xff51afd7ed558ccdull;
        hash ^= hash >> 32;
    }
    for (; i < count; ++i) hash = (hash ^ cells[i]) * 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 29;
    return hash;
}

}  // namespace lumora::search::detail
