#include "editor/CLyricsCtrlView.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/texts/CLyricEdit.h"
#include "foundation/containers/CMDWordArray.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/containers/CMWordArray.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVector>

#include <memory>

namespace {
// Handle rows: 4 pixels above the verse's line to 5 below it, so that the number drawn on the bottom row
// stands level with the line it names.
constexpr int kHandleAbove = 4;
constexpr int kHandleBelow = 5;

QPointer<CLyricsCtrlView> gShownStrip;

// Undo names of the verse row's commands (table 4).
constexpr int kDeleteLineName = 273;
constexpr int kCopyLineName = 274;

// The shared modifier rules: Alt alone over a verse's handle copies the line, Shift or Ctrl alone drags it in
// every system; Meta and the keypad flag do not change either.
constexpr int kCopyVerseKind = 5;
constexpr int kEveryStaffKind = 17;

// The live syllables of a verse in the bars a system staff shows, bar by bar.
QVector<CScLyricMsg*> VerseSyllables(CScSystemStaff* systemStaff, int verse)
{
    QVector<CScLyricMsg*> syllables;
    for (int i = 0; systemStaff && i < systemStaff->GetBarCount(); ++i) {
        CScBar* bar = systemStaff->GetBarAt(i);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* lyric = qobject_cast<CScLyricMsg*>(sub);
            if (lyric && !lyric->IsDeleted() && lyric->GetVerse() == verse)
                syllables.append(lyric);
        }
    }
    return syllables;
}

// One line of lyrics in the size of the verse's first syllable, as verses are spaced when a score is read.
int LyricLineHeight(const QVector<CScLyricMsg*>& syllables)
{
    int size = 12;
    if (!syllables.isEmpty() && !syllables.first()->GetRuns().isEmpty() && syllables.first()->GetRuns().first().size > 0)
        size = syllables.first()->GetRuns().first().size;
    return 4 * size * 3 / 2;
}

// Moves the verse's line in the system staff. The syllables a drag moves are placed by hand: the user put
// the line there (between the staff's lines, say), and the placement of the marks keeps them on it instead
// of pushing them clear of the staff, away from the strip's line. Syllables already on the line keep what
// they were, so that a press without a move changes nothing.
void MoveVerseLine(CScSystemStaff* systemStaff, int verse, short position)
{
    QVector<CScLyricMsg*> moved;
    for (CScLyricMsg* lyric : VerseSyllables(systemStaff, verse)) {
        if (lyric->CScObject::GetPosY() != position)
            moved.append(lyric);
    }
    systemStaff->SetLyricVersePos(verse, position);
    for (CScLyricMsg* lyric : qAsConst(moved)) {
        lyric->SetPlacementShiftY(0);
        if (!lyric->IsPlacedByHand())
            lyric->SetFlag(CScObject::kFlagPlacedByHand, true, true);
    }
}

// The strip in the edit controller's strip slot: shown for the lyric editor's system staff while the slot
// is held.
class StripSlot : public ScInPlaceEditor
{
public:
    explicit StripSlot(CLyricsCtrlView* strip) : m_pStrip(strip)
    {
        CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit();
        CScBar* bar = edit ? edit->GetBar() : nullptr;
        gShownStrip = strip;
        strip->SetSystemStaff(bar ? bar->GetSuperSystemStaff() : nullptr);
    }
    ~StripSlot() override
    {
        if (gShownStrip == m_pStrip)
            gShownStrip = nullptr;
        if (m_pStrip)
            m_pStrip->SetSystemStaff(nullptr);
    }
    void CloseEdit() override {}
    void SetZoom(int) override { UpdatePosition(); }
    void SetEditFocus() override {}
    void MoveBy(int, int) override { UpdatePosition(); }
    void UpdatePosition() override
    {
        if (m_pStrip)
            m_pStrip->Reposition();
    }
    void Repaint() override
    {
        if (m_pStrip)
            m_pStrip->update();
    }
    QRect GetTextRect() const override { return QRect(); }

private:
    QPointer<CLyricsCtrlView> m_pStrip;
};

} // namespace

CLyricsCtrlView* CLyricsCtrlView::GetShown()
{
    return gShownStrip.data();
}

ScInPlaceEditor* CLyricsCtrlView::MakeSlot(const ScEditorRequest&)
{
    CScoreView* view = CScoreView::GetWorkingScoreView();
    CFrameView* frame = view ? view->GetFrameView() : nullptr;
    CLyricsCtrlView* strip = frame ? frame->GetLyricsStrip() : nullptr;
    if (!strip || !CLyricEdit::GetCurrentLyricEdit())
        return nullptr;
    return new StripSlot(strip);
}

