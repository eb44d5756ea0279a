// Frame operations that no menu command calls yet: the voice command on the selection, the hidden-objects
// switch, the score lock, rebuilding a part score and adding the selection to the user's symbol library.

#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "editor/CUserSymbolLibrary.h"
#include "editor/services/FrameCommandHost.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadVoice.h"

#include <QVector>

namespace {

constexpr int kActionNames = 4;

// A frame without a score view is skipped, so callers need not check for one first.
void RefreshViews(CFrameView* frame)
{
    if (CScoreView* view = frame->GetScoreView()) {
        view->RefreshScoreViews(true);
        view->update();
    }
}

// The selection's objects copied into a new symbol, each at its place on its own page, then moved together
// so that the symbol's extent starts at 0,0. Null when the selection holds no object.
CScCustomSymbolMsg* BuildSymbolFromSelection(CScSelect* select)
{
    if (!select || select->GetSelectedCount() == 0)
        return nullptr;
    // The symbol has no parent. This function frees it again on the empty path below; otherwise it
    // passes to the caller.
    auto* symbol = new CScCustomSymbolMsg(nullptr);
    for (int i = 0; i < select->GetSelectedCount(); ++i) {
        CScObject* object = select->GetSelectedObject(i);
        // Null entries and objects that yield no copy are left out, and the rest of the selection
        // still goes into the symbol.
        if (!object)
            continue;
        CScObject* copy = object->Clone(nullptr);
        if (!copy)
            continue;
        // An object in a bar stands where its system staff shows the bar, which its tree position omits.
        CMPoint position = GetPositionOnPages(object);
        // The page's origin is taken off so that the place counts from the page's own corner: an
        // object at 500,1300 on a page at 0,1000 is put at 500,300. An object outside a page keeps
        // its position unchanged.
        if (CScObject* page = object->GetSuperObjectOfKind(ScKind::kPage)) {
            const CMPoint origin = page->GetAbsolutePos();
            position.Offset(-origin.x(), -origin.y());
        }
        symbol->AddSubObject(copy);
        copy->SetPosX(position.x());
        copy->SetPosY(position.y());
    }
    // An empty symbol is possible even with a selection count above zero, when no entry gave a
    // copy.
    CScObject* first = symbol->GetFirstSubObject();
    if (!first) {
        delete symbol;
        return nullptr;
    }
    int left = 0;
    int top = 0;
    // The first member sets both edges whatever their values. Comparing with the starting 0
    // instead would miss an extent that lies wholly right of or below the origin: left edges 40
    // and 25 must give 25, not 0.
    bool any = false;
    for (CScObject* member = first; member; member = member->GetNextObject()) {
        CMRect rect = member->GetBoundRect();
        // The bounds are shifted by the member's own position, so that the edges of different
        // members can be compared; normalizing then makes left and top the smaller edges.
        rect.OffsetRect(member->GetPosX(), member->GetPosY());
        rect.NormalizeRect();
        if (!any || rect.left() < left)
            left = rect.left();
        if (!any || rect.top() < top)
            top = rect.top();
        any = true;
    }
    // A second pass is needed because the smallest edges are known only after the whole first one.
    // Each member moves by the same amount, so the distances between them stay: with left 25,
    // members at x 40 and 30 go to 15 and 5.
    for (CScObject* member = first; member; member = member->GetNextObject()) {
        member->SetPosX(member->GetPosX() - left);
        member->SetPosY(member->GetPosY() - top);
    }
    return symbol;
}

// Compares by identity, not by content. A null list counts as not holding the part score.
bool HoldsPartScore(CScObjectList* list, CScObject* partScore)
{
    for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
        if (sub == partScore)
            return true;
    return false;
}

} // namespace

void CFrameView::ApplyVoiceCommand()
{
    CScScore* score = GetCurrentScore();
    if (!score || !score->GetSelect())
        return;
    CMString name = LoadTableString(kActionNames, 48);
    if (!CScActionProcess::StartProcess(MakeActionCode("Nmcl"), score, &name, true))
        return;
    // A score without voice settings applies voice 0.
    const unsigned char voice = score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
    score->GetSelect()->SetAttribute(MakeActionCode("Nmcl"), voice, nullptr);
    CScActionProcess::EndProcess(true, score, nullptr, true);
    RefreshViews(this);
}

void CFrameView::ToggleHiddenObjects()
{
    // The switch is static and so not tied to one score, but the repaint here reaches this frame's
    // view alone.
    CScScore::SetHiddenObjectsVisible(!CScScore::IsHiddenObjectsVisible());
    if (m_pView)
        m_pView->update();
}

QString CFrameView::ScoreLockQuestion(unsigned char deviceId)
{
    const QString device = deviceId != 0 ? tr("the music device") : QStringLiteral("MIDI");
    return tr("A locked score can be played on %1 but not edited. Lock the score?").arg(device);
}

