#pragma once

#include "sound/dictionary/CSDSynthName.h"

class QIODevice;

// A MIDI controller the device understands; with bit 0 of its flag it is a switch with an on and an off value.
class CSDSynthController : public CSDSynthName
{
public:
    using CSDSynthName::CSDSynthName;

    bool Read(QIODevice* device);
    int GetNumber() const { return m_nNumber; }
    int GetDefaultValue() const { return m_nDefault; }
    CMString GetKind() const { return m_strKind; }
    bool IsOnOff() const { return (m_nOnOff & 1) != 0; }

private:
    CMString m_strKind;
    qint32 m_nNumber = 0;
    qint32 m_nDefault = 0;
    quint8 m_nOnOff = 0;
    qint32 m_nOnValue = 0;
    qint32 m_nOffValue = 0;
};