CLyricsCtrlView::CLyricsCtrlView(CScoreView* view) : QWidget(view), m_pView(view)
{
    setObjectName(QStringLiteral("LyricsStrip"));
    setMouseTracking(true);
    std::fill(std::begin(m_verses), std::end(m_verses), kFree);
    hide();
}

void CLyricsCtrlView::SetSystemStaff(CScSystemStaff* systemStaff)
{
    m_pSystemStaff = systemStaff;
    std::fill(std::begin(m_verses), std::end(m_verses), kFree);
    if (!systemStaff) {
        hide();
        return;
    }
    // The lines of the syllables there, and the line the lyric editor types on.
    CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit();
    CMWordArray positions;
    systemStaff->GetLyricVersePositions(&positions, edit ? edit->GetVerse() : -1);
    for (int v = 0; v < kVerseCount; ++v)
        m_verses[v] = positions.GetAt(v);
    Reposition();
}

CScSystemStaff* CLyricsCtrlView::GetSystemStaff() const
{
    return m_pSystemStaff.data();
}

short CLyricsCtrlView::GetVersePos(int verse) const
{
    return verse >= 0 && verse < kVerseCount ? m_verses[verse] : kFree;
}

void CLyricsCtrlView::CopyVersePositions(CMWordArray* target) const
{
    if (!target)
        return;
    target->RemoveAll();
    for (short position : m_verses)
        target->Add(position);
}

CMRect CLyricsCtrlView::GetRectInView() const
{
    return CMRect(geometry());
}

void CLyricsCtrlView::SetVersePos(int verse, short position)
{
    if (verse >= 0 && verse < kVerseCount)
        m_verses[verse] = position;
}

int CLyricsCtrlView::StaffTopY() const
{
    return m_pSystemStaff ? m_pSystemStaff->GetAbsolutePos().y() : 0;
}

void CLyricsCtrlView::Reposition()
{
    CScSystemStaff* staff = m_pSystemStaff;
    CScSystem* system = staff ? staff->GetSystem() : nullptr;
    CScPage* page = system ? system->GetPage() : nullptr;
    if (!m_pView || !page) {
        hide();
        return;
    }
    const int y = StaffTopY();
    int top = y;
    int bottom = y;
    for (short position : m_verses)
        if (position != kFree) {
            top = qMin(top, y + position);
            bottom = qMax(bottom, y + position);
        }
    top -= staff->GetStaffHeight();
    bottom += 2 * staff->GetStaffHeight();
    m_nStaffOffset = y - top;
    m_nExtentTop = top;
    CMDC* dc = m_pView->GetMDC();
    const CMRect pageRect = m_pView->GetPageDeviceRect(page);
    const QRect shown = QRect(pageRect).intersected(m_pView->rect());
    if (shown.isEmpty() || !page->IsVisible()) {
        hide();
        return;
    }
    const int deviceTop = dc->LPtoDP(CMPoint(0, top)).y();
    const int deviceBottom = dc->LPtoDP(CMPoint(0, bottom)).y();
    setGeometry(shown.left() + 2, deviceTop, kWidth, qMax(1, deviceBottom - deviceTop));
    show();
    update();
}

int CLyricsCtrlView::GetVerseLineY(int verse) const
{
    const short position = GetVersePos(verse);
    if (position == kFree || !m_pView)
        return -1;
    // The strip's own top is the extent's top; the verse line lies the staff offset plus its position below.
    return m_pView->GetMDC()->LPtoDP(m_nStaffOffset + position);
}

QPair<int, int> CLyricsCtrlView::GetHandleRows(int verse) const
{
    const int line = GetVerseLineY(verse);
    if (line < 0)
        return {-1, -1};
    return {line - kHandleAbove, line + kHandleBelow};
}

int CLyricsCtrlView::FirstFreeVerse() const
{
    for (int v = 0; v < kVerseCount; ++v)
        if (m_verses[v] == kFree)
            return v;
    return -1;
}

int CLyricsCtrlView::GetVerseAtRow(int y) const
{
    for (int v = 0; v < kVerseCount; ++v) {
        const auto rows = GetHandleRows(v);
        if (rows.second >= 0 && rows.first <= y && y <= rows.second)
            return v;
    }
    return -1;
}

QMenu* CLyricsCtrlView::MakeVerseMenu(QPoint point)
{
    const int verse = GetVerseAtRow(point.y());
    if (verse < 0 || !m_pSystemStaff)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->addAction(QString(LoadTableString(4, kCopyLineName)), this, [this, verse] { CopyVerse(verse); });
    menu->addAction(QString(LoadTableString(4, kDeleteLineName)), this, [this, verse] { DeleteVerse(verse); });
    return menu;
}

