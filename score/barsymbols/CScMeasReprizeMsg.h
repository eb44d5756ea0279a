#pragma once

#include "score/core/CScObject.h"

// A measure-repeat sign in a bar (kind "BREP"): kind 0 repeats the bar before, kind 1 the two bars before
// (it stands over the bar line between the two bars it fills). The share note input and the long rests need:
// its kind; drawing and playback come with the bar-level symbols' work.
//
// Stream: tag 50 kind (byte, when not 0).
class CScMeasReprizeMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
    };

    Q_INVOKABLE explicit CScMeasReprizeMsg(CScObject* superObject = nullptr);

    unsigned char GetKind() const { return m_nKind; }
    // Recorded; kinds above 1 are refused.
    void SetKind(unsigned char kind);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nKind = 0;
};
