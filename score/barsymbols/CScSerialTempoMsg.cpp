/*
 * Keeps the start and end tempo of a column, stores them as two tagged 16-bit values and shows
 * them on screen as a small bracketed mark. DrawColumnMarkers passes on only the call for the
 * column's first visible bar, and Draw then decides whether the mark may be shown at all. The
 * setters go through ChangeMember, while copying, SetProperty and reading write the fields
 * directly.
 */
#include "score/barsymbols/CScSerialTempoMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"

#include <QIODevice>

namespace {

// Writes one tag byte and then the value; if the tag cannot be written, the value is not
// attempted.
bool WriteTempo(QIODevice* device, int tag, short tempo)
{
    return device->putChar(static_cast<char>(tag)) && ScStreamWriteValue<qint16>(device, tempo);
}

} // namespace

CScSerialTempoMsg::CScSerialTempoMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kSerialTempo);
}

void CScSerialTempoMsg::SetStartTempo(short tempo)
{
    if (tempo == m_nStartTempo)
        return;
    ChangeMember<short>(this, kPropStartTempo, m_nStartTempo, tempo);
}

void CScSerialTempoMsg::SetEndTempo(short tempo)
{
    if (tempo == m_nEndTempo)
        return;
    ChangeMember<short>(this, kPropEndTempo, m_nEndTempo, tempo);
}

void CScSerialTempoMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    // An object of another class gives only its base data, and the tempos here keep their values.
    if (auto* source = qobject_cast<CScSerialTempoMsg*>(other)) {
        m_nStartTempo = source->m_nStartTempo;
        m_nEndTempo = source->m_nEndTempo;
    }
}

void CScSerialTempoMsg::CopyFrom(CScObject* other)
{
    CopyData(other);
}

void CScSerialTempoMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropStartTempo:
        m_nStartTempo = *static_cast<const short*>(value);
        return;
    case kPropEndTempo:
        m_nEndTempo = *static_cast<const short*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScSerialTempoMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropStartTempo:
        return ScStreamReadValue<qint16>(device, &m_nStartTempo);
    case kPropEndTempo:
        return ScStreamReadValue<qint16>(device, &m_nEndTempo);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScSerialTempoMsg::WriteProperties(QIODevice* device, void* context)
{
    if (!WriteTempo(device, kPropStartTempo, m_nStartTempo) ||
        !WriteTempo(device, kPropEndTempo, m_nEndTempo))
        return false;
    return CScObject::WriteProperties(device, context);
}

void CScSerialTempoMsg::Draw(CMDC* dc, CScScore* score)
{
    auto* column = qobject_cast<CScGuideBar*>(GetSuperObjectOfKind(ScKind::kGuideBar));
    const int mode = ApplicationMode::Get();
    // The comparison relies on the notation modes being neighbouring values from kNotation to
    // kNotationAlternate.
    const bool editingLayout = mode >= ApplicationMode::kNotation && mode <= ApplicationMode::kNotationAlternate;
    if (!dc || dc->IsPrinting() || !dc->GetHighSpeedDrawMode() ||
        !ScPreferenceStates::Get()->GetState_HidenObjectVisible() || (score && score->IsScoreLocked()) ||
        !editingLayout || !column || !column->GetFirstVisibleBar())
        return;
    CMDCState state(dc);
    const CMColorRef oldColor = dc->SetTextColor(gColorHidden);
    const int oldAlign = dc->SetTextAlign(1 | 0x40);
    const QFont oldFont = BarSymbolDrawing::SelectTextFont(dc, CMString(QStringLiteral("Verdana")), 9, 0);
    // Four and a half line spaces above the origin; the cast drops the fraction, so a line space
    // of 25 gives -112.
    const int yb = static_cast<int>(-4.5 * GetLineSpace());
    CMRect cached;
    // Grows the area by one drawn piece, from its ascent above the baseline to its descent below.
    // The right edge also tells where the next piece starts, so pieces have to be merged in
    // drawing order.
    auto merge = [&cached](int x, int y, const CMFontSize& extent) {
        const CMRect piece(x, y - extent.GetAscent(), x + extent.GetWidth(), y + extent.GetDescent());
        CMRect united;
        united.UnionRect(&cached, &piece, false);
        cached = united;
    };
    const CMString open(QStringLiteral("["));
    merge(0, yb, dc->TextOut(0, yb, open));
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    CMFont music;
    music.SetFontForDC(table->GetMusicFontName(), 4 * 12, dc, 0);
    // SelectFont hands back the font it replaces; it is copied by value so that the text font can
    // be selected again after the note.
    const QFont textFont = *dc->SelectFont(&music);
    const int noteX = cached.right();
    merge(noteX, yb, dc->DrawChar(noteX, yb, table->GetTempoNote(2), false));
    dc->SelectFont(&textFont);
    // With a bracket 10 wide and a note 30 wide, the note starts at 10 and the text at 40 + 8 =
    // 48.
    const int textX = cached.right() + 8;
    // Tempos of 120 and 90 give "=120 90]", which closes the bracket opened before the note.
    const CMString text = CMString(QStringLiteral("=%1 %2]").arg(m_nStartTempo).arg(m_nEndTempo));
    merge(textX, yb, dc->TextOut(textX, yb, text));
    cached.NormalizeRect();
    SetCachedRect(cached);
    dc->SelectFont(&oldFont);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColor);
}

// The comparison lets a single bar of the column through, so calling this for each of its bars
// draws a mark once. Marks are drawn at the context's present origin, which the caller has to set.
void CScSerialTempoMsg::DrawColumnMarkers(CMDC* dc, CScScore* score, CScObject* columnObject, CScObject* bar)
{
    auto* column = qobject_cast<CScGuideBar*>(columnObject);
    if (!dc || !column || !bar || column->GetFirstVisibleBar() != bar)
        return;
    for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kSerialTempo))
            sub->Draw(dc, score);
    }
}
