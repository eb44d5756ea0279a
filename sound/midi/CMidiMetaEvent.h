#pragma once

#include "sound/midi/CMidiBaseMsg.h"

#include <QByteArray>

// A meta event of a Standard MIDI File (key and time signatures of the tempo track, port names), with its
// data.
class CMidiMetaEvent : public CMidiBaseMsg
{
public:
    CMidiMetaEvent(unsigned char type, const void* data, unsigned length);

    bool Write(QIODevice* out) override;
    CMidiBaseMsg* Clone() const override;

    unsigned char GetType() const { return m_nType; }
    unsigned GetLength() const { return static_cast<unsigned>(m_Data.size()); }
    const unsigned char* GetData() const
    {
        return reinterpret_cast<const unsigned char*>(m_Data.constData());
    }

private:
    unsigned char m_nType;
    QByteArray m_Data;
};
