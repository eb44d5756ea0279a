// The symbol palettes: a click either changes what is already there (the note being entered, the selection)
// in one undo step, or starts placing a new symbol that the score view then puts down. A click on the
// pressed button of the running placement ends it.

#include "app/window/VorlisWindow.h"

#include "app/window/EditCommandHelpers.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/strings/CMStringList.h"
#include "score/barattributes/CScBarLine.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/barsymbols/CScRepeatMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScMeasSplitMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScTrillMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <memory>

namespace {

// Names of the edit actions (entries of the action-name table).
constexpr int kNameSelection = 1;
// These numbers are only for the texts shown for a step; what a step does is decided by the
// four-letter action codes passed beside them.
constexpr int kNameNoteMark = 106;
constexpr int kNameReplaceDynamic = 252;
constexpr int kNameNoteDynamic = 253;
constexpr int kNameMultiFermata = 329;

using editcommands::ActionName;
using editcommands::CurrentVoice;

void RefreshWorkingView()
{
    if (CScoreView* pView = CScoreView::GetWorkingScoreView())
        pView->RefreshScoreViews(true);
}

// The action the palette's mapper delivers the id for; null when the id has no button.
QAction* MappedButton(QSignalMapper* pMapper, int nId)
{
    // A null mapper or an unmapped id both end as null. The commands then still begin a placement,
    // but a second click cannot be recognised, which is why they test the button before comparing
    // it.
    return pMapper ? qobject_cast<QAction*>(pMapper->mapping(nId)) : nullptr;
}

// The note-mark kind a palette id stands for (ids 1701 onwards).
constexpr int kFirstNoteMarkId = 1701;
// The two trills lie within the id range of the note marks but are line spanners, so OnCmd_Symbol
// has to branch them off before it turns an id into a mark kind.
constexpr int kThinTrillId = 1737;
constexpr int kThickTrillId = 1738;
// Kinds are the id minus 1701, so the two fermatas come from ids 1719 and 1720.
constexpr short kFermataKind = 18;
constexpr short kFermataBelowKind = 19;

// Line spanners of the prototype's kind in the score's bars (the prototype itself not counted).
int CountSpannersLike(CScScore* pScore, CScObject* pPrototype)
{
    // Walks staff by staff and bar by bar through the chain of sub-objects. The staff loop ends at
    // the first null staff, while a null bar is merely skipped.
    int nCount = 0;
    for (int s = 0; CScStaff* pStaff = pScore->GetStaffAt(s); ++s) {
        for (int b = 0; b < pStaff->GetBarCount(); ++b) {
            CScBar* pBar = pStaff->GetBarAt(b);
            for (CScObject* pSub = pBar ? pBar->GetFirstSubObject() : nullptr; pSub;
                 pSub = pSub->GetNextObject()) {
                if (pSub != pPrototype && pSub->IsKindOf(pPrototype->GetObjectKind()))
                    ++nCount;
            }
        }
    }
    return nCount;
}

} // namespace

// Prefers the view being worked in and falls back on the frame's own view. The result can be null,
// so the palette commands test it before they touch the edit or the selection.
CScScore* VorlisWindow::GetWorkingScore() const
{
    CScoreView* pView = CScoreView::GetWorkingScoreView();
    if (!pView && GetFrameView())
        pView = GetFrameView()->GetScoreView();
    return pView ? pView->GetScore() : nullptr;
}

// Unchecks the button remembered so far and remembers the new one; it does not check the new one,
// since the click has already done that. The QPointer turns null by itself if the action is
// destroyed.
static void SwapCheckedAction(QPointer<QAction>& remembered, QAction* pAction)
{
    // On a second click of the same button nothing may be touched: the click has just switched the
    // checked state off, and the octave and hairpin commands read that state to learn that the
    // placement should end.
    if (remembered.data() == pAction)
        return;
    if (remembered)
        remembered->setChecked(false);
    remembered = pAction;
}

// Symbols, hairpins, accidentals and dots each have a slot of their own, so pressing a button of
// one family does not by itself release one of another. Passing null releases the family's button.
void VorlisWindow::SetCheckedSymbolAction(QAction* pAction)
{
    SwapCheckedAction(m_pSymbolAction, pAction);
}

void VorlisWindow::SetCheckedHairpinAction(QAction* pAction)
{
    SwapCheckedAction(m_pHairpinAction, pAction);
}

