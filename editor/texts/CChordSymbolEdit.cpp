#include "editor/texts/CChordSymbolEdit.h"

#include "editor/CScoreView.h"
#include "editor/texts/CInPlaceEditorFactory.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/strings/CMStringList.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/chordsymbols/ChordNames.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/texts/CTextEditView.h"
#include "score/texts/CTextUndoManager.h"

#include <QMenu>
#include <QTimer>

#include <climits>

namespace {

// The entry's box in model units: room for a long name with its raised alterations over the symbol's baseline.
constexpr int kBoxWidth = 320;
constexpr int kBoxHeight = 100;
// A note this close to the entry's time (ticks) is the one whose glyph the name lines up with.
constexpr int kNoteNearTicks = 10;

// Action names of string table 4.
constexpr int kNameDelete = 365;
constexpr int kNameChange = 171;
constexpr int kNameEnter = 172;

const char* const kKeyNames[] = {"C",  "C#", "Cb", "D",  "D#", "Db", "E",  "E#", "Eb", "F", "F#",
                                 "Fb", "G",  "G#", "Gb", "A",  "A#", "Ab", "B",  "B#", "Bb", "H"};

// The entry steps over what a chord name can stand at: chords, rests and chord symbols still in the score.
bool IsStepTarget(CScObject* object)
{
    return object && !object->IsDeleted() &&
           (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest) ||
            object->IsKindOf(ScKind::kChordSymbol));
}

// The earliest step target of the bar after a time (the first of equals in the bar's order).
CScObject* FirstTargetAfter(CScBar* bar, int time)
{
    CScObject* best = nullptr;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (IsStepTarget(sub) && sub->GetTimePosition() > time &&
            (!best || sub->GetTimePosition() < best->GetTimePosition()))
            best = sub;
    }
    return best;
}

// The latest step target of the bar before a time (the last of equals in the bar's order).
CScObject* LastTargetBefore(CScBar* bar, int time)
{
    CScObject* best = nullptr;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (IsStepTarget(sub) && sub->GetTimePosition() < time &&
            (!best || sub->GetTimePosition() >= best->GetTimePosition()))
            best = sub;
    }
    return best;
}

// The first target of the bar after the time, else the first of the nearest later bar that has one.
CScObject* FindNextTarget(CScBar* bar, int time)
{
    if (CScObject* found = FirstTargetAfter(bar, time))
        return found;
    for (CScBar* later = bar ? bar->GetNextBar() : nullptr; later; later = later->GetNextBar()) {
        if (CScObject* found = FirstTargetAfter(later, -1))
            return found;
    }
    return nullptr;
}

// The last target of the bar before the time, else the last of the nearest earlier bar that has one.
CScObject* FindPrevTarget(CScBar* bar, int time)
{
    if (CScObject* found = LastTargetBefore(bar, time))
        return found;
    for (CScBar* earlier = bar ? bar->GetPrevBar() : nullptr; earlier; earlier = earlier->GetPrevBar()) {
        if (CScObject* found = LastTargetBefore(earlier, INT_MAX))
            return found;
    }
    return nullptr;
}

// A chord or rest of the bar within a few ticks of the time.
CScBaseNote* FindNoteNearTime(CScBar* bar, int time)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (!sub->IsDeleted() && (sub->IsKindOf(ScKind::kStem) || sub->IsKindOf(ScKind::kRest)) &&
            std::abs(sub->GetTimePosition() - time) <= kNoteNearTicks)
            return qobject_cast<CScBaseNote*>(sub);
    }
    return nullptr;
}

bool StartsWithRootLetter(const QString& text)
{
    CMString probe(text);
    return IsChordRootValid(probe);
}

} // namespace

CChordSymbolEdit::CChordSymbolEdit(const ScEditorRequest& request) : m_pScore(request.pScore)
{
    InitEdit();
    SetEditStyle(66);
    // Space moves on to the next note; it is never part of a chord name.
    SetIgnoreSpaceKey(true);
    // A name typed after Ctrl+A, or over the part of a name selected with the mouse, takes its place.
    GetTextEditView()->SetTypingReplacesSelection(true);
    m_fretBoard.Load();
    SetTarget(qobject_cast<CScBar*>(request.pBar), request.pObject, request.bFlag);
}

