#pragma once

#include "score/effects/CScBaseEffect.h"

// The playback effect of an articulation mark (kind 7): how much louder and how much shorter the marked notes
// sound, both in percent (a staccato 100 and 50 plays at its velocity for half its length). Tags: 8 the
// dynamic scale (int16, when not 100), 9 the duration scale (byte, when not 40).
class CScNoteAttrEffect : public CScBaseEffect
{
public:
    static constexpr unsigned char kKind = 7;
    static constexpr unsigned char kTagDynamicScale = 8;
    static constexpr unsigned char kTagDurationScale = 9;
    static constexpr short kDefaultDynamicScale = 100;
    static constexpr unsigned char kDefaultDurationScale = 40;

    CScNoteAttrEffect() : CScBaseEffect(kKind) {}

    short GetDynamicScale() const { return m_nDynamicScale; }
    void SetDynamicScale(short percent) { m_nDynamicScale = percent; }
    unsigned char GetDurationScale() const { return m_nDurationScale; }
    void SetDurationScale(unsigned char percent) { m_nDurationScale = percent; }

    bool ReadTag(QIODevice* device, unsigned char tag, void* context) override;
    bool WriteTags(QIODevice* device, void* context) override;
    // Every note-on: velocity x dynamic scale / 100 (at most 127); its length x duration scale / 100 unless
    // the length is fixed (a tied note must reach the note it is tied to).
    void Apply(CScPlayEvents* events) override;

private:
    short m_nDynamicScale = kDefaultDynamicScale;
    unsigned char m_nDurationScale = kDefaultDurationScale;
};

// The effect a note-mark kind gives its mark: 0 an articulation (value1 the dynamic scale, value2 the
// duration scale), 1 a fermata (value1 the tempo scale), 2 strokes through the stem (value1 the strokes),
// 3 a trill or ornament (value1 the delta transpose, value2 the ornament kind), -1 none.
struct NoteMarkEffectInfo
{
    signed char nType;
    short nValue1;
    short nValue2;
};
// The entry of a note-mark kind; kinds outside 0..68 answer an articulation that changes nothing.
NoteMarkEffectInfo GetNoteMarkEffectInfo(short kind);
// A new effect for a note mark of the kind, from its entry; null for the kinds that play as written.
CScBaseEffect* CreateNoteMarkEffect(short kind);