void VorlisWindow::SetCheckedAccidentalAction(QAction* pAction)
{
    SwapCheckedAction(m_pAccidentalAction, pAction);
}

void VorlisWindow::SetCheckedDotAction(QAction* pAction)
{
    SwapCheckedAction(m_pDotAction, pAction);
}

// Brings all tool buttons back to the unpressed state. It also works without a frame or a view;
// then only the buttons are released.
void VorlisWindow::ReleaseCheckedToolActions()
{
    SetCheckedSymbolAction(nullptr);
    SetCheckedAccidentalAction(nullptr);
    SetCheckedDotAction(nullptr);
    SetCheckedHairpinAction(nullptr);
    // The hand, the eraser and the zoom tool are the score view's, which outlives its document: the next
    // score would meet them still pressed.
    m_ui.actionDrag->setChecked(false);
    m_ui.actionEraser->setChecked(false);
    CFrameView* pFrame = GetFrameView();
    if (CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr) {
        const int nStatus = pView->GetViewStatus();
        // Only the eraser and the zoom tool are sent back to selecting; any other view status is
        // kept.
        if (nStatus == CScoreView::kStatusEraser || nStatus == CScoreView::kStatusZoomTool)
            pView->SetViewStatus(CScoreView::kStatusSelect);
        // The cursor belongs to the unfinished mouse action, so the two are reset together and an
        // idle view keeps its cursor.
        if (pView->GetMouseState() != CScoreView::kMouseIdle) {
            pView->SetMouseState(CScoreView::kMouseIdle);
            pView->unsetCursor();
        }
    }
}

// No palette command marks the project changed itself: pressing or releasing a button only arms or ends a
// placement, and the symbol placed, or the marks given to the selection, are a step of the history, which
// marks the project changed when it is recorded.
CScObject* VorlisWindow::BeginSymbolPlacement(const QMetaObject* pClass, bool bEnd)
{
    CScScore* pScore = GetWorkingScore();
    if (!pScore || !pScore->GetEdit())
        return nullptr;
    CScEdit* pEdit = pScore->GetEdit();
    // Starts the placement even when bEnd is set; the branch below then ends it at once. Null
    // comes back when there is no score, when no object was created or when the placement was
    // ended, so callers must test the result before setting a kind.
    pEdit->BeginCreateObject(pClass);
    CScObject* pObject = pEdit->GetEditObject();
    if (!pObject)
        return nullptr;
    if (bEnd) {
        // The placement just begun must not stay armed: the button was released.
        pEdit->EndEdit(true);
        SetCheckedSymbolAction(nullptr);
        SetCheckedHairpinAction(nullptr);
        return nullptr;
    }
    if (pObject->GetSuperObjectOfKind(ScKind::kPage)) {
        // Passes the object's own present anchoring back to it, 1 or 0, and only if it already
        // lies under a page.
        int nAnchored = pObject->IsPageAnchored() ? 1 : 0;
        pObject->SetAttribute(MakeActionCode("CgSu"), nAnchored, &nAnchored);
    }
    return pObject;
}

// True means the line is in the score and the caller should release its button; false means it
// should go on to a placement. The note being entered is tried before the selection. The prototype
// is only borrowed: it stays the caller's, and must live until this returns.
bool VorlisWindow::ApplySpannerToSelection(CScObject* pPrototype, bool bRestsCount)
{
    CScScore* pScore = GetWorkingScore();
    if (!pScore || !pPrototype)
        return false;
    if (pScore->AttachSpannerToEditNote(qobject_cast<CScMultiBarMsg*>(pPrototype), true)) {
        // The line on the note being entered shows at once, as one put on a selection does.
        RefreshWorkingView();
        return true;
    }
    CScSelect* pSelect = pScore->GetSelect();
    if (!pSelect || pSelect->GetTargetCount() <= 0)
        return false;
    CMString name = pPrototype->GetKindName();
    name += ActionName(kNameSelection);
    // Has to be counted before the command runs. With 3 lines before and 4 after, the answer is
    // true; if the command took one off and 2 remain, it is false.
    const int nBefore = CountSpannersLike(pScore, pPrototype);
    // The command runs whether or not a step was opened here, but EndProcess may follow only a
    // StartProcess that answered true. The other commands in this file that change existing notes
    // keep the same pairing.
    const bool bOpened = CScActionProcess::StartProcess(MakeActionCode("CrMB"), pScore, &name, true);
    // The score's command answers whether it put a line on or took one off; the count says whether it put one on.
    pScore->CreateMultiBarMsgForSelection(pPrototype, false);
    // The part scores repeat the insertion from the prototype when the step closes.
    if (bOpened)
        CScActionProcess::EndProcess(true, pScore, pPrototype, true);
    RefreshWorkingView();
    return CountSpannersLike(pScore, pPrototype) > nBefore;
}

