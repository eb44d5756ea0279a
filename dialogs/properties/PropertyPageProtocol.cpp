/*
 * Carries a control change of a page into the score as one transaction, and refills the pages from
 * the working view. Both ApplyToSelection forms end in ApplyWithScore, which opens the process,
 * runs the change and closes it; ApplyWithoutCompletion keeps a sequence of its own. In the other
 * direction a CRefillLink runs its page's refill on each change signal of the connected view, and
 * Follow moves the link to another view. The score is looked up anew at each apply, so no score
 * pointer is held between calls.
 */
#include "dialogs/properties/PropertyPageProtocol.h"

#include "editor/CScoreView.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/core/CScActionProcess.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace PropertyPage {

namespace {

// Undo step names of the pages are entries of this string table.
constexpr int kActionNameTable = 4;

// Return and Enter in a spin box or a text field of a page complete what was typed. Claimed here, before the
// main window's actions see them as shortcuts (Return selects the current bar there).
class CompleteNumberOnReturn : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // Qt offers a key as ShortcutOverride to the focused widget before it tries the shortcuts.
        // Accepting it makes the key come back as an ordinary key press, which this filter lets
        // through to the box or field.
        if (pEvent->type() == QEvent::ShortcutOverride) {
            const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
            if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
                pEvent->accept();
                return true;
            }
        }
        return QObject::eventFilter(pWatched, pEvent);
    }
};

CScScore* ScoreWithSelection()
{
    // A score without a selection object counts as no score, so that the apply functions can use
    // GetSelect() unchecked.
    CScScore* pScore = WorkingScore();
    return pScore && pScore->GetSelect() ? pScore : nullptr;
}

} // namespace

CScScore* WorkingScore()
{
    return CScoreView::GetWorkingScore();
}

unsigned char CurrentVoice(const CScScore* pScore)
{
    const CScScoreHeadVoice* pVoice = pScore ? pScore->GetHeadVoice() : nullptr;
    return pVoice ? pVoice->GetCurrentVoice() : 0;
}

bool IsInPlaceEditorOpen(const CScScore* pScore)
{
    const CScEdit* pEdit = pScore ? pScore->GetEdit() : nullptr;
    return pEdit && pEdit->GetActiveEditWidget();
}

bool ApplyToSelection(int nCode, int nNameId, void* pValue)
{
    return ApplyToSelection(nCode, nCode, nNameId, pValue, pValue);
}

bool ApplyToSelection(int nActionCode, int nAttributeCode, int nNameId, void* pValue, void* pRecord)
{
    // Capturing by reference is enough here, since ApplyWithScore runs the change before it
    // returns. The voice is read only once the process is open.
    return ApplyWithScore(nActionCode, nNameId, pRecord, [&](CScScore* pScore) {
        pScore->GetSelect()->SetAttribute(nAttributeCode, CurrentVoice(pScore), pValue);
    });
}

bool ApplyWithScore(int nActionCode, int nNameId, void* pRecord, const std::function<void(CScScore*)>& change)
{
    CScScore* pScore = ScoreWithSelection();
    if (!pScore)
        return false;
    CMString name = LoadTableString(kActionNameTable, nNameId);
    // If the process does not open, neither the change nor EndProcess runs, so the two calls stay
    // paired.
    if (!CScActionProcess::StartProcess(nActionCode, pScore, &name, true))
        return false;
    change(pScore);
    CScActionProcess::EndProcess(true, pScore, pRecord, true);
    return true;
}

bool ApplyWithoutCompletion(int nCode, int nNameId)
{
    CScScore* pScore = ScoreWithSelection();
    if (!pScore)
        return false;
    CMString name = LoadTableString(kActionNameTable, nNameId);
    if (!CScActionProcess::StartProcess(nCode, pScore, &name, true))
        return false;
    CScSelect* pSelect = pScore->GetSelect();
    pSelect->InvalidateItems();
    // Voice 0 addresses every voice, whichever is current, and the null value leaves the code
    // alone to say what is done.
    pSelect->SetAttribute(nCode, 0, nullptr);
    pSelect->InvalidateItems();
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    RefreshWorkingViews();
    return true;
}

