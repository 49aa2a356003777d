#include "core/search/Position.h"

#include <cstring>

namespace lumora::search::detail {

namespace {

// Row and column of every column-major cell, for the largest board height
// the geometry can have; built once.
struct CellTables {
    uint8_t row[kMaxSide + 1][kMaxCells];
    uint8_t col[kMaxSide + 1][kMaxCells];
    CellTables() {
        for (int h = 1; h <= kMaxSide; ++h)
            for (int p = 0; p < kMaxCells; ++p) {
                row[h][p] = uint8_t(p % h);
                col[h][p] = uint8_t(p / h);
            }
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
    std::memset(pad, 0, size_t(w + 2) * size_t(stride));
    for (int c = 0; c < w; ++c) std::memcpy(pad + (c + 1) * stride, cells + c * h, size_t(h));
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
    ColumnSpan span;
    return applyMove(g, cells, cell, s, span);
}

int applyMove(const Geometry& g, uint8_t* cells, int cell, Scratch& s, ColumnSpan& span) {
    const int h = g.height, w = g.width;
    const uint8_t* rowOf = tables().row[h];
    const uint8_t* colOf = tables().col[h];
    const uint8_t v = cells[cell];
    if (v == 0) return 0;
    int top = 0, removed = 0;
    int minCol = colOf[cell], maxCol = minCol, minRow = rowOf[cell];
    cells[cell] = 0;
    s.stack[top++] = uint16_t(cell);
    while (top > 0) {
        const int p = s.stack[--top];
        ++removed;
        const int pr = rowOf[p], pc = colOf[p];
        if (pr < minRow) minRow = pr;
        if (pc < minCol) minCol = pc;
        if (pc > maxCol) maxCol = pc;
        if (pr + 1 < h && cells[p + 1] == v) { cells[p + 1] = 0; s.stack[top++] = uint16_t(p + 1); }
        if (pr > 0 && cells[p - 1] == v) { cells[p - 1] = 0; s.stack[top++] = uint16_t(p - 1); }
        if (pc + 1 < w && cells[p + h] == v) { cells[p + h] = 0; s.stack[top++] = uint16_t(p + h); }
        if (pc > 0 && cells[p - h] == v) { cells[p - h] = 0; s.stack[top++] = uint16_t(p - h); }
    }
    // Gravity in the columns the group touched, above its lowest stone.
    for (int c = minCol; c <= maxCol; ++c) {
        uint8_t* col = cells + c * h;
        int to = minRow;
        for (int r = minRow; r < h; ++r)
            if (col[r] != 0) col[to++] = col[r];
        for (int r = to; r < h; ++r) col[r] = 0;
    }
    span = ColumnSpan{minCol, maxCol, minRow, 0, false};
    if (g.closeColumns) {
        int to = 0, gapsElsewhere = 0;
        for (int c = 0; c < w; ++c) {
            if (cells[c * h] == 0) {
                if (c >= minCol && c <= maxCol) ++span.closed;
                else ++gapsElsewhere;  // only a board loaded with a gap has one
                continue;
            }
            if (c != to) {
                if (gapsElsewhere > 0) span.shiftedLeft = true;
                std::memcpy(cells + to * h, cells + c * h, size_t(h));
            }
            ++to;
        }
        if (to < w) std::memset(cells + to * h, 0, size_t(w - to) * h);
    }
    return removed;
}

void analyseAfterMove(const Geometry& g, const uint8_t* parent, const Analysis& before, const uint8_t* child,
                      const ColumnSpan& span, Scratch& s, Analysis& out) {
    if (span.shiftedLeft) {  // every column may have moved: count them all
        analyse(g, child, s, out);
        return;
    }
    const int h = g.height, w = g.width, stride = h + 1;
    out.groupCount = before.groupCount;
    out.stones = before.stones;
    out.groupPoints = before.groupPoints;
    out.singles = before.singles;
    std::memcpy(out.colourCount, before.colourCount, sizeof out.colourCount);
    std::memcpy(out.colourGroups, before.colourGroups, sizeof out.colourGroups);
    const uint32_t stamp = s.nextStamp();
    // Outside the group's columns and their two neighbours, and below the
    // row under its lowest stone, no stone moved and no stone's neighbours
    // changed (columns right of them only moved over together; a column
    // that closed held stones down to row 0), so only groups that reach
    // into that window change: take them off the parent's counts ...
    const int first = std::max(0, span.first - 1);
    const int last = std::min(w - 1, span.last + 1);
    const int low = std::max(0, span.lowest - 1);  // a stone below it has the same neighbours
    for (int c = first; c <= last; ++c)
        for (int r = low; r < h && parent[c * h + r] != 0; ++r) {
            const int id = before.label[(c + 1) * stride + r];
            if (s.taken[id] == stamp) continue;
            s.taken[id] = stamp;
            const int size = before.componentSize[id];
            const uint8_t v = before.componentColour[id];
            out.stones -= size;
            out.colourCount[v] -= size;
            --out.colourGroups[v];
            if (size >= 2) {
                --out.groupCount;
                out.groupPoints -= groupScore(g.rules, size);
            } else {
                --out.singles;
            }
        }
    // ... and count the child's groups that reach into the same columns.
    const uint8_t* rowOf = tables().row[h];
    const uint8_t* colOf = tables().col[h];
    const int childLast = std::min(w - 1, last - span.closed);
    for (int c = first; c <= childLast; ++c)
        for (int r = low; r < h; ++r) {
            const int start = c * h + r;
            const uint8_t v = child[start];
            if (v == 0) break;
            if (s.seen[start] == stamp) continue;
            s.seen[start] = stamp;
            int top = 0, size = 0;
            s.stack[top++] = uint16_t(start);
            while (top > 0) {
                const int p = s.stack[--top];
                ++size;
                const int pr = rowOf[p], pc = colOf[p];
                if (pr + 1 < h && child[p + 1] == v && s.seen[p + 1] != stamp) {
                    s.seen[p + 1] = stamp;
                    s.stack[top++] = uint16_t(p + 1);
                }
                if (pr > 0 && child[p - 1] == v && s.seen[p - 1] != stamp) {
                    s.seen[p - 1] = stamp;
                    s.stack[top++] = uint16_t(p - 1);
                }
                if (pc + 1 < w && child[p + h] == v && s.seen[p + h] != stamp) {
                    s.seen[p + h] = stamp;
                    s.stack[top++] = uint16_t(p + h);
                }
                if (pc > 0 && child[p - h] == v && s.seen[p - h] != stamp) {
                    s.seen[p - h] = stamp;
                    s.stack[top++] = uint16_t(p - h);
                }
            }
            out.stones += size;
            out.colourCount[v] += size;
            ++out.colourGroups[v];
            if (size >= 2) {
                ++out.groupCount;
                out.groupPoints += groupScore(g.rules, size);
            } else {
                ++out.singles;
            }
        }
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