// Begins placing the clef that belongs to the id. The three octave lines share this mapper and are
// passed on first. An id that is not in the table, such as 1403, returns before any button
// changes.
void VorlisWindow::OnCmd_Clef(int nCommandId)
{
    if (nCommandId >= 1421 && nCommandId <= 1423) {
        OnCmd_OctavaSignMsg(nCommandId);
        return;
    }
    struct ClefId
    {
        int nId;
        unsigned char nType;
    };
    // Each pair is a command id and the clef type given to the new object: id 1402 makes a clef of
    // type 10.
    static const ClefId kClefs[] = {{1400, 1}, {1401, 9}, {1402, 10}, {1410, 2}, {1411, 12},
                                    {1415, 3}, {1416, 4}, {1417, 5},  {1418, 6}, {1420, 13}};
    const ClefId* pClef = nullptr;
    for (const ClefId& clef : kClefs) {
        if (clef.nId == nCommandId)
            pClef = &clef;
    }
    CScScore* pScore = GetWorkingScore();
    if (!pScore || !pClef)
        return;
    QAction* pButton = MappedButton(GetSignalMapper("OnCmd_Clef(int)"), nCommandId);
    // Must be read before SetCheckedSymbolAction overwrites the slot; afterwards every click would
    // look like a second click on the same button.
    QAction* pPrevious = m_pSymbolAction;
    SetCheckedSymbolAction(pButton);
    pScore->GetEdit()->BeginCreateObject(&CScClefMsg::staticMetaObject);
    // Beginning the new object first and then ending the edit leaves nothing armed, so a second
    // click needs no knowledge of what was being placed before.
    if (pButton && pButton == pPrevious) {
        pScore->GetEdit()->EndEdit(true);
        SetCheckedSymbolAction(nullptr);
        return;
    }
    if (auto* pNew = qobject_cast<CScClefMsg*>(pScore->GetEdit()->GetEditObject()))
        pNew->SetClefType(pClef->nType);
}

// Tries to put the line on the note being entered or on the selection, and arms a placement only
// if that did not insert one.
void VorlisWindow::OnCmd_OctavaSignMsg(int nCommandId)
{
    // The buttons are registered with the clef mapper, since these ids arrive through OnCmd_Clef;
    // a mapper of this method's own name would not find them.
    QAction* pButton = MappedButton(GetSignalMapper("OnCmd_Clef(int)"), nCommandId);
    SetCheckedSymbolAction(pButton);
    // The swap above leaves a repeated button alone, so an unchecked state here means the user has
    // just released it.
    if (pButton && !pButton->isChecked()) {
        BeginSymbolPlacement(&CSc8VABMsg::staticMetaObject, true);
        return;
    }
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return;
    // Id 1421 gives kind 0, 1422 gives 1 and 1423 gives 4; the kinds do not follow from the id by
    // subtraction.
    const unsigned char nKind = nCommandId == 1422 ? 1 : nCommandId == 1423 ? 4 : 0;
    auto pPrototype = std::make_unique<CSc8VABMsg>(pScore);
    pPrototype->SetKind(nKind);
    const bool bInserted = ApplySpannerToSelection(pPrototype.get(), false);
    // The prototype is gone before a placement begins. The placed line is a separate object
    // created by the edit, which is why its kind is set again below.
    pPrototype.reset();
    if (bInserted) {
        // Put in at the selection: no placement follows, so the button is released.
        SetCheckedSymbolAction(nullptr);
        return;
    }
    if (auto* pLine = qobject_cast<CSc8VABMsg*>(BeginSymbolPlacement(&CSc8VABMsg::staticMetaObject, false)))
        pLine->SetKind(nKind);
}

