/*
 * Holds the text and settings of one staff name and moves them between recorded setters, the
 * tagged stream and copies. The setters ignore an unchanged value and otherwise go through a
 * change action; SetProperty, CopyData and ReadProperty write the members directly. One set of
 * property ids serves both changes and stream, with the four lines on consecutive ids so that an
 * id minus kPropLine1 is the line's index.
 */
#include "score/staves/CScStaffNameMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

#include <QRegularExpression>

CScStaffNameMsg::CScStaffNameMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kStaffName);
}

CMString CScStaffNameMsg::GetStringLine(int index) const
{
    return index >= 0 && index < kLineCount ? m_lines[index] : CMString();
}

void CScStaffNameMsg::SetStringLine(int index, const CMString& text)
{
    if (index < 0 || index >= kLineCount || m_lines[index] == text)
        return;
    // The change action is made while the member still holds the old text; the new text is
    // assigned only afterwards. The ChangeMember setters below have no such assignment of their
    // own.
    ChangeObject<CMString>(this, kPropLine1 + index, m_lines[index], text);
    m_lines[index] = text;
}

void CScStaffNameMsg::SetAlignType(short align)
{
    if (m_nAlignType == align)
        return;
    ChangeMember<short>(this, kPropAlignType, m_nAlignType, align);
}

void CScStaffNameMsg::SetLineGap(short gap)
{
    if (m_nLineGap == gap)
        return;
    ChangeMember<short>(this, kPropLineGap, m_nLineGap, gap);
}

void CScStaffNameMsg::SetAbbrevName(const CMString& text)
{
    if (m_abbrevName == text)
        return;
    ChangeMember<CMString>(this, kPropAbbrevName, m_abbrevName, text);
}

void CScStaffNameMsg::SetExtraNameMode(short mode)
{
    if (m_nExtraNameMode == mode)
        return;
    ChangeMember<short>(this, kPropExtraNameMode, m_nExtraNameMode, mode);
}

CMString CScStaffNameMsg::GetFullName(int separator) const
{
    QString text;
    for (int i = 0; i < kLineCount; ++i) {
        // The separator goes between lines even when they are empty: "Violin", "I", "", "" with a
        // blank gives "Violin I" and two trailing blanks, which callers trim if they need to.
        if (i > 0 && separator != 0)
            text += QChar(separator);
        text += m_lines[i];
    }
    return CMString(text);
}

void CScStaffNameMsg::SetFromText(const CMString& text, const QRegularExpression& separator)
{
    const QStringList pieces = text.split(separator);
    // Words past the last line join it rather than being lost.
    for (int i = 0; i < kLineCount; ++i) {
        const QString line = i + 1 == kLineCount ? pieces.mid(i).join(QLatin1Char(' ')) : pieces.value(i);
        SetStringLine(i, CMString(line));
    }
}

void CScStaffNameMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    auto* source = qobject_cast<CScStaffNameMsg*>(other);
    if (!source || source == this)
        return;
    for (int i = 0; i < kLineCount; ++i)
        m_lines[i] = source->m_lines[i];
    m_nAlignType = source->m_nAlignType;
    m_nLineGap = source->m_nLineGap;
    m_abbrevName = source->m_abbrevName;
    m_nExtraNameMode = source->m_nExtraNameMode;
}

void CScStaffNameMsg::SetProperty(int id, const void* value)
{
    // A null value is never dereferenced here; the base class gets it whatever the id.
    if (!value) {
        CScObject::SetProperty(id, value);
        return;
    }
    if (id >= kPropLine1 && id <= kPropLine4) {
        // Id 52 gives index 2, the third line. The value must point to a CMString here and to a
        // short for the numeric ids, matching what the setters pass.
        m_lines[id - kPropLine1] = *static_cast<const CMString*>(value);
        return;
    }
    switch (id) {
    case kPropAlignType:
        m_nAlignType = *static_cast<const short*>(value);
        return;
    case kPropLineGap:
        m_nLineGap = *static_cast<const short*>(value);
        return;
    case kPropAbbrevName:
        m_abbrevName = *static_cast<const CMString*>(value);
        return;
    case kPropExtraNameMode:
        m_nExtraNameMode = *static_cast<const short*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScStaffNameMsg::WriteProperties(QIODevice* device, void* context)
{
    for (int i = 0; i < kLineCount; ++i) {
        if (!m_lines[i].isEmpty() && !ScTagged::WriteString(device, kPropLine1 + i, m_lines[i]))
            return false;
    }
    // Zero is the initial value of these members, so leaving it out reads back the same in a new
    // object.
    if (m_nAlignType != 0 && !ScTagged::Write<qint16>(device, kPropAlignType, m_nAlignType))
        return false;
    if (m_nLineGap != 0 && !ScTagged::Write<qint16>(device, kPropLineGap, m_nLineGap))
        return false;
    if (!m_abbrevName.isEmpty() && !ScTagged::WriteString(device, kPropAbbrevName, m_abbrevName))
        return false;
    if (m_nExtraNameMode != 0 && !ScTagged::Write<qint16>(device, kPropExtraNameMode, m_nExtraNameMode))
        return false;
    return CScObject::WriteProperties(device, context);
}

bool CScStaffNameMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // A plain char may be signed, so it is made unsigned before it is compared with the ids.
    const int id = static_cast<unsigned char>(tag);
    if (id >= kPropLine1 && id <= kPropLine4)
        return m_lines[id - kPropLine1].Read(device, ScTagged::StringKind(context));
    switch (id) {
    case kPropAlignType:
        return ScStreamReadValue<qint16>(device, &m_nAlignType);
    case kPropLineGap:
        return ScStreamReadValue<qint16>(device, &m_nLineGap);
    case kPropAbbrevName:
        return m_abbrevName.Read(device, ScTagged::StringKind(context));
    case kPropExtraNameMode:
        return ScStreamReadValue<qint16>(device, &m_nExtraNameMode);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}
