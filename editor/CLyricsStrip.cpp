/*
 * Shows a narrow strip of numbered verse handles beside a staff and turns drags on them into new
 * lyric heights. SetSystemStaff reads the heights from the lyrics into m_verses, and Reposition
 * derives the widget's geometry and the staff offset that the pixel conversions rely on, so both
 * come before any hit test or drag. Moves with the button up choose m_nMode, and the next press
 * acts on that choice. Adding a row changes m_verses alone, while DragStep also writes to the
 * score.
 */
#include "editor/CLyricsStrip.h"

#include "editor/CScoreView.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Handle rows: the verse's line and the 9 pixels above it.
constexpr int kHandleHeight = 10;

// Visits the lyrics that are direct sub-objects of the staff's bars, in bar order. The next object
// is read after the visit, so the visitor must not delete or unlink the lyric it gets.
template <typename Visit> void ForEachLyric(CScSystemStaff* systemStaff, Visit visit)
{
    if (!systemStaff)
        return;
    for (int i = 0; i < systemStaff->GetBarCount(); ++i) {
        CScBar* bar = systemStaff->GetBarAt(i);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
            if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
                visit(lyric);
    }
}
} // namespace

CLyricsStrip::CLyricsStrip(CScoreView* view) : QWidget(view), m_pView(view)
{
    setObjectName(QStringLiteral("LyricsStrip"));
    // UpdateMode runs on moves with no button held, which Qt delivers only with tracking on.
    setMouseTracking(true);
    std::fill(std::begin(m_verses), std::end(m_verses), kFree);
    hide();
}

// Rebuilds every slot from the lyrics, so a row added by a press is dropped here if no lyric has
// that verse yet.
void CLyricsStrip::SetSystemStaff(CScSystemStaff* systemStaff)
{
    m_pSystemStaff = systemStaff;
    std::fill(std::begin(m_verses), std::end(m_verses), kFree);
    // The first lyric found for a verse sets its height; later ones at other heights don't change
    // it.
    ForEachLyric(systemStaff, [this](CScLyricMsg* lyric) {
        const int verse = lyric->GetVerse();
        if (verse >= 0 && verse < kVerseCount && m_verses[verse] == kFree)
            m_verses[verse] = static_cast<short>(lyric->GetPosY());
    });
    Reposition();
}

CScSystemStaff* CLyricsStrip::GetSystemStaff() const
{
    return m_pSystemStaff.data();
}

short CLyricsStrip::GetVersePos(int verse) const
{
    return verse >= 0 && verse < kVerseCount ? m_verses[verse] : kFree;
}

void CLyricsStrip::SetVersePos(int verse, short position)
{
    if (verse >= 0 && verse < kVerseCount)
        m_verses[verse] = position;
}

int CLyricsStrip::StaffTopY() const
{
    return m_pSystemStaff ? m_pSystemStaff->GetAbsolutePos().y() : 0;
}