// Shared by both hairpin buttons, which differ only in bInversed. A pressed symbol button is
// released first, since symbols and hairpins are remembered in separate slots.
void VorlisWindow::RunHairpinCommand(QAction* pButton, bool bInversed)
{
    SetCheckedSymbolAction(nullptr);
    SetCheckedHairpinAction(pButton);
    if (pButton && !pButton->isChecked()) {
        BeginSymbolPlacement(&CScCrescendoMsg::staticMetaObject, true);
        return;
    }
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return;
    auto pPrototype = std::make_unique<CScCrescendoMsg>(pScore);
    pPrototype->SetInversed(bInversed);
    pPrototype->SetClosed(false);
    const bool bInserted = ApplySpannerToSelection(pPrototype.get(), false);
    pPrototype.reset();
    if (bInserted) {
        SetCheckedHairpinAction(nullptr);
        return;
    }
    if (auto* pHairpin =
            qobject_cast<CScCrescendoMsg*>(BeginSymbolPlacement(&CScCrescendoMsg::staticMetaObject, false))) {
        // The edit made this object itself and knows nothing of the prototype, so both settings
        // have to be repeated on it.
        pHairpin->SetInversed(bInversed);
        pHairpin->SetClosed(false);
        SetCheckedHairpinAction(pButton);
    }
}

void VorlisWindow::OnCmd_CresendoMsg()
{
    RunHairpinCommand(m_ui.actionCresendoMsg, false);
}

void VorlisWindow::OnCmd_DeCresendoMsg()
{
    RunHairpinCommand(m_ui.actionDeCresendoMsg, true);
}

// Tries four targets in a fixed order: a selection made up only of dynamics is changed in place,
// then the note being entered gets the dynamic, then selected notes, and only if none applies does
// a placement begin. Only that last case returns an object; null therefore also covers a finished
// change.
CScObject* VorlisWindow::ManageDynamic_OnCmd(short nKind)
{
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return nullptr;
    CScSelect* pSelect = pScore->GetSelect();
    CScEdit* pEdit = pScore->GetEdit();
    const unsigned char nVoice = CurrentVoice(pScore);

    if (pSelect && pSelect->IsAnySelected() && pSelect->IsAllOfKind(ScKind::kDynamic) &&
        !pEdit->GetDynamicEdit()) {
        CMString name = ActionName(kNameReplaceDynamic);
        const bool bOpened = CScActionProcess::StartProcess(MakeActionCode("RpDy"), pScore, &name, true);
        // The two calls bracket the change, so the view learns of the items both as they were and
        // as they have become.
        pSelect->InvalidateItems();
        pSelect->SetAttribute(MakeActionCode("RpDy"), nVoice, &nKind);
        pSelect->InvalidateItems();
        if (bOpened)
            CScActionProcess::EndProcess(true, pScore, &nKind, true);
        RefreshWorkingView();
        return nullptr;
    }

    if (pEdit->IsNoteEditTarget()) {
        // The dynamic goes to the chord, not to the single head. A target that is no note head, or
        // a head without a stem, falls through to the selection and then to the placement.
        if (auto* pHead = qobject_cast<CScNoteHead*>(pEdit->GetEditTarget())) {
            if (CScStem* pChord = pHead->GetSuperStem()) {
                CMString name = ActionName(kNameNoteDynamic);
                const bool bOpened =
                    CScActionProcess::StartProcess(MakeActionCode("Mnmd"), pScore, &name, true);
                pChord->SetAttribute(MakeActionCode("Mnmd"), 0, &nKind);
                // The related scores take the dynamic through their selections, which mirror this one.
                if (bOpened)
                    CScActionProcess::EndProcess(true, pScore, &nKind, true);
                RefreshWorkingView();
                return nullptr;
            }
        }
    }

    // One stem or note head in the selection is enough; rests do not count here, unlike for the
    // marks in OnCmd_Symbol.
    if (pSelect && (pSelect->GetFirstSelectedObject(ScKind::kStem, 0) ||
                    pSelect->GetFirstSelectedObject(ScKind::kNoteHead, 0))) {
        if (GetFrameView())
            GetFrameView()->SelectArrowTool();
        CMString name = ActionName(kNameNoteDynamic);
        const bool bOpened = CScActionProcess::StartProcess(MakeActionCode("Mnmd"), pScore, &name, true);
        pSelect->SetAttribute(MakeActionCode("Mnmd"), nVoice, &nKind);
        if (bOpened)
            CScActionProcess::EndProcess(true, pScore, &nKind, true);
        // The dynamic is already on the notes, so no placement follows for the button to stand
        // for.
        SetCheckedSymbolAction(nullptr);
        RefreshWorkingView();
        return nullptr;
    }

    pEdit->BeginCreateObject(&CScDynamicMsg::staticMetaObject);
    auto* pDynamic = qobject_cast<CScDynamicMsg*>(pEdit->GetEditObject());
    if (pDynamic)
        pDynamic->SetDynamicKind(nKind);
    return pDynamic;
}

