#pragma once

#include "score/core/CScObject.h"

// The layout mark of a column (kind "LyMk"): whether a system break (1) or a page break (2) follows the
// column; 0 none. Its kind is property 50, recorded, written as one byte.
class CScLayoutMarkMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
    };

    Q_INVOKABLE explicit CScLayoutMarkMsg(CScObject* superObject = nullptr);

    unsigned char GetKind() const { return m_nKind; }
    void SetKind(unsigned char kind);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nKind = 0;
};
