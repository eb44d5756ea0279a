#pragma once

#include "score/root/CScScore.h"

// A part score (kind "PSdo"): the extracted score of some parts, held in one of its main score's part-score
// lists. It is a score with the same members; its edits are recorded in the main score's undo history and
// repeated in the main score and the other part scores.
//
// Its stream form is its own chunk: kind, int32 length, then its settings objects, the four headers and
// footers, its part list and its page list, each a complete object (no header, version or class table: the
// enclosing stream's apply).
class CScPartScore : public CScScore
{
    Q_OBJECT

public:
    // Set by the part-score builder once it has built the part score (recorded).
    static constexpr unsigned int kFlagGenerated = 1u << 16;
    // Set when an edit transaction ends on the part score itself (recorded).
    static constexpr unsigned int kFlagOwnEdit = 1u << 17;
    static constexpr unsigned int kFlagEdited = kFlagOwnEdit;

    Q_INVOKABLE explicit CScPartScore(CScObject* superObject = nullptr);

    bool IsGenerated() const { return GetFlag(kFlagGenerated); }
    void SetGenerated(bool on) { SetFlag(kFlagGenerated, on, true); }
    bool IsEdited() const { return GetFlag(kFlagEdited); }
    void SetEdited(bool on) { SetFlag(kFlagEdited, on, true); }
    // False only for a generated, never edited part score outside a user list: the main score rebuilds that
    // one whenever it is asked for, so it is not stored.
    bool IsSavable();

    // Writes nothing and answers false when the part score is not savable (a debug line says so).
    bool WriteScoreChunk(QIODevice* device, void* context);
    bool ReadScoreChunk(QIODevice* device, int length, void* context);

    bool WriteObject(QIODevice* device, void* context) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;

    // The part score is the score of everything below it: "SDOC" answers the part score itself, not the main
    // score further up.
    CScObject* GetSuperObjectOfKind(int kind) override;

    // After a build (CScPartScore_Build.cpp): drawn once off screen so that every object knows its extent,
    // then volta brackets, rehearsal marks and note marks placed again.
    void RecalcAfterBuild();
    // Volta brackets from the columns' repeat-pass masks, shaped like the main score's brackets where it
    // has them; nothing without a main score.
    void BuildEndings(CScScore* mainScore);
};