void CLyricsCtrlView::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(MakeVerseMenu(event->pos()));
    if (!menu)
        return;
    menu->exec(event->globalPos());
    event->accept();
}

void CLyricsCtrlView::DeleteVerse(int verse)
{
    CScScore* score = m_pView ? m_pView->GetScore() : nullptr;
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select || !m_pSystemStaff || verse < 0 || verse >= kVerseCount)
        return;
    const QVector<CScLyricMsg*> syllables = VerseSyllables(m_pSystemStaff, verse);
    CMString name = LoadTableString(4, kDeleteLineName);
    if (!syllables.isEmpty() && CScActionProcess::StartProcess(MakeActionCode("DLyL"), score, &name, true)) {
        // Deleted as a selection is, so that the book's other scores delete theirs with the shared selection.
        select->ClearSelection(false);
        for (CScLyricMsg* lyric : syllables)
            select->AddSelectObject(lyric, false);
        CMDWordArray bars;
        CMPtrArray objects;
        ScDeletionRecord record;
        record.pObjects = &objects;
        record.pBarIndices = &bars;
        record.option = score->IsPartScore() ? 1 : 0;
        // The same syllables of the book's other scores go in their scores' share of the step.
        for (CScLyricMsg* lyric : syllables)
            CollectSameObjects(lyric, &objects);
        score->DeleteSelectedObjects(&record, record.option != 0);
        CScActionProcess::EndProcess(true, score, &record, true);
    }
    m_verses[verse] = kFree;
    // An editor on the line that went goes to the first line left, or to a new first one.
    if (CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit(); edit && edit->GetVerse() == verse) {
        int next = -1;
        for (int v = 0; v < kVerseCount && next < 0; ++v) {
            if (m_verses[v] != kFree)
                next = v;
        }
        if (next < 0) {
            next = 0;
            m_verses[0] = CScSystemStaff::kFirstVerseLineY;
        }
        edit->SwitchVerse(next, true);
        edit->ShowEdit(nullptr, nullptr);
    }
    Reposition();
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->RefreshScoreViews(false);
}

bool CLyricsCtrlView::CopyVerse(int verse)
{
    CScScore* score = m_pView ? m_pView->GetScore() : nullptr;
    const int target = FirstFreeVerse();
    if (!score || !m_pSystemStaff || target < 0 || GetVersePos(verse) == kFree)
        return false;
    // What is typed on that verse goes with the copy.
    CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit();
    const bool editorsVerse = edit && edit->GetVerse() == verse;
    if (editorsVerse)
        edit->ApplyEdit();
    const QVector<CScLyricMsg*> syllables = VerseSyllables(m_pSystemStaff, verse);
    int lowest = GetVersePos(verse);
    for (short position : m_verses) {
        if (position != kFree)
            lowest = qMax(lowest, static_cast<int>(position));
    }
    const short line = static_cast<short>(lowest + LyricLineHeight(syllables));
    CMString name = LoadTableString(4, kCopyLineName);
    if (!syllables.isEmpty() && CScActionProcess::StartProcess(MakeActionCode("CpyL"), score, &name, true)) {
        CMPtrArray records;
        for (CScLyricMsg* lyric : syllables) {
            auto* bar = qobject_cast<CScBar*>(lyric->GetSuperObject());
            auto* copy = bar ? qobject_cast<CScLyricMsg*>(CreateScObject(lyric->metaObject(), bar)) : nullptr;
            if (!copy)
                continue;
            copy->CopyData(lyric);
            copy->SetSelected(false);
            copy->SetVerse(static_cast<short>(target));
            bar->AddSubObject(copy);
            copy->SetPosY(line);
            copy->ResetCachedRect();
            copy->Invalidate();
            auto* record = new CScContainerActionData;
            record->pContainer = bar;
            record->pTemplate = copy;
            records.Add(record);
        }
        CScActionProcess::EndProcess(true, score, &records, true);
        for (int i = 0; i < records.GetSize(); ++i)
            delete static_cast<CScContainerActionData*>(records.GetAt(i));
    }
    m_verses[target] = line;
    if (editorsVerse) {
        edit->SwitchVerse(verse, true);
        edit->ShowEdit(nullptr, nullptr);
    }
    Reposition();
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->RefreshScoreViews(false);
    return true;
}

void CLyricsCtrlView::UpdateMode(QPoint point)
{
    m_nMode = 0;
    const bool altAlone =
        CShortKeyPress::CheckModifierKind(static_cast<int>(QApplication::keyboardModifiers()), kCopyVerseKind);
    for (int v = 0; v < kVerseCount; ++v) {
        const auto rows = GetHandleRows(v);
        if (rows.first <= point.y() && point.y() <= rows.second && rows.second >= 0) {
            m_nMode = altAlone ? 30 + v : 10 + v;
            setCursor(altAlone ? Qt::ArrowCursor : Qt::PointingHandCursor);
            return;
        }
    }
    m_nMode = FirstFreeVerse() >= 0 ? 3 : 0;
    setCursor(Qt::ArrowCursor);
}