CChordSymbolEdit::~CChordSymbolEdit()
{
    // The view deletes the entry with itself when it goes first; the score's editor must not hold it then.
    if (CScScore* score = m_pScore.data(); score && score->GetEdit())
        score->GetEdit()->ForgetEditWidget(this);
    // A symbol hidden under the entry is drawn again however the entry ends.
    if (CScChordSymbolMsg* chord = m_pChord.data(); chord && chord->GetFlag(CScChordSymbolMsg::kFlagInEdit)) {
        chord->SetFlag(CScChordSymbolMsg::kFlagInEdit, false, false);
        chord->Invalidate();
    }
}

namespace {

// The entry lies over the working score view and maps with its drawing context: the score's edit view and
// its context are only set while a mouse gesture runs, and a command opens the entry without one.
void FindView(CScScore* score, QWidget** view, CMDC** dc)
{
    if (CScoreView* working = CScoreView::GetWorkingScoreView(); working && working->GetScore() == score) {
        *view = working;
        *dc = working->GetMDC();
    }
}

} // namespace

ScInPlaceEditor* CChordSymbolEdit::Make(const ScEditorRequest& request)
{
    auto* edit = new CChordSymbolEdit(request);
    QWidget* view = request.pView;
    CMDC* dc = request.pViewDC;
    FindView(edit->Score(), &view, &dc);
    if (dc)
        edit->CMTextEditor::SetZoom(dc->GetZoom());
    edit->Open(dc, view);
    if (request.bLoadOnly)
        edit->hide();
    return edit;
}

CScBar* CChordSymbolEdit::GetBar() const
{
    return m_pBar.data();
}

CScChordSymbolMsg* CChordSymbolEdit::GetChord() const
{
    return m_pChord.data();
}

CScScore* CChordSymbolEdit::Score() const
{
    CScBar* bar = m_pBar.data();
    return bar ? bar->GetScore() : nullptr;
}

void CChordSymbolEdit::RefreshView()
{
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->RefreshScoreViews(false);
}

void CChordSymbolEdit::SetTarget(CScBar* bar, CScObject* target, bool search)
{
    if (!target)
        return;
    m_pBar = bar;
    m_nTimePos = static_cast<short>(target->GetTimePosition());
    m_nPosX = target->GetPosX();
    m_pChord = nullptr;
    if (!search && target->IsKindOf(ScKind::kChordSymbol)) {
        m_pChord = qobject_cast<CScChordSymbolMsg*>(target);
    } else if (bar) {
        // A chord symbol already at the target's time is edited rather than a second one made beside it.
        for (CScObject* sub = bar->FindSubObjectAtTime(m_nTimePos); sub; sub = sub->GetNextObject()) {
            if (!sub->IsDeleted() && sub->IsKindOf(ScKind::kChordSymbol) &&
                static_cast<short>(sub->GetTimePosition()) == m_nTimePos) {
                m_pChord = qobject_cast<CScChordSymbolMsg*>(sub);
                break;
            }
        }
    }
    if (CScScore* score = bar ? bar->GetScore() : nullptr) {
        score->SetCaretBarAndTime(bar, m_nTimePos);
        // Moved on to a bar of another page, the entry goes there with the view.
        if (CScoreView* view = CScoreView::GetWorkingScoreView(); view && view->GetScore() == score)
            view->ShowEntryCaretBar();
    }
}

int CChordSymbolEdit::ColumnX() const
{
    CScBar* bar = m_pBar.data();
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    return column ? column->GetPosXAtTime(m_nTimePos, 1) : m_nPosX;
}

CMRect CChordSymbolEdit::GetEditRect(CMDC* dc)
{
    // Bars hang under their staff, not under a page: their place on the pages is asked of the bar.
    CMPoint corner;
    if (CScChordSymbolMsg* chord = m_pChord.data()) {
        auto* own = qobject_cast<CScBar*>(chord->GetSuperObjectOfKind(ScKind::kBar));
        corner = own ? own->GetPositionOnPages() + chord->GetOffsetPoint() : chord->GetAbsolutePos();
    } else if (CScBar* bar = m_pBar.data()) {
        const CMPoint origin = bar->GetPositionOnPages();
        const int x = ColumnX();
        CScBaseNote* note = FindNoteNearTime(bar, m_nTimePos);
        int glyph = GetNoteGlyphOffset(bar, note);
        if (note)
            glyph += note->GetTimeSliceOffsetX();
        corner = CMPoint(origin.x() + x + glyph, origin.y() + GetChordSymbolPosY(bar, x));
    }
    CMRect rect(corner.x(), corner.y() - kBoxHeight, corner.x() + kBoxWidth, corner.y());
    if (dc)
        dc->LPtoDP(&rect);
    return rect;
}

