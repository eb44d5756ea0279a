#pragma once

#include "foundation/io/CMMemBuffer.h"
#include "score/core/CScObject.h"
#include "score/core/KindCode.h"

// A block of system-exclusive bytes placed in a bar (kind "MDLM"), the long sibling of the MIDI event symbol.
// The editor shows the words "System Exclusive" while MIDI messages are shown; it is never printed, and the
// mouse neither places, moves nor drops it. The kind stays out of the class registry, so streams and the
// clipboard skip it by its length; only its meta-object constructor makes one, and playback does not read it.
//
// Stream: tag 50 first and always, a 16-bit unsigned little-endian byte count and the bytes (kept as they
// are, no framing bytes added or tested); then the base's tags.
class CScMIDILongMsg : public CScObject
{
    Q_OBJECT

public:
    static constexpr int kKind = MakeKindCode("MDLM");
    enum Property
    {
        kPropData = 50,
    };
    // The count field's limit: a longer block cannot be stored whole, so it is refused.
    static constexpr int kMaxDataSize = 65535;

    Q_INVOKABLE explicit CScMIDILongMsg(CScObject* superObject = nullptr);

    const CMMemBuffer& GetData() const { return m_bufData; }
    // Replaces the bytes (undoable); n of 0 or less empties the block. More than kMaxDataSize bytes change
    // nothing and answer false.
    bool SetData(const unsigned char* bytes, int n);
    bool SetData(const CMMemBuffer& data);

    CMRect GetBoundRect() override;
    void Draw(CMDC* dc, CScScore* score) override;
    void DrawMessage(CMDC* dc, CScScore* score);

    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    short HitPart(CMDC* dc, QPoint* point) override;
    void IntersectsRect(CMRect rect) override;
    // "MDCS" the score's colour of MIDI messages; "OffX"/"OffY" move it by the record's distance.
    int SetAttribute(int code, int value, void* data) override;
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    CMMemBuffer m_bufData;
};
