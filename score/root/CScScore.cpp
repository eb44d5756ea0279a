/*
 * Builds and tears down the objects one score owns and routes requests between them. Questions
 * about history and locks asked of a part score go up to its main score, found through the list
 * the part score lies in. Mouse events go to the edit controller while an object is being placed,
 * otherwise to the selection. The caret is stored as bar, time and offset, and its x is worked out
 * again from the bar's column, so it survives re-spacing. Action codes are looked up in a table
 * whose entries supply the prepare, complete and free steps.
 */
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/InsertionPlacement.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/notemarks/NoteMarkPositions.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/root/ActionData.h"
#include "score/root/ScoreActions.h"
#include "score/selection/CPtrConvertor.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystemStaff.h"
#include "score/time/NoteTicks.h"
#include "score/time/ScoreUnits.h"
#include "score/time/TempoLookup.h"

// The history is made in the initializer list, so GetActionManager() already has an answer while
// the body below creates the score's objects.
CScScore::CScScore(CScObject* superObject)
    : CScObject(superObject), m_pActionManager(std::make_unique<CScActionManager>(this))
{
    // Until something changes this kind to part score, IsPartScore() is false and the score uses
    // its own history and locks.
    SetObjectKind(ScKind::kScore);
    m_pDrawingFontCode = CScKayFontCode::GetInstance();
    m_pSelect = new CScSelect(this);
    m_pEdit = std::make_unique<CScEdit>(this);
    // The settings objects in the order the score declares them.
    m_pHeadInfo = new CScScoreHeadInfo(this);
    m_pHeadView = new CScScoreHeadView(this);
    m_pHeadVoice = new CScScoreHeadVoice(this);
    m_pHeadSize = new CScScoreHeadSize(this);
    m_pHeadSpacing = new CScScoreHeadSpacing(this);
    m_pHeadPlay = new CScScoreHeadPlay(this);
    m_pNoteSpaceInfo = new CScScoreDefNoteSpace(this);
    m_pHeadFont = new CScScoreHeadFont(this);
    for (int i = 0; i < kHeaderFooterCount; ++i) {
        m_pHeaderFooters[i] = new CScHeaderFooter(this);
        // Identities follow the array order: index 0 gets kHeader1, index 2 gets kHeader1 + 2.
        // GetHeaderFooter() relies on this when it turns an identity back into an index.
        m_pHeaderFooters[i]->SetIdentity(static_cast<unsigned char>(CScHeaderFooter::kHeader1 + i));
    }
    m_pPartList = new CScPartList(this);
    m_pPageList = new CScPageList(this);
    m_pDefPartScoreList = new CScDefPartScoreList(this);
    m_pDefPartScoreList->SetObjectKind(ScKind::kDefPartScoreList);
    m_pUsrPartScoreList = new CScUsrPartScoreList(this);
    m_pUsrPartScoreList->SetObjectKind(ScKind::kUsrPartScoreList);
    LoadNoteMarkPositions();
}

// Part scores, pages and parts are destroyed before the settings and the selection, so that
// anything in the tree can still reach those while it goes.
CScScore::~CScScore()
{
    // The history goes first: it destroys the objects it still owns (deleted ones, undone creations) while
    // the tree they were taken from is intact.
    m_pActionManager.reset();
    // From here a main score's GetActionManager() answers null, so nothing destroyed below may
    // count on a history.
    m_pEdit.reset();
    delete m_pUsrPartScoreList;
    delete m_pDefPartScoreList;
    delete m_pPageList;
    delete m_pPartList;
    for (int i = kHeaderFooterCount - 1; i >= 0; --i)
        delete m_pHeaderFooters[i];
    delete m_pHeadFont;
    delete m_pNoteSpaceInfo;
    delete m_pHeadPlay;
    delete m_pHeadSpacing;
    delete m_pHeadVoice;
    delete m_pHeadView;
    delete m_pHeadInfo;
    // A read that broke off can have left the arrays behind; when there are none this does
    // nothing.
    DeleteTempArrays();
    delete m_pHeadSize;
    delete m_pSelect;
}

