#pragma once

#include "score/core/CScObject.h"

// The note-spacing settings of a score (kind "SHNS"), embedded in the score: whether spacing is automatic,
// whether the spring model is used ("spacing by default values"), and the note-space factor set (one of two
// built-in tables or the user's values). The three re-flow switches are the general preferences, read live.
//
// Stream form: 50 automatic spacing (bool), 51 spacing by default values (bool), 52 factor set (byte: 0, 1
// built-in tables, 2 the user's), 53-76 the user's factors in percent (int16; kind k, duration index d at
// 53 + 8k + d - 1), then the base tags.
class CScScoreDefNoteSpace : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropAutoSpacing = 50,
        kPropNoteSpaceSetDefVal = 51,
        kPropFactorSet = 52,
        kPropFirstUserFactor = 53,
    };
    static constexpr int kKindCount = 3;
    static constexpr int kDurationCount = 8;
    static constexpr unsigned char kUserFactorSet = 2;

    Q_INVOKABLE explicit CScScoreDefNoteSpace(CScObject* superObject);

    bool IsNoteSpaceSetDefVal() const { return m_bNoteSpaceSetDefVal; }
    // Recorded.
    void SetNoteSpaceSetDefVal(bool on);
    bool IsAutoSpacing() const { return m_bAutoSpacing; }
    void SetAutoSpacing(bool on);
    // The general preferences of these names.
    bool IsChangeMeasWidth() const;
    bool IsChangeBlockMeasCount() const;
    bool IsChangeBlockNum() const;
    // Run-time flag, true until cleared.
    bool IsLastSystemFull() const { return m_bLastSystemFull; }
    void SetLastSystemFullFlag(bool on) { m_bLastSystemFull = on; }
    void InitLastSystemFullFlag() { m_bLastSystemFull = true; }

    unsigned char GetFactorSet() const { return m_nFactorSet; }
    // Recorded; values above 2 are ignored.
    void SetFactorSet(unsigned char set);
    // The user's factor in percent; 0 outside kind 0..2, duration index 1..8.
    short GetUserFactor(int kind, int durationIndex) const;
    // Recorded; nothing outside the ranges or for values below 1.
    void SetUserFactor(int kind, int durationIndex, short percent);
    // The factor of the current set for kind 0..2 and duration index 1..8 (8 counts as 7); 1 outside.
    float GetNoteSpaceFactor(unsigned char kind, unsigned char durationIndex) const;

    CScScoreDefNoteSpace& operator=(CScScoreDefNoteSpace& other);
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    bool m_bAutoSpacing = true;
    bool m_bNoteSpaceSetDefVal = true;
    unsigned char m_nFactorSet = 0;
    short m_nUserFactors[kKindCount][kDurationCount];
    bool m_bLastSystemFull = true;
};
