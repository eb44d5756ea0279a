#pragma once

#include "sound/midi/CMidiBaseMsg.h"

#include <QByteArray>

// Raw bytes for the device: a system-exclusive message, written to a file as its status byte, the length and
// the data, and sent to a port whole.
class CMidiRawMsg : public CMidiBaseMsg
{
public:
    CMidiRawMsg(const void* data, unsigned length, unsigned char status = 0xF0);

    bool Write(QIODevice* out) override;
    CMidiBaseMsg* Clone() const override;

    unsigned char GetStatus() const { return m_nStatus; }
    int GetLength() const { return m_Data.size(); }
    const unsigned char* GetData() const
    {
        return reinterpret_cast<const unsigned char*>(m_Data.constData());
    }

private:
    unsigned char m_nStatus;
    QByteArray m_Data;
};
