#include "score/selection/CScEdit.h"

#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditWidgets.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/structure/CScPage.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"

#include <QPoint>

namespace {

enum MouseOperation
{
    kCursor,
    kDown,
    kUp,
    kMove,
    kDouble,
};

constexpr unsigned char kQuarterNote = 3;
constexpr unsigned char kDefaultVelocity = 64;

} // namespace

CScEdit::CScEdit(CScScore* score) : m_pScore(score) {}

CScEdit::~CScEdit()
{
    EndEdit(false);
    if (CScObject* suspended = m_pSuspended.data()) {
        m_pSuspended = nullptr;
        delete suspended;
    }
}

bool CScEdit::IsNoteEditTarget() const
{
    CScObject* object = m_pEditObject.data();
    CScScore* score = m_pScore.data();
    const bool placingNote = object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
    return placingNote && score && !score->GetSelect()->IsAnySelected() && !m_pEditTarget.isNull();
}

void CScEdit::SetInputTarget(CScObject* object)
{
    CScObject* editing = m_pEditObject.data();
    const bool placingNote = editing && (editing->IsKindOf(ScKind::kStem) || editing->IsKindOf(ScKind::kRest));
    if (!placingNote || !object || (!object->IsKindOf(ScKind::kNoteHead) && !object->IsKindOf(ScKind::kRest)))
        object = nullptr;
    CScObject* invalidatedBar = nullptr;
    if (CScObject* old = m_pEditTarget.data()) {
        old->Invalidate();
        invalidatedBar = old->GetSuperObjectOfKind(ScKind::kBar);
        if (invalidatedBar)
            invalidatedBar->Invalidate();
    }
    if (object) {
        CScObject* bar = object->GetSuperObjectOfKind(ScKind::kBar);
        if (bar && bar != invalidatedBar)
            bar->Invalidate();
    }
    m_pEditTarget = object;
}

// ---- edit status ------------------------------------------------------------------------------------------

CScObject* CScEdit::BeginCreateObject(const QMetaObject* meta)
{
    EndEdit(true);
    CScObject* object = CreateScObject(meta, m_pScore.data());
    if (!object)
        return nullptr;
    object->SetEditStarted(false);
    object->SetNoUndoable(true);
    m_pEditObject = object;
    SetInputTarget(nullptr);
    return object;
}

void CScEdit::EndEdit(bool refresh)
{
    CloseEditWidgets();
    if (CScObject* object = m_pEditObject.data()) {
        SuspendEditObject(object);
        m_pEditObject = nullptr;
        // The bar that showed the caret's target is drawn again without it.
        SetInputTarget(nullptr);
    }
    // A rhythm-pattern mark being dragged shows only while a symbol is placed: the marks are drawn anew.
    if (refresh) {
        if (CScScore* score = m_pScore.data())
            score->InvalidateRhythmSlashes();
    }
}

void CScEdit::SuspendEditObject(CScObject* object)
{
    CScObject* old = m_pSuspended.data();
    if (old && old != object) {
        old->SetNoUndoable(true);
        old->SetSuperObject(nullptr);
        old->Delete(false);
    }
    m_pSuspended = object;
}

void CScEdit::ResumeEdit()
{
    if (!m_pEditObject.isNull())
        return;
    if (CScObject* suspended = m_pSuspended.data()) {
        m_pEditObject = suspended;
        m_pSuspended = nullptr;
        suspended->SetEditStarted(false);
        suspended->SetNoUndoable(true);
        m_pEditTarget = nullptr;
        if (CScScore* score = m_pScore.data())
            score->InvalidateRhythmSlashes();
        return;
    }
    auto* chord = qobject_cast<CScStem*>(BeginCreateObject(&CScStem::staticMetaObject));
    if (!chord)
        return;
    chord->SetNoteDuration(kQuarterNote, 0);
    auto* head = qobject_cast<CScNoteHead*>(CreateScObject(&CScNoteHead::staticMetaObject, chord));
    if (!head)
        return;
    head->SetNoUndoable(true);
    head->SetVelocity(kDefaultVelocity);
    chord->AddSubObject(head);
}

// ---- mouse ------------------------------------------------------------------------------------------------

template <typename Call> bool CScEdit::PassMouse(CMDC* dc, QPoint* point, int operation, Call call)
{
    CScObject* object = m_pEditObject.data();
    CScScore* score = m_pScore.data();
    if (!object || !score || !point)
        return false;
    QPoint q = *point;
    QPoint pq = q;
    CScPage* page = score->GetPageAtPoint(&q, &pq);
    if (!page)
        pq = q;
    const bool started = object->IsEditStarted();
    switch (operation) {
    case kCursor:
        if (!page)
            return false;
        break;
    case kDown:
        if (!page)
            return false;
        // Placing an ossia system or a volta bracket keeps the selection it works on.
        if (!object->IsKindOf(ScKind::kOssiaSystem) && !object->IsKindOf(ScKind::kEnding))
            score->GetSelect()->ClearSelection(true);
        object->SetSuperObject(page);
        break;
    case kUp:
        if (page && !started)
            object->SetSuperObject(page);
        break;
    default:
        if (!started) {
            if (!page)
                return false;
            object->SetSuperObject(page);
        }
        break;
    }
    CMFont font;
    CMDCState state(dc);
    if (dc) {
        const int staffHeight = score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt() : 0;
        font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), std::max(1, 4 * staffHeight), dc, 0);
        dc->SelectFont(&font);
    }
    const bool raw = (operation == kUp || operation == kMove || operation == kDouble) && started;
    QPoint passed = raw ? q : pq;
    return call(object, &passed);
}