void VorlisWindow::OnCmd_Dynamic(int nCommandId)
{
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return;
    QAction* pButton = MappedButton(GetSignalMapper("OnCmd_Dynamic(int)"), nCommandId);
    QAction* pPrevious = m_pSymbolAction;
    SetCheckedSymbolAction(pButton);
    // The kind is the distance from id 1429: 1429 gives 0 and 1435 gives 6. It runs on a second
    // click too, and the block below then ends the edit.
    ManageDynamic_OnCmd(static_cast<short>(nCommandId - 1429));
    if (pButton && pButton == pPrevious) {
        // The second click on the pressed button: the placement ends and leaves no dynamic behind.
        pScore->GetEdit()->EndEdit(true);
        SetCheckedSymbolAction(nullptr);
    }
}

// Arms a repeat sign of the given kind and returns it, or null without a score or a created
// object. Buttons are the caller's business.
CScObject* VorlisWindow::ManageRepeat_OnCmd(short nKind)
{
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return nullptr;
    pScore->GetEdit()->BeginCreateObject(&CScRepeatMsg::staticMetaObject);
    auto* pRepeat = qobject_cast<CScRepeatMsg*>(pScore->GetEdit()->GetEditObject());
    if (pRepeat)
        pRepeat->SetKind(nKind);
    return pRepeat;
}

void VorlisWindow::OnCmd_MeasTool_Repeat(int nCommandId)
{
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return;
    QAction* pButton = MappedButton(GetSignalMapper("OnCmd_MeasTool_Repeat(int)"), nCommandId);
    QAction* pPrevious = m_pSymbolAction;
    SetCheckedSymbolAction(pButton);
    if (nCommandId != 1464 && nCommandId != 1465)
        return;
    // Id 1464 gives kind 0 and 1465 gives kind 1.
    ManageRepeat_OnCmd(nCommandId == 1464 ? 0 : 1);
    if (pButton && pButton == pPrevious) {
        pScore->GetEdit()->EndEdit(true);
        SetCheckedSymbolAction(nullptr);
    }
}

void VorlisWindow::OnCmd_Repeat(int nCommandId)
{
    // The staff's own bar reprise sign (not the bar repeat of the palette, which empties its bars): 1460 the
    // one-bar sign, 1461 the two-bar sign.
    if (nCommandId != 1460 && nCommandId != 1461)
        return;
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return;
    pScore->GetEdit()->BeginCreateObject(&CScMeasReprizeMsg::staticMetaObject);
    // The kind is the distance from 1460, so the one-bar sign is 0 and the two-bar sign 1. No
    // button is tracked for this command, so a second click simply begins again.
    if (auto* pSign = qobject_cast<CScMeasReprizeMsg*>(pScore->GetEdit()->GetEditObject()))
        pSign->SetKind(static_cast<short>(nCommandId - 1460));
}

// The placement family whose re-click ends the placement.
// Answers the object being placed, or null when the click ended the placement or there is no score.
static CScObject* PlaceFromButton(VorlisWindow* pWindow, QAction* pButton, const QMetaObject* pClass,
                                  CScScore* pScore, QAction* pPrevious)
{
    // From here on m_pSymbolAction holds the new button, so pPrevious has to be the value the
    // caller read beforehand.
    pWindow->SetCheckedSymbolAction(pButton);
    pScore->GetEdit()->BeginCreateObject(pClass);
    if (pButton && pButton == pPrevious) {
        pScore->GetEdit()->EndEdit(true);
        pWindow->SetCheckedSymbolAction(nullptr);
        return nullptr;
    }
    return pScore->GetEdit()->GetEditObject();
}

