#include "score/selection/CScSelect.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/graphics/CScBaseGraphicMsg.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "score/midievents/CScMIDIEventMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/placement/MarkPlacement.h"
#include "score/rhythm/CScRhythmMsg.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelectItem.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/selection/CScSelectRectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScLayoutMarkMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/SystemStaffBars.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include "foundation/shortkeys/CShortKeyPress.h"

#include <QPoint>
#include <QPointer>

#include <algorithm>

// The mouse share of the selection, as far as the score's interaction needs it: a press goes to the items,
// then to the bar under the pointer on its page, whose objects decide; the object that takes it receives the
// moves and the release. A symbol that takes a press is selected by the click rule; when it does not drag
// itself, the selection drags it: every move re-anchors it under the pointer, and the release puts it into
// the bar it ends in, the whole drag one undo step. Notes, rests and heads select and drag themselves. A
// press that nothing takes starts a rubber band; its release selects the objects lying wholly inside (no
// modifier: instead of the selection) or clears the selection when the pointer did not move. Bars are picked
// as ranges: a press in the margin left of a staff takes its bars of the system, a double click there every
// staff of the system, and a double click on the empty lines of a bar that bar (Shift or Ctrl: up to it).

namespace {

// Modifier kinds of the pointer: Alt alone (duplicate, keep a rubber band), Shift or Ctrl (add), Alt+Shift.
constexpr int kKindAlt = 5;
constexpr int kKindShiftOrCtrl = 7;
constexpr int kKindAltShiftBand = 8;
constexpr int kKindAltBand = 10;
constexpr int kDragActionCode = MakeActionCode("MgMv");
constexpr int kCopyActionCode = MakeActionCode("OPst");
constexpr int kDropActionCode = MakeActionCode("OSst");
constexpr int kKindAltShift = 6;
// How far left of a system staff's first bar a press still picks the staff's bars.
constexpr int kStaffMarginWidth = 40;
constexpr int kEditActionNames = 4;
constexpr int kDragActionName = 178;
constexpr int kNameMoveRhythm = 186;
constexpr int kNameMoveMeasureRepeat = 188;
constexpr int kNameClear = 146;
constexpr int kNameDuplicate = 147;
constexpr int kNameRubberBand = 148;
constexpr int kNameGroupMove = 254;
constexpr int kMessages = 5;
constexpr int kMessageRhythmNeedsBar = 89;
constexpr int kMessageChordSymbolNeedsBar = 91;
constexpr int kMessageMIDIEventNeedsBar = 87;

// Whether a dragged object stands over a staff of its page: the drop finds a bar there.
bool IsOverAStaff(CScObject* object)
{
    auto* page = qobject_cast<CScPage*>(object->GetSuperObjectOfKind(ScKind::kPage));
    CScObject* found = nullptr;
    CMPoint local;
    const bool over =
        page && object->FindDropTarget(page, GetPositionOnPages(object) - page->GetAbsolutePos(), &found, &local);
    if (page)
        page->SetTempSystemStaff(nullptr);
    return over;
}
// Qt's size-all and closed-hand cursor shapes.
constexpr int kCursorSizeAll = 9;
constexpr int kCursorClosedHand = 18;

bool IsChordOrRestOrHead(CScObject* object)
{
    return object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest) ||
           object->IsKindOf(ScKind::kNoteHead);
}

// What a Shift-drag of several objects moves together.
bool IsGroupMovedKind(CScObject* object)
{
    static const int kinds[] = {ScKind::kText, ScKind::kExpression, ScKind::kNoteMark, ScKind::kChordSymbol,
                                ScKind::kStaffNameAlias, ScKind::kLyric};
    for (int kind : kinds) {
        if (object->IsKindOf(kind))
            return true;
    }
    return false;
}

// The symbols an Alt-press copies to the pointer.
bool IsFreeSymbolKind(CScObject* object)
{
    static const char* const codes[] = {"DYNA", "BRAC", "LINE", "ARPE", "ROTE", "IMAG", "SING", "ELLI", "BEZI",
                                        "ROUN", "BREP", "BEBR", "RUBR", "ChoS", "RECT", "GUIT", "MULT", "TEXT",
                                        "MDEV", "POLY", "MUSY", "Atic", "Expr", "Rhyt", "CuSy"};
    for (const char* code : codes) {
        const int kind = static_cast<unsigned char>(code[0]) | static_cast<unsigned char>(code[1]) << 8 |
                         static_cast<unsigned char>(code[2]) << 16 | static_cast<unsigned>(static_cast<unsigned char>(code[3])) << 24;
        if (object->IsKindOf(kind))
            return true;
    }
    return false;
}

// Moves an object by a distance in its owner's frame (in a bar the offsets from its time and step change).
void MoveObjectBy(CScObject* object, CMPoint offset)
{
    if (MarkPlacement::IsPlacedKind(object))
        object->TakePlacementIntoHand();
    object->SetOffsetPoint(object->GetPosX() + offset.x(), object->GetPosY() + offset.y());
}

bool IsNoteKind(CScObject* object)
{
    return object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest) ||
           object->IsKindOf(ScKind::kNoteHead);
}

// A free drawing symbol hangs in the bar under its origin but may reach over the bars after it in its staff
// line: the earlier bars of the line are asked for such a symbol under a point, the nearest bar first and
// its topmost symbol first. The operation gets the symbol and the point in the symbol's own frame.
template <typename Operation>
bool AskSymbolsOfEarlierBars(CScBar* bar, const QPoint* point, Operation operation)
{
    CScSystemStaff* line = bar ? bar->GetSuperSystemStaff() : nullptr;
    for (CScBar* earlier = bar ? bar->GetPrevBar() : nullptr;
         earlier && earlier->GetSuperSystemStaff() == line; earlier = earlier->GetPrevBar()) {
        const CMPoint origin = earlier->GetPositionOnPages();
        for (CScObject* sub = earlier->GetLastSubObject(); sub; sub = sub->GetPrevObject()) {
            if (!qobject_cast<CScBaseGraphicMsg*>(sub) || !sub->IsVisible())
                continue;
            QPoint local(point->x() - origin.x() - sub->GetPosX(), point->y() - origin.y() - sub->GetPosY());
            if (operation(sub, &local))
                return true;
        }
    }
    return false;
}

} // namespace

void CScSelect::TakePress(CScObject* object, int modifiers)
{
    m_nMouseState = 2;
    if (!object)
        return;
    // The grab offset: where on the object the pointer took hold.
    m_ptMouseDown = m_ptDragStart - GetPositionOnPages(object);
    // A syllable's drag is chosen anew by the first move of each gesture.
    if (auto* lyric = qobject_cast<CScLyricMsg*>(object)) {
        lyric->SetDragMode(-1);
        lyric->GetDragRun().clear();
    }
    if (!IsNoteKind(object) && !IsObjectSelected(object))
        SelectObject(object, modifiers, true);
}

namespace {

// Marks that hang in a bar at a time are made again where they are dropped: the copy joins its new bar as a
// new object, and the one the drag began with is deleted, so that one undo gives back the old mark in its
// old bar whatever the drag did to it on the way.
bool IsReplacedByCopyOnDrop(CScObject* object)
{
    return object->IsKindOf(ScKind::kDynamic) || object->IsKindOf(ScKind::kExpression) ||
           object->IsKindOf(ScKind::kSingleMark) || object->IsKindOf(ScKind::kMeasReprize) ||
           object->IsKindOf(ScKind::kText) || object->IsKindOf(ScKind::kLyric);
}

// ---- Lyric drags. Along its verse line (no Ctrl at the first move) a syllable changes only its place in
// time: it goes into the bar of its system staff under the pointer and keeps its verse. With Ctrl held at
// the first move it goes into the bar under the pointer on any system staff and takes the first verse line
// there that holds no syllable yet, standing where it is dropped. The other members of its hyphen run move
// by the same distance and land on the same line.

constexpr int kLyricPageMargin = 12;

CScSystemStaff* SystemStaffOf(CScObject* object)
{
    auto* bar = qobject_cast<CScBar*>(object->GetSuperObjectOfKind(ScKind::kBar));
    return bar ? bar->GetSuperSystemStaff() : nullptr;
}

// Lyrics stand under their staff: the visible system staff of the page whose top is the nearest at or above
// y (positions on the pages); the page's first one when y lies above them all.
CScSystemStaff* SystemStaffAbove(CScPage* page, int y)
{
    CScSystemStaff* best = nullptr;
    CScSystemStaff* first = nullptr;
    int bestTop = 0;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int i = 0; system && i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* staff = system->GetSystemStaffAt(i);
            CScBar* bar = staff && staff->IsVisible() ? staff->GetFirstBar() : nullptr;
            if (!bar)
                continue;
            if (!first)
                first = staff;
            const int top = bar->GetPositionOnPages().y();
            if (top <= y && (!best || top > bestTop)) {
                best = staff;
                bestTop = top;
            }
        }
    }
    return best ? best : first;
}

