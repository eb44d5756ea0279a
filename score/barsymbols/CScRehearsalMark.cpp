#include "score/barsymbols/CScRehearsalMark.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

CScRehearsalMark::CScRehearsalMark(CScObject* superObject) : CScGuideMsg(superObject)
{
    SetObjectKind(ScKind::kRehearsalMark);
}

void CScRehearsalMark::SetText(const QString& text, bool record)
{
    if (text == m_text)
        return;
    if (record)
        ChangeMember<CMString>(this, kPropText, m_text, CMString(text));
    else
        m_text = CMString(text);
}

void CScRehearsalMark::SetNumber(short number)
{
    int n = qMax<int>(1, number);
    if (GetFlag(kFlagNumbers)) {
        SetText(QString::number(n), true);
        return;
    }
    // Letters count like spreadsheet columns: A .. Z, AA, AB ...
    QString text;
    while (n > 0) {
        --n;
        text.prepend(QChar('A' + n % 26));
        n /= 26;
    }
    SetText(text, true);
}

CScRehearsalMark* CScRehearsalMark::InsertInto(CScBar* bar, CScObject* guideBar, CScObject* /*staff*/)
{
    auto* column = qobject_cast<CScGuideBar*>(guideBar);
    if (!column && bar)
        column = bar->GetSuperGuideBar();
    if (!column)
        return nullptr;
    auto* mark = qobject_cast<CScRehearsalMark*>(Clone(column));
    if (mark)
        column->AddSubObject(mark);
    return mark;
}

void CScRehearsalMark::CopyData(CScObject* other)
{
    CScGuideMsg::CopyData(other);
    if (auto* source = qobject_cast<CScRehearsalMark*>(other))
        m_text = source->m_text;
}

void CScRehearsalMark::SetProperty(int id, const void* value)
{
    if (id == kPropText) {
        m_text = *static_cast<const CMString*>(value);
        return;
    }
    CScGuideMsg::SetProperty(id, value);
}

bool CScRehearsalMark::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropText)
        return m_text.Read(device, ScTagged::StringKind(context));
    return CScGuideMsg::ReadProperty(device, tag, context);
}

bool CScRehearsalMark::WriteProperties(QIODevice* device, void* context)
{
    if (!m_text.IsEmpty() && !ScTagged::WriteString(device, kPropText, m_text))
        return false;
    return CScGuideMsg::WriteProperties(device, context);
}