void CFrameView::ToggleScoreLock()
{
    CScScore* score = GetCurrentScore();
    if (!m_pDoc || !score)
        return;
    // Unlocking asks nothing. Locking asks first, and a refusal returns before the selection, the
    // edit target or the lock is touched.
    if (score->IsScoreLocked()) {
        CMString name = LoadTableString(kActionNames, 44);
        if (CScActionProcess::StartProcess(MakeActionCode("LSco"), score, &name, true)) {
            score->SetScoreLocked(false);
            CScActionProcess::EndProcess(false, nullptr, nullptr, false);
        }
    } else {
        const unsigned char device = score->GetHeadPlay() ? score->GetHeadPlay()->GetDeviceID() : 0;
        if (!FrameCommandHost::Get()->AskYesNo(ScoreLockQuestion(device)))
            return;
        if (CScSelect* select = score->GetSelect())
            select->ClearSelection(true);
        CMString name = LoadTableString(kActionNames, 45);
        if (CScActionProcess::StartProcess(MakeActionCode("LSco"), score, &name, true)) {
            // The edit target is dropped before the lock is set, so that no editing place is left
            // in a score that can no longer be edited.
            score->SetEditTarget(nullptr, true);
            if (m_pView)
                m_pView->unsetCursor();
            score->SetScoreLocked(true);
            CScActionProcess::EndProcess(false, nullptr, nullptr, false);
        }
    }
    if (CScoreView* friendView = m_pView ? m_pView->GetFriendScoreView() : nullptr)
        friendView->Refresh(true);
    RefreshViews(this);
}

// Replaces the shown part score with a newly made one for the same parts, keeping its name, print
// count and place in its list. It does nothing when the main score is shown, because the cast then
// gives null.
void CFrameView::ResetPartScore()
{
    CScScore* current = GetCurrentScore();
    auto* old = qobject_cast<CScPartScore*>(current);
    CScScore* main = old ? old->GetParentScore() : nullptr;
    if (!m_pDoc || !m_pView || !main)
        return;
    CScPartScoreList* list = main->GetDefPartScoreList();
    // The list that holds the old part score also decides how the new one is made. One found in
    // neither list is left alone.
    const bool userList = !HoldsPartScore(list, old);
    if (userList) {
        list = main->GetUsrPartScoreList();
        if (!HoldsPartScore(list, old))
            return;
    }
    QVector<int> parts;
    for (int i = 0; i < old->GetPartCount(); ++i) {
        // The main score needs its own part numbers, not the part score's. Parts with a negative
        // number are dropped: 2, -1, 4 leaves 2 and 4.
        const int inMain = old->GetPartIndexInParentScore(i);
        if (inMain >= 0)
            parts.append(inMain);
    }
    if (parts.isEmpty())
        return;
    FrameCommandHost::Get()->SetChanged();
    // Name and print count are read now because the old part score is gone by the end.
    const CMString partScoreName = old->GetHeadInfo()->GetPartScoreName();
    const unsigned short printCount = old->GetHeadInfo()->GetPrintCount();
    CScActionManager* history = main->GetActionManager();
    // The recording state is kept and put back below whether or not a new part score was made.
    const bool recordable = history ? history->GetActionRecordable() : false;
    if (history) {
        history->Reset();
        history->SetActionRecordable(false);
    }
    CMString name = partScoreName;
    // A user part score takes the whole collected list, a default one just the first part.
    CScPartScore* fresh = userList ? main->CreateUserPartScore(&name, parts.size(), parts.data())
                                   : main->CreatePartScore(parts.first());
    if (fresh) {
        fresh->GetHeadInfo()->SetPrintCount(printCount);
        fresh->GetHeadInfo()->SetPartScoreName(partScoreName);
        main->SetModified(true);
    }
    if (history)
        history->SetActionRecordable(recordable);
    if (!fresh)
        return;
    // The document and the view move to the new score before the old one is removed, so that they
    // do not go on showing a score that has left the list.
    ShowDocumentScore(fresh);
    // The rebuilt part score takes the old one's place; the old one would otherwise answer for the same
    // parts and be saved beside it.
    list->RemoveSubObject(fresh, false);
    list->InsertSubObjectBefore(old, fresh);
    list->RemoveSubObject(old, true);
}

bool CFrameView::AddToUserSymbolLibrary(const QString& libraryPath)
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return false;
    // The symbol is built before the library is read, so an empty selection costs no file access.
    CScCustomSymbolMsg* symbol = BuildSymbolFromSelection(score->GetSelect());
    if (!symbol)
        return false;
    CUserSymbolLibrary library;
    // A failed load stops here, so that Save is not reached with a library holding nothing but the
    // new symbol.
    if (!library.Load(libraryPath)) {
        delete symbol;
        return false;
    }
    // From here on this function no longer frees the symbol, even when saving fails.
    library.Add(symbol);
    return library.Save(libraryPath);
}

void CFrameView::AddToUserSymbols()
{
    AddToUserSymbolLibrary(CUserSymbolLibrary::DefaultPath());
}