// Into the bar at a point of its frame; on the release it joins the bar's chain at its time.
void PutLyricInBar(CScLyricMsg* lyric, CScBar* bar, CMPoint inBar, bool keepLine, int mode)
{
    const int storedY = lyric->CScObject::GetPosY();
    if (auto* list = qobject_cast<CScObjectList*>(lyric->GetSuperObject()))
        list->RemoveSubObject(lyric, false);
    lyric->SetSuperObject(bar);
    lyric->SetOffsetPoint(CMPoint(inBar.x(), keepLine ? storedY : inBar.y()));
    // The x gives the time inside the bar; the chords it is sung on follow from there.
    lyric->SetPosX(inBar.x());
    lyric->SetPosY(keepLine ? storedY : inBar.y());
    lyric->InvalidateNoteList();
    if (mode == 1)
        bar->AddSubObject(lyric);
}

// The first verse line of the system staff without a syllable; -1 when every line has one.
int FirstFreeVerse(CScSystemStaff* staff)
{
    const int verse = staff->GetLyricAreaExtent(false);
    if (verse == 0 && staff->GetVerseLineY(0) != CScSystemStaff::kNoVerseLine)
        return -1;
    return verse;
}

void DragLyric(CScScore* score, CScLyricMsg* lyric, CMPoint target, int modifiers, int mode)
{
    if (lyric->GetDragMode() < 0) {
        lyric->SetDragMode((modifiers & CShortKeyPress::kControl) != 0 ? 1 : 0);
        // The run is found while every member still stands in its bar's chain.
        lyric->GetDragRun().clear();
        int guard = 0;
        for (CScLyricMsg* member = lyric->GetFirstHyphen(); member && guard < 100000;
             member = member->GetNextHyphen(), ++guard) {
            if (member != lyric)
                lyric->GetDragRun().append(member);
        }
        for (CScLyricMsg* member : lyric->GetDragRun())
            score->GetSelect()->AddSelectObject(member, true);
    }
    auto* page = qobject_cast<CScPage*>(lyric->GetSuperObjectOfKind(ScKind::kPage));
    CScSystemStaff* staff = SystemStaffOf(lyric);
    const int startX = GetPositionOnPages(lyric).x();
    CScBar* bar = nullptr;
    CMPoint inBar;
    bool keepLine = true;
    if (lyric->GetDragMode() == 1) {
        QPoint at(target.x(), target.y());
        QPoint local;
        page = score->GetNearestPage(&at, &local);
        if (!page)
            return;
        ClampPointToPage(page, &target, kLyricPageMargin);
        CScSystemStaff* landing = SystemStaffAbove(page, target.y());
        bar = BarOfSystemStaffAtX(landing, target.x());
        if (!bar)
            return;
        inBar = target - bar->GetPositionOnPages();
        const int verse = FirstFreeVerse(landing);
        if (verse >= 0 && verse != lyric->GetVerse())
            lyric->SetVerse(static_cast<short>(verse));
        keepLine = false;
        staff = landing;
    } else {
        if (!page || !staff)
            return;
        ClampPointToPage(page, &target, kLyricPageMargin);
        bar = BarOfSystemStaffAtX(staff, target.x());
        if (!bar)
            return;
        inBar = target - bar->GetPositionOnPages();
    }
    PutLyricInBar(lyric, bar, inBar, keepLine, mode);
    const int distance = GetPositionOnPages(lyric).x() - startX;
    for (const QPointer<CScLyricMsg>& member : lyric->GetDragRun()) {
        if (!member || member->IsDeleted())
            continue;
        member->Invalidate();
        const int x = GetPositionOnPages(member).x() + distance;
        CScBar* memberBar = BarOfSystemStaffAtX(staff, x);
        if (!memberBar)
            continue;
        if (!keepLine && member->GetVerse() != lyric->GetVerse())
            member->SetVerse(lyric->GetVerse());
        const CMPoint memberInBar(x - memberBar->GetPositionOnPages().x(), inBar.y());
        PutLyricInBar(member, memberBar, memberInBar, keepLine, mode);
        if (!keepLine)
            member->SetPosY(lyric->CScObject::GetPosY());
        member->Invalidate();
    }
}

// A part score shows the lyrics of the main score's lines: its drag moves only where the syllable stands
// beside its time, never its bar, time or verse line, whatever keys are held.
void DragLyricInPartScore(CScLyricMsg* lyric, CMPoint target)
{
    auto* page = qobject_cast<CScPage*>(lyric->GetSuperObjectOfKind(ScKind::kPage));
    auto* bar = qobject_cast<CScBar*>(lyric->GetSuperObject());
    if (!page || !bar)
        return;
    ClampPointToPage(page, &target, kLyricPageMargin);
    const int time = lyric->GetTimePosition();
    const short before = lyric->GetTimeSliceOffsetX();
    const short after = static_cast<short>(target.x() - bar->GetPositionOnPages().x() + before - lyric->GetPosX());
    lyric->SetTimeSliceOffsetX(after);
    lyric->SetPosX(lyric->GetPosX() + after - before);
    lyric->SetTimePosition(time);
    lyric->SetTimeSliceOffsetX(after);
}

// After a drag in a part score the selected syllables take their whole hyphen runs with them into the
// selection, as a click on one member would.
void SelectHyphenRunsOfSelectedLyrics(CScSelect* select)
{
    QVector<CScLyricMsg*> lyrics;
    for (CScSelectItem* item : select->GetItems()) {
        auto* objectItem = qobject_cast<CScSelectObjectItem*>(item);
        auto* lyric = objectItem ? qobject_cast<CScLyricMsg*>(objectItem->GetSelectObject()) : nullptr;
        if (lyric && !lyric->IsDeleted())
            lyrics.append(lyric);
    }
    for (CScLyricMsg* lyric : lyrics) {
        int guard = 0;
        for (CScLyricMsg* member = lyric->GetFirstHyphen(); member && guard < 100000;
             member = member->GetNextHyphen(), ++guard) {
            if (!member->IsSelected())
                select->AddSelectObject(member, false);
        }
    }
}

} // namespace

CScObject* CScSelect::ReplaceDroppedMarkByCopy(CScObject* object)
{
    auto* bar = qobject_cast<CScBar*>(object->GetSuperObject());
    if (!IsReplacedByCopyOnDrop(object) || !bar || object->IsPageAnchored())
        return object;
    CScObject* copy = CreateScObject(object->metaObject(), bar);
    if (!copy)
        return object;
    copy->CopyData(object);
    const int time = object->GetTimePosition();
    const short sliceOffset = object->GetTimeSliceOffsetX();
    copy->SetOffsetPoint(object->GetOffsetPoint());
    copy->SetTimePosition(time);
    copy->SetTimeSliceOffsetX(sliceOffset);
    bar->AddSubObject(copy);
    RemoveSelectObject(object, false);
    object->Delete(false);
    AddSelectObject(copy, true);
    if (CScObject::GetCurrentEditObject() == object)
        CScObject::SetCurrentEditObject(copy);
    copy->Invalidate();
    return copy;
}

