/*
 * Turns a received MIDI note into a temporary note head in a bar and paints it. The event variant
 * filters the message and passes a note-on to CreateRecordedNoteMarker, which works out the
 * written key, its staff step, the accidental and the position before the marker joins the bar.
 * Drawing starts from that stored position: y decides the ledger lines, and the line space is
 * looked up anew through the parent chain. A marker outside a system staff therefore has no size
 * and paints nothing.
 */
#include "score/notes/CScRecordNoteMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/NoteFonts.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <QFont>

#include <algorithm>

CScRecordNoteMsg::CScRecordNoteMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kRecordNote);
}

// Answers 0 when no system staff encloses the marker; the callers below test for that before they
// divide by the result.
int CScRecordNoteMsg::GetLineSpace() const
{
    auto* self = const_cast<CScRecordNoteMsg*>(this);
    auto* staff = qobject_cast<CScSystemStaff*>(self->GetSuperObjectOfKind(ScKind::kSystemStaff));
    return staff ? staff->GetStaffHeightPt() : 0;
}

CMRect CScRecordNoteMsg::GetBoundRect()
{
    const int s = GetLineSpace();
    if (s <= 0)
        return CMRect();
    return CMRect(-s / 2, -s, 3 * s / 2, s);
}

QVector<int> CScRecordNoteMsg::GetLedgerLineSteps()
{
    QVector<int> lines;
    const int s = GetLineSpace();
    if (s <= 0)
        return lines;
    const int y = GetPosY();
    if (y < 0) {
        // The staff's lines lie at 0 to -4 line spaces: the first ledger line above is at -5.
        for (int i = 5; i <= -y / s; ++i)
            lines.append(-i);
    } else {
        for (int i = 1; i <= y / s; ++i)
            lines.append(i);
    }
    return lines;
}

void CScRecordNoteMsg::Draw(CMDC* dc, CScScore* score)
{
    const int s = GetLineSpace();
    if (!dc || !score || s <= 0)
        return;
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const CScScoreHeadSize* size = score->GetHeadSize();
    const int lineSpace = size ? size->GetStaffHeightPt() : CScScoreHeadSize::kDefaultStaffHeightPt;
    // The marker shows in its own colour, whatever the bar around it was drawn in.
    const CMColorRef oldColor = dc->SetTextColor(GetColor());
    // A logical size, as every notation glyph: the view's scale turns it into pixels.
    const QFont font = NoteFontForDC(dc, table->GetMusicFontName(), lineSpace * GetSizePercent() / 25);
    const QFont oldFont = *dc->SelectFont(&font);
    // Shape 1 is the black head; shape 0 is the empty glyph.
    dc->DrawChar(0, 0, table->GetFilledNoteHead(1), false);
    if (m_nVarietyKind != 0)
        dc->DrawChar(-2 * s, 0, table->GetAccidental(m_nVarietyKind), false);
    dc->SelectFont(&oldFont);

    auto* staff = qobject_cast<CScStaff*>(GetSuperObjectOfKind(ScKind::kStaff));
    CMPen pen(0, 2, staff ? staff->GetColor() : GetColor());
    const QPen oldPen = *dc->SelectPen(&pen);
    const int gap = s * 3 / 9;
    const int y = GetPosY();
    for (int line : GetLedgerLineSteps()) {
        const int at = line * s - y - 1;
        dc->MoveTo(-gap - 2, at);
        dc->LineTo(gap + s + 3, at);
    }
    dc->RestorePen(oldPen);
    dc->SetTextColor(oldColor);
}

CScRecordNoteMsg* CreateRecordedNoteMarker(CScBar* bar, int noteNumber, int timeInBar, int recordingStatus)
{
    if (!bar || noteNumber < 0 || noteNumber > 127)
        return nullptr;
    int key = noteNumber;
    CScStaff* staff = bar->GetStaff();
    // Only input kind 1 keeps the received number as it is; otherwise the part's current
    // transposition is subtracted before the spelling is chosen.
    if (ScPreferenceStates::Get()->GetState_Edit_MIDIInputKind() != 1 && staff) {
        if (CScPart* part = staff->GetPart())
            key -= part->GetCurrentTranspose();
    }
    const short step = CScNoteHead::ChooseDiatForKey(bar, static_cast<short>(key), -1);
    const short kind = CScNoteHead::CalcVarietyKindOf(static_cast<short>(key), step);
    CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
    const int s = systemStaff ? systemStaff->GetStaffHeightPt() : CScScoreHeadSize::kDefaultStaffHeightPt;
    // One diatonic step is half a line space, and higher steps give a smaller y. With s = 8 and a
    // clef offset of 0, step 35 lies at 0 and step 36 at -4.
    const int y = (s / 2) * (CScNoteHead::GetClefStepOffset(bar->GetClefType()) + 35 - step);
    const int time = recordingStatus == 2 ? timeInBar : 0;
    CScGuideBar* column = bar->GetSuperGuideBar();
    const int x = column ? column->GetPosXAtTime(time, 0) : 0;

    auto* marker = qobject_cast<CScRecordNoteMsg*>(CreateScObject(&CScRecordNoteMsg::staticMetaObject, bar));
    if (!marker)
        return nullptr;
    // A negative result from the spelling is stored as 0, which Draw takes as no accidental.
    marker->SetVarietyKind(static_cast<unsigned char>(kind < 0 ? 0 : kind));
    // The x setter derives a time from x; the event's own time is set after it.
    marker->SetOffsetPoint(x, y);
    marker->SetTimePosition(time);
    bar->AddSubObject(marker);
    marker->Invalidate();
    return marker;
}

// The mask removes the channel in the low four bits, so status 0x93 counts as a note-on and 0x83
// does not.
CScRecordNoteMsg* CreateRecordedNoteMarkerForEvent(CScBar* bar, unsigned char status, int noteNumber,
                                                   int velocity, int timeInBar, int recordingStatus)
{
    // A note-on with velocity 0 is a note-off in running status.
    if ((status & 0xF0) != 0x90 || velocity <= 0)
        return nullptr;
    return CreateRecordedNoteMarker(bar, noteNumber, timeInBar, recordingStatus);
}
