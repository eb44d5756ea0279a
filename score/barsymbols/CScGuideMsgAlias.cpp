#include "score/barsymbols/CScGuideMsgAlias.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

#include <QIODevice>

CScGuideMsgAlias::CScGuideMsgAlias(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(kKind);
}

CScGuideMsg* CScGuideMsgAlias::GetOriginalMsg() const
{
    return qobject_cast<CScGuideMsg*>(m_pOriginalMsg.data());
}

void CScGuideMsgAlias::SetOriginalMsg(CScObject* symbol)
{
    ChangeObject<CScObject*>(this, kPropOriginalMsg, m_pOriginalMsg.data(), symbol);
    m_pOriginalMsg = symbol;
}

void CScGuideMsgAlias::LinkAliasesAfterRead(CScPartList* partList, int version)
{
    CScGuideStaff* guide = partList ? partList->GetGuideStaff() : nullptr;
    if (!guide)
        return;
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            CScGuideBar* column = guide->GetGuideBarAt(b);
            int order = 0;
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
                if (!alias)
                    continue;
                int id = alias->m_nReadGuideMsgID;
                alias->m_nReadGuideMsgID = kNotRead;
                if (id == kNotRead)
                    id = version < kFirstVersionWithLinks ? order : -1;
                ++order;
                if (!alias->GetOriginalMsg())
                    alias->m_pOriginalMsg = column && id >= 0 ? column->FindGuideMsgByID(id) : nullptr;
            }
        }
    }
}

void CScGuideMsgAlias::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScGuideMsgAlias*>(other))
        m_pOriginalMsg = source->m_pOriginalMsg;
}

void CScGuideMsgAlias::SetProperty(int id, const void* value)
{
    if (id == kPropOriginalMsg) {
        m_pOriginalMsg = *static_cast<CScObject* const*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScGuideMsgAlias::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) != kPropOriginalMsg)
        return CScObject::ReadProperty(device, tag, context);
    qint32 id = 0;
    if (!ScStreamReadValue<qint32>(device, &id))
        return false;
    // Any negative id stands for no symbol; kNotRead must not come back from a damaged stream.
    m_nReadGuideMsgID = id < 0 ? -1 : id;
    return true;
}

bool CScGuideMsgAlias::WriteProperties(QIODevice* device, void* context)
{
    qint32 id = -1;
    if (CScGuideMsg* symbol = GetOriginalMsg()) {
        // The column numbers its symbols as it writes them; numbering here too keeps an alias written on its
        // own (a clipboard bar) in step with the column it is read against.
        if (CScGuideBar* column = symbol->GetColumn()) {
            column->NumberGuideMsgs();
            id = symbol->GetGuideMsgID();
        }
    }
    if (!ScTagged::Write<qint32>(device, kPropOriginalMsg, id))
        return false;
    return CScObject::WriteProperties(device, context);
}

CMString CScGuideMsgAlias::GetKindName()
{
    if (CScGuideMsg* symbol = GetOriginalMsg())
        return symbol->GetKindName();
    return CScObject::GetKindName();
}

CMRect CScGuideMsgAlias::GetBoundRect()
{
    CScGuideMsg* symbol = GetOriginalMsg();
    return symbol ? symbol->GetAliasRect(this) : CMRect();
}

void CScGuideMsgAlias::Draw(CMDC* dc, CScScore* score)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    if (!dc || !symbol || symbol->IsUnDrawed())
        return;
    if (score && !score->IsEditStatus() && (IsEditStarted() || symbol->IsEditStarted()))
        return;
    CMColorRef color = GetColor();
    if (score && IsSelected() && !dc->IsPrinting())
        color = gColorSelection;
    const CMColorRef saved = symbol->GetColor();
    symbol->SetColor(color, false);
    symbol->DrawSymbol(dc, score, this);
    symbol->SetColor(saved, false);
    SetCachedRect(symbol->GetCachedRect());
}

short CScGuideMsgAlias::HitPart(CMDC* dc, QPoint* point)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    if (!symbol || !IsDrawable() || symbol->IsUnDrawed())
        return -1;
    return symbol->HitTestAlias(dc, point, this);
}

bool CScGuideMsgAlias::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScGuideMsg* symbol = GetOriginalMsg();
    if (!symbol || HitPart(dc, point) == -1)
        return false;
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return false;
    symbol->EditProperties();
    return true;
}