bool CScSelect::DragObject(CScObject* object, QPoint* point, int modifiers, int mode)
{
    if (IsNoteKind(object))
        return false;
    CScScore* score = OwnScore();
    if (!score || !IsObjectSelected(object))
        return false;
    // A symbol whose gesture moved its drag copy is moved once, at the release, to where the copy stands.
    CScObject* copy = mode == 1 && GetDragSource() == object ? GetPrototype() : nullptr;
    if (!m_bDragTransactionOpen) {
        if (mode == 1 && !copy)
            return false; // a release without a move leaves the object as it was
        const int nameId = object->IsKindOf(ScKind::kRhythm)        ? kNameMoveRhythm
                           : object->IsKindOf(ScKind::kMeasReprize) ? kNameMoveMeasureRepeat
                                                                    : kDragActionName;
        CMString name = LoadTableString(kEditActionNames, nameId);
        if (CScActionManager* manager = score->GetActionManager())
            m_dragCheckpoint = manager->GetCheckpoint();
        m_bDragTransactionOpen = CScActionProcess::StartProcess(kDragActionCode, score, &name, true);
        // A dynamic at a note, stem or rest of its bar belongs to that note: the drag moves it away from the
        // note's place, not to another time.
        if (auto* dynamic = qobject_cast<CScDynamicMsg*>(object)) {
            auto* bar = qobject_cast<CScBar*>(dynamic->GetSuperObject());
            dynamic->SetClosedToStem(bar && bar->FindNoteAt(dynamic->GetTimePosition(), 0));
        }
    }
    object->Invalidate();
    CMPoint target = CMPoint(point->x(), point->y()) - m_ptMouseDown;
    if (copy) {
        // The copy's place has the axis lock and the page's margin in it already.
        target = GetPositionOnPages(copy);
        modifiers = 0;
        m_nObjectMoveStatus = 0;
        object->SetEditStarted(false);
        if (!object->IsBarBoundWhileDragged())
            object->DragMoveTo(score, target, modifiers, 0);
    }
    const bool barBound = object->IsBarBoundWhileDragged();
    auto* lyric = barBound ? nullptr : qobject_cast<CScLyricMsg*>(object);
    auto* partLyric = score->IsPartScore() ? qobject_cast<CScLyricMsg*>(object) : nullptr;
    if (partLyric) {
        DragLyricInPartScore(partLyric, target);
        if (mode == 1) {
            partLyric->SetDragMode(-1);
            SelectHyphenRunsOfSelectedLyrics(this);
        }
    } else if (lyric)
        DragLyric(score, lyric, target, modifiers, mode);
    else
        object->DragMoveTo(score, target, modifiers, mode);
    object->Invalidate();
    if (lyric && mode == 1) {
        const QVector<QPointer<CScLyricMsg>> run = lyric->GetDragRun();
        lyric->GetDragRun().clear();
        lyric->SetDragMode(-1);
        // Each member of the run is made again in the bar it lands in, so that one undo gives the run back.
        for (const QPointer<CScLyricMsg>& member : run) {
            if (member && !member->IsDeleted() && m_bDragTransactionOpen)
                ReplaceDroppedMarkByCopy(member);
        }
    }
    // A rhythm pattern starts in a bar: dropped beyond every staff it goes back where it was, and the drag
    // leaves no step behind.
    if (auto* pattern = mode == 1 && m_bDragTransactionOpen ? qobject_cast<CScRhythmMsg*>(object) : nullptr;
        pattern && !pattern->IsOverAStaff()) {
        m_bDragTransactionOpen = false;
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        if (CScActionManager* manager = score->GetActionManager())
            manager->RollBack(m_dragCheckpoint);
        pattern->Invalidate();
        ScEditorHost::Get()->ShowWarning(LoadTableString(kMessages, kMessageRhythmNeedsBar));
        return true;
    }
    // A MIDI message is played by the staff it stands on: dropped beyond every staff it would sound nowhere, so
    // it goes back where it was, and the drag leaves no step behind.
    if (auto* message = mode == 1 && m_bDragTransactionOpen && !barBound ? qobject_cast<CScMIDIEventMsg*>(object)
                                                                        : nullptr;
        message && !IsOverAStaff(message)) {
        m_bDragTransactionOpen = false;
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        if (CScActionManager* manager = score->GetActionManager())
            manager->RollBack(m_dragCheckpoint);
        message->Invalidate();
        ScEditorHost::Get()->ShowWarning(LoadTableString(kMessages, kMessageMIDIEventNeedsBar));
        return true;
    }
    CScObject* dragged = object;
    if (mode == 1 && m_bDragTransactionOpen && !barBound)
        object = ReplaceDroppedMarkByCopy(object);
    if (mode == 1) {
        if (auto* dynamic = qobject_cast<CScDynamicMsg*>(object))
            dynamic->SetClosedToStem(false);
        // Dropped where another pattern starts, the dragged one takes its place, in the same step.
        if (m_bDragTransactionOpen && object->IsKindOf(ScKind::kRhythm))
            CScRhythmMsg::DeleteRhythmsAtTimeOf(object->GetSuperObject(), object);
    }
    if (mode == 1 && m_bDragTransactionOpen) {
        m_bDragTransactionOpen = false;
        // A mark made again in a bar of the music is made again in the part scores that show that bar: each
        // deletes its copy of the mark (the one it holds selected, as the selection is shared) and copies the
        // new one into its own bar. Syllables keep to their own lines and runs, which the lyric completions
        // carry; a bar the other scores cannot name (the page's holder of symbols off the staves) has no copy.
        auto* bar = qobject_cast<CScBar*>(object->GetSuperObject());
        if (partLyric) {
            CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        } else if (object != dragged && bar && !lyric && IsPartScoreLinkedKind(object) &&
            FindSameObjectInScore(score, bar) == bar) {
            CScContainerActionData record{bar, object, 0};
            CScActionProcess::EndProcess(true, score, &record, true);
        } else {
            CScActionProcess::EndProcess(true, object, nullptr, true);
        }
    }
    return true;
}

bool CScSelect::IsSingleNoteSelection()
{
    return IsObjectSelectMode() && GetItems().size() == 1 && GetFirstSelectedObject(ScKind::kNoteHead, 0);
}

bool CScSelect::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = OwnScore();
    if (!point || !score)
        return false;
    if (CShortKeyPress::CheckModifierKind(modifiers, kKindAlt) && IsAnySelected() && !IsSingleNoteSelection())
        return false;
    // The view asks for the cursor after every move, the moves of a drag too. An object being dragged keeps
    // the part it was taken by and the cursor its drag chose: asked again, a rest or a note would note the
    // part under the pointer in place of the one it drags (none, once the pointer is off its glyph) and stop.
    if (m_nMouseState == 2 && m_bPressedObjectMoved && CScObject::GetCurrentEditObject())
        return true;
    for (CScSelectItem* item : GetItems()) {
        QPoint at = *point;
        if (item->SetMouseCursor(dc, &at, modifiers))
            return true;
    }
    QPoint at = *point;
    QPoint inPage;
    CScPage* page = score->GetPageAtPoint(&at, &inPage);
    if (!page)
        return false;
    if (page->SetMouseCursor(dc, &inPage, modifiers))
        return true;
    CMPoint columnOrigin;
    if (CScTextMsg* text = CScTextMsg::FindColumnTextAt(page, CMPoint(inPage.x(), inPage.y()), &columnOrigin)) {
        QPoint inText(point->x() - columnOrigin.x(), point->y() - columnOrigin.y());
        if (text->SetMouseCursor(dc, &inText, modifiers))
            return true;
    }
    QPoint inMark;
    CScLayoutMarkMsg* mark =
        CScLayoutMarkMsg::FindColumnMarkAt(page, CMPoint(inPage.x(), inPage.y()), &inMark);
    if (mark && mark->SetMouseCursor(dc, &inMark, modifiers))
        return true;
    // The bars hang in their staves, not in the page's lists: a hovering pointer is shown what a press would
    // take there, through the bar under it as MouseDown asks it. Not while an object is pressed: the objects
    // the bar asks note the part under the pointer, and the pressed one would lose the part it drags.
    if (m_nMouseState != 0)
        return false;
    CMPoint onPage(inPage.x(), inPage.y());
    CMPoint local;
    auto cursorIn = [&](CScBar* over) {
        if (!over)
            return false;
        const CMPoint origin = over->GetPositionOnPages();
        QPoint inBar(point->x() - origin.x(), point->y() - origin.y());
        return over->SetMouseCursor(dc, &inBar, modifiers);
    };
    CScBar* bar = page->FindBarAtPoint(&onPage, &local, false, false);
    if (cursorIn(bar))
        return true;
    if (AskSymbolsOfEarlierBars(bar, point, [&](CScObject* symbol, QPoint* inSymbol) {
            return symbol->SetMouseCursor(dc, inSymbol, modifiers);
        }))
        return true;
    // As MouseDown asks it: the staff below the point too, then the page's holder bar.
    CScBar* below = page->FindBarBelowPoint(onPage);
    if (below != bar && cursorIn(below))
        return true;
    CScBar* holder = page->GetAuxiSystemFirstBar();
    return holder != bar && holder != below && cursorIn(holder);
}

