/*
 * Shows one of a staff's names at a system staff without holding the text: it is fetched from the
 * linked original each time, and only an index and the choice between full name and abbreviation
 * are kept here. Draw takes its text from GetDisplayLines, so an alias with no original or a blank
 * text draws nothing. SetShownText goes through ChangeMember, while SetProperty, CopyData and
 * ReadProperty store into the members directly.
 */
#include "score/staves/CScStaffNameAliasMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameList.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

CScStaffNameAliasMsg::CScStaffNameAliasMsg(CScObject* superObject) : CScObjectAlias(superObject)
{
    SetObjectKind(ScKind::kStaffNameAlias);
}

CScStaffNameMsg* CScStaffNameAliasMsg::GetStaffNameMsg() const
{
    return qobject_cast<CScStaffNameMsg*>(GetOriginalObject());
}

void CScStaffNameAliasMsg::SetOriginalObject(CScObject* object)
{
    CScObjectAlias::SetOriginalObject(object);
    // The index is refreshed only when the new original sits in a staff-name list. Linking null,
    // or an object with another parent, keeps the index already held, for example the one read
    // from the stream.
    auto* list = object ? qobject_cast<CScStaffNameList*>(object->GetSuperObject()) : nullptr;
    if (list)
        m_nNameIndex = static_cast<short>(list->GetStaffNameIndex(object));
}

void CScStaffNameAliasMsg::SetShownText(unsigned char shown)
{
    // Values above 1 and the value already held are ignored, so neither leads to a change action.
    if (shown > kShowAbbreviation || shown == m_nShownText)
        return;
    ChangeMember<unsigned char>(this, kPropShownText, m_nShownText, shown);
}

CMString CScStaffNameAliasMsg::GetDisplayText() const
{
    CScStaffNameMsg* name = GetStaffNameMsg();
    if (!name)
        return CMString();
    if (m_nShownText == kShowAbbreviation)
        return name->GetAbbrevName();
    // Unused lines still add their separators: "Flute" with three empty lines gives "Flute" and
    // three blanks, which the trim removes. An empty line between two filled ones still leaves a
    // double blank.
    return CMString(name->GetFullName(' ').trimmed());
}

