/*
 * Carries an accidental with the mouse and applies it to the note head clicked. MouseMove places
 * the glyph and Draw paints it, keeping the covered rectangle as the bounds; MouseDown looks up
 * the head through the page that is the object's parent and changes it inside one undoable action.
 * Both mouse handlers decline unless the score is in edit status. The kind and bracket kind steer
 * drawing and clicking alike, and are saved only where they differ from their defaults.
 */
#include "score/notes/CScVarietyMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <QByteArray>

namespace {

constexpr int kActionNameTable = 4;
constexpr int kControlModifier = 0x04000000;

int StaffSpace(CScScore* score)
{
    // Drawing without a score, or with one that has no head size settings, falls back to the
    // default height.
    return score && score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt()
                                         : CScScoreHeadSize::kDefaultStaffHeightPt;
}

// Gives a head the accidental of a kind (0 takes it away, the step then sounding as the key and the bar
// have it) and shows it; the chord's accidentals are arranged again.
void ApplyAccidental(CScNoteHead* head, short kind)
{
    // Pitch and sign are set separately. A natural leaves the step unaltered, so kind 3 is
    // computed as 0 but still shown. For kind 0 the alteration in force is looked up instead: if
    // that is a sharp (1), the head sounds sharp with no sign of its own.
    const short step = static_cast<short>(head->GetWrittenDiat());
    short sounding = kind;
    if (kind == 0)
        sounding = head->CalcCurrentVarietyKind(step, true);
    head->SetMIDIKeyWithTranspose(CScNoteHead::CalcMIDIKeyOf(step, sounding == 3 ? 0 : sounding));
    head->SetVarietyShow(kind != 0);
    if (CScStem* chord = head->GetSuperStem())
        chord->ArrangeVarieties();
}

} // namespace

CScVarietyMsg::CScVarietyMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kVariety);
}

CScVarietyMsg::~CScVarietyMsg() = default;

void CScVarietyMsg::SetVarietyKind(unsigned char kind)
{
    // Goes through ChangeMember under the property's id so that the change is recorded.
    // SetProperty, CopyData and ReadProperty write the members directly and record nothing here.
    ChangeMember<unsigned char>(this, kPropVarietyKind, m_VarietyKind, kind);
}

void CScVarietyMsg::SetVarietyParenthKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropVarietyParenthKind, m_VarietyParenthKind, kind);
}

QChar CScVarietyMsg::GetGlyph(const CScScoreFontCode* table, unsigned char kind, bool bracketed)
{
    if (!table)
        return QChar();
    switch (kind) {
    case 1:
        return bracketed ? table->GetSharpInBrackets() : table->GetSharp();
    case 2:
        return bracketed ? table->GetFlatInBrackets() : table->GetFlat();
    case 3:
        return bracketed ? table->GetNaturalInBrackets() : table->GetNatural();
    case 4:
        return bracketed ? table->GetDoubleSharpInBrackets() : table->GetDoubleSharp();
    case 5:
        // Without brackets the double flat comes back as a single flat, which Draw sets twice;
        // another caller has to do the doubling itself.
        return bracketed ? table->GetDoubleFlatInBrackets() : table->GetFlat();
    default:
        return QChar();
    }
}

void CScVarietyMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropVarietyKind:
        m_VarietyKind = *static_cast<const unsigned char*>(value);
        break;
    case kPropVarietyParenthKind:
        m_VarietyParenthKind = *static_cast<const unsigned char*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScVarietyMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The tag is a plain char, whose sign depends on the platform, so it is made unsigned before
    // it is compared with the ids.
    switch (static_cast<unsigned char>(tag)) {
    case kPropVarietyKind:
        return ScStreamReadValue<quint8>(device, &m_VarietyKind);
    case kPropVarietyParenthKind:
        return ScStreamReadValue<quint8>(device, &m_VarietyParenthKind);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScVarietyMsg::WriteProperties(QIODevice* device, void* context)
{
    // The values left out must be the ones the members start with, since a missing tag leaves the
    // member untouched on reading. A changed default in the class needs the same change here, and
    // would alter what existing streams mean.
    if (m_VarietyKind != 1 && !ScTagged::Write<quint8>(device, kPropVarietyKind, m_VarietyKind))
        return false;
    if (m_VarietyParenthKind != 0 &&
        !ScTagged::Write<quint8>(device, kPropVarietyParenthKind, m_VarietyParenthKind))
        return false;
    return CScObject::WriteProperties(device, context);
}

void CScVarietyMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    // A source of another class passes on its base data alone; kind and bracket kind then keep
    // their values.
    if (auto* source = qobject_cast<CScVarietyMsg*>(other)) {
        m_VarietyKind = source->m_VarietyKind;
        m_VarietyParenthKind = source->m_VarietyParenthKind;
    }
}

CMRect CScVarietyMsg::GetBoundRect()
{
    return GetCachedRect();
}

