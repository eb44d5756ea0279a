#include "score/texts/CScLyricMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMFontSize.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/notes/CScBaseNote.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "foundation/containers/CMWordArray.h"
#include "score/structure/CScSystemStaff.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>

namespace {

// Model units are 288 an inch, four to a point.
void SelectRunFont(CMDC* dc, CMFont* font, const CScLyricMsg::Run& run, int percent)
{
    font->SetFontForDC(run.face.isEmpty() ? CMString(QStringLiteral("Verdana")) : CMString(run.face),
                       std::max(1, run.size * 4 * percent / 100), dc, run.style);
    dc->SelectFont(font);
}

// Measures on a scratch context where fonts can be measured (a GUI application).
template <typename Measure> void WithScratchContext(Measure measure)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    CMDC dc;
    if (!dc.BeginPaint(nullptr, CMRect()))
        return;
    measure(&dc);
    dc.EndPaint();
}

// Dashed arrows from the syllable to the chords it is sung on; the area they cover, in the syllable's frame.
CMRect DrawNoteArrows(CScLyricMsg* lyric, CMDC* dc)
{
    auto* bar = qobject_cast<CScBar*>(lyric->GetSuperObjectOfKind(ScKind::kBar));
    QVector<CScBaseNote*> notes = lyric->GetNotes();
    const CMRect textRect = lyric->GetBoundRect();
    // A lone hyphen carries a word on and is sung on nothing.
    if (!bar || notes.isEmpty() || lyric->GetSyllables().isEmpty())
        return CMRect(0, 0, -1, -1);
    std::stable_sort(notes.begin(), notes.end(),
                     [](CScBaseNote* a, CScBaseNote* b) { return a->GetPosX() < b->GetPosX(); });
    // The middle of each syllable from the text's left edge: a word of several syllables points each to
    // its own chord.
    QVector<int> centres;
    const QString text = lyric->GetText();
    const QStringList syllables = lyric->GetKind() == 1 ? lyric->GetSyllables() : QStringList();
    int from = 0;
    for (const QString& syllable : syllables) {
        const int at = text.indexOf(syllable, from);
        if (at < 0)
            break;
        from = at + syllable.size();
        const CMRect range = lyric->GetCharRangeRect(at, from - 1);
        centres.append(range.IsRectEmpty() ? 0 : (range.left() + range.right()) / 2 - textRect.left());
    }
    if (centres.isEmpty())
        centres.append(textRect.Width() / 2);
    // The arrows are drawn in the pages' frame from the top-left of the text; the context stands at the
    // syllable, so it steps back to the pages' origin for them.
    const CMPoint at(bar->GetPositionOnPages().x() + lyric->GetPosX() + textRect.left(),
                     bar->GetPositionOnPages().y() + lyric->GetPosY() + textRect.top());
    const CMPoint origin = dc->GetWindowOrg();
    dc->OffsetWindowOrg(CMPoint(-(lyric->GetPosX() + bar->GetPositionOnPages().x()),
                                -(lyric->GetPosY() + bar->GetPositionOnPages().y())));
    CMRect covered(0, 0, -1, -1);
    const int count = std::min(centres.size(), notes.size());
    for (int i = 0; i < count; ++i) {
        CMRect arrow = lyric->DrawArrowToNote(dc, bar, at, notes[i], centres[i]);
        arrow.OffsetRect(textRect.left(), textRect.top());
        covered.UnionRect(&covered, &arrow, false);
    }
    dc->SetWindowOrg(origin);
    return covered;
}

} // namespace

CMPoint CScLyricMsg::CalcTextRect(CMDC* dc)
{
    if (!dc)
        return CMPoint();
    CMDCState state(dc);
    int width = 0;
    int ascent = 0;
    int descent = 0;
    for (const Run& run : GetRuns()) {
        CMFont font;
        SelectRunFont(dc, &font, run, 100);
        const CMFontSize extent = dc->GetTextExtent(CMString(run.text));
        width += extent.GetWidth();
        ascent = std::max(ascent, extent.GetAscent());
        descent = std::max(descent, extent.GetDescent());
    }
    m_textRect.SetRect(-(width / 2), -ascent, width / 2, descent);
    return CMPoint(width, ascent);
}

CMRect CScLyricMsg::GetBoundRect()
{
    if (m_textRect.IsRectEmpty())
        WithScratchContext([this](CMDC* dc) { CalcTextRect(dc); });
    CMRect rect = m_textRect;
    rect.NormalizeRect();
    return rect;
}

CMRect CScLyricMsg::GetCharRangeRect(int first, int last)
{
    CMRect range(0, 0, -1, -1);
    bool found = false;
    WithScratchContext([&](CMDC* dc) {
        CMDCState state(dc);
        int before = 0;
        int width = 0;
        int top = 0;
        int bottom = 0;
        int left = 0;
        int right = 0;
        for (const Run& run : GetRuns()) {
            CMFont font;
            SelectRunFont(dc, &font, run, 100);
            const int n = run.text.size();
            const CMFontSize extent = dc->GetTextExtent(CMString(run.text));
            if (before == first)
                left = width;
            else if (before < first && first < before + n)
                left = width + dc->GetTextExtent(CMString(run.text.left(first - before))).GetWidth();
            if (before <= last && last < before + n)
                right = width + dc->GetTextExtent(CMString(run.text.left(last - before + 1))).GetWidth();
            if (before <= last && first < before + n) {
                top = std::min(top, -extent.GetAscent());
                bottom = std::max(bottom, extent.GetDescent());
                found = true;
            }
            before += n;
            width += extent.GetWidth();
        }
        range.SetRect(left - width / 2, top, right - width / 2, bottom);
    });
    return found ? range : CMRect(0, 0, -1, -1);
}

