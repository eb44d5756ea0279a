#pragma once

#include "sound/dictionary/CSDSynthName.h"

class QIODevice;

// One clef that instrument definitions name by position. Only the ID is ever asked for; the other numbers
// are kept as read.
class CSDClefStyle : public CSDSynthName
{
public:
    using CSDSynthName::CSDSynthName;

    // Record tag, name, ID, code, middle line, reference line and two further values.
    bool Read(QIODevice* device);
    CMString GetId() const { return m_strId; }

private:
    CMString m_strTag;
    CMString m_strId;
    qint32 m_nCode = 0;
    qint32 m_nMiddleLine = 0; // diatonic number of the middle line's note, middle C = 35
    qint32 m_nReferenceLine = 0;
    qint32 m_nValue4 = 0;
    qint32 m_nValue5 = 0;
};