void VorlisWindow::OnCmd_Bar(int nCommandId)
{
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return;
    QAction* pButton = MappedButton(GetSignalMapper("OnCmd_Bar(int)"), nCommandId);
    // The old button is passed as a plain pointer, read when the call is made; handing over the
    // member itself would show the button just pressed and end every placement at once.
    CScObject* pPlaced =
        PlaceFromButton(this, pButton, &CScBarLine::staticMetaObject, pScore, m_pSymbolAction.data());
    // A negative answer means the command has no bar line kind of its own, and the new line then
    // keeps the kind it was created with.
    const int nKind = CScBarLine::GetKindOfCommand(nCommandId);
    if (auto* pLine = qobject_cast<CScBarLine*>(pPlaced); pLine && nKind >= 0)
        pLine->SetKind(static_cast<unsigned char>(nKind));
}

// The id serves only to find the button. The placed object gets no further setting, so the result
// is not needed.
void VorlisWindow::OnCmd_Arpeggio1(int nCommandId)
{
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return;
    QAction* pButton = MappedButton(GetSignalMapper("OnCmd_Arpeggio1(int)"), nCommandId);
    PlaceFromButton(this, pButton, &CScArpeggioMsg::staticMetaObject, pScore, m_pSymbolAction.data());
}

void VorlisWindow::OnCmd_Normal(int nCommandId)
{
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return;
    QAction* pButton = MappedButton(GetSignalMapper("OnCmd_Normal(int)"), nCommandId);
    QAction* pPrevious = m_pSymbolAction;
    SetCheckedSymbolAction(pButton);
    pScore->GetEdit()->BeginCreateObject(&CScSingleMarkMsg::staticMetaObject);
    // The kind is the distance from id 1280, so 1283 gives 3. It is set before the test for a
    // second click; in that case EndEdit ends the placement anyway.
    if (auto* pMark = qobject_cast<CScSingleMarkMsg*>(pScore->GetEdit()->GetEditObject()))
        pMark->SetKind(static_cast<short>(nCommandId - 1280));
    if (pButton && pButton == pPrevious) {
        pScore->GetEdit()->EndEdit(true);
        SetCheckedSymbolAction(nullptr);
    }
}

// Handles two families: the trills, which are lines over a selection, and the note marks. A mark
// goes first to the note being entered, then to selected notes and rests, and only without either
// is a placement armed.
void VorlisWindow::OnCmd_Symbol(int nCommandId)
{
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return;
    QAction* pButton = MappedButton(GetSignalMapper("OnCmd_Symbol(int)"), nCommandId);
    // Evaluated before the slot is overwritten, for the same reason as pPrevious in the other
    // commands, and used by both placement branches below.
    const bool bReclick = pButton && pButton == m_pSymbolAction.data();
    SetCheckedSymbolAction(pButton);
    CScEdit* pEdit = pScore->GetEdit();

    if (nCommandId == kThinTrillId || nCommandId == kThickTrillId) {
        const bool bThick = nCommandId == kThickTrillId;
        auto pPrototype = std::make_unique<CScTrillMsg>(pScore);
        pPrototype->SetThicked(bThick);
        const bool bInserted = ApplySpannerToSelection(pPrototype.get(), false);
        pPrototype.reset();
        if (bInserted)
            return;
        // Reached only when no trill was put on the note being entered or the selection; a second
        // click then ends the placement instead of giving the trill its form.
        pEdit->BeginCreateObject(&CScTrillMsg::staticMetaObject);
        if (bReclick) {
            pEdit->EndEdit(true);
            SetCheckedSymbolAction(nullptr);
        } else if (auto* pTrill = qobject_cast<CScTrillMsg*>(pEdit->GetEditObject())) {
            pTrill->SetThicked(bThick);
        }
        return;
    }

    short nKind = static_cast<short>(nCommandId - kFirstNoteMarkId);
    // While a note is being entered the click belongs to it alone: the branch returns even if no
    // chord or rest was found, so it never turns into a placement or reaches the selection.
    if (pEdit->IsNoteEditTarget()) {
        CScObject* pTarget = pEdit->GetEditTarget();
        CScObject* pNote = nullptr;
        // A mark belongs to the whole chord, so a note head is replaced by its stem; a rest takes
        // the mark itself.
        if (auto* pHead = qobject_cast<CScNoteHead*>(pTarget))
            pNote = pHead->GetSuperStem();
        else if (pTarget && pTarget->IsKindOf(ScKind::kRest))
            pNote = pTarget;
        if (pNote) {
            CMString name = ActionName(kNameNoteMark);
            const bool bOpened = CScActionProcess::StartProcess(MakeActionCode("Mnmk"), pScore, &name, true);
            // The chord's own mark command takes a dynamic at its time off and gives it back as its note
            // dynamic.
            pNote->SetAttribute(MakeActionCode("Mnmk"), 0, &nKind);
            if (bOpened)
                CScActionProcess::EndProcess(true, pScore, &nKind, true);
        }
        RefreshWorkingView();
        return;
    }

    CScSelect* pSelect = pScore->GetSelect();
    // Any one stem, note head or rest will do. Rests count here because they can carry a mark such
    // as a fermata.
    const bool bSelected = pSelect && (pSelect->GetFirstSelectedObject(ScKind::kStem, 0) ||
                                       pSelect->GetFirstSelectedObject(ScKind::kNoteHead, 0) ||
                                       pSelect->GetFirstSelectedObject(ScKind::kRest, 0));
    if (!bSelected) {
        pEdit->BeginCreateObject(&CScNoteMarkMsg::staticMetaObject);
        if (bReclick) {
            pEdit->EndEdit(true);
            SetCheckedSymbolAction(nullptr);
        } else if (auto* pMark = qobject_cast<CScNoteMarkMsg*>(pEdit->GetEditObject())) {
            pMark->SetKind(nKind);
        }
        return;
    }

    if (nKind == kFermataKind || nKind == kFermataBelowKind) {
        // Mark kind 18 becomes 1 and kind 19 becomes 2. Fermatas go through the score's own toggle
        // and not through the selection's attribute, and the step is closed with this value, not
        // with nKind.
        unsigned char nFermata = nKind == kFermataKind ? 1 : 2;
        CMString name = ActionName(kNameMultiFermata);
        const bool bOpened = CScActionProcess::StartProcess(MakeActionCode("MDFe"), pScore, &name, true);
        pScore->ToggleFermata(nFermata);
        if (bOpened)
            CScActionProcess::EndProcess(true, pScore, &nFermata, true);
    } else {
        if (GetFrameView())
            GetFrameView()->SelectArrowTool();
        CMString name = ActionName(kNameNoteMark);
        const bool bOpened = CScActionProcess::StartProcess(MakeActionCode("Mnmk"), pScore, &name, true);
        pSelect->SetAttribute(MakeActionCode("Mnmk"), CurrentVoice(pScore), &nKind);
        if (bOpened)
            CScActionProcess::EndProcess(true, pScore, &nKind, true);
    }
    // Both ways above worked on existing notes, so nothing is left to place and the button is
    // released.
    SetCheckedSymbolAction(nullptr);
    RefreshWorkingView();
}

