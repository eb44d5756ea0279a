#pragma once

class CScScore;

// The operations of one edit-action code on a score of a family: how its data record is mapped into the
// score (null: the given record reaches the score unchanged), how the score carries the action out, and
// how a mapped record is freed (null: nothing to free). A new code is one line of the table in
// CScScore_Actions.cpp.
struct ScScoreActionOps
{
    void* (*prepare)(CScScore* score, int code, void* data);
    void (*complete)(CScScore* score, int code, void* data);
    void (*free)(CScScore* score, int code, void* data);
};

// Null for a code the score does not know; such a code changes nothing.
const ScScoreActionOps* FindScoreActionOps(int code);