// The main score is asked through the same method, so the search climbs until it meets a score
// that is no part score or has no parent.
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
    // The part list hangs below the score, not above it, so a lookup among super objects needs
    // this case answered here.
    if (kind == ScKind::kPartList)
        return m_pPartList;
    return CScObject::GetSuperObjectOfKind(kind);
}

bool CScScore::IsPartScore() const
{
    // The stored kind decides, not the C++ type: a part score object whose kind is not set yet is
    // treated as a main score.
    return GetObjectKind() == ScKind::kPartScore;
}

CScScore* CScScore::GetParentScore()
{
    if (!IsPartScore())
        return nullptr;
    // The super object is the list holding the part score, and that list's score is the main
    // score. A part score in no list gets null, and callers then fall back on the part score
    // itself.
    CScObject* list = GetSuperObject();
    return list ? list->GetScore() : nullptr;
}

// Climbs one level at most and never answers null, so the result can be used without a test.
CScScore* CScScore::GetMainScore()
{
    CScScore* main = GetParentScore();
    return main ? main : this;
}

CScHeaderFooter* CScScore::GetHeaderFooter(int identity) const
{
    if (identity < CScHeaderFooter::kHeader1 || identity > CScHeaderFooter::kFooter2)
        return nullptr;
    // The range test above keeps the index within 0 to 3; identity 3, for example, gives index 2,
    // the first footer.
    return m_pHeaderFooters[identity - CScHeaderFooter::kHeader1];
}

int CScScore::GetPageCount() const
{
    return m_pPageList->GetSubObjectCount();
}

CScPage* CScScore::GetPage(int index) const
{
    CScObject* sub = m_pPageList->GetSubObjectAt(index);
    // A sub-object of another kind also gives null, so loops up to GetPageCount() must test each
    // result.
    if (!sub || sub->GetObjectKind() != ScKind::kPage)
        return nullptr;
    return qobject_cast<CScPage*>(sub);
}

bool CScScore::IsScoreLocked() const
{
    if (IsPartScore()) {
        if (CScScore* main = const_cast<CScScore*>(this)->GetParentScore())
            return main->IsScoreLocked();
    }
    // The two locks are independent. SetScoreLocked(false) clears just the one in the settings, so
    // a score opened locked still answers true until SetLockedAtLoad(false).
    return m_bLockedAtLoad || m_pHeadInfo->IsLocked();
}

void CScScore::SetScoreLocked(bool locked)
{
    if (IsPartScore()) {
        if (CScScore* main = GetParentScore()) {
            main->SetScoreLocked(locked);
            return;
        }
    }
    m_pHeadInfo->SetLocked(locked);
}

void CScScore::CreateTempArrays()
{
    // Dropping earlier arrays first means a second call does not leak, but pointers fetched from
    // the getters before it are no longer valid.
    DeleteTempArrays();
    m_pTempAllNotes = new CMPtrArray;
    m_pTempNoteHeads = new CMPtrArray;
    m_pTempRests = new CMPtrArray;
    m_pTempTexts = new CMPtrArray;
}

// The loop goes over the addresses of the members, so each one is null afterwards and calling this
// again is harmless.
void CScScore::DeleteTempArrays()
{
    // The arrays only point into the tree; the objects stay.
    for (CMPtrArray** array : {&m_pTempNoteHeads, &m_pTempRests, &m_pTempAllNotes, &m_pTempTexts}) {
        delete *array;
        *array = nullptr;
    }
}

bool CScScore::IsLockedAtLoad() const
{
    if (IsPartScore()) {
        if (CScScore* main = const_cast<CScScore*>(this)->GetParentScore())
            return main->IsLockedAtLoad();
    }
    return m_bLockedAtLoad;
}

void CScScore::SetLockedAtLoad(bool locked)
{
    if (IsPartScore()) {
        if (CScScore* main = GetParentScore()) {
            main->SetLockedAtLoad(locked);
            return;
        }
    }
    // A plain member is set here, without the settings object, so this lock leaves no step in the
    // undo history.
    m_bLockedAtLoad = locked;
}

void CScScore::SetEditedInOCR(bool on)
{
    SetFlag(kFlagEditedInOCR, on, true);
}

// On a part score this acts on the main score's history, so it marks the state of the whole
// family, not of the part score alone.
void CScScore::SetModified(bool modified)
{
    CScActionManager* manager = GetActionManager();
    if (modified)
        manager->SetSavedMark(-1);
    else
        manager->MarkSaved();
}

