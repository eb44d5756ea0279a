#pragma once

#include "sound/dictionary/CSDSynthName.h"

class QIODevice;

// A note head style that drum-kit sounds name by position: four head codes (-1 none), the first being the
// style's note head, each with six detail values, a style value and five flags.
class CSDNoteStyle : public CSDSynthName
{
public:
    using CSDSynthName::CSDSynthName;

    static constexpr int kHeadCount = 4;
    static constexpr int kDetailCount = 6;
    static constexpr int kFlagCount = 5;

    bool Read(QIODevice* device);

    int GetNoteHead0() const { return m_heads[0].nCode; }
    // True when one of the head codes other than -1 equals the code.
    bool HasNoteHead(int code) const;
    int GetHeadCode(int index) const { return index >= 0 && index < kHeadCount ? m_heads[index].nCode : -1; }
    int GetStyleValue() const { return m_nStyleValue; }

private:
    struct Head
    {
        qint32 nCode = -1;
        qint32 details[kDetailCount] = {};
    };

    CMString m_strTag;
    Head m_heads[kHeadCount];
    qint32 m_nStyleValue = 0;
    quint8 m_flags[kFlagCount] = {};
};