bool CScSelect::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = OwnScore();
    if (!point || !score)
        return false;
    const bool altAlone = CShortKeyPress::CheckModifierKind(modifiers, kKindAlt);
    if (IsObjectSelectMode() && altAlone && !IsSingleNoteSelection() && CopyDragSingleObject(point, score))
        return true;
    if (IsObjectSelectMode() && CShortKeyPress::CheckModifierKind(modifiers, kKindAltShift)) {
        CMString name = LoadTableString(kEditActionNames, kNameDuplicate);
        const bool opened = CScActionProcess::StartProcess(kDropActionCode, score, &name, true);
        CMPtrArray records;
        CollectDropCopies(point, &records);
        if (opened)
            CScActionProcess::EndProcess(true, score, &records, true);
        for (int i = 0; i < records.GetSize(); ++i)
            delete static_cast<CScContainerActionData*>(records.GetAt(i));
        return true;
    }
    if (IsAnySelected() && altAlone && (IsRangeSelectMode() || IsObjectSelectMode())) {
        // A copy of the selection at the pointer. It travels in memory: what the user has on the system
        // clipboard stays there.
        CScClipboard clipboard(score);
        clipboard.SetOptionNotePaste(true);
        clipboard.SetMouseGlobalPos(CMPoint(point->x(), point->y()));
        clipboard.PasteBytes(clipboard.CopyToBytes(), true);
        return true;
    }
    CScObject::SetCurrentEditObject(nullptr);
    m_ptDragStart = CMPoint(point->x(), point->y());
    m_ptCurMouse = m_ptDragStart;
    m_bDragTransactionOpen = false;
    m_bPressedObjectMoved = false;
    for (CScSelectItem* item : GetItems()) {
        QPoint at = *point;
        if (item->MouseDown(dc, &at, modifiers)) {
            TakePress(CScObject::GetCurrentEditObject(), modifiers);
            if (CScObject::GetCurrentEditObject())
                SetMouseCursor(dc, point, modifiers);
            return true;
        }
    }
    QPoint inPage;
    QPoint at = *point;
    if (CScPage* page = score->GetPageAtPoint(&at, &inPage)) {
        // The page's own texts lie in no bar: they are asked first, the last drawn first.
        for (CScObject* sub = page->GetLastSubObject(); sub; sub = sub->GetPrevObject()) {
            auto* text = qobject_cast<CScTextMsg*>(sub);
            if (!text || text->IsDeleted() || !text->IsVisible())
                continue;
            QPoint inText = inPage - QPoint(sub->GetOffsetPoint().x(), sub->GetOffsetPoint().y());
            if (text->MouseDown(dc, &inText, modifiers) && CScObject::GetCurrentEditObject() == text) {
                TakePress(text, modifiers);
                SetMouseCursor(dc, point, modifiers);
                return true;
            }
        }
        CMPoint onPage(inPage.x(), inPage.y());
        // Titles and composer lines of a column lie in no list of the page either: the one under the point
        // takes the press, in its own frame where it stands on the page.
        CMPoint columnOrigin;
        if (CScTextMsg* text = CScTextMsg::FindColumnTextAt(page, onPage, &columnOrigin)) {
            QPoint inText(point->x() - columnOrigin.x(), point->y() - columnOrigin.y());
            if (text->MouseDown(dc, &inText, modifiers) && CScObject::GetCurrentEditObject() == text) {
                TakePress(text, modifiers);
                SetMouseCursor(dc, point, modifiers);
                return true;
            }
        }
        // The break marks hang in the columns, over the top staff's bars.
        QPoint inMark;
        if (CScLayoutMarkMsg* mark = CScLayoutMarkMsg::FindColumnMarkAt(page, onPage, &inMark)) {
            if (mark->MouseDown(dc, &inMark, modifiers)) {
                TakePress(mark, modifiers);
                SetMouseCursor(dc, point, modifiers);
                return true;
            }
        }
        CMPoint local;
        auto pressIn = [&](CScBar* bar) {
            if (!bar)
                return false;
            const CMPoint origin = bar->GetPositionOnPages();
            QPoint inBar(point->x() - origin.x(), point->y() - origin.y());
            if (!bar->MouseDown(dc, &inBar, modifiers) || !CScObject::GetCurrentEditObject())
                return false;
            TakePress(CScObject::GetCurrentEditObject(), modifiers);
            SetMouseCursor(dc, point, modifiers);
            return true;
        };
        // The page's holder bar (its credits, the symbols dropped off the staves) is drawn over the music.
        if (pressIn(page->GetAuxiSystemFirstBar()))
            return true;
        CScBar* bar = page->FindBarAtPoint(&onPage, &local, false, false);
        if (pressIn(bar))
            return true;
        const auto pressSymbol = [&](CScObject* symbol, QPoint* inSymbol) {
            if (!symbol->MouseDown(dc, inSymbol, modifiers) || CScObject::GetCurrentEditObject() != symbol)
                return false;
            TakePress(symbol, modifiers);
            SetMouseCursor(dc, point, modifiers);
            return true;
        };
        if (AskSymbolsOfEarlierBars(bar, point, pressSymbol))
            return true;
        // In the gap between two staves the nearer staff is the one above, but what stands there may belong
        // to the staff below: a volta bracket over a lower staff, say.
        if (CScBar* below = page->FindBarBelowPoint(onPage); below != bar && pressIn(below))
            return true;
        // And the other way round: a mark under a staff (a dynamic between a piano's staves) may stand nearer
        // the staff below, whose bar the nearer staff gives.
        CScSystemStaff* above = bar ? SystemStaffAbove(page, point->y()) : nullptr;
        if (above && above != bar->GetSuperSystemStaff()) {
            if (CScBar* upper = BarOfSystemStaffAtX(above, point->x()); upper != bar && pressIn(upper))
                return true;
        }
        // The symbols drawn on the page outside the staves hang in the page's holder bar, which lies under no
        // point of the page's staves.
        if (CScBar* holder = page->GetAuxiSystemFirstBar(); holder != bar && pressIn(holder))
            return true;
        if (SelectStaffAtMargin(page, onPage, modifiers, false))
            return true;
    }
    // Nothing took it: a rubber band may follow. The view learns that no object took the press.
    m_nMouseState = 1;
    if (!ScEditorHost::Get()->IsSelectMode())
        ScEditorHost::Get()->SetBusyCursor(kCursorClosedHand);
    return false;
}

bool CScSelect::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    if (!point)
        return false;
    const bool shift = (modifiers & CShortKeyPress::kShift) != 0;
    if (IsMultiSelected() && shift && IsAnySelected())
        ScEditorHost::Get()->SetBusyCursor(kCursorSizeAll);
    if (m_nMouseState == 2) {
        CScObject* object = CScObject::GetCurrentEditObject();
        if (!object) {
            m_ptCurMouse = CMPoint(point->x(), point->y());
            return false;
        }
        m_bPressedObjectMoved = true;
        if (IsMultiSelected() && shift) {
            if (!m_bMoveTransactionOpen) {
                CMString name = LoadTableString(kEditActionNames, kNameGroupMove);
                m_bMoveTransactionOpen = CScActionProcess::StartProcess(kDragActionCode, OwnScore(), &name, true);
            }
            MoveTextsAndLyrics(point);
            ScEditorHost::Get()->SetProjectChanged();
            return true;
        }
        m_ptCurMouse = CMPoint(point->x(), point->y());
        ScEditorHost::Get()->SetProjectChanged();
        const CMPoint origin = GetMouseFrameOnPages(object);
        QPoint local(point->x() - origin.x(), point->y() - origin.y());
        // A rest and a note head measure their drags from the drag start point, which lies on the pages: they
        // are handed the point there. In their own frame, which moves with them, the way from the press would
        // be lost, and a head would read where it lies in its own frame as a drag of a page's width.
        if (object->IsKindOf(ScKind::kRest) || object->IsKindOf(ScKind::kNoteHead))
            local = *point;
        if (object->MouseMove(dc, &local, modifiers))
            return true;
        return DragObject(object, point, modifiers, 0);
    }
    m_ptCurMouse = CMPoint(point->x(), point->y());
    if (m_nMouseState == 1 || m_nMouseState == 3) {
        m_nMouseState = 3;
        DrawRubberBand(dc);
        return true;
    }
    return false;
}

