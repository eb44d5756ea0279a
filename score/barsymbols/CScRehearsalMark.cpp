#include "score/barsymbols/CScRehearsalMark.h"

#include "score/core/CScObjectList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"

CScRehearsalMark::CScRehearsalMark(CScObject* superObject) : CScGuideMsg(superObject)
{
    SetObjectKind(ScKind::kRehearsalMark);
}

void CScRehearsalMark::SetText(const QString& text, bool record)
{
    if (text == m_text)
        return;
    if (record)
        ChangeMember<QString>(this, kPropText, m_text, text);
    else
        m_text = text;
}

void CScRehearsalMark::SetNumber(short number)
{
    int n = number < 1 ? 1 : number;
    if (IsNumbered()) {
        SetText(QString::number(n), true);
        return;
    }
    // Letters count like columns of a sheet: A..Z, AA, AB, ...
    QString text;
    while (n > 0) {
        --n;
        text.prepend(QChar('A' + n % 26));
        n /= 26;
    }
    SetText(text, true);
}

CScRehearsalMark* CScRehearsalMark::InsertInto(CScBar* bar, CScObject* column, CScObject* staff)
{
    CScObject* target = bar ? bar->GetSuperGuideBar() : (staff ? column : nullptr);
    auto* list = qobject_cast<CScObjectList*>(target);
    if (!list)
        return nullptr;
    auto* mark = qobject_cast<CScRehearsalMark*>(CreateScObject(&CScRehearsalMark::staticMetaObject, target));
    if (!mark)
        return nullptr;
    mark->SetFlags(static_cast<int>(GetFlag()), false);
    mark->CopyData(this);
    mark->SetPosX(GetPosX());
    mark->SetPosY(GetPosY());
    list->AddSubObject(mark);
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
        m_text = *static_cast<const QString*>(value);
        return;
    }
    CScGuideMsg::SetProperty(id, value);
}