bool CScEdit::UpdateCursor(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(dc, point, kCursor, [&](CScObject* o, QPoint* p) { return o->SetMouseCursor(dc, p, modifiers); });
}

bool CScEdit::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(dc, point, kDown, [&](CScObject* o, QPoint* p) { return o->MouseDown(dc, p, modifiers); });
}

bool CScEdit::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(dc, point, kUp, [&](CScObject* o, QPoint* p) { return o->MouseUp(dc, p, modifiers); });
}

bool CScEdit::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    // What draws its own picture at the pointer draws it into the edit view.
    if (!dc)
        dc = m_pEditViewDC;
    const bool taken =
        PassMouse(dc, point, kMove, [&](CScObject* o, QPoint* p) { return o->MouseMove(dc, p, modifiers); });
    DrawEditPreview(point);
    return taken;
}

void CScEdit::DrawEditPreview(QPoint* point)
{
    // Until a click places it, the symbol follows the pointer as a moving image in the edit view.
    CScObject* object = m_pEditObject.data();
    CScScore* score = m_pScore.data();
    if (!object || !score || !point || !m_pEditViewDC || object->IsEditStarted() || !object->GetSuperObject())
        return;
    // Chords, rests and clefs show themselves on the staff under the pointer, as their click would place them.
    if (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest) || object->IsKindOf(ScKind::kClef))
        return;
    CMDCState state(m_pEditViewDC);
    CMFont font;
    const int staffHeight = score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt() : 0;
    font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), std::max(1, 4 * staffHeight),
                      m_pEditViewDC, 0);
    m_pEditViewDC->SelectFont(&font);
    const CMPoint old = m_pEditViewDC->SetWindowOrg(CMPoint(point->x(), point->y()));
    object->Draw(m_pEditViewDC, score);
    m_pEditViewDC->SetWindowOrg(old);
}

bool CScEdit::DoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(dc, point, kDouble,
                     [&](CScObject* o, QPoint* p) { return o->MouseDoubleClick(dc, p, modifiers); });
}

// ---- in-place editors -------------------------------------------------------------------------------------

ScInPlaceEditor* CScEdit::GetActiveEditWidget() const
{
    for (const auto* editor : {&m_pTextEdit, &m_pLyricEdit, &m_pChordSymbolEdit, &m_pExpressionEdit, &m_pDynamicEdit,
                               &m_pStaffNameEdit}) {
        if (*editor)
            return editor->get();
    }
    return nullptr;
}

std::unique_ptr<ScInPlaceEditor> CScEdit::Open(int kind, CScObject* object, CScObject* owner, CScObject* bar,
                                               int time, int verse, QRect rect, CMPoint devicePoint, bool flag,
                                               bool loadOnly)
{
    ScEditorRequest request;
    request.nKind = static_cast<ScEditorRequest::Kind>(kind);
    request.pView = m_pEditView;
    request.pViewDC = m_pEditViewDC;
    request.pScore = m_pScore.data();
    request.pObject = object;
    request.pOwner = owner;
    request.pBar = bar;
    request.nTime = time;
    request.nVerse = verse;
    request.rect = rect;
    request.ptDevice = devicePoint;
    request.bFlag = flag;
    request.bLoadOnly = loadOnly;
    return std::unique_ptr<ScInPlaceEditor>(ScEditWidgets::Get()->OpenEditor(request));
}

CMPoint CScEdit::ToDevice(CMPoint point) const
{
    return m_pEditViewDC ? m_pEditViewDC->LPtoDP(point) : point;
}

void CScEdit::InvalidatePageOf(CScObject* object)
{
    if (CScObject* page = object ? object->GetSuperObjectOfKind(ScKind::kPage) : nullptr)
        page->Invalidate();
}

void CScEdit::OpenTextEdit(QRect rect, CScObject* text, int zoom)
{
    CloseEditWidgets();
    m_pTextEdit = Open(ScEditorRequest::kText, text, nullptr, nullptr, 0, 0, rect, CMPoint(), false, false);
    if (m_pTextEdit) {
        m_pTextEdit->SetZoom(zoom);
        m_pTextEdit->SetEditFocus();
    }
}