bool DelegateToView(void (CScoreView::*pCommand)(int), int nId)
{
    // True says only that the slot was called, not that it changed the score.
    CScoreView* pView = CScoreView::GetWorkingScoreView();
    if (!pView || !pCommand)
        return false;
    (pView->*pCommand)(nId);
    return true;
}

void RefreshWorkingViews()
{
    if (CScoreView* pView = CScoreView::GetWorkingScoreView())
        pView->RefreshScoreViews(false);
}

// ---- Refill link ----

CRefillLink::CRefillLink(QWidget* pPage, std::function<void()> refill) : QObject(pPage), m_refill(std::move(refill))
{
    ConnectTo(CScoreView::GetWorkingScoreView());
}

void CRefillLink::ConnectTo(CScoreView* pView)
{
    // The old connection has to go first: a former view would otherwise go on refilling the page,
    // and a view connected twice would refill it twice for each change.
    disconnect(m_connection);
    m_connection = {};
    m_pView = pView;
    if (pView)
        m_connection = connect(pView, &CScoreView::scoreViewChanged, this, [this](CScoreView*) { Refill(); });
}

bool CRefillLink::Follow()
{
    CScoreView* pView = CScoreView::GetWorkingScoreView();
    // A destroyed view reads as null here, so a new view counts as another one even if it lies at
    // the old one's address.
    if (pView == GetView())
        return false;
    ConnectTo(pView);
    Refill();
    return true;
}

CScoreView* CRefillLink::GetView() const
{
    // The cast holds because ConnectTo is the only writer of m_pView and takes nothing but a
    // CScoreView.
    return static_cast<CScoreView*>(m_pView.data());
}

void CRefillLink::Refill()
{
    if (m_refill)
        m_refill();
}

void FollowWorkingView(QWidget* pWidget)
{
    if (!pWidget)
        return;
    for (CRefillLink* pLink : pWidget->findChildren<CRefillLink*>())
        pLink->Follow();
}

// ---- Set-up ----

void FinishPageSetUp(QWidget* pPage)
{
    // A typed number is one change when it is complete (Enter, or leaving the box), not one per digit:
    // typing 300 is one undo step and never writes 3 and 30 on the way.
    auto* pReturnKey = new CompleteNumberOnReturn(pPage);
    // The searches find only controls that exist by now, so the form has to be built before this
    // call.
    for (QAbstractSpinBox* pBox : pPage->findChildren<QAbstractSpinBox*>()) {
        pBox->setKeyboardTracking(false);
        pBox->installEventFilter(pReturnKey);
    }
    // A typed text (a volta's label, a jump mark's words) is completed by Return the same way.
    for (QLineEdit* pField : pPage->findChildren<QLineEdit*>())
        pField->installEventFilter(pReturnKey);
    ApplySpinBoxPrefixes(pPage);
    ApplyComboStyledDelegates(pPage);
    ApplyComboMaxVisibleItems(pPage);
}

// ---- Refresh event ----

int RefreshEventType()
{
    // Registered once and kept: a new number at each call would make IsRefreshEvent miss the
    // events sent by SendRefreshEvent.
    static const int nType = QEvent::registerEventType();
    return nType;
}

bool IsRefreshEvent(const QEvent* pEvent)
{
    return pEvent && pEvent->type() == RefreshEventType();
}

void SendRefreshEvent(QWidget* pPage)
{
    if (!pPage)
        return;
    // The event may live on the stack because sendEvent delivers it before returning and does not
    // take ownership.
    QEvent event(static_cast<QEvent::Type>(RefreshEventType()));
    QCoreApplication::sendEvent(pPage, &event);
}

bool RetranslatePage(QWidget* pPage)
{
    // The lookup sees only methods known to the meta-object, so Retranslate has to be declared as
    // a slot or invokable and take no arguments.
    if (!pPage || pPage->metaObject()->indexOfMethod("Retranslate()") < 0)
        return false;
    return QMetaObject::invokeMethod(pPage, "Retranslate", Qt::DirectConnection);
}

} // namespace PropertyPage
