#pragma once

#include "score/core/CScObject.h"

// A bar-repeat symbol placed from the palette (kind "REPT"): kind 0 repeats one bar, kind 1 two bars. The
// share the palette needs: its kind; drawing and playback come with the bar-level symbols' work.
//
// Stream: tag 50 kind (int16) when not 0.
class CScRepeatMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
    };

    Q_INVOKABLE explicit CScRepeatMsg(CScObject* superObject = nullptr);

    short GetKind() const { return m_nKind; }
    // Recorded.
    void SetKind(short kind);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nKind = 0;
};
