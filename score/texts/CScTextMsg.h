#pragma once

#include "score/core/CScObject.h"

// A text symbol (kind "TEXT"). The share the object core needs: the text kind, which decides among other
// things whether part scores mirror the text (kind 2). Content, fonts and editing are completed with texts.
class CScTextMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 54,
    };
    // Texts of this kind exist in every related score.
    static constexpr unsigned char kMirroredKind = 2;

    Q_INVOKABLE explicit CScTextMsg(CScObject* superObject = nullptr);

    unsigned char GetKind() const { return m_nKind; }
    // Recorded; nothing when unchanged.
    void SetKind(unsigned char kind);

    void SetProperty(int id, const void* value) override;

private:
    unsigned char m_nKind = 0;
};