void CLyricsStrip::Reposition()
{
    CScSystemStaff* staff = m_pSystemStaff;
    CScSystem* system = staff ? staff->GetSystem() : nullptr;
    CScPage* page = system ? system->GetPage() : nullptr;
    if (!m_pView || !page) {
        hide();
        return;
    }
    // The extent covers the staff's position and every used verse, plus one staff height above and
    // two below. With y 1000, staff height 100 and verses at 200 and 350, it runs from 900 to 1550
    // and the staff offset is 100.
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
    // The strip hangs on the left edge of the page's visible part, so it stays in view when the
    // page is scrolled sideways.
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

QPair<int, int> CLyricsStrip::GetHandleRows(int verse) const
{
    const short position = GetVersePos(verse);
    if (position == kFree || !m_pView)
        return {-1, -1};
    // Converts a length, not a page point: with offset 100, a verse at 200 lies 300 logical units
    // below the strip's top.
    CMDC* dc = m_pView->GetMDC();
    // The strip's own top is the extent's top; the verse line lies the staff offset plus its position below.
    const int line = dc->LPtoDP(m_nStaffOffset + position);
    return {line - kHandleHeight + 1, line};
}

int CLyricsStrip::FirstFreeVerse() const
{
    for (int v = 0; v < kVerseCount; ++v)
        if (m_verses[v] == kFree)
            return v;
    return -1;
}

// Modes: 0 does nothing, 3 adds a verse, 10 + v drags verse v, and 30 + v (Alt alone) starts a new
// row at verse v's height. Over verse 2's handle that gives 12 or 32.
void CLyricsStrip::UpdateMode(QPoint point)
{
    m_nMode = 0;
    const bool altAlone = QApplication::keyboardModifiers() == Qt::AltModifier;
    for (int v = 0; v < kVerseCount; ++v) {
        const auto rows = GetHandleRows(v);
        // Where handles overlap, the lowest verse index wins. The last test keeps free slots,
        // whose rows are -1, from matching.
        if (rows.first <= point.y() && point.y() <= rows.second && rows.second >= 0) {
            m_nMode = altAlone ? 30 + v : 10 + v;
            setCursor(altAlone ? Qt::ArrowCursor : Qt::PointingHandCursor);
            return;
        }
    }
    m_nMode = FirstFreeVerse() >= 0 ? 3 : 0;
    setCursor(Qt::ArrowCursor);
}

bool CLyricsStrip::MoveVerseTo(QPoint point, int verse)
{
    if (!rect().contains(point) || !m_pView)
        return false;
    // The first call after a press only records the point, so a click inside a handle doesn't make
    // the line jump to the pointer.
    if (m_lastDrag.isNull()) {
        m_lastDrag = point;
        return true;
    }
    // Inverse of GetHandleRows: a pointer 300 logical units down with offset 100 gives position
    // 200.
    m_verses[verse] = static_cast<short>(m_pView->GetMDC()->DPtoLP(point.y()) - m_nStaffOffset);
    m_lastDrag = point;
    update();
    return true;
}

void CLyricsStrip::SetLyricVersePos(CScSystemStaff* systemStaff, int verse, short position)
{
    ForEachLyric(systemStaff, [&](CScLyricMsg* lyric) {
        if (lyric->GetVerse() != verse)
            return;
        // Invalidated at the old height and again at the new one, so both places are redrawn.
        lyric->Invalidate();
        lyric->SetPosY(position);
        lyric->Invalidate();
    });
}

void CLyricsStrip::DragStep(QPoint point, int verse, Qt::KeyboardModifiers modifiers)
{
    // A pointer outside the strip ends the step before a process is started, leaving the lyrics as
    // they were.
    if (!MoveVerseTo(point, verse) || !m_pSystemStaff)
        return;
    CScSystem* system = m_pSystemStaff->GetSystem();
    CScPage* page = system ? system->GetPage() : nullptr;
    CScScore* score = m_pView ? m_pView->GetScore() : nullptr;
    if (!score)
        return;
    CMString name(QStringLiteral("Verse position"));
    // Only a process opened by this call is ended below; one already running is left to whoever
    // started it.
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("Unde"), score, &name, true);
    const short position = m_verses[verse];
    // Drops other flags such as the keypad's, so the comparisons mean exactly Shift or exactly
    // Control. Both together move the verse in this system staff only.
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (page && (modifiers == Qt::ShiftModifier || modifiers == Qt::ControlModifier)) {
        // Every system that shows the staff.
        CScStaff* staff = m_pSystemStaff->GetStaff();
        for (int p = 0; p < score->GetPageCount(); ++p) {
            CScPage* other = score->GetPage(p);
            for (int s = 0; other && s < other->GetSystemCount(); ++s) {
                CScSystem* each = other->GetSystemAt(s);
                for (int k = 0; each && k < each->GetSystemStaffCount(); ++k)
                    if (CScSystemStaff* shown = each->GetSystemStaffAt(k); shown && shown->GetStaff() == staff)
                        SetLyricVersePos(shown, verse, position);
            }
        }
    } else {
        SetLyricVersePos(m_pSystemStaff, verse, position);
    }
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, false);
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->RefreshScoreViews(false);
}

void CLyricsStrip::mousePressEvent(QMouseEvent* event)
{
    // Set before the mode is looked at, so moves during the press no longer change m_nMode. A row
    // just added can therefore be dragged only after a release and another move.
    m_bButtonDown = true;
    const QPoint point = event->pos();
    if (m_nMode == 3) {
        const int free = FirstFreeVerse();
        if (free < 0 || !m_pView)
            return;
        m_verses[free] = static_cast<short>(m_pView->GetMDC()->DPtoLP(point.y()) - m_nStaffOffset);
        if (!MoveVerseTo(point, free))
            m_verses[free] = kFree;
        update();
    } else if (m_nMode >= 30 && m_nMode < 30 + kVerseCount) {
        const int free = FirstFreeVerse();
        if (free < 0)
            return;
        // Only the position is taken over; no lyric is copied or changed.
        m_verses[free] = m_verses[m_nMode - 30];
        if (!MoveVerseTo(point, free))
            m_verses[free] = kFree;
        update();
    } else if (m_nMode >= 10 && m_nMode < 10 + kVerseCount) {
        DragStep(point, m_nMode - 10, event->modifiers());
    }
}

void CLyricsStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bButtonDown) {
        UpdateMode(event->pos());
        return;
    }
    if (m_nMode >= 10 && m_nMode < 10 + kVerseCount)
        DragStep(event->pos(), m_nMode - 10, event->modifiers());
}

void CLyricsStrip::mouseReleaseEvent(QMouseEvent*)
{
    m_bButtonDown = false;
    // A null point makes the next press record its start again.
    m_lastDrag = QPoint();
}

void CLyricsStrip::paintEvent(QPaintEvent*)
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
        // The verse's line serves as the text baseline, so the number stands in the handle rows
        // above it.
        painter.drawText(3, rows.second, QString::number(v + 1));
    }
}
