#include "editor/texts/CDynamicEdit.h"

#include "editor/texts/CInPlaceEditorFactory.h"
#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CTextEditView.h"

#include <QMenu>

namespace {

// Device pixels of the box at 100 %: room for the longest kind's letters.
constexpr int kBoxWidth = 120;
constexpr int kBoxHeight = 36;
// Edit action names of the entry's two steps.
constexpr int kActionNameTable = 4;
constexpr int kNamePlace = 194;
constexpr int kNameChange = 359;

} // namespace

CDynamicEdit::CDynamicEdit(const ScEditorRequest& request)
    : m_pScore(request.pScore), m_pDynamic(request.pObject), m_pOwner(request.pOwner),
      m_ptOnPages(request.pViewDC ? request.pViewDC->DPtoLP(request.ptDevice) : request.ptDevice)
{
    InitEdit();
    SetEditStyle(0);
    SetIgnoreSpaceKey(true);
    if (auto* dynamic = qobject_cast<CScDynamicMsg*>(request.pObject)) {
        m_strOriginal = dynamic->GetDynamicText();
        InsertText(m_strOriginal);
        // The box shows the letters: the mark under it is not drawn meanwhile, or both would show while
        // the box holds other letters.
        dynamic->Invalidate();
        dynamic->SetInPlaceEdited(true);
    }
    SetChanged(false);
}

CDynamicEdit::~CDynamicEdit()
{
    auto* dynamic = qobject_cast<CScDynamicMsg*>(m_pDynamic.data());
    if (dynamic && dynamic->IsInPlaceEdited()) {
        dynamic->SetInPlaceEdited(false);
        dynamic->Invalidate();
    }
}

ScInPlaceEditor* CDynamicEdit::Make(const ScEditorRequest& request)
{
    auto* edit = new CDynamicEdit(request);
    CInPlaceEditorFactory::PlaceOverView(edit, request, kBoxWidth, kBoxHeight);
    // The letters typed are the one thing worked on: the mark typed over is selected alone, and a box opened
    // where no mark is leaves nothing selected (a mark typed over before would stay selected otherwise). No
    // step of its own: the first undo takes back the letters.
    CScSelect* select = request.pScore && !request.bLoadOnly ? request.pScore->GetSelect() : nullptr;
    if (CScObject* dynamic = select ? edit->m_pDynamic.data() : nullptr) {
        if (dynamic->IsSelected() && select->IsMultiSelected())
            select->ClearSelection(false);
        if (!dynamic->IsSelected())
            select->SelectObject(dynamic, 0, false);
    } else if (select) {
        select->ClearSelection(false);
    }
    return edit;
}

bool CDynamicEdit::OnKeyDown(int key, int modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool fresh = m_bFresh;
    m_bFresh = false;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        static const QString kLetters = QStringLiteral("PMFSZR");
        // Consumed without typing: a letter no dynamic uses.
        if (!kLetters.contains(QChar(key))) {
            m_bFresh = fresh;
            return true;
        }
        // The first letter typed into the mark's own letters starts them anew: a dynamic is changed whole.
        if (fresh)
            ClearText();
        return false;
    }
    // Digits and signs make no dynamic either, and its letters stand on one line.
    if ((key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) || key == Qt::Key_Return ||
        key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        m_bFresh = fresh;
        return true;
    }
    return false;
}

void CDynamicEdit::FillDynamicMenu(QMenu* menu)
{
    for (short kind = 1; kind <= CScDynamicMsg::kMaxKind; ++kind) {
        CScDynamicMsg probe;
        probe.SetDynamicKind(kind);
        menu->addAction(QString(probe.GetDynamicText()));
    }
}

bool CDynamicEdit::ApplyDynamicsRow(int row)
{
    if (row < 0 || row >= CScDynamicMsg::kMaxKind)
        return false;
    CScDynamicMsg probe;
    probe.SetDynamicKind(static_cast<short>(row + 1));
    ReplaceText(QString(probe.GetDynamicText()));
    // The letters are chosen whole: a key typed next goes on from them.
    m_bFresh = false;
    return true;
}

bool CDynamicEdit::OnContextMenu(const QPoint& point, int flags)
{
    QMenu menu;
    FillDynamicMenu(&menu);
    if (QAction* chosen = menu.exec(point))
        ApplyDynamicsRow(menu.actions().indexOf(chosen));
    return CMTextEdit::OnContextMenu(point, flags);
}

void CDynamicEdit::CloseEdit()
{
    hide();
    if (m_bClosed)
        return;
    m_bClosed = true;
    CScScore* score = m_pScore.data();
    auto* dynamic = qobject_cast<CScDynamicMsg*>(m_pDynamic.data());
    if (dynamic && dynamic->IsInPlaceEdited()) {
        dynamic->SetInPlaceEdited(false);
        dynamic->Invalidate();
    }
    const QString letters = QString(GetText()).trimmed();
    // Dynamic letters that name no fixed mark ("sfzp") stay as the mark's own text; anything else is refused.
    if (!score || !CScDynamicMsg::IsDynamicText(CMString(letters)))
        return;
    if (dynamic && letters == m_strOriginal)
        return;
    if (!dynamic) {
        // The box was opened where no mark was: the mark its letters name is made there, snapped to the chord
        // or beat as the palette snaps one, so that one undo takes it away again. Opened where no bar was
        // given, it goes to the bar nearest to the box on its page, or, on a page that shows no bar (a blank
        // page), where the box stood, in the page's holder of loose marks.
        auto* bar = qobject_cast<CScBar*>(m_pOwner.data());
        CMPoint at;
        bool inHolder = false;
        if (bar) {
            at = m_ptOnPages - bar->GetPositionOnPages();
        } else {
            bar = BarForTypedMark(score, m_ptOnPages, &at, &inHolder);
            if (!bar)
                return;
        }
        CScDynamicMsg prototype(bar);
        if (CScGuideBar* column = inHolder ? nullptr : bar->GetSuperGuideBar())
            prototype.SetTimePosition(std::max(0, column->FindTimeAtPosX(at.x(), 0, nullptr)));
        prototype.SetOffsetPoint(at.x(), at.y());
        prototype.SetDynamicText(CMString(letters));
        if (!inHolder)
            prototype.PlaceInBar(bar, &at, true, GetKeyModifiers());
        CMString name = LoadTableString(kActionNameTable, kNamePlace);
        const int code = MakeActionCode("MgCr");
        const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
        CScContainerActionData record{bar, &prototype, 0};
        score->CompleteAction(code, &record);
        if (opened)
            CScActionProcess::EndProcess(true, score, &record, true);
        bar->Invalidate();
        return;
    }
    CMString name = LoadTableString(kActionNameTable, kNameChange);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MOFS"), score, &name, true);
    dynamic->Invalidate();
    dynamic->SetDynamicText(CMString(letters));
    dynamic->ResetCachedRect();
    dynamic->Invalidate();
    // The same mark in the other scores takes the letters too.
    if (opened)
        CScActionProcess::EndProcess(true, dynamic, dynamic, true);
}