bool CScScore::IsModified()
{
    if (GetActionManager()->IsModified())
        return true;
    // For a part score inside a main score, the history asked above was already the main score's;
    // its own part score lists are not walked.
    if (IsPartScore())
        return false;
    CScObjectList* lists[] = {m_pDefPartScoreList, m_pUsrPartScoreList};
    for (CScObjectList* list : lists) {
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* partScore = qobject_cast<CScScore*>(sub);
            if (partScore && partScore->IsModified())
                return true;
        }
    }
    return false;
}

int CScScore::GetQuarterTicks() const
{
    return static_cast<int>(m_pHeadPlay->GetQuarterDeltaTime());
}

int CScScore::GetWholeNoteTicks() const
{
    return GetQuarterTicks() * 4;
}

int CScScore::GetNoteTicks(unsigned char code, char dots) const
{
    return GetNoteTicksAt(GetQuarterTicks(), code, dots);
}

// The same tick count means different note values at different resolutions: 240 ticks are an
// eighth at 480 per quarter but a quarter at 240. The resolution therefore comes from the score
// this object belongs to, or from this score when there is none.
void CScScore::GetDurationCodeForTicks(int ticks, unsigned char* code, unsigned char* dots)
{
    CScScore* score = GetScore();
    const int quarterTicks = (score ? score : this)->GetQuarterTicks();
    GetDurationCodeForTicksAt(quarterTicks, ticks, code, dots);
}

int CScScore::GetTempoAt(int barIndex, int ticks)
{
    // Tempo is searched in the guide staff's columns, not in the bars of a single staff, so the
    // answer holds for the whole score.
    return GetTempoInColumns(m_pPartList->GetGuideStaff(), barIndex, ticks, GetQuarterTicks());
}

CScObject* CScScore::GetTempoMarkAt(int barIndex, int ticks)
{
    return GetTempoMarkInColumns(m_pPartList->GetGuideStaff(), barIndex, ticks);
}

int CScScore::ConvertMMToUnits(double mm) const
{
    return ConvertMMToUnitsAt(mm, m_pHeadSize->GetViewportStaffSizeMM(), m_pHeadSize->GetPrintStaffSize());
}

double CScScore::CalcAutoStaffSize()
{
    return CalcAutoStaffSizeFor(GetStaffCount(), m_pHeadSize->GetPrintPaperHeight(),
                                m_pHeadSize->GetPrintPaperMarginT(), m_pHeadSize->GetSystemFirstTopGapMM(),
                                m_pHeadSize->GetPrintPaperMarginB(), m_pHeadSize->GetSystemBottomGapMM());
}

void CScScore::ApplyAutoStaffSize()
{
    const double size = CalcAutoStaffSize();
    // When the size is already in force, no page is touched and the present layout stays.
    if (size == static_cast<double>(m_pHeadSize->GetPrintStaffSize()))
        return;
    m_pHeadSize->SetPrintStaffSize(static_cast<float>(size));
    // The loops below read width, height and margins from the size settings, so these must be
    // brought up to date before the first page is changed.
    m_pHeadSize->UpdatePageSize();
    // One dimension at a time over all pages: a margin change re-fits what the page holds.
    for (int p = 0; p < GetPageCount(); ++p) {
        if (CScPage* page = GetPage(p))
            page->ChangeWidth(m_pHeadSize->GetPageWidth());
    }
    for (int p = 0; p < GetPageCount(); ++p) {
        if (CScPage* page = GetPage(p))
            page->SetHeight(m_pHeadSize->GetPageHeight());
    }
    for (int p = 0; p < GetPageCount(); ++p) {
        if (CScPage* page = GetPage(p)) {
            page->ChangeLeftMargin(m_pHeadSize->GetPageMarginL());
            page->ChangeRightMargin(m_pHeadSize->GetPageMarginR());
        }
    }
    for (int p = 0; p < GetPageCount(); ++p) {
        if (CScPage* page = GetPage(p)) {
            page->ChangeTopMargin(m_pHeadSize->GetPageMarginT());
            page->ChangeBottomMargin(m_pHeadSize->GetPageMarginB());
        }
    }
}