void CScSelect::DrawRubberBand(CMDC* dc)
{
    if (!dc || !dc->isActive() || !dc->device())
        return;
    CMRect band;
    band.SetRect(std::min(m_ptDragStart.x(), m_ptCurMouse.x()), std::min(m_ptDragStart.y(), m_ptCurMouse.y()),
                 std::max(m_ptDragStart.x(), m_ptCurMouse.x()), std::max(m_ptDragStart.y(), m_ptCurMouse.y()));
    // Straight onto the view's context: a buffer over the whole view would own all its pixels and blank the
    // pages around the band. Two pixels wide at every zoom, so that the band stays visible zoomed out.
    dc->FrameRect(band, 2, CMColorRef(0, 0, 192));
}

bool CScSelect::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    const unsigned char state = m_nMouseState;
    if (state == 0)
        return false;
    m_nMouseState = 0;
    const bool moved = m_bPressedObjectMoved;
    m_bPressedObjectMoved = false;
    if (point)
        m_ptCurMouse = CMPoint(point->x(), point->y());
    if (state == 2) {
        m_nObjectMoveStatus = 0;
        CScObject* object = CScObject::GetCurrentEditObject();
        bool taken = false;
        if (object && point && !m_bMoveTransactionOpen) {
            const CMPoint origin = GetMouseFrameOnPages(object);
            QPoint local(point->x() - origin.x(), point->y() - origin.y());
            taken = object->MouseUp(dc, &local, modifiers) || DragObject(object, point, modifiers, 1);
            object->Invalidate();
        }
        // Whatever the release did with it, the gesture's copy is over.
        DeletePrototype();
        CloseDragTransaction();
        CloseMoveTransaction();
        // A click on a hyphen of a verse takes the whole hyphen run it belongs to, so that it moves and is
        // deleted as one.
        if (object && !moved && IsLyricDash(object) && IsObjectSelected(object)) {
            const bool opened = StartSelectProcess(0, nullptr);
            SelectDashChains();
            EndSelectProcess(opened);
        }
        return taken || object != nullptr;
    }
    const bool keep = CShortKeyPress::CheckModifierKind(modifiers, kKindShiftOrCtrl);
    if (state == 3) {
        CMRect band;
        band.SetRect(
            std::min(m_ptDragStart.x(), m_ptCurMouse.x()), std::min(m_ptDragStart.y(), m_ptCurMouse.y()),
            std::max(m_ptDragStart.x(), m_ptCurMouse.x()), std::max(m_ptDragStart.y(), m_ptCurMouse.y()));
        if (!band.IsRectEmpty()) {
            if (CShortKeyPress::CheckModifierKind(modifiers, kKindAltBand))
                KeepRubberBand(band);
            else
                SelectInRect(band, keep);
            return true;
        }
        if (IsAnySelected() && !keep)
            ClearSelection(true);
    }
    // A press on empty space and its release (or an empty band).
    ScEditorHost::Get()->RestoreCursor();
    CloseMoveTransaction();
    if (keep || CShortKeyPress::CheckModifierKind(modifiers, kKindAltShiftBand))
        return false;
    if (IsAnySelected()) {
        const bool opened = StartSelectProcess(kNameClear, nullptr);
        ClearSelection(false);
        EndSelectProcess(opened);
    }
    if (!IsAnySelected())
        ScEditorHost::Get()->ResetPropertyWindow();
    return true;
}

void CScSelect::KeepRubberBand(const CMRect& band)
{
    CScScore* score = OwnScore();
    const bool opened = StartSelectProcess(kNameRubberBand, nullptr);
    if (!IsRectSelectMode())
        ClearSelection(false);
    auto* item = qobject_cast<CScSelectRectItem*>(CreateScObject(&CScSelectRectItem::staticMetaObject, this));
    if (item) {
        item->SetRect(score, band);
        AddSubObject(item);
        // The band's own list takes what lies inside it.
        SetSelectedObjectList(item->GetSelectObjectList());
        AddObjectsInRect(item->GetRect());
        NormalizeSelection();
        SetSelectedObjectList(this);
    }
    EndSelectProcess(opened);
    for (CScSelectItem* each : GetItems())
        each->Invalidate();
}

void CScSelect::CloseMoveTransaction()
{
    if (!m_bMoveTransactionOpen)
        return;
    m_bMoveTransactionOpen = false;
    CScActionProcess::EndProcess(true, OwnScore(), nullptr, true);
}

bool CScSelect::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = OwnScore();
    if (!point || !score)
        return false;
    // The double click's own first press took the mark under the pointer, wherever it hangs (a dynamic under
    // a staff may stand nearer the staff below, in whose bars the search further down would look): that mark
    // opens its entry.
    CScObject* pressed = CScObject::GetCurrentEditObject();
    CScObject::SetCurrentEditObject(nullptr);
    m_ptDragStart = CMPoint(point->x(), point->y());
    m_ptCurMouse = m_ptDragStart;
    const auto openEntry = [&](CScObject* mark) {
        if (!mark || mark->IsDeleted() || !mark->IsVisible() ||
            !(mark->IsKindOf(ScKind::kDynamic) || mark->IsKindOf(ScKind::kExpression) ||
              mark->IsKindOf(ScKind::kLyric)))
            return false;
        const CMPoint origin = GetPositionOnPages(mark);
        QPoint inMark(point->x() - origin.x(), point->y() - origin.y());
        return mark->GetBoundRect().PtInRect(CMPoint(inMark.x(), inMark.y())) &&
               mark->MouseDoubleClick(dc, &inMark, modifiers);
    };
    if (openEntry(pressed))
        return true;
    {
        // Else any such mark drawn under the pointer, in whichever bar of the page it hangs.
        QPoint at = *point;
        QPoint inPage;
        if (CScPage* page = score->GetPageAtPoint(&at, &inPage)) {
            QVector<CScBar*> bars{page->GetAuxiSystemFirstBar()};
            for (int s = 0; s < page->GetSystemCount(); ++s) {
                CScSystem* system = page->GetSystemAt(s);
                for (int i = 0; system && i < system->GetSystemStaffCount(); ++i) {
                    CScSystemStaff* staff = system->GetSystemStaffAt(i);
                    for (int b = 0; staff && staff->IsVisible() && b < staff->GetBarCount(); ++b)
                        bars.append(staff->GetBarAt(b));
                }
            }
            for (CScBar* bar : bars) {
                for (CScObject* sub = bar ? bar->GetLastSubObject() : nullptr; sub; sub = sub->GetPrevObject()) {
                    if (openEntry(sub))
                        return true;
                }
            }
        }
    }
    for (CScSelectItem* item : GetItems()) {
        QPoint at = *point;
        if (item->MouseDoubleClick(dc, &at, modifiers))
            return true;
    }
    score->SetLastDoubleClickX(point->x());
    QPoint at = *point;
    QPoint inPage;
    CScPage* page = score->GetPageAtPoint(&at, &inPage);
    if (!page)
        return false;
    // A text of the page goes before the systems: a system's staves reach far around their lines and would
    // take a double click on a text that stands below or beside them.
    for (CScObject* sub = page->GetLastSubObject(); sub; sub = sub->GetPrevObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (!text || text->IsDeleted() || !text->IsVisible())
            continue;
        QPoint inText = inPage - QPoint(sub->GetOffsetPoint().x(), sub->GetOffsetPoint().y());
        if (text->GetFrameRect().PtInRect(CMPoint(inText.x(), inText.y())))
            return text->MouseDoubleClick(dc, &inText, modifiers);
    }
    if (page->MouseDoubleClick(dc, &inPage, modifiers))
        return true;
    // Titles and composer lines of a column lie in no list of the page; the one under the point opens.
    CMPoint columnOrigin;
    if (CScTextMsg* text = CScTextMsg::FindColumnTextAt(page, CMPoint(inPage.x(), inPage.y()), &columnOrigin))
        return text->OpenEditor(columnOrigin);
    if (SelectStaffAtMargin(page, CMPoint(inPage.x(), inPage.y()), modifiers, true))
        return true;
    // The marks with an in-place entry hang in a bar, which the page's own lists do not hold: the one under
    // the point in the bar under it takes the double click.
    CMPoint onPage(inPage.x(), inPage.y());
    CMPoint local;
    CScBar* bar = page->FindBarAtPoint(&onPage, &local, false, false);
    if (!bar)
        return false;
    const CMPoint origin = bar->GetPositionOnPages();
    for (CScObject* sub = bar->GetLastSubObject(); sub; sub = sub->GetPrevObject()) {
        if (!sub->IsKindOf(ScKind::kDynamic) && !sub->IsKindOf(ScKind::kExpression))
            continue;
        const CMPoint offset = sub->GetOffsetPoint();
        QPoint inMark(point->x() - origin.x() - offset.x(), point->y() - origin.y() - offset.y());
        if (sub->IsVisible() && sub->GetBoundRect().PtInRect(CMPoint(inMark.x(), inMark.y())))
            return sub->MouseDoubleClick(dc, &inMark, modifiers);
    }
    // Then the chords and rests: a double click on a head takes its whole chord.
    for (CScObject* sub = bar->GetLastSubObject(); sub; sub = sub->GetPrevObject()) {
        if (sub->IsDeleted() || !IsNoteKind(sub))
            continue;
        const CMPoint offset = sub->GetOffsetPoint();
        QPoint inNote(point->x() - origin.x() - offset.x(), point->y() - origin.y() - offset.y());
        if (sub->MouseDoubleClick(dc, &inNote, modifiers))
            return true;
    }
    // Nothing of the bar took it: a double click between the bar's staff lines picks the bar as a range (with
    // Shift or Ctrl it extends the range there). The bar's origin is its left edge on the bottom line.
    CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
    if (!systemStaff || local.y() > 0 || local.y() < -systemStaff->GetStaffHeight())
        return false;
    SelectBar(bar, systemStaff, modifiers);
    return true;
}

