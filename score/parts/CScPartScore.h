#pragma once

#include "score/root/CScScore.h"

// A part score (kind "PSdo"): the extracted score of some parts, held in one of its main score's part-score
// lists. It is a score with the same members; its edits are recorded in the main score's undo history and
// repeated in the main score and the other part scores.
class CScPartScore : public CScScore
{
    Q_OBJECT

public:
    // Flag bit set when the part score itself was edited (not only through its main score); the part score's
    // save test reads it.
    static constexpr unsigned int kFlagOwnEdit = 1u << 17;

    Q_INVOKABLE explicit CScPartScore(CScObject* superObject = nullptr);

    // The part score is the score of everything below it: "SDOC" answers the part score itself, not the main
    // score further up.
    CScObject* GetSuperObjectOfKind(int kind) override;
};