bool CScScore::IsFirstBarPickup()
{
    // The meter dialog, the clipboard and the importers mark the pickup on the column; the recognition marks
    // its bars as well. The column's mark is the one every path sets.
    CScGuideStaff* guide = m_pPartList ? m_pPartList->GetGuideStaff() : nullptr;
    CScGuideBar* first = guide && guide->GetGuideBarCount() > 0 ? guide->GetGuideBarAt(0) : nullptr;
    // A score without a guide staff or without columns has no pickup.
    return first && first->IsUpbeatBar();
}

CScStaff* CScScore::GetStaffAt(int index)
{
    return m_pPartList->GetStaffAt(index);
}

int CScScore::GetStaffCount()
{
    return m_pPartList->GetStaffCount();
}

int CScScore::GetBarCount()
{
    return m_pPartList->GetBarCount();
}

void CScScore::SetRefreshRect(const CMRect* rect)
{
    if (rect)
        m_rcRefresh = *rect;
    else
        m_rcRefresh.SetRectEmpty();
}

bool CScScore::IsScanAppMode() const
{
    return ApplicationMode::Get() == ApplicationMode::kScan;
}

// The signal counts bars from 1, so bar index 0 is announced as 1, and a null bar announces
// nothing. Caret time and offset are left alone; the caller places them in the new bar.
void CScScore::SetCaretBar(CScBar* bar)
{
    m_pCaretBar = bar;
    if (bar)
        emit caretBarChanged(bar->GetIndexInSuper() + 1);
}

CScBar* CScScore::GetSettedCaretBar() const
{
    // The guarded pointer becomes null when the bar is deleted, so callers must expect null even
    // after a bar was set.
    return m_pCaretBar.data();
}

CScObject* CScScore::GetEditTarget() const
{
    // While anything is selected, commands act on the selection, not on the note being entered.
    if (m_pSelect && m_pSelect->IsAnySelected())
        return nullptr;
    return m_pEdit->GetEditTarget();
}

bool CScScore::IsEditStatus() const
{
    return m_pEdit->IsEditStatus();
}

CScObject* CScScore::GetEditStatusObject() const
{
    return m_pEdit->GetEditObject();
}

void CScScore::SetEditStatusObject(CScObject* object)
{
    m_pEdit->SetEditObject(object);
}

// Since a selection wins over the caret, the answer may be another bar than the caret bar.
// GetCaretTimeSlice(), GetCaretTime() and GetCaretPlace() compare the two and give up when they
// differ.
CScBar* CScScore::GetCurrentBar(bool caretOnly)
{
    if (!caretOnly) {
        if (CScBar* bar = GetSelectionBar())
            return bar;
    }
    return m_pCaretBar.data();
}

bool CScScore::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    if (m_pEdit->IsEditStatus())
        return m_pEdit->UpdateCursor(dc, point, modifiers);
    return m_pSelect->SetMouseCursor(dc, point, modifiers);
}

bool CScScore::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    ResetPastedState();
    // Read before the in-place editors are closed, because closing them may change what is being
    // edited.
    CScObject* editing = m_pEdit->GetEditObject();
    if (!(editing && editing->IsKindOf(ScKind::kOssiaSystem)))
        SetCaretAtPoint(point);
    m_pEdit->CloseEditWidgets();
    // Asked only after the editors are closed, so the press is routed by the state that closing
    // them leaves.
    if (m_pEdit->IsEditStatus())
        return m_pEdit->MouseDown(dc, point, modifiers);
    return m_pSelect->MouseDown(dc, point, modifiers);
}

bool CScScore::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    if (m_pEdit->IsEditStatus())
        return m_pEdit->MouseUp(dc, point, modifiers);
    return m_pSelect->MouseUp(dc, point, modifiers);
}

bool CScScore::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    if (m_pEdit->IsEditStatus())
        return m_pEdit->MouseMove(dc, point, modifiers);
    return m_pSelect->MouseMove(dc, point, modifiers);
}

bool CScScore::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    if (m_pEdit->IsEditStatus())
        return m_pEdit->DoubleClick(dc, point, modifiers);
    return m_pSelect->MouseDoubleClick(dc, point, modifiers);
}