bool CScSelect::SelectStaffAtMargin(CScPage* page, const CMPoint& onPage, int modifiers, bool wholeSystem)
{
    if (!page || (modifiers & CShortKeyPress::kControl))
        return false;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int i = 0; system && i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
            CScBar* first = systemStaff && systemStaff->IsVisible() ? systemStaff->GetBarAt(0) : nullptr;
            if (!first)
                continue;
            const CMPoint origin = CScPage::GetBarOriginOnPage(first);
            const int before = origin.x() - onPage.x();
            if (before <= 0 || before >= kStaffMarginWidth || onPage.y() > origin.y() ||
                onPage.y() < origin.y() - systemStaff->GetStaffHeight())
                continue;
            if (wholeSystem) {
                QVector<CScSystemStaff*> staves;
                for (int j = 0; j < system->GetSystemStaffCount(); ++j)
                    staves.append(system->GetSystemStaffAt(j));
                SelectSystemStaves(&staves, modifiers);
            } else {
                const int firstBar = system->GetFirstBarNo();
                SelectStaffRange(systemStaff->GetStaff(), systemStaff->GetStaffNo(), firstBar,
                                 firstBar + system->GetBarCount() - 1, modifiers);
                if (CScScore* score = OwnScore())
                    emit score->systemStaffSelected(systemStaff->GetIndexInSystem());
            }
            return true;
        }
    }
    return false;
}

void CScSelect::MoveTextsAndLyrics(QPoint* point)
{
    const CMPoint to(point->x(), point->y());
    const CMPoint offset = to - m_ptCurMouse;
    m_ptCurMouse = to;
    if (offset.x() == 0 && offset.y() == 0)
        return;
    // Taken first: a text moved over another bar is made again there and leaves the selection on the way.
    QVector<CScObject*> moved;
    for (CScSelectItem* item : GetItems()) {
        auto* objectItem = qobject_cast<CScSelectObjectItem*>(item);
        CScObject* object = objectItem ? objectItem->GetLiveObject() : nullptr;
        if (object && IsGroupMovedKind(object))
            moved.append(object);
    }
    CMPtrArray results;
    // Syllables go to their staff together, a system staff at a time, in the order they were first met.
    QVector<CScSystemStaff*> lines;
    QVector<CMPtrArray*> lyricsOfLine;
    for (CScObject* object : moved) {
        if (object->IsKindOf(ScKind::kLyric)) {
            auto* bar = qobject_cast<CScBar*>(object->GetSuperObject());
            CScSystemStaff* line = bar ? bar->GetSuperSystemStaff() : nullptr;
            if (!line)
                continue;
            int at = lines.indexOf(line);
            if (at < 0) {
                at = lines.size();
                lines.append(line);
                lyricsOfLine.append(new CMPtrArray);
            }
            lyricsOfLine[at]->Add(object);
            continue;
        }
        // A symbol on the page moves in place there (a text moves itself); the others take the move
        // themselves and may be made again in the bar they are carried over.
        if (object->IsPageAnchored() && !object->IsKindOf(ScKind::kText)) {
            object->Invalidate();
            MoveObjectBy(object, offset);
            object->Invalidate();
            continue;
        }
        const int before = results.GetSize();
        CScMoveRequest request{&results, 0, offset};
        object->SetAttribute(MakeActionCode("MvOb"), 0, &request);
        // The press's symbol goes on being dragged as its new self.
        if (results.GetSize() > before && CScObject::GetCurrentEditObject() == object)
            CScObject::SetCurrentEditObject(static_cast<CScMoveResult*>(results.GetAt(before))->pNewObject);
    }
    for (int i = 0; i < lines.size(); ++i) {
        CScLyricDragRecord record;
        record.pSystemStaff = lines[i];
        record.pLyrics = lyricsOfLine[i];
        record.ptOffset = offset;
        if (CScStaff* staff = lines[i]->GetStaff())
            staff->SetAttribute(MakeActionCode("DrLy"), 0, &record);
    }
    for (int i = 0; i < results.GetSize(); ++i) {
        auto* result = static_cast<CScMoveResult*>(results.GetAt(i));
        if (result->pNewObject)
            AddSelectObject(result->pNewObject, false);
        delete result;
    }
}

void CScSelect::CreatePrototype(CScObject* object)
{
    CScScore* score = OwnScore();
    CScActionManager* manager = score ? score->GetActionManager() : nullptr;
    const bool recordable = manager && manager->GetActionRecordable();
    if (manager)
        manager->SetActionRecordable(false);
    DeletePrototype();
    if (object) {
        m_pDragObject = CreateDragObject(object);
        if (m_pDragObject)
            m_pDragSource = object;
    }
    if (manager)
        manager->SetActionRecordable(recordable);
}

CScObject* CScSelect::CreateDragObject(CScObject* object)
{
    // A spanner is drawn by its pieces in the bars it spans, and its drags change it in place.
    if (qobject_cast<CScMultiBarMsg*>(object))
        return nullptr;
    // Created under the object's owner but not in its chain: a stand-alone copy that nothing draws, saves or
    // finds but the gesture that holds it.
    CScObject* copy = CreateScObject(object->metaObject(), object->GetSuperObject());
    if (!copy)
        return nullptr;
    copy->CopyData(object);
    copy->SetSelected(true);
    copy->SetEditStarted(true);
    copy->SetHitPartID(object->GetHitPartID());
    return copy;
}

CScBaseNote* CScSelect::NoteToCarryMark(CScScore* score, CScBar* bar, CMPoint inBar, CScNoteMarkMsg* mark)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column || !mark)
        return nullptr;
    const unsigned char current = score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
    const int time = column->GetTimeFromPosX(inBar.x(), 1, nullptr);
    auto* note = qobject_cast<CScBaseNote*>(bar->FindNoteAt(time, current == 0 ? 1 : current));
    if (!note)
        return nullptr;
    for (CScNoteMarkMsg* other : note->GetNoteMarks()) {
        if (other && !other->IsDeleted() && other->GetKind() == mark->GetKind())
            return nullptr;
    }
    // A rest carries only a fermata.
    const bool fermata = mark->GetKind() == 18 || mark->GetKind() == 19;
    if (note->IsKindOf(ScKind::kStem) || (note->IsKindOf(ScKind::kRest) && fermata))
        return note;
    return nullptr;
}