QStringList CScStaffNameAliasMsg::GetDisplayLines() const
{
    CScStaffNameMsg* name = GetStaffNameMsg();
    if (!name)
        return {};
    if (m_nShownText == kShowAbbreviation) {
        const QString abbreviation = QString(name->GetAbbrevName()).trimmed();
        // A blank abbreviation gives no lines at all; it does not fall back to the full name.
        return abbreviation.isEmpty() ? QStringList() : QStringList{abbreviation};
    }
    QStringList lines;
    // Lines "Gesang", "", "Voice", "" join to four pieces, of which the two non-blank ones are
    // kept.
    for (const QString& line : QString(name->GetFullName('\n')).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

short CScStaffNameAliasMsg::GetAlignType() const
{
    CScStaffNameMsg* name = GetStaffNameMsg();
    return name ? name->GetAlignType() : 0;
}

void CScStaffNameAliasMsg::Draw(CMDC* dc, CScScore* score)
{
    auto* systemStaff = qobject_cast<CScSystemStaff*>(GetSuperObject());
    const QStringList lines = GetDisplayLines();
    // Leaves before the context is touched, so there is nothing to restore on this path.
    if (!dc || !systemStaff || lines.isEmpty())
        return;
    // The same font and size the system measured its left indent with, so the name fits the room it made.
    constexpr int kUnitsPerPoint = 4;
    QFont face;
    if (score && score->GetHeadFont())
        face = score->GetHeadFont()->GetFontStaffName()->GetFont();
    // QFont reports a point size of -1 when its size was set in pixels; 12 points then stand in,
    // giving 12 * 4 = 48 units.
    const int points = face.pointSize() > 0 ? face.pointSize() : 12;
    const QString family = face.family().isEmpty() ? QStringLiteral("Liberation Serif") : face.family();
    CMFont font;
    font.SetFontForDC(CMString(family), points * kUnitsPerPoint, dc, 0);
    const QFont oldFont = *dc->SelectFont(&font);
    // With this alignment the x given to TextOut is the right end of the text and the y its
    // baseline.
    const int oldAlign = dc->SetTextAlign(CMDC::kAlignRight | CMDC::kAlignBaseline);
    const CMColorRef oldColor = dc->SetTextColor(GetColor());
    // The context stands at the alias's anchor inside its system staff; the name goes to the system's left
    // edge instead, which the system staff's origin is: the staff stands on its bottom line, its lines rise
    // by the staff height. Braces and brackets stand between the staves and the names. The name of a part of
    // several staves (a piano's) stands beside the middle of those the system shows.
    const int height = systemStaff->GetStaffHeight();
    CScSystem* system = systemStaff->GetSystem();
    const int connections = system ? system->MeasureConnectionIndent() : 0;
    int bottom = 0;
    CScStaff* staff = systemStaff->GetStaff();
    CScPart* part = staff ? staff->GetPart() : nullptr;
    // Only the first staff of a part spreads its name over the part; on any other staff bottom
    // stays 0 and the name is centred on that staff alone.
    if (system && part && part->GetStaffCount() > 1 && part->GetStaffAt(0) == staff) {
        for (int i = systemStaff->GetIndexInSystem() + 1; i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* below = system->GetSystemStaffAt(i);
            // The part's staves are taken as a run: the first system staff of another part ends
            // it. Hidden staves are passed over without ending it, so the last visible one sets
            // bottom.
            if (!below || !below->GetStaff() || below->GetStaff()->GetPart() != part)
                break;
            if (below->IsVisible())
                bottom = below->GetPosY() - systemStaff->GetPosY();
        }
    }
    // The printed lines of the name stand one under the other, as a score prints "Gesang" over "Voice"; the
    // block is centred where a one-line name stands.
    const CMFontSize extent = dc->GetTextExtent(lines.first());
    const int lineHeight = extent.GetAscent() + extent.GetDescent();
    // Height 32, bottom 0, ascent 20 and descent 6 give -16 + 7 = -9 for one line, so the text
    // spans -29 to -3 around the middle, -16. A second line moves the first baseline up by 13 to
    // -22 and stands at 4 itself. With bottom at 100 the middle becomes 34.
    const int firstBaseline = (bottom - height) / 2 + (extent.GetAscent() - extent.GetDescent()) / 2 -
                              (static_cast<int>(lines.size()) - 1) * lineHeight / 2;
    for (int i = 0; i < lines.size(); ++i)
        dc->TextOut(-GetPosX() - height / 4 - connections, firstBaseline + i * lineHeight - GetPosY(),
                    CMString(lines[i]));
    dc->SetTextColor(oldColor);
    dc->SetTextAlign(oldAlign);
    dc->SelectFont(&oldFont);
}

void CScStaffNameAliasMsg::CopyData(CScObject* other)
{
    CScObjectAlias::CopyData(other);
    auto* source = qobject_cast<CScStaffNameAliasMsg*>(other);
    // A source of another class gets only the base copy.
    if (!source || source == this)
        return;
    m_nNameIndex = source->m_nNameIndex;
    m_nShownText = source->m_nShownText;
}

void CScStaffNameAliasMsg::SetProperty(int id, const void* value)
{
    if (value && id == kPropShownText) {
        // The value must point to an unsigned char, the type SetShownText passes under this id. It
        // is stored directly, so applying a property starts no new change.
        m_nShownText = *static_cast<const unsigned char*>(value);
        return;
    }
    CScObjectAlias::SetProperty(id, value);
}

bool CScStaffNameAliasMsg::WriteProperties(QIODevice* device, void* context)
{
    // Defaults are left out of the stream: an index of -1 and the full name are what a newly made
    // alias already holds when their tags are absent.
    if (m_nNameIndex >= 0 && !ScTagged::Write<qint16>(device, kPropNameIndex, m_nNameIndex))
        return false;
    if (m_nShownText != kShowFullName && !ScTagged::Write<quint8>(device, kPropShownText, m_nShownText))
        return false;
    return CScObjectAlias::WriteProperties(device, context);
}

bool CScStaffNameAliasMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropNameIndex:
        return ScStreamReadValue<qint16>(device, &m_nNameIndex);
    case kPropShownText: {
        quint8 shown = 0;
        if (!ScStreamReadValue<quint8>(device, &shown))
            return false;
        // Any byte other than 1 is read as the full name, so a stored 7 becomes 0. Reading into a
        // local first leaves the member as it was if the read fails.
        m_nShownText = shown == kShowAbbreviation ? kShowAbbreviation : kShowFullName;
        return true;
    }
    default:
        return CScObjectAlias::ReadProperty(device, tag, context);
    }
}
