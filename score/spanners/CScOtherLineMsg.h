#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// A free line spanner (kind "OTLI"): a line from its start to its end with a stick at its end. So far it
// holds the geometry of every line spanner and the stick's height; its drawing comes with the line
// spanners' work.
//
// Stream: tag 102 stick height (int16, when not 0).
class CScOtherLineMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStickHeight = 102,
    };

    Q_INVOKABLE explicit CScOtherLineMsg(CScObject* superObject = nullptr);

    // Model units; negative sticks point up.
    short GetStickHeight() const { return m_nStickHeight; }
    void SetStickHeight(short height);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nStickHeight = 0;
};