bool CScSelect::CopyDragSingleObject(QPoint* point, CScObject* scoreObject)
{
    auto* score = qobject_cast<CScScore*>(scoreObject);
    const QVector<CScSelectItem*> items = GetItems();
    auto* item = items.size() == 1 ? qobject_cast<CScSelectObjectItem*>(items.first()) : nullptr;
    CScObject* object = item ? item->GetLiveObject() : nullptr;
    if (!score || !object || !IsObjectSelectMode())
        return false;
    if (IsChordOrRestOrHead(object)) {
        if (GetFirstSelectedObject(ScKind::kStem, 0) || GetFirstSelectedObject(ScKind::kRest, 0))
            return false;
        CScClipboard clipboard(score);
        clipboard.CopyAndPasteAt(CMPoint(point->x(), point->y()));
        return true;
    }
    if (auto* spanner = qobject_cast<CScMultiBarMsg*>(object); spanner && !object->IsKindOf(ScKind::kEnding)) {
        QPoint at = *point;
        QPoint inPage;
        if (!score->GetPageAtPoint(&at, &inPage))
            return true;
        CMString name = LoadTableString(kEditActionNames, kNameDuplicate);
        const bool opened = CScActionProcess::StartProcess(kCopyActionCode, score, &name, true);
        CScContainerActionData record;
        CScMultiBarMsg* copy = CopySpannerToPoint(spanner, point, score, &record);
        if (copy) {
            copy->ResetCachedRect();
            copy->Invalidate();
        }
        if (opened)
            CScActionProcess::EndProcess(copy != nullptr, score, copy ? &record : nullptr, true);
        return true;
    }
    if (object->IsKindOf(ScKind::kEnding) || !IsFreeSymbolKind(object))
        return false;
    QPoint at = *point;
    QPoint inPage;
    if (!score->GetPageAtPoint(&at, &inPage))
        return true;
    CMString name = LoadTableString(kEditActionNames, kNameDuplicate);
    const bool opened = CScActionProcess::StartProcess(kCopyActionCode, score, &name, true);
    CScContainerActionData record;
    char handled = 1;
    CScObject* copy = CopyObjectToPoint(object, point, score, &record, &handled);
    if (copy) {
        copy->ResetCachedRect();
        copy->Invalidate();
    }
    if (opened)
        CScActionProcess::EndProcess(copy != nullptr, score, copy ? &record : nullptr, true);
    return handled != 0;
}

CScObject* CScSelect::CopyObjectToPoint(CScObject* object, QPoint* point, CScObject* scoreObject, void* record,
                                        char* handled)
{
    auto* score = qobject_cast<CScScore*>(scoreObject);
    if (!object || !point || !score)
        return nullptr;
    if (!IsFreeSymbolKind(object)) {
        if (handled)
            *handled = 0;
        return nullptr;
    }
    QPoint at = *point;
    QPoint inPage;
    CScPage* page = score->GetPageAtPoint(&at, &inPage);
    if (!page)
        return nullptr;
    CMPoint onPage(inPage.x(), inPage.y());
    CMPoint local;
    CScBar* bar = page->FindBarAtPoint(&onPage, &local, false, false);
    // A dynamic, a single mark or playing words belong to the staff their own rule gives for the point (the
    // staff above for a dynamic high over the staff, the one below for words under it); the point moves into
    // that bar's frame.
    if (bar) {
        QPoint inBar(local.x(), local.y());
        if (object->IsKindOf(ScKind::kDynamic))
            bar = BarMarkPlacement::OwnerBar(bar, &inBar, BarMarkPlacement::Owner::kDynamicRule);
        else if (object->IsKindOf(ScKind::kExpression))
            bar = CScExpressionMsg::FindTargetBar(bar, &inBar);
        else if (auto* single = qobject_cast<CScSingleMarkMsg*>(object))
            bar = single->FindTargetBar(bar, &inBar);
        local = CMPoint(inBar.x(), inBar.y());
    }
    // A chord symbol or a rhythm pattern stands at a time of a bar: off the staves there is no copy.
    const bool chordSymbol = object->IsKindOf(MakeKindCode("ChoS"));
    if (!bar && (chordSymbol || object->IsKindOf(MakeKindCode("Rhyt")))) {
        ScEditorHost::Get()->ShowWarning(
            LoadTableString(kMessages, chordSymbol ? kMessageChordSymbolNeedsBar : kMessageRhythmNeedsBar));
        return nullptr;
    }
    auto* sourceText = qobject_cast<CScTextMsg*>(object);
    const int textKind = sourceText ? sourceText->GetKind() : -1;
    // Headers and footers (and the like) belong to the page, wherever the pointer is.
    const bool pageText = textKind == 5 || textKind == 6 || textKind == 8;
    CScObjectList* container = bar;
    CMPoint place = local;
    if (!bar || object->IsPageAnchored() || pageText) {
        container = page->GetAuxiSystemFirstBar();
        place = onPage;
    }
    // A mark lands on the note of the current voice at the pointer's time when that note can carry it.
    CScBaseNote* note = nullptr;
    if (bar && container == bar && object->IsKindOf(ScKind::kNoteMark))
        note = NoteToCarryMark(score, bar, local, qobject_cast<CScNoteMarkMsg*>(object));
    if (note)
        container = note;
    CScObject* copy = container ? CreateScObject(object->metaObject(), container) : nullptr;
    if (copy && note) {
        copy->CopyData(object);
        copy->SetSelected(false);
        note->Invalidate();
        note->AddSubObject(copy);
        qobject_cast<CScNoteMarkMsg*>(copy)->ApplyToNote(true, static_cast<unsigned long>(-1));
        note->Invalidate();
    } else if (copy) {
        copy->CopyData(object);
        // A title, subtitle or composer copied becomes a plain text.
        if (auto* text = qobject_cast<CScTextMsg*>(copy)) {
            if (text->GetKind() == 3 || text->GetKind() == 4 || text->GetKind() == 7)
                text->SetKind(0);
        }
        copy->SetSelected(false);
        copy->SetOffsetPoint(place);
        container->AddSubObject(copy);
        // A measure-repeat sign stands where its kind puts it in the bar, not where it was dropped.
        if (auto* sign = qobject_cast<CScMeasReprizeMsg*>(copy); sign && container == bar)
            sign->PlaceInBar(bar);
    }
    // The part scores that show the container make the same copy when the step ends.
    if (copy && record) {
        auto* entry = static_cast<CScContainerActionData*>(record);
        entry->pContainer = container;
        entry->pTemplate = copy;
    }
    return copy;
}

CScMultiBarMsg* CScSelect::CopySpannerToPoint(CScMultiBarMsg* spanner, QPoint* point, CScObject* scoreObject,
                                              void* data)
{
    auto* score = qobject_cast<CScScore*>(scoreObject);
    auto* record = static_cast<CScContainerActionData*>(data);
    if (!spanner || !point || !score)
        return nullptr;
    QPoint at = *point;
    QPoint inPage;
    CScPage* page = score->GetPageAtPoint(&at, &inPage);
    if (!page)
        return nullptr;
    CMPoint onPage(inPage.x(), inPage.y());
    CMPoint local;
    CScBar* own = spanner->GetStartBar();
    CScMultiBarMsg* copy = nullptr;
    if (!own || own->GetFlag(CScBar::kFlagAuxiliaryBar)) {
        // Only a line on the page itself lives outside the bars; it is copied there and crosses no bar.
        CScBar* holder = spanner->IsPageAnchored() ? page->GetAuxiSystemFirstBar() : nullptr;
        copy = holder ? qobject_cast<CScMultiBarMsg*>(CreateScObject(spanner->metaObject(), holder)) : nullptr;
        if (!copy)
            return nullptr;
        copy->CopyData(spanner);
        holder->AddSubObject(copy);
        copy->AttachToBar(onPage.x(), onPage.y());
        copy->SetInterBarNum(0);
        copy->SetEndTimeSlice(copy->GetStoredTimePosition() + spanner->GetEndTimeSlice() -
                              spanner->GetStoredTimePosition());
        copy->SetEndTimeSliceOffsetX(static_cast<short>(copy->GetTimeSliceOffsetX() +
                                                        spanner->GetEndTimeSliceOffsetX() -
                                                        spanner->GetTimeSliceOffsetX()));
        copy->CreateAliases(false);
    } else {
        CScBar* target = page->FindBarAtPoint(&onPage, &local, false, false);
        if (target && spanner->IsKindOf(ScKind::kCrescendo))
            target = CScCrescendoMsg::GetDropBar(target, &local);
        copy = target ? spanner->PlaceMovedCopy(target, local) : nullptr;
    }
    if (!copy)
        return nullptr;
    copy->SetSelected(false);
    if (record) {
        record->pContainer = copy->GetStartBar();
        record->pTemplate = copy;
    }
    return copy;
}