void CScEdit::LoadTextEdit(CScObject* text, QRect rect, int zoom)
{
    CloseEditWidgets();
    m_pTextEdit = Open(ScEditorRequest::kText, text, nullptr, nullptr, 0, 0, rect, CMPoint(), false, true);
    if (m_pTextEdit)
        m_pTextEdit->SetZoom(zoom);
}

void CScEdit::OpenLyricEdit(CScObject* bar, int time, int verse, int zoom, CScObject* lyric)
{
    CloseEditWidgets();
    m_pLyricEdit = Open(ScEditorRequest::kLyric, lyric, nullptr, bar, time, verse, QRect(), CMPoint(), true, false);
    if (!m_pLyricEdit)
        return;
    m_pLyricEdit->SetZoom(zoom);
    m_pLyricEdit->SetEditFocus();
    RecreateLyricCtrl();
    InvalidatePageOf(bar);
    ScEditWidgets::Get()->HideCaretAndRefreshViews();
}

void CScEdit::LoadLyricEdit(CScObject* bar, int time, int verse, CScObject* lyric)
{
    CloseEditWidgets();
    m_pLyricEdit = Open(ScEditorRequest::kLyric, lyric, nullptr, bar, time, verse, QRect(), CMPoint(), true, true);
}

void CScEdit::RecreateLyricCtrl()
{
    m_pLyricCtrl.reset();
    m_pLyricCtrl = Open(ScEditorRequest::kLyricStrip, nullptr, nullptr, nullptr, 0, 0, QRect(), CMPoint(), false, false);
}

void CScEdit::OpenChordSymbolEdit(CScObject* bar, CScObject* object, int zoom, bool flag)
{
    if (!object)
        return;
    CloseEditWidgets();
    m_pChordSymbolEdit =
        Open(ScEditorRequest::kChordSymbol, object, nullptr, bar, 0, 0, QRect(), CMPoint(), flag, false);
    if (!m_pChordSymbolEdit)
        return;
    m_pChordSymbolEdit->SetZoom(zoom);
    InvalidatePageOf(bar);
    ScEditWidgets::Get()->HideCaretAndRefreshViews();
}

void CScEdit::OpenExpressionEdit(CMPoint point, CScObject* expression, int zoom)
{
    CloseEditWidgets();
    m_pExpressionEdit = Open(ScEditorRequest::kExpression, expression, nullptr, nullptr, 0, 0, QRect(),
                             ToDevice(point), false, false);
    if (m_pExpressionEdit)
        m_pExpressionEdit->SetZoom(zoom);
}

void CScEdit::OpenDynamicEdit(CMPoint point, CScObject* owner, CScObject* dynamic, int zoom)
{
    CloseEditWidgets();
    m_pDynamicEdit =
        Open(ScEditorRequest::kDynamic, dynamic, owner, nullptr, 0, 0, QRect(), ToDevice(point), false, false);
    if (m_pDynamicEdit)
        m_pDynamicEdit->SetZoom(zoom);
}

void CScEdit::OpenStaffNameEdit(CMPoint point, CScObject* staffName, int zoom)
{
    CloseEditWidgets();
    m_pStaffNameEdit =
        Open(ScEditorRequest::kStaffName, staffName, nullptr, nullptr, 0, 0, QRect(), ToDevice(point), false, false);
    if (m_pStaffNameEdit)
        m_pStaffNameEdit->SetZoom(zoom);
}

void CScEdit::CloseEditWidgets()
{
    // Each editor is taken out of its field before it commits: a commit runs a transaction that may end
    // up here again.
    auto commitAndClose = [](std::unique_ptr<ScInPlaceEditor>& field) {
        std::unique_ptr<ScInPlaceEditor> editor = std::move(field);
        if (editor)
            editor->CloseEdit();
    };
    commitAndClose(m_pTextEdit);
    commitAndClose(m_pLyricEdit);
    if (std::unique_ptr<ScInPlaceEditor> strip = std::move(m_pLyricCtrl))
        strip->Repaint();
    commitAndClose(m_pChordSymbolEdit);
    commitAndClose(m_pExpressionEdit);
    commitAndClose(m_pDynamicEdit);
    commitAndClose(m_pStaffNameEdit);
}

void CScEdit::ForgetEditWidget(ScInPlaceEditor* editor)
{
    for (auto* field : {&m_pTextEdit, &m_pLyricEdit, &m_pChordSymbolEdit, &m_pExpressionEdit, &m_pDynamicEdit,
                        &m_pStaffNameEdit, &m_pLyricCtrl}) {
        if (editor && field->get() == editor)
            (void)field->release();
    }
}

void CScEdit::MoveEditWidgets(int dx, int dy)
{
    for (auto* editor : {&m_pTextEdit, &m_pLyricEdit, &m_pChordSymbolEdit, &m_pExpressionEdit, &m_pDynamicEdit,
                         &m_pStaffNameEdit}) {
        if (*editor)
            (*editor)->MoveBy(dx, dy);
    }
    if (m_pLyricCtrl)
        m_pLyricCtrl->UpdatePosition();
}