void CScLyricMsg::Draw(CMDC* dc, CScScore* score)
{
    if (!dc || !dc->isActive() || IsUnDrawed())
        return;
    // Selected, a crowded-out hyphen is still shown, so that the user sees what is chosen.
    if (m_bCrowdedOut && !(score && IsSelected() && !dc->IsPrinting()))
        return;
    // A syllable being dragged is painted by its drag copy.
    if (score && !score->IsEditStatus() && IsEditStarted())
        return;
    const QVector<Run> runs = GetRuns();
    if (runs.isEmpty() || GetText().isEmpty())
        return;
    if (m_textRect.IsRectEmpty())
        CalcTextRect(dc);
    const bool marked = score && IsSelected() && !dc->IsPrinting();
    const bool hidden = !IsVisible() && ScPreferenceStates::Get()->GetState_HidenObjectVisible();
    CMDCState state(dc);
    const int oldAlign = dc->SetTextAlign(CMDC::kAlignDefault);
    // The text is scaled about the anchor: its runs start half the scaled width to the left.
    const int percent = std::max(1, static_cast<int>(m_nSizePercent));
    int x = m_textRect.left() * percent / 100;
    for (const Run& run : runs) {
        CMFont font;
        SelectRunFont(dc, &font, run, percent);
        const CMColorRef oldColor = dc->SetTextColor(marked ? gColorSelection : hidden ? gColorHidden : run.color);
        const CMFontSize extent = dc->TextOut(x, 0, CMString(run.text));
        dc->SetTextColor(oldColor);
        x += extent.GetWidth();
    }
    dc->SetTextAlign(oldAlign);
    CMRect cached = m_textRect;
    cached.NormalizeRect();
    cached.InflateRect(4, 4);
    if (dc->IsPrinting())
        return;
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (CScScore::IsLyricAnchorsVisible() || (marked && !(select && select->IsMultiSelected())))
    {
        const CMRect arrows = DrawNoteArrows(this, dc);
        cached.UnionRect(&cached, &arrows, false);
    }
    SetCachedRect(cached);
}

bool CScLyricMsg::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    // Every selected object is handed the view's double click: only the syllable under it opens.
    CMRect words = GetBoundRect();
    words.InflateRect(4, 4);
    if (edit && bar && point && !score->IsEditStatus() && !IsDeleted() &&
        words.PtInRect(CMPoint(point->x(), point->y()))) {
        const int zoom = edit->GetEditViewDC() ? edit->GetEditViewDC()->GetZoom() : 100;
        edit->OpenLyricEdit(bar, GetTimePosition(), GetVerse(), zoom, this);
        if (edit->GetLyricEdit())
            return true;
    }
    return CScObject::MouseDoubleClick(dc, point, modifiers);
}

bool CScLyricMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    if (!edit || edit->GetEditObject() != this || !point)
        return CScObject::MouseDown(dc, point, modifiers);
    // The edit controller hands the press over relative to the page under it.
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    if (!page)
        return true;
    QPoint onScore = *point + QPoint(page->GetAbsolutePos());
    CScObject* hit = score->HitTest(dc, &onScore);
    // A note head stands for its chord.
    if (hit && hit->IsKindOf(ScKind::kNoteHead))
        hit = hit->GetSuperObjectOfKind(ScKind::kStem);
    auto* lyric = qobject_cast<CScLyricMsg*>(hit);
    if (!hit || hit == this || !(lyric || hit->IsKindOf(ScKind::kStem))) {
        // Beside the heads, the press takes the chord of the bar under it nearest to it.
        hit = nullptr;
        lyric = nullptr;
        CMPoint onPage(point->x(), point->y());
        CMPoint inBar;
        if (CScBar* under = page->FindBarAtPoint(&onPage, &inBar, false, false)) {
            for (CScObject* sub = under->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (sub->IsKindOf(ScKind::kStem) && !sub->IsDeleted() &&
                    (!hit || std::abs(sub->GetPosX() - inBar.x()) < std::abs(hit->GetPosX() - inBar.x())))
                    hit = sub;
            }
        }
        if (!hit) {
            page->Invalidate();
            return true;
        }
    }
    auto* bar = qobject_cast<CScBar*>(hit->GetSuperObjectOfKind(ScKind::kBar));
    if (!bar)
        return true;
    int verse = lyric ? lyric->GetVerse() : 0;
    if (!lyric) {
        // A chord is sung on the first verse line of its system staff.
        if (CScSystemStaff* systemStaff = bar->GetSuperSystemStaff()) {
            CMWordArray positions;
            systemStaff->GetLyricVersePositions(&positions);
            for (int v = 0; v < CScSystemStaff::kVerseCount; ++v) {
                if (positions.GetAt(v) != CScSystemStaff::kNoVerseLine) {
                    verse = v;
                    break;
                }
            }
        }
    }
    const int zoom = edit->GetEditViewDC() ? edit->GetEditViewDC()->GetZoom() : 100;
    edit->OpenLyricEdit(bar, hit->GetTimePosition(), verse, zoom, lyric);
    return true;
}
