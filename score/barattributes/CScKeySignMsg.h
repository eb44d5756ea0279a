#pragma once

#include "score/core/CScObject.h"

// The key signature a bar owns (kind "KEYS"): an accidental kind (0 none, 1 sharps, 2 flats) and a count
// 0..7. The share the notes need, what a key is; drawing and key changes are completed with the bar
// attributes.
class CScKeySignMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropAcciKind = 50,
        kPropAcciCount = 51,
    };

    Q_INVOKABLE explicit CScKeySignMsg(CScObject* superObject = nullptr);

    unsigned char GetAcciKind() const { return m_nAcciKind; }
    unsigned char GetAcciCount() const { return m_nAcciCount; }
    // Recorded; a count above 7 is taken as 7, a kind other than 1 or 2 as none.
    void SetKey(unsigned char kind, unsigned char count);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nAcciKind = 0;
    unsigned char m_nAcciCount = 0;
};
