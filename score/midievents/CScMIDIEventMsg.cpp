/*
 * Shows a MIDI message in the score as text with an arrow and lets its bytes be edited. The
 * message is held by the object's CScMIDIEventEffect, packed with the status in the low byte and
 * the two data bytes above it; edits and stream reading go through SetShortMsg. DrawMessage both
 * paints and measures, leaving the text's box in m_rcText, and an empty box tells GetBoundRect to
 * measure again. While the preference hides messages, hit tests and rectangle selection pass them
 * by.
 */
#include "score/midievents/CScMIDIEventMsg.h"

#include "foundation/draw/CMDC.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/effects/CScMIDIEventEffect.h"
#include "score/midievents/MIDIMessageDrawing.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/structure/CScBar.h"

#include <QPoint>

namespace {

// The text's rectangle grows by this much on every side so that a click just beside the text still takes it.
constexpr int kHitMargin = 12;

} // namespace

CScMIDIEventMsg::CScMIDIEventMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kMIDIEvent);
}

// Gives 0 without an effect or with one of another kind; the kind check is what makes the cast
// valid.
int CScMIDIEventMsg::GetShortMsg() const
{
    CScBaseEffect* effect = GetEffect();
    if (effect && effect->GetKind() == CScMIDIEventEffect::kKind)
        return static_cast<CScMIDIEventEffect*>(effect)->GetShortMsg();
    return 0;
}

void CScMIDIEventMsg::SetShortMsg(int message)
{
    // Setting the same message again returns early, which spares a new effect and keeps the
    // measured rectangles.
    CScBaseEffect* current = GetEffect();
    if (current && current->GetKind() == CScMIDIEventEffect::kKind &&
        static_cast<CScMIDIEventEffect*>(current)->GetShortMsg() == message)
        return;
    // Effects are replaced whole, so that undo gets the old one back.
    auto* effect = new CScMIDIEventEffect;
    effect->SetShortMsg(message);
    SetEffect(effect);
    // The text changes with the message, so the rectangles measured from the old one are stale.
    ResetCachedRect();
    m_rcText.SetRectEmpty();
}

// The result -2 covers a missing effect, one of another kind, a message that is not a program
// change and a program without a patch. The low four status bits, the channel, are masked off, so
// 0x05C3 passes as well as 0x05C0.
int CScMIDIEventMsg::GetProgramPatchID() const
{
    CScBaseEffect* effect = GetEffect();
    if (!effect || effect->GetKind() != CScMIDIEventEffect::kKind)
        return -2;
    const int message = GetShortMsg();
    if ((message & 0xF0) != 0xC0)
        return -2;
    const int patch = CScMIDIEventEffect::GetPresetPatchID(CScMIDIEventEffect::GetProgramOfMessage(message));
    return patch >= 0 ? patch : -2;
}

CMString CScMIDIEventMsg::GetMessageText(int message)
{
    const int status = message & 0xFF;
    const int data1 = (message >> 8) & 0xFF;
    const int data2 = (message >> 16) & 0xFF;
    switch (status & 0xF0) {
    case 0xB0:
        // 0x4007B0 splits into status B0 and data 7 and 64, and reads (Controller7, Value64).
        return CMString(QStringLiteral("(%1%2, %3%4)")
                            .arg(QStringLiteral("Controller"))
                            .arg(data1)
                            .arg(QStringLiteral("Value"))
                            .arg(data2));
    case 0xC0:
        // The instrument change speaks through the staff's sound; it has no text of its own.
        return CMString();
    case 0xE0:
        // Both data bytes are shown as they are, not joined to the 14-bit bend value.
        return CMString(QStringLiteral("(%1 %2,%3)").arg(QStringLiteral("PitchBend")).arg(data1).arg(data2));
    default:
        // Other messages read as hex bytes: 0x643C90 gives (90, 3C,64).
        return CMString(QStringLiteral("(%1, %2,%3)")
                            .arg(status, 2, 16, QLatin1Char('0'))
                            .arg(data1, 2, 16, QLatin1Char('0'))
                            .arg(data2, 2, 16, QLatin1Char('0'))
                            .toUpper());
    }
}

CMRect CScMIDIEventMsg::GetBoundRect()
{
    // DrawMessage is called directly, past the checks in Draw that can skip the drawing and so the
    // measuring. While the box stays empty, each call measures again.
    if (m_rcText.IsRectEmpty())
        BarSymbolDrawing::MeasureByDrawing([this](CMDC* dc) { DrawMessage(dc, GetScore()); });
    return m_rcText;
}

void CScMIDIEventMsg::Draw(CMDC* dc, CScScore* score)
{
    // A playback message means nothing on paper.
    if (!dc || dc->IsPrinting() || (score && !score->IsEditStatus() && IsEditStarted()))
        return;
    DrawMessage(dc, score);
}

void CScMIDIEventMsg::DrawMessage(CMDC* dc, CScScore* score)
{
    if (!MIDIMessageDrawing::AreMessagesShown(dc))
        return;
    CMRect arrow;
    const CMColorRef colour = MIDIMessageDrawing::ColourAndArrow(this, dc, score, &arrow);
    const CMRect text = MIDIMessageDrawing::DrawMessageText(dc, score, colour, GetMessageText(GetShortMsg()));
    // m_rcText keeps the bare text box for GetBoundRect, while the cached rectangle also takes in
    // the margin and the arrow.
    m_rcText = text;
    CMRect cached = text;
    cached.InflateRect(kHitMargin, kHitMargin);
    SetCachedRect(MIDIMessageDrawing::UniteWithArrow(cached, arrow));
}

