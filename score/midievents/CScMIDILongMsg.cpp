/*
 * Keeps a byte block as an undoable property of a bar symbol, shows fixed words for it and stores
 * it behind a 16-bit count. Both ways of setting the data meet in the buffer overload, which
 * records the change, while SetProperty and ReadProperty store without recording. DrawMessage
 * leaves the rectangle of what it drew in the cache; bounds and hit tests read it there and start
 * a drawing themselves when it is empty.
 */
#include "score/midievents/CScMIDILongMsg.h"

#include "foundation/draw/CMDC.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/core/KeyMoveStep.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/ObjectStream.h"
#include "score/midievents/MIDIMessageDrawing.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadFont.h"

#include <QIODevice>
#include <QPoint>

CScMIDILongMsg::CScMIDILongMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(kKind);
}

bool CScMIDILongMsg::SetData(const unsigned char* bytes, int n)
{
    // A null pointer with n of 10 passes this test and empties the block.
    if (n > kMaxDataSize)
        return false;
    return SetData(bytes && n > 0 ? CMMemBuffer(bytes, n) : CMMemBuffer());
}

bool CScMIDILongMsg::SetData(const CMMemBuffer& data)
{
    if (data.GetBufferSize() > kMaxDataSize)
        return false;
    // The old bytes are handed over before the assignment below overwrites them.
    ChangeObject<CMMemBuffer>(this, kPropData, m_bufData, data);
    m_bufData = data;
    return true;
}

CMRect CScMIDILongMsg::GetBoundRect()
{
    // Run for its side effect: DrawMessage fills the cache. While messages are hidden it returns
    // early, so the rectangle stays empty and the next call measures again.
    if (GetCachedRect().IsRectEmpty())
        BarSymbolDrawing::MeasureByDrawing([this](CMDC* dc) { DrawMessage(dc, GetScore()); });
    return GetCachedRect();
}

void CScMIDILongMsg::Draw(CMDC* dc, CScScore* score)
{
    if (!dc || dc->IsPrinting() || (score && !score->IsEditStatus() && IsEditStarted()))
        return;
    DrawMessage(dc, score);
}

void CScMIDILongMsg::DrawMessage(CMDC* dc, CScScore* score)
{
    if (!MIDIMessageDrawing::AreMessagesShown(dc))
        return;
    CMRect arrow;
    const CMColorRef colour = MIDIMessageDrawing::ColourAndArrow(this, dc, score, &arrow);
    // The bytes mean nothing to a reader of the score: every block shows the same words.
    const CMRect text = MIDIMessageDrawing::DrawMessageText(dc, score, colour, CMString("System Exclusive"));
    // The arrow belongs to the rectangle, so while the symbol is selected alone a click beside the
    // words but within the union still hits.
    SetCachedRect(MIDIMessageDrawing::UniteWithArrow(text, arrow));
}

bool CScMIDILongMsg::MouseDown(CMDC*, QPoint*, int)
{
    return false;
}

bool CScMIDILongMsg::MouseUp(CMDC*, QPoint*, int)
{
    return false;
}

bool CScMIDILongMsg::MouseMove(CMDC*, QPoint*, int)
{
    return false;
}

bool CScMIDILongMsg::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return false;
    return CScObject::MouseDoubleClick(dc, point, modifiers);
}

short CScMIDILongMsg::HitPart(CMDC*, QPoint* point)
{
    // The preference is tested here because a rectangle cached before the messages were hidden
    // would still be hit.
    if (!point || !IsDrawable() || !ScPreferenceStates::Get()->GetState_MIDIMessageVisible())
        return -1;
    return MIDIMessageDrawing::Contains(GetBoundRect(), *point) ? 0 : -1;
}

void CScMIDILongMsg::IntersectsRect(CMRect rect)
{
    if (ScPreferenceStates::Get()->GetState_MIDIMessageVisible())
        CScObject::IntersectsRect(rect);
}

int CScMIDILongMsg::SetAttribute(int code, int value, void* data)
{
    switch (code) {
    case MakeActionCode("MDCS"):
        // The colour comes from the score's settings; value and data are not read.
        if (CScScore* score = GetScore(); score && score->GetHeadFont())
            SetColor(score->GetHeadFont()->GetColorMIDIMsg(), true);
        return 0;
    case MakeActionCode("OffX"):
    case MakeActionCode("OffY"):
        MoveByKeyStep(this, code, data);
        return 0;
    default:
        return CScObject::SetAttribute(code, value, data);
    }
}

void CScMIDILongMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScMIDILongMsg*>(other)) {
        // Goes through SetData, so the copy is recorded as a change of this object.
        SetData(source->m_bufData);
        SetCachedRect(source->GetCachedRect());
    }
}

void CScMIDILongMsg::SetProperty(int id, const void* value)
{
    if (id == kPropData) {
        m_bufData = *static_cast<const CMMemBuffer*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScMIDILongMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) != kPropData)
        return CScObject::ReadProperty(device, tag, context);
    // The count is unsigned: blocks of 32,768 bytes and more are as valid as short ones.
    quint16 count = 0;
    // A count of 500 with 200 bytes left fails before any of the block is read, and the old data
    // stays.
    if (!ScStreamReadValue<quint16>(device, &count) || ScStreamBytesLeft(device) < count)
        return false;
    const QByteArray bytes = device->read(count);
    if (bytes.size() != count)
        return false;
    m_bufData = CMMemBuffer(bytes);
    return true;
}

bool CScMIDILongMsg::WriteProperties(QIODevice* device, void* context)
{
    const int count = m_bufData.GetBufferSize();
    // Cast to 16 bits, a size of 65,536 would be written as 0 and the bytes after it read as tags.
    if (count > kMaxDataSize)
        return false;
    const QByteArray& bytes = m_bufData.data();
    // An empty block still writes three bytes: the tag and a count of 0.
    if (!device->putChar(static_cast<char>(kPropData)) ||
        !ScStreamWriteValue<quint16>(device, static_cast<quint16>(count)) ||
        (count > 0 && device->write(bytes.constData(), count) != count))
        return false;
    return CScObject::WriteProperties(device, context);
}
