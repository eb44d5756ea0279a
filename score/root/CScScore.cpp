#include "score/root/CScScore.h"

#include "score/core/CScActionManager.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScScoreHeadSize.h"
#include "score/parts/CScScoreHeadVoice.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/root/ActionData.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScApplicationMode.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

namespace {
constexpr int kActionCreateCopy = MakeActionCode("MgCr");
} // namespace

CScScore::CScScore(CScObject* superObject)
    : CScObject(superObject), m_pActionManager(std::make_unique<CScActionManager>(this))
{
    SetObjectKind(ScKind::kScore);
    m_pSelect = new CScSelect(this);
    m_pHeadSize = new CScScoreHeadSize(this);
    m_pHeadVoice = new CScScoreHeadVoice(this);
    m_pPartList = new CScPartList(this);
    m_pDefPartScoreList = new CScDefPartScoreList(this);
    m_pDefPartScoreList->SetObjectKind(ScKind::kDefPartScoreList);
    m_pUsrPartScoreList = new CScUsrPartScoreList(this);
    m_pUsrPartScoreList->SetObjectKind(ScKind::kUsrPartScoreList);
}

CScScore::~CScScore()
{
    // The history goes first: it destroys the objects it still owns (deleted ones, undone creations) while
    // the tree they were taken from is intact.
    m_pActionManager.reset();
    delete m_pUsrPartScoreList;
    delete m_pDefPartScoreList;
    delete m_pPartList;
    delete m_pHeadVoice;
    delete m_pHeadSize;
    delete m_pSelect;
}

CScActionManager* CScScore::GetActionManager()
{
    if (IsPartScore()) {
        if (CScScore* main = GetParentScore())
            return main->GetActionManager();
    }
    return m_pActionManager.get();
}

CScSelect* CScScore::GetSelect()
{
    return m_pSelect;
}

CScObject* CScScore::GetSuperObjectOfKind(int kind)
{
    if (kind == ScKind::kPartList)
        return m_pPartList;
    return CScObject::GetSuperObjectOfKind(kind);
}

bool CScScore::IsPartScore() const
{
    return GetObjectKind() == ScKind::kPartScore;
}

CScScore* CScScore::GetParentScore()
{
    if (!IsPartScore())
        return nullptr;
    CScObject* list = GetSuperObject();
    return list ? list->GetScore() : nullptr;
}

CScScore* CScScore::GetMainScore()
{
    CScScore* main = GetParentScore();
    return main ? main : this;
}

bool CScScore::IsScanAppMode() const
{
    return ScApplicationMode::Get() == ScApplicationMode::kScan;
}

void CScScore::OffsetClipRects(int, int) {}

bool CScScore::IsInRefreshRect(CScObject*)
{
    return true;
}

void CScScore::SetCaretBar(CScBar* bar)
{
    m_pCaretBar = bar;
    if (bar)
        emit caretBarChanged(bar->GetIndexInSuper() + 1);
}

CScBar* CScScore::GetSettedCaretBar() const
{
    return m_pCaretBar.data();
}

CScObject* CScScore::GetEditTarget() const
{
    return m_pEditTarget.data();
}

CScBar* CScScore::GetCurrentBar(bool)
{
    return m_pCaretBar.data();
}

CScPage* CScScore::GetCurrentPage(bool caretOnly)
{
    if (CScBar* bar = GetCurrentBar(caretOnly)) {
        if (auto* page = qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)))
            return page;
    }
    return m_pCurrentPage.data();
}

void CScScore::SetCurrentPage(CScPage* page)
{
    m_pCurrentPage = page;
}

void CScScore::SetCaretPos(int x)
{
    CScBar* bar = m_pCaretBar.data();
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return;
    m_nCaretX = static_cast<short>(x);
    int remainder = 0;
    const short time = column->FindTimeAtPosX(m_nCaretX, false, &remainder);
    if (time < 0) {
        m_nCaretTime = 0;
        m_nCaretOffset = m_nCaretX - column->GetPosXAtTime(0, 0);
    } else {
        m_nCaretTime = time;
        m_nCaretOffset = remainder;
    }
}

int CScScore::GetCaretTimeSlice(bool caretOnly)
{
    CScBar* bar = GetCurrentBar(caretOnly);
    if (!bar || bar != m_pCaretBar.data())
        return 0;
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column)
        return 0;
    short x = static_cast<short>(column->GetPosXAtTime(m_nCaretTime, 0) + m_nCaretOffset);
    const int noteAreaEnd = column->GetViewWidth() - column->GetWidthPreview();
    if (x > noteAreaEnd)
        x = static_cast<short>(noteAreaEnd);
    m_nCaretX = x;
    return m_nCaretX;
}

short CScScore::GetCaretTime()
{
    CScBar* bar = GetCurrentBar(false);
    if (!bar || bar != m_pCaretBar.data())
        return 0;
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column)
        return 0;
    const short time = column->FindTimeAtPosX(GetCaretTimeSlice(false), false, nullptr);
    return time < 0 ? 0 : time;
}

void CScScore::SetCaretTime(int ticks)
{
    CScBar* bar = GetCurrentBar(false);
    if (!bar)
        return;
    CScGuideBar* column = bar->GetSuperGuideBar();
    m_nCaretX = static_cast<short>(column ? column->GetPosXAtTime(static_cast<short>(ticks), 0) : 0);
    m_nCaretTime = static_cast<short>(ticks);
    m_nCaretOffset = 0;
}

void CScScore::SetCaretBarAndTime(CScBar* bar, int ticks)
{
    m_pCaretBar = bar;
    SetCaretTime(ticks);
    m_pCurrentPage = nullptr;
    if (bar)
        m_pCurrentPage = qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage));
}

void CScScore::SetEditTarget(CScObject* object, bool refresh)
{
    m_pEditTarget = object;
    if (!refresh)
        return;
    SetLastEditTarget(object);
    ClearEditTargetOfRelatedScores(this);
}

void CScScore::SetEditTargetOf(CScObject* object)
{
    CScScore* score = object ? object->GetScore() : nullptr;
    if (object && score)
        score->SetEditTarget(object, true);
    else if (!object)
        SetEditTarget(nullptr, true);
}

void CScScore::SetLastEditTarget(CScObject* object)
{
    GetMainScore()->m_pLastEditTarget = object;
}

CScObject* CScScore::GetLastEditTarget()
{
    return GetMainScore()->m_pLastEditTarget.data();
}

void* CScScore::PrepareActionData(int code, void* data)
{
    if (code != kActionCreateCopy)
        return data;
    if (!data)
        return nullptr;
    const auto* given = static_cast<const CScContainerActionData*>(data);
    auto* mapped = new CScContainerActionData(*given);
    mapped->pContainer = FindSameObjectInScore(this, given->pContainer);
    return mapped;
}

void CScScore::CompleteAction(int code, void* data)
{
    if (code != kActionCreateCopy || !data)
        return;
    const auto* record = static_cast<const CScContainerActionData*>(data);
    auto* container = qobject_cast<CScObjectList*>(record->pContainer);
    if (!container || !record->pTemplate)
        return;
    CScObject* copy = CreateScObject(record->pTemplate->metaObject(), container);
    if (!copy)
        return;
    copy->CopyData(record->pTemplate);
    container->AddSubObject(copy);
}

void CScScore::FreeActionData(int code, void* data)
{
    if (code == kActionCreateCopy)
        delete static_cast<CScContainerActionData*>(data);
}