void CChordSymbolEdit::Open(CMDC* dc, QWidget* widget)
{
    if (m_pBar.isNull())
        return;
    CMRect outer = GetEditRect(dc);
    outer.InflateRect(1, 1);
    ScEditorRequest placed;
    placed.pView = widget;
    placed.pViewDC = dc;
    // The frame's one-pixel margin makes the box the entry's rectangle grown by a pixel on every side.
    placed.rect = QRect(outer.topLeft(), outer.size() - QSize(2, 2));
    CInPlaceEditorFactory::PlaceOverView(this, placed);
    // The box keeps its size whatever is typed: the text view fits its widget to the text otherwise.
    GetTextWidget()->setFixedSize(placed.rect.size());
    FitToView();
    // The score shows through the box; only its grey border says where typing goes.
    GetTextWidget()->setStyleSheet(QStringLiteral("QTextEdit {background-color: transparent; border: 2px solid gray;}"));
    GetTextEditView()->SetTransparentFrame(true);
    FillText(dc);
}

void CChordSymbolEdit::InitText(const CMString& text)
{
    ClearText();
    SetLineAdjust(0);
    CMTE_FontInfo font;
    CScScore* score = Score();
    CScScoreHeadFont* heads = score ? score->GetHeadFont() : nullptr;
    if (heads) {
        const CMFont* chordFont = heads->GetFontChordSymbol();
        font.faceName = chordFont->GetFaceName();
        font.nStyle = static_cast<unsigned char>(chordFont->GetStyle());
        font.nSize = static_cast<short>(chordFont->GetSize());
        font.color = heads->GetColorChordSymbol();
    }
    if (CScChordSymbolMsg* chord = m_pChord.data())
        font.color = chord->GetColor();
    SetFontInfo(font, 0x01 | 0x02 | 0x04 | 0x08);
    if (!text.IsEmpty())
        InsertText(text);
    SetChanged(false);
}

void CChordSymbolEdit::FillText(CMDC* dc)
{
    CScChordSymbolMsg* chord = m_pChord.data();
    if (chord) {
        chord->SetFlag(CScChordSymbolMsg::kFlagInEdit, true, false);
        chord->Invalidate();
        RefreshView();
    }
    InitText(chord ? chord->GetChordText() : CMString());
    // Ctrl+Z in the box takes back what was typed at this target, never the name of the one before it.
    CTextEditView* view = GetTextEditView();
    if (CTextUndoManager* history = view->GetUndoManager())
        history->Clear();
    view->SetUndoEnable(true);
    if (dc)
        CMTextEditor::SetZoom(dc->GetZoom());
    GetTextEditView()->SetCaretPos(std::max(0, GetTextEditView()->GetUnitCount() - 1));
    Repaint();
}

void CChordSymbolEdit::LoadFretDiagram(CScChordSymbolMsg* chord)
{
    // A chord the library lacks gets the default diagram.
    if (chord)
        chord->LoadFretDiagram(&m_fretBoard);
}