CScBar* CScScore::GetSelectionBar()
{
    return m_pSelect->GetSelectionBar();
}

CScPage* CScScore::GetCurrentPage(bool caretOnly)
{
    if (CScBar* bar = GetCurrentBar(caretOnly)) {
        // A bar with no page above it falls through to the stored page as well.
        if (auto* page = qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)))
            return page;
    }
    return m_pCurrentPage.data();
}

void CScScore::SetCurrentPage(CScPage* page)
{
    m_pCurrentPage = page;
}

// Works in three steps: find the notes on both sides of x, choose a place between them, then turn
// that place into time and offset. It uses the caret bar directly, so a selection elsewhere has no
// influence.
void CScScore::SetCaretPos(int x)
{
    CScBar* bar = m_pCaretBar.data();
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return;
    unsigned char voice = m_pHeadVoice ? m_pHeadVoice->GetCurrentVoice() : 1;
    if (voice == 0 && !IsScanAppMode())
        voice = 1;
    CScObject* next = nullptr;
    // Either neighbour may be missing: before is the note the caret will follow, next the one it
    // will precede.
    CScObject* before = bar->FindNoteBeforePos(x, voice, &next, true);
    // A measure rest counts as no note before, so the caret goes to the start of the bar instead
    // of behind the rest.
    if (before && before->IsKindOf(ScKind::kRest)) {
        auto* rest = qobject_cast<CScRest*>(before);
        if (rest && rest->IsMeasureRest())
            before = nullptr;
    }
    CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
    // The height scales the caret's distance from the notes. It comes from the system staff, else
    // from the score's size settings, else it is 24.
    const int staffHeight =
        systemStaff ? systemStaff->GetStaffHeightPt() : (m_pHeadSize ? m_pHeadSize->GetStaffHeightPt() : 24);
    int newX = 0;
    if (!before) {
        // Half a staff height before the next note: with the note at 100 and a height of 24 the
        // caret stands at 88. In a bar without notes it stands where time 0 lies.
        newX = next ? next->GetPosX() - staffHeight / 2 : column->GetPosXAtTime(0, 0);
    } else {
        const int beforeX = before->GetPosX();
        if (next) {
            // Halfway between the neighbours: notes at 100 and 140 give 120.
            newX = (beforeX + next->GetPosX()) / 2;
        } else {
            auto* note = qobject_cast<CScBaseNote*>(before);
            // The end of the last note decides the place. In a bar of 1920 ticks an end of 1914
            // exceeds 1913 and takes the first branch, while an end of 1913 still goes to the
            // column's position for that time.
            const int end = before->GetTimePosition() + (note ? note->GetDuration(true) : 0);
            // Within a few ticks of the bar's end the caret stands a little right of the last note instead
            // of at the column's end.
            if (end > bar->GetGuideBarMaxDuration() - 7)
                newX = beforeX + 2 * staffHeight;
            else
                newX = column->GetPosXAtTime(end, 0);
        }
        // A column position left of the note would put the caret in front of the note it should
        // follow, so it moves two staff heights behind it: a note at 200 and a height of 24 give
        // 248.
        if (newX < beforeX)
            newX = beforeX + 2 * staffHeight;
        // Keeps the caret out of the strip at the column's right edge. The limit is applied only
        // when there is a note before the caret.
        const int noteAreaEnd = column->GetViewWidth() - column->GetWidthPreview();
        if (newX > noteAreaEnd)
            newX = noteAreaEnd;
    }
    m_nCaretX = static_cast<short>(newX);
    int remainder = 0;
    // The place is stored as a time plus the distance left over, because x alone would be wrong
    // once the column is spaced anew.
    const short time = column->FindTimeAtPosX(m_nCaretX, false, &remainder);
    // A negative time means none was found at this x. The caret is then tied to time 0 with an
    // offset that may be negative: time 0 at 40 and the caret at 28 give -12.
    if (time < 0) {
        m_nCaretTime = 0;
        m_nCaretOffset = m_nCaretX - column->GetPosXAtTime(0, 0);
    } else {
        m_nCaretTime = time;
        m_nCaretOffset = remainder;
    }
}