void CScVarietyMsg::Draw(CMDC* dc, CScScore* score)
{
    if (!dc)
        return;
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const int h = StaffSpace(score);
    if (m_VarietyParenthKind == 3) {
        // The bracketed glyph is measured but not drawn: its width w2 is the room for the whole
        // sign, and d is the margin that centres the plain glyph in it. With h = 10, w1 = 20 and
        // w2 = 40, d is 10 and the glyph starts at -50 in a room from -60 to -20.
        const QChar plain = GetGlyph(table, m_VarietyKind, false);
        const QChar bracketed = GetGlyph(table, m_VarietyKind, true);
        const int w1 = dc->GetCharExtent(plain).GetWidth();
        const int w2 = dc->GetCharExtent(bracketed).GetWidth();
        const int d = (w2 - w1) / 2;
        // Flats sit higher on their line than the other accidentals.
        const int v = m_VarietyKind == 2 || m_VarietyKind == 5 ? -h / 2 : 0;
        dc->DrawChar(d - 2 * h - w2, 0, plain, false);
        const int t = 7 * h / 6;
        const int e1 = d / 4;
        const int e2 = d / 8;
        const int l = -2 * h - w2;
        CMDCState state(dc);
        const CMPen pen(0, 3, dc->GetTextColor());
        dc->SelectPen(&pen);
        dc->SetAntialiasing(false);
        // Each bracket is one line of four points: arm, upright, arm. With the same numbers t is
        // 11, e1 is 2 and e2 is 1, so the left bracket runs from -59 to -51 and the right one from
        // -29 to -21, leaving the glyph free between them.
        const CMPoint left[4] = {CMPoint(l + d - e2, v - t), CMPoint(l + e1 - e2, v - t),
                                 CMPoint(l + e1 - e2, v + t), CMPoint(l + d - e2, v + t)};
        const CMPoint right[4] = {CMPoint(e2 - 2 * h - d, v - t), CMPoint(e2 - 2 * h - e1, v - t),
                                  CMPoint(e2 - 2 * h - e1, v + t), CMPoint(e2 - 2 * h - d, v + t)};
        dc->Polyline(left, 4);
        dc->Polyline(right, 4);
        SetCachedRect(CMRect(-2 * h - w2, -2 * w2, 0, 0));
        return;
    }
    const QChar glyph = GetGlyph(table, m_VarietyKind, m_VarietyParenthKind != 0);
    int w = dc->GetCharWidth(glyph);
    if (m_VarietyKind == 5) {
        // The plain double flat of the font is the flat: two of them side by side.
        w = w * 3 / 2;
        dc->TextOut(-2 * w, 0, CMString(QString(2, glyph)));
    } else {
        dc->DrawChar(-w, 0, glyph, false);
    }
    SetCachedRect(CMRect(-w, -2 * w, 0, 0));
}

bool CScVarietyMsg::MouseMove(CMDC*, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || !point)
        return false;
    SetOffsetPoint(point->x(), point->y());
    return true;
}

bool CScVarietyMsg::MouseDown(CMDC*, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || !point)
        return false;
    auto* page = qobject_cast<CScPage*>(GetSuperObject());
    CScNoteHead* head = page ? page->FindNoteHeadAt(CMPoint(*point)) : nullptr;
    CScStem* chord = head ? head->GetSuperStem() : nullptr;
    CScBar* bar = head ? head->GetSuperBar() : nullptr;
    // A head of a drum staff names an instrument by its key: an accidental would change the instrument.
    if (!head || !chord || !bar || head->IsOnDrumStaff())
        return false;
    // Clicking with the accidental the head already has turns the kind to 0, which ApplyAccidental
    // treats as removal. Forcing the sign with Control is tied to a kind other than 0, so a
    // removal also clears a forced show.
    short kind = m_VarietyKind;
    if (kind == head->CalcVarietyKind(true))
        kind = 0; // the click takes the accidental away
    const bool forced = kind != 0 && (modifiers & kControlModifier) != 0;
    chord->Invalidate();
    CMString name = LoadTableString(kActionNameTable, 37);
    CScActionProcess::StartProcess(MakeActionCode("CViN"), score, &name, true);
    // Taken before anything changes, so that the bar is laid out again only if the sign's room
    // really differs afterwards.
    const CMRect before = head->GetVarietyRect();
    head->SetVarietyForcedShow(forced);
    ApplyAccidental(head, kind);
    // Has to follow ApplyAccidental, which gives this head its new key.
    head->UpdateTiedHeads();
    // The bracket kind occupies the top two bits and the lower six are kept: an info of 0x05 with
    // bracket kind 3 becomes 0xC5.
    head->SetVarietyInfo(
        static_cast<unsigned char>((head->GetVarietyInfo() & 0x3F) | ((m_VarietyParenthKind & 3) << 6)));
    chord->Invalidate();
    if (head->GetVarietyRect() != before)
        bar->UpdateLayout(0, false);
    // Three bytes in fixed order: the resulting key, the kind applied (0 for a removal) and the
    // bracket kind. The array is local, so the pointer is good just until this method returns.
    QByteArray data;
    data.append(static_cast<char>(head->GetMIDIKey()));
    data.append(static_cast<char>(kind));
    data.append(static_cast<char>(m_VarietyParenthKind));
    CScActionProcess::EndProcess(true, head, data.data(), false);
    return true;
}
