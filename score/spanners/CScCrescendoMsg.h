#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// A hairpin (kind "CRES"): a crescendo wedge, or with the inverse flag a diminuendo wedge, open or closed at
// its narrow end, with the opening width at its wide end.
//
// Stream: tags 17 closed (byte, when set), 100 gap width (int16, when not 0); the inverse flag is object
// flag 16.
class CScCrescendoMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropClosed = 17,
        kPropGapWidth = 100,
    };
    static constexpr unsigned int kFlagInversed = 1u << 16;

    Q_INVOKABLE explicit CScCrescendoMsg(CScObject* superObject = nullptr);

    bool IsClosed() const { return m_bClosed; }
    bool IsInversed() const { return GetFlag(kFlagInversed); }
    short GetGapWidth() const { return m_nGapWidth; }
    void SetClosed(bool closed);
    // True: the wedge closes towards its end (a diminuendo).
    void SetInversed(bool inversed) { SetFlag(kFlagInversed, inversed, true); }
    void SetGapWidth(short width);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    bool m_bClosed = false;
    short m_nGapWidth = 0;
};