void CScSelect::CloseDragTransaction()
{
    if (!m_bDragTransactionOpen)
        return;
    m_bDragTransactionOpen = false;
    CScActionProcess::EndProcess(true, OwnScore(), nullptr, true);
}

namespace {

bool BoxLiesInBand(CMRect box, const CMRect& band)
{
    return !box.IsRectEmpty() && band.PtInRect(box.topLeft()) && band.PtInRect(box.bottomRight());
}

// The box of one curve piece: its ends and their control points hold the whole curve.
CMRect PieceBox(CMPoint from, CMPoint fromVector, CMPoint to, CMPoint toVector, CMPoint frame)
{
    CMRect box(from.x(), from.y(), from.x() + 1, from.y() + 1);
    box.IncludePoint(from + fromVector);
    box.IncludePoint(to + toVector);
    box.IncludePoint(to);
    box.InflateRect(5, 5);
    box.OffsetRect(frame);
    return box;
}

// A tie or slur broken by a system end shows a piece in each system: a band round either piece takes it, as a
// click on either does. A whole curve is in its start note's frame, the piece after the break in its end
// note's.
bool CurveLiesInBand(CScBaseTieSlur* curve, const CMRect& band)
{
    if (!curve->IsCrossSystem()) {
        CMRect box = curve->GetBoundRect();
        box.OffsetRect(GetMouseFrameOnPages(curve));
        return BoxLiesInBand(box, band);
    }
    const CMRect startPiece = PieceBox(curve->GetStartPoint(), curve->GetStartVector(), curve->GetVirEndPoint(),
                                       curve->GetVirEndVectorOrDefault(), GetMouseFrameOnPages(curve));
    if (BoxLiesInBand(startPiece, band))
        return true;
    CScObject* end = curve->GetEndNoteObject();
    if (!end)
        return false;
    const CMRect endPiece = PieceBox(curve->GetVirStartPoint(), curve->GetVirStartVectorOrDefault(),
                                     curve->GetEndPoint(), curve->GetEndVector(),
                                     GetPositionOnPages(end) - end->GetAbsolutePos());
    return BoxLiesInBand(endPiece, band);
}

} // namespace

void CScSelect::SelectInRect(const CMRect& band, bool add)
{
    CScScore* score = OwnScore();
    if (!score)
        return;
    const bool opened = StartSelectProcess(0, nullptr);
    if (!add || !IsObjectSelectMode())
        ClearSelection(false);
    AddObjectsInRect(band);
    NormalizeSelection();
    EndSelectProcess(opened);
}

void CScSelect::AddObjectsInRect(const CMRect& band)
{
    CScScore* score = OwnScore();
    if (!score)
        return;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        if (!page || !page->IsVisible() || !page->GetAbsoluteRect().IntersectRect(band))
            continue;
        // Only what lies wholly inside: both corners.
        const auto addInside = [this, &band](CScBar* bar) {
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                if (qobject_cast<CScBaseGraphicMsg*>(sub) || qobject_cast<CScCustomSymbolMsg*>(sub)) {
                    // A drawn symbol tells which of its shapes the band must hold: what it shows, not the room
                    // its handles take around it.
                    const CMPoint at = GetPositionOnPages(sub);
                    CMRect local = band;
                    local.OffsetRect(-at.x(), -at.y());
                    sub->IntersectsRect(local);
                    continue;
                }
                const CMRect rect = GetRectOnPages(sub);
                if (!rect.IsRectEmpty() && band.PtInRect(rect.topLeft()) && band.PtInRect(rect.bottomRight()))
                    AddSelectObject(sub, false);
                // A tie hangs in no bar but in the head it starts from, and a slur in the chords it joins (taken
                // at its first), each box in its notes' frame.
                auto* chord = qobject_cast<CScStem*>(sub);
                if (!chord || chord->IsDeleted())
                    continue;
                for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
                    CScTie* tie = chord->GetNoteHead(h) ? chord->GetNoteHead(h)->GetTieStartingHere() : nullptr;
                    if (!tie || tie->IsDeleted() || IsObjectSelected(tie))
                        continue;
                    if (CurveLiesInBand(tie, band))
                        AddSelectObject(tie, false);
                }
                for (int i = 0; i < chord->GetSlurCount(); ++i) {
                    CScSlur* slur = chord->GetSlur(static_cast<short>(i));
                    if (!slur || slur->IsDeleted() || slur->GetStartNoteObject() != chord || IsObjectSelected(slur))
                        continue;
                    if (CurveLiesInBand(slur, band))
                        AddSelectObject(slur, false);
                }
                // A tremolo hangs in its part, not in a bar: it is taken at its first chord, its strokes in that
                // chord's frame as a click finds them.
                CScTremolo* tremolo = chord->GetTremolo();
                if (tremolo && !tremolo->IsDeleted() && tremolo->GetStartStem() == chord &&
                    !IsObjectSelected(tremolo)) {
                    CMRect box = tremolo->GetBoundRect();
                    box.OffsetRect(GetMouseFrameOnPages(tremolo));
                    if (BoxLiesInBand(box, band))
                        AddSelectObject(tremolo, false);
                }
            }
        };
        for (int s = 0; s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            for (int i = 0; system && i < system->GetSystemStaffCount(); ++i) {
                CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
                if (!systemStaff || !systemStaff->IsVisible())
                    continue;
                for (int b = 0; b < systemStaff->GetBarCount(); ++b)
                    addInside(systemStaff->GetBarAt(b));
            }
        }
        // What was drawn outside every staff belongs to the page's holder bar.
        addInside(page->GetAuxiSystemFirstBar());
    }
}

void CScSelect::CollectDropCopies(QPoint* point, CMPtrArray* records)
{
    CScScore* score = OwnScore();
    if (!score || !point || !records || !IsObjectSelectMode())
        return;
    QVector<CScObject*> objects;
    CScSystemStaff* source = nullptr;
    for (CScSelectItem* item : GetItems()) {
        auto* objectItem = qobject_cast<CScSelectObjectItem*>(item);
        CScObject* object = objectItem ? objectItem->GetLiveObject() : nullptr;
        auto* bar = object ? qobject_cast<CScBar*>(object->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
        // Everything in ordinary bars of one system staff, or nothing at all.
        if (!bar || bar->GetFlag(CScBar::kFlagAuxiliaryBar) || !bar->GetSuperSystemStaff())
            return;
        if (source && bar->GetSuperSystemStaff() != source)
            return;
        source = bar->GetSuperSystemStaff();
        // What hangs on a note (a mark, a head) goes with its note, which this copy does not take.
        if (object->GetSuperObject() != bar)
            continue;
        objects.append(object);
    }
    QPoint at = *point;
    QPoint inPage;
    CScPage* page = score->GetPageAtPoint(&at, &inPage);
    CMPoint onPage(inPage.x(), inPage.y());
    CMPoint local;
    CScBar* under = page ? page->FindBarAtPoint(&onPage, &local, false, false) : nullptr;
    CScSystemStaff* target = under ? under->GetSuperSystemStaff() : nullptr;
    if (!source || !target || target == source || target->GetSystem() != source->GetSystem())
        return;
    CScStaff* targetStaff = under->GetStaff();
    for (CScObject* object : objects) {
        auto* bar = qobject_cast<CScBar*>(object->GetSuperObject());
        CScBar* into = targetStaff ? targetStaff->GetBarAt(bar->GetColumnBarNo()) : nullptr;
        if (!into || !IsFreeSymbolKind(object))
            continue;
        if (object->IsKindOf(ScKind::kEnding) && into->FindSubObject(ScKind::kEnding))
            continue;
        CScObject* copy = CreateScObject(object->metaObject(), into);
        if (!copy)
            continue;
        copy->CopyData(object);
        copy->SetSelected(false);
        copy->SetOffsetPoint(object->GetOffsetPoint());
        into->AddSubObject(copy);
        copy->ResetCachedRect();
        copy->Invalidate();
        auto* record = new CScContainerActionData;
        record->pContainer = into;
        record->pTemplate = copy;
        records->Add(record);
    }
}