// Besides answering x it stores it in m_nCaretX. With time 480 at x 120 and an offset of 6 the
// answer is 126; if re-spacing moves that time to 150, the next call gives 156.
int CScScore::GetCaretTimeSlice(bool caretOnly)
{
    CScBar* bar = GetCurrentBar(caretOnly);
    // The 0 given here cannot be told from a caret that really stands at x 0.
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
    // The time is looked up from the refreshed x, not taken from m_nCaretTime, so it is what the
    // column finds there now. A place with no time counts as 0.
    const short time = column->FindTimeAtPosX(GetCaretTimeSlice(false), false, nullptr);
    return time < 0 ? 0 : time;
}

void CScScore::SetCaretTime(int ticks)
{
    CScBar* bar = GetCurrentBar(false);
    if (!bar)
        return;
    // The column is that of the current bar, which is the selection's bar when there is a
    // selection; SetCaretPlace() uses the caret bar instead.
    CScGuideBar* column = bar->GetSuperGuideBar();
    m_nCaretX = static_cast<short>(column ? column->GetPosXAtTime(static_cast<short>(ticks), 0) : 0);
    // Caret time is kept in 16 bits, so ticks must not exceed 32767, which at 480 per quarter is a
    // little over 68 quarters.
    m_nCaretTime = static_cast<short>(ticks);
    m_nCaretOffset = 0;
}

// Both pointers are written without a test and must not be null.
bool CScScore::GetCaretPlace(int* ticks, int* offset)
{
    CScBar* bar = GetCurrentBar(false);
    if (!bar || bar != m_pCaretBar.data())
        return false;
    *ticks = m_nCaretTime;
    *offset = m_nCaretOffset;
    return true;
}

void CScScore::SetCaretPlace(int ticks, int offset)
{
    CScBar* bar = m_pCaretBar.data();
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    // Time and offset are stored even without a column; x is then 0 until it is worked out again.
    m_nCaretTime = static_cast<short>(ticks);
    m_nCaretOffset = offset;
    m_nCaretX = static_cast<short>(column ? column->GetPosXAtTime(static_cast<short>(ticks), 0) + offset : 0);
}

void CScScore::SetCaretBarAndTime(CScBar* bar, int ticks)
{
    // The bar must be set first, because SetCaretTime() finds its column through GetCurrentBar(),
    // which falls back on the caret bar when nothing is selected.
    m_pCaretBar = bar;
    SetCaretTime(ticks);
    // Cleared first, so that a null bar does not leave the former page as the current one.
    m_pCurrentPage = nullptr;
    if (bar)
        m_pCurrentPage = qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage));
}

void CScScore::SetEditTarget(CScObject* object, bool refresh)
{
    m_pEdit->SetInputTarget(object);
    // The target is read back from the controller, so what is remembered below is the target it
    // now reports, not necessarily the object passed in. While something is selected,
    // GetEditTarget() of the score would hide it.
    object = m_pEdit->GetEditTarget();
    // Without refresh the change stays inside this score: neither the last edit target nor the
    // related scores are touched.
    if (!refresh)
        return;
    SetLastEditTarget(object);
    ClearEditTargetOfRelatedScores(this);
}

// An object that belongs to no score changes nothing; only a null object clears the target.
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
    // Kept in one place for the main score and its part scores, so whichever of them is asked
    // gives the same object. The pointer is guarded and turns null when the object is deleted.
    GetMainScore()->m_pLastEditTarget = object;
}

CScObject* CScScore::GetLastEditTarget()
{
    return GetMainScore()->m_pLastEditTarget.data();
}

// A code that is not in the table, or has no prepare step, gets its data back unchanged, so the
// caller can go on with the result either way.
void* CScScore::PrepareActionData(int code, void* data)
{
    const ScScoreActionOps* ops = FindScoreActionOps(code);
    if (!ops || !ops->prepare)
        return data;
    return ops->prepare(this, code, data);
}

void CScScore::CompleteAction(int code, void* data)
{
    if (const ScScoreActionOps* ops = FindScoreActionOps(code))
        ops->complete(this, code, data);
}

void CScScore::FreeActionData(int code, void* data)
{
    const ScScoreActionOps* ops = FindScoreActionOps(code);
    // Null data is skipped here, so the free steps in the table never receive null.
    if (data && ops && ops->free)
        ops->free(this, code, data);
}