void CScMIDIEventMsg::CompleteAction(int code, void* data)
{
    if (code != MakeActionCode("MOFS") || !data)
        return;
    // The void pointer must go back to CScObject before qobject_cast can test the class; another
    // kind of object is ignored.
    auto* source = qobject_cast<CScMIDIEventMsg*>(static_cast<CScObject*>(data));
    if (!source)
        return;
    // Called before and after the change, since the old and the new text can cover different
    // areas.
    Invalidate();
    SetShortMsg(source->GetShortMsg());
    Invalidate();
}

bool CScMIDIEventMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || !point)
        return CScObject::MouseDown(dc, point, modifiers);
    // Messages come from recording: a placement click only moves the prototype to the bar under it.
    CMPoint local;
    CScBar* bar = BarSymbolDrawing::BarUnderClick(this, point, &local);
    // Without a bar under the click the prototype keeps its parent and offset, and the click still
    // returns true.
    if (!bar) {
        ScEditorHost::Get()->ShowWarning(tr("A MIDI message can only stand in a bar."));
        return true;
    }
    SetSuperObject(bar);
    SetOffsetPoint(local.x(), local.y());
    return true;
}

bool CScMIDIEventMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return true;
    return CScObject::MouseMove(dc, point, modifiers);
}

bool CScMIDIEventMsg::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    // The message the user opens is the one the next change is meant for: the others leave the selection.
    return SelectAloneOnDoubleClick(dc, point, modifiers);
}

short CScMIDIEventMsg::HitPart(CMDC*, QPoint* point)
{
    if (!point || !IsDrawable() || !ScPreferenceStates::Get()->GetState_MIDIMessageVisible())
        return -1;
    return MIDIMessageDrawing::Contains(GetBoundRect(), *point) ? 0 : -1;
}

void CScMIDIEventMsg::IntersectsRect(CMRect rect)
{
    if (ScPreferenceStates::Get()->GetState_MIDIMessageVisible())
        CScObject::IntersectsRect(rect);
}

int CScMIDIEventMsg::SetAttribute(int code, int value, void* data)
{
    // For the codes that use word, data, when given, points to an int that takes the place of
    // value.
    const int word = data ? *static_cast<const int*>(data) : value;
    const int message = GetShortMsg();
    switch (code) {
    case MakeActionCode("MDFB"):
        Invalidate();
        // Replaces the status and keeps both data bytes: word 0xB1 turns 0x4007B0 into 0x4007B1.
        // The mask also drops anything above 24 bits.
        SetShortMsg((word & 0xFF) | (message & 0xFFFF00));
        Invalidate();
        return 0;
    case MakeActionCode("MDMB"):
        Invalidate();
        // Word 10 turns 0x4007B0 into 0x400AB0; masking word keeps a larger number from spilling
        // into the second data byte.
        SetShortMsg((message & 0xFF) | ((word & 0xFF) << 8) | (message & 0xFF0000));
        Invalidate();
        return 0;
    case MakeActionCode("MDBB"):
        Invalidate();
        // Word 127 turns 0x4007B0 into 0x7F07B0.
        SetShortMsg((message & 0xFFFF) | ((word & 0xFF) << 16));
        Invalidate();
        return 0;
    case MakeActionCode("MDCS"):
        if (CScScore* score = GetScore(); score && score->GetHeadFont())
            SetColor(score->GetHeadFont()->GetColorMIDIMsg(), true);
        return 0;
    case MakeActionCode("ChSS"): {
        ScaleStaffStepOffsetY(word);
        return 0;
    }
    case MakeActionCode("OffX"):
    case MakeActionCode("OffY"): {
        CScScore* score = GetScore();
        // Here data is a CScMoveRequest; without it there is no distance to move, and value does
        // not stand in for it.
        if (!data || !score)
            return 0;
        const bool horizontal = code == MakeActionCode("OffX");
        const int distance = static_cast<const CScMoveRequest*>(data)->nStep;
        if (score->IsPartScore()) {
            // A part score mirrors the main score's symbol: only its own offsets move.
            Invalidate();
            if (horizontal)
                SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + distance));
            else
                SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() + distance));
            Invalidate();
        } else {
            RelocateByStep(data, horizontal, false);
        }
        return 0;
    }
    default:
        return CScObject::SetAttribute(code, value, data);
    }
}

bool CScMIDIEventMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropShortMsg) {
        qint32 message = 0;
        if (!ScStreamReadValue<qint32>(device, &message))
            return false;
        // SetShortMsg puts the message into an effect and empties the old measurements; a failed
        // read returns before the message is touched.
        SetShortMsg(message);
        return true;
    }
    return CScObject::ReadProperty(device, tag, context);
}

void CScMIDIEventMsg::CopyData(CScObject* other)
{
    // The base copies the effect, which is the message; the text is measured again on the next drawing.
    CScObject::CopyData(other);
    // Copying does not pass through SetShortMsg, so the box is emptied here; otherwise
    // GetBoundRect would go on returning the size of the old text.
    m_rcText.SetRectEmpty();
}
