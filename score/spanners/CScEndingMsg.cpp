#include "score/spanners/CScEndingMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <iterator>

CScEndingMsg::CScEndingMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kEnding);
}

void CScEndingMsg::SetLabel(const QString& label)
{
    if (label != m_label)
        ChangeMember<CMString>(this, kPropLabel, m_label, CMString(label));
}

void CScEndingMsg::SetLineType(unsigned char type)
{
    ChangeMember<unsigned char>(this, kPropLineType, m_nLineType, type);
}

void CScEndingMsg::SetFont(const CMString& family, int size, int style)
{
    if (family != m_fontName)
        ChangeMember<CMString>(this, kPropFont, m_fontName, family);
    ChangeMember<short>(this, kPropFontSize, m_nFontSize, static_cast<short>(size));
    ChangeMember<unsigned char>(this, kPropFontStyle, m_nFontStyle, static_cast<unsigned char>(style));
}

void CScEndingMsg::SetVerses(int mask)
{
    ChangeMember<int>(this, kPropVerses, m_nVerses, mask);
}

void CScEndingMsg::ApplyVersesToColumns()
{
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i <= GetInterBarNum(); ++i, bar = bar->GetNextBar()) {
        if (CScGuideBar* column = bar->GetSuperGuideBar())
            column->SetPlayPassMask(m_nVerses);
    }
}

void CScEndingMsg::SetBreakValue(int index, short value)
{
    ChangeMember<short>(this, kPropBrkStaInterBarNum + index, m_aBreak[index], value);
}

void CScEndingMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScEndingMsg*>(other)) {
        std::copy(std::begin(source->m_aBreak), std::end(source->m_aBreak), std::begin(m_aBreak));
        m_label = source->m_label;
        m_fontName = source->m_fontName;
        m_nFontSize = source->m_nFontSize;
        m_nFontStyle = source->m_nFontStyle;
        m_nLineType = source->m_nLineType;
        m_nVerses = source->m_nVerses;
        // A copy stands where its original stood until it is laid out again.
        m_nStaHeight = source->m_nStaHeight;
        m_nEndHeight = source->m_nEndHeight;
        m_nLabelX = source->m_nLabelX;
        m_nLabelY = source->m_nLabelY;
    }
}

void CScEndingMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropLabel:
        m_label = *static_cast<const CMString*>(value);
        break;
    case kPropFont:
        m_fontName = *static_cast<const CMString*>(value);
        break;
    case kPropFontSize:
        m_nFontSize = *static_cast<const short*>(value);
        break;
    case kPropFontStyle:
        m_nFontStyle = *static_cast<const unsigned char*>(value);
        break;
    case kPropLineType:
        m_nLineType = *static_cast<const unsigned char*>(value);
        break;
    case kPropVerses:
        m_nVerses = *static_cast<const int*>(value);
        break;
    case kPropBrkStaInterBarNum:
    case kPropBrkEndInterBarNum:
    case kPropBrkStaTimeSlice:
    case kPropBrkStaTimeSliceOffsetX:
    case kPropBrkEndTimeSlice:
    case kPropBrkEndTimeSliceOffsetX:
        m_aBreak[id - kPropBrkStaInterBarNum] = *static_cast<const short*>(value);
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

bool CScEndingMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropLabel:
        return m_label.Read(device, ScTagged::StringKind(context));
    case kPropFont:
        return m_fontName.Read(device, ScTagged::StringKind(context));
    case kPropFontSize:
        return ScStreamReadValue<qint16>(device, &m_nFontSize);
    case kPropFontStyle:
        return ScStreamReadValue<quint8>(device, &m_nFontStyle);
    case kPropLineType:
        return ScStreamReadValue<quint8>(device, &m_nLineType);
    case kPropVerses:
        return ScStreamReadValue<qint32>(device, &m_nVerses);
    case kPropBrkStaInterBarNum:
    case kPropBrkEndInterBarNum:
    case kPropBrkStaTimeSlice:
    case kPropBrkStaTimeSliceOffsetX:
    case kPropBrkEndTimeSlice:
    case kPropBrkEndTimeSliceOffsetX:
        return ScStreamReadValue<qint16>(device, &m_aBreak[static_cast<unsigned char>(tag) - kPropBrkStaInterBarNum]);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

bool CScEndingMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (!ScTagged::WriteString(device, kPropLabel, m_label) ||
        (!m_fontName.IsEmpty() && !ScTagged::WriteString(device, kPropFont, m_fontName)) ||
        !Write<qint16>(device, kPropFontSize, m_nFontSize) ||
        !Write<quint8>(device, kPropFontStyle, m_nFontStyle) ||
        !Write<quint8>(device, kPropLineType, m_nLineType) || !Write<qint32>(device, kPropVerses, m_nVerses))
        return false;
    for (int i = 0; i < 6; ++i) {
        if (m_aBreak[i] != 0 && !Write<qint16>(device, kPropBrkStaInterBarNum + i, m_aBreak[i]))
            return false;
    }
    return CScMultiBarMsg::WriteProperties(device, context);
}