// Unlike the other placements this one looks at the running edit first: a second click ends it, a
// long rest already being placed is kept, and anything else is replaced by a new long rest.
void VorlisWindow::OnCmd_LongRest()
{
    QAction* pPrevious = m_pSymbolAction;
    QAction* pButton = m_ui.pushButton_NoteTool_LongRest;
    SetCheckedSymbolAction(pButton);
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return;
    CScEdit* pEdit = pScore->GetEdit();
    if (pEdit->IsEditStatus()) {
        // The second click counts only while an edit is running. If the edit ended in some other
        // way and the button is still remembered, the click begins a new long rest.
        if (pButton == pPrevious) {
            pEdit->EndEdit(true);
            SetCheckedSymbolAction(nullptr);
            return;
        }
        // The object in hand is already a long rest, so it is not created anew; only a pressed dot
        // button is released.
        if (pEdit->GetEditObject()->IsKindOf(ScKind::kLongRest))
            SetCheckedDotAction(nullptr);
        else
            pEdit->BeginCreateObject(&CScLongRest::staticMetaObject);
    } else {
        pEdit->BeginCreateObject(&CScLongRest::staticMetaObject);
    }
    RefreshWorkingView();
}

void VorlisWindow::OnCmd_MeasureSplitBar()
{
    CScScore* pScore = GetWorkingScore();
    if (!pScore)
        return;
    QAction* pPrevious = m_pSymbolAction;
    QAction* pButton = m_ui.pushButton_MeasTool_Bar_Split;
    SetCheckedSymbolAction(pButton);
    pScore->GetEdit()->BeginCreateObject(&CScMeasSplitMsg::staticMetaObject);
    // The button comes straight from the window's form and not from a mapper, so no null test is
    // needed before the comparison.
    if (pButton == pPrevious) {
        pScore->GetEdit()->EndEdit(true);
        SetCheckedSymbolAction(nullptr);
    }
}