bool CLyricsCtrlView::MoveVerseTo(QPoint point, int verse)
{
    if (!rect().contains(point) || !m_pView)
        return false;
    if (m_lastDrag.isNull()) {
        m_lastDrag = point;
        return true;
    }
    m_verses[verse] = static_cast<short>(m_pView->GetMDC()->DPtoLP(point.y()) - m_nStaffOffset);
    m_lastDrag = point;
    update();
    return true;
}

void CLyricsCtrlView::DragStep(QPoint point, int verse, Qt::KeyboardModifiers modifiers)
{
    // Working on another verse's line takes the editor to that verse, what was typed written back first.
    if (CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit(); edit && edit->GetVerse() != verse) {
        edit->ApplyEdit();
        edit->SwitchVerse(verse, true);
    }
    if (!MoveVerseTo(point, verse) || !m_pSystemStaff)
        return;
    CScSystem* system = m_pSystemStaff->GetSystem();
    CScPage* page = system ? system->GetPage() : nullptr;
    CScScore* score = m_pView ? m_pView->GetScore() : nullptr;
    if (!score)
        return;
    CMString name = LoadTableString(4, 272);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("Unde"), score, &name, true);
    const short position = m_verses[verse];
    if (page && CShortKeyPress::CheckModifierKind(static_cast<int>(modifiers), kEveryStaffKind)) {
        // Every system that shows the staff.
        CScStaff* staff = m_pSystemStaff->GetStaff();
        for (int p = 0; p < score->GetPageCount(); ++p) {
            CScPage* other = score->GetPage(p);
            for (int s = 0; other && s < other->GetSystemCount(); ++s) {
                CScSystem* each = other->GetSystemAt(s);
                for (int k = 0; each && k < each->GetSystemStaffCount(); ++k)
                    if (CScSystemStaff* shown = each->GetSystemStaffAt(k); shown && shown->GetStaff() == staff)
                        MoveVerseLine(shown, verse, position);
            }
        }
    } else {
        MoveVerseLine(m_pSystemStaff, verse, position);
    }
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, false);
    // The editor's own line takes its box along, unless the box is parked while the line is worked on.
    if (CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit(); edit && !edit->IsParked())
        edit->PlaceBox();
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->RefreshScoreViews(false);
}

void CLyricsCtrlView::mousePressEvent(QMouseEvent* event)
{
    // The right button opens a verse row's menu: it neither adds nor drags a line.
    if (event->button() != Qt::LeftButton)
        return;
    m_bButtonDown = true;
    const QPoint point = event->pos();
    if (m_nMode == 3) {
        const int free = FirstFreeVerse();
        if (free < 0 || !m_pView)
            return;
        m_verses[free] = static_cast<short>(m_pView->GetMDC()->DPtoLP(point.y()) - m_nStaffOffset);
        if (!MoveVerseTo(point, free))
            m_verses[free] = kFree;
        else if (CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit()) {
            edit->ApplyEdit();
            edit->SwitchVerse(free, false);
            edit->LoadLyric();
        }
        update();
    } else if (m_nMode >= 30 && m_nMode < 30 + kVerseCount) {
        const int free = FirstFreeVerse();
        if (free < 0)
            return;
        m_verses[free] = m_verses[m_nMode - 30];
        if (!MoveVerseTo(point, free))
            m_verses[free] = kFree;
        update();
    } else if (m_nMode >= 10 && m_nMode < 10 + kVerseCount) {
        DragStep(point, m_nMode - 10, event->modifiers());
    }
}

void CLyricsCtrlView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bButtonDown) {
        UpdateMode(event->pos());
        return;
    }
    if (m_nMode >= 10 && m_nMode < 10 + kVerseCount)
        DragStep(event->pos(), m_nMode - 10, event->modifiers());
}

void CLyricsCtrlView::mouseReleaseEvent(QMouseEvent*)
{
    m_bButtonDown = false;
    m_lastDrag = QPoint();
    // The box parked while a line was worked on comes back on the verse it was switched to, with the keys:
    // typing into a box out of sight would put words where nobody sees them.
    if (CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit(); edit && edit->IsParked())
        edit->ShowEdit(nullptr, nullptr);
}

void CLyricsCtrlView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_pSystemStaff)
        return;
    for (int v = 0; v < kVerseCount; ++v) {
        const auto rows = GetHandleRows(v);
        if (rows.second < 0)
            continue;
        painter.drawText(3, rows.second, QString::number(v + 1));
    }
}