void CChordSymbolEdit::ApplyText()
{
    CScBar* bar = m_pBar.data();
    CScScore* score = Score();
    if (!bar || !score)
        return;
    CMString text(QString(GetText()).trimmed());
    if (CScChordSymbolMsg* chord = m_pChord.data()) {
        chord->SetFlag(CScChordSymbolMsg::kFlagInEdit, false, false);
        if (chord->IsDeleted()) {
            m_pChord = nullptr;
            return;
        }
        if (text == chord->GetChordText()) {
            chord->Invalidate();
            RefreshView();
            return;
        }
        if (IsChordRootValid(text)) {
            CMString name = LoadTableString(4, kNameChange);
            const bool opened = CScActionProcess::StartProcess(MakeActionCode("MOFS"), score, &name, true);
            chord->Invalidate();
            chord->SetChordText(text);
            LoadFretDiagram(chord);
            // The new name's rectangles are measured before the view is told where to draw it.
            chord->Measure();
            chord->Invalidate();
            if (opened)
                CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        } else {
            // A text without a root letter, an empty one too, leaves no chord to show.
            CMString name = LoadTableString(4, kNameDelete);
            const bool opened = CScActionProcess::StartProcess(MakeActionCode("MgMv"), score, &name, true);
            chord->Invalidate();
            chord->Delete(true);
            if (CScSelect* selection = score->GetSelect())
                selection->ClearSelection(false);
            if (opened)
                CScActionProcess::EndProcess(false, nullptr, nullptr, true);
            m_pChord = nullptr;
        }
        RefreshView();
        return;
    }
    if (!IsChordRootValid(text))
        return;
    CMString name = LoadTableString(4, kNameEnter);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MgCr"), score, &name, true);
    auto* chord = qobject_cast<CScChordSymbolMsg*>(CreateScObject(&CScChordSymbolMsg::staticMetaObject, bar));
    if (chord) {
        chord->SetChordText(text);
        chord->SetFlag8(true);
        chord->SetFlag9(false);
        // At the target's own time, its x kept as an offset from that time's place in the column.
        chord->SetTimePosition(m_nTimePos);
        if (CScGuideBar* column = bar->GetSuperGuideBar())
            chord->SetTimeSliceOffsetX(static_cast<short>(m_nPosX - column->GetPosXAtTime(m_nTimePos, 0)));
        chord->SetPosY(GetChordSymbolPosY(bar, ColumnX()));
        if (CScScoreHeadFont* heads = score->GetHeadFont())
            chord->SetColor(heads->GetColorChordSymbol(), true);
        bar->AddSubObject(chord);
        LoadFretDiagram(chord);
    }
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    if (chord) {
        chord->Measure();
        chord->Invalidate();
    }
    RefreshView();
}

void CChordSymbolEdit::CloseEdit()
{
    hide();
    if (m_bClosed)
        return;
    m_bClosed = true;
    ApplyText();
}

bool CChordSymbolEdit::MoveTo(CScObject* next)
{
    CScBar* bar = next ? qobject_cast<CScBar*>(next->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
    if (!bar)
        return false;
    ApplyText();
    CScScore* score = Score();
    if (CScChordSymbolMsg* chord = m_pChord.data(); chord && chord->IsSelected() && score && score->GetSelect())
        score->GetSelect()->ClearSelection(true);
    SetTarget(bar, next, false);
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    QWidget* view = nullptr;
    CMDC* dc = edit ? edit->GetEditViewDC() : nullptr;
    FindView(score, &view, &dc);
    const CMRect rect = GetEditRect(dc);
    FillText(nullptr);
    // The frame's margin lies outside the entry's rectangle.
    move(rect.left() - 1, rect.bottom() + 2 - height());
    return true;
}

bool CChordSymbolEdit::GoToNext()
{
    return MoveTo(FindNextTarget(m_pBar.data(), m_nTimePos));
}

bool CChordSymbolEdit::GoToPrev()
{
    return MoveTo(FindPrevTarget(m_pBar.data(), m_nTimePos));
}

bool CChordSymbolEdit::GoToNextBar()
{
    CScBar* bar = m_pBar.data();
    CScBar* next = bar ? bar->GetNextBar() : nullptr;
    return next && MoveTo(FindNextTarget(next, -1));
}

bool CChordSymbolEdit::GoToPrevBar()
{
    CScBar* bar = m_pBar.data();
    CScBar* prev = bar ? bar->GetPrevBar() : nullptr;
    return prev && MoveTo(FindNextTarget(prev, -1));
}

bool CChordSymbolEdit::OnKeyDown(int key, int modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        GoToNext();
        return true;
    case Qt::Key_Tab:
        if (modifiers & Qt::ShiftModifier)
            GoToPrevBar();
        else
            GoToNextBar();
        return true;
    case Qt::Key_Backtab:
        GoToPrevBar();
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (!IsEmpty())
            return false;
        GoToPrev();
        return true;
    default:
        return false;
    }
}

void CChordSymbolEdit::paintEvent(QPaintEvent*)
{
}

void CChordSymbolEdit::FillKeyNameMenu(QMenu* menu)
{
    for (const char* name : kKeyNames)
        menu->addAction(QString::fromLatin1(name));
}

bool CChordSymbolEdit::OnContextMenu(const QPoint& point, int flags)
{
    (void)flags;
    // A root already typed is not offered again: the menu is empty then.
    if (StartsWithRootLetter(QString(GetText())))
        return true;
    QMenu menu;
    FillKeyNameMenu(&menu);
    if (QAction* chosen = menu.exec(point))
        ReplaceText(chosen->text());
    return true;
}
