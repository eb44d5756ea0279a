/*
 * Answers default end offsets and curve measures for slurs and ties from fixed tables and length
 * steps. The two position getters share one first-match lookup over their own table, and the shape
 * getters are plain threshold chains; nothing is stored between calls.
 */
#include "score/defaults/CScTieSlurDefPos.h"

#include <iterator>

namespace {

struct DefPosRow
{
    unsigned char kind;
    unsigned char end;
    unsigned char direction;
    unsigned char fourth;
    short x;
    short y;
};

// Row order matters where a row for one kind overlaps a kind 0 row. For end 2, direction 1, fourth
// key 2, kind 3 must meet its own row (0, -4) before the general one (-5, 10).
const DefPosRow kSlurRows[] = {
    {0, 1, 2, 1, 2, 5},    {1, 1, 1, 2, 10, 10}, {2, 1, 1, 2, 10, 10}, {3, 1, 1, 2, 0, -4},
    {0, 1, 1, 1, 2, -5},   {1, 1, 2, 2, 5, -10}, {2, 1, 2, 2, 8, -10}, {3, 1, 2, 2, 0, 4},
    {3, 2, 1, 2, 0, -4},   {0, 2, 1, 2, -5, 10}, {0, 2, 2, 1, -2, 5},  {3, 2, 2, 2, 0, 4},
    {0, 2, 2, 2, -5, -10}, {0, 2, 1, 1, -2, -5},
};

// The kind 2 row stands first for the same reason: it gives (12, 5) where the general row below it
// gives (10, 0).
const DefPosRow kTieRows[] = {
    {2, 1, 1, 1, 12, 5}, {0, 1, 1, 1, 10, 0},  {0, 1, 2, 1, 8, 3},   {0, 1, 1, 2, 8, -3},  {0, 1, 2, 2, 8, 3},
    {0, 2, 2, 1, -8, 2}, {0, 2, 1, 1, -8, -3}, {0, 2, 1, 2, -8, -2}, {0, 2, 2, 2, -10, 0},
};

template <size_t N>
CMPoint Lookup(const DefPosRow (&rows)[N], unsigned char kind, unsigned char end, unsigned char direction,
               unsigned char fourth)
{
    // The wildcard works one way: 0 in a row matches any kind, but a caller passing 0 matches just
    // the rows that hold 0.
    for (const DefPosRow& row : rows) {
        if ((row.kind == 0 || row.kind == kind) && row.end == end && row.direction == direction &&
            row.fourth == fourth)
            return CMPoint(row.x, row.y);
    }
    return CMPoint();
}

} // namespace

int CScTieSlurDefPos::GetCurveVectorRatio(short length)
{
    // The bounds are exclusive and tested in rising order: 287 gives 20, 288 gives 18. Negative
    // lengths fall into the first step.
    if (length < 36)
        return 0;
    if (length < 288)
        return 20;
    if (length < 856)
        return 18;
    if (length < 1052)
        return 25;
    return 29;
}

int CScTieSlurDefPos::GetSlurHeight(short length)
{
    if (length < 36)
        return 16;
    if (length < 288)
        return 30;
    if (length < 856)
        return 72;
    return 80;
}

int CScTieSlurDefPos::GetTieHeight(short length)
{
    if (length < 36)
        return 16;
    if (length < 288)
        return 24;
    if (length < 856)
        return 40;
    return 54;
}

CMPoint CScTieSlurDefPos::GetSlurDefPos(unsigned char noteKind, unsigned char end, unsigned char direction,
                                        unsigned char attachment)
{
    return Lookup(kSlurRows, noteKind, end, direction, attachment);
}

CMPoint CScTieSlurDefPos::GetTieDefPos(unsigned char noteKind, unsigned char end, unsigned char direction,
                                       unsigned char stemSide)
{
    return Lookup(kTieRows, noteKind, end, direction, stemSide);
}
