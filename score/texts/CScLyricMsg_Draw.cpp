#include "score/texts/CScLyricMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMFontSize.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/notes/CScBaseNote.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "foundation/containers/CMRectArray.h"
#include "foundation/containers/CMWordArray.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CMTE_Property.h"
#include "score/texts/CTextEditView.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>

namespace {

// Qt cursor shapes.
constexpr int kCursorIBeam = 4;
constexpr int kCursorSizeHorizontal = 6;
constexpr int kCursorSizeAll = 9;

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
    if (!bar)
        return CMRect(0, 0, -1, -1);
    const CMRect bound = lyric->GetBoundRect();
    // Sorted as a copy: the list keeps its order, the nearest chord first.
    QVector<CScBaseNote*> notes = lyric->GetNoteList();
    std::stable_sort(notes.begin(), notes.end(), [](CScBaseNote* a, CScBaseNote* b) {
        return a->GetAbsolutePos().x() < b->GetAbsolutePos().x();
    });
    QVector<int> centres;
    lyric->GetSyllableCenters(&centres);
    // A lone hyphen has no syllable and is sung on nothing.
    const int count = std::min({lyric->GetSyllableCount(), static_cast<int>(notes.size()), static_cast<int>(centres.size())});
    if (count <= 0)
        return CMRect(0, 0, -1, -1);
    // The arrows are drawn in the pages' frame from the top-left of the text; the context stands at the
    // syllable, so it steps back to the pages' origin for them.
    const CMPoint at(bar->GetPositionOnPages().x() + lyric->GetPosX() + bound.left(),
                     bar->GetPositionOnPages().y() + lyric->GetPosY() + bound.top());
    const CMPoint origin = dc->GetWindowOrg();
    dc->OffsetWindowOrg(CMPoint(-(lyric->GetPosX() + bar->GetPositionOnPages().x()),
                                -(lyric->GetPosY() + bar->GetPositionOnPages().y())));
    CMRect covered(0, 0, -1, -1);
    for (int i = 0; i < count; ++i) {
        CMRect arrow = lyric->DrawArrowToNote(dc, bar, at, notes[i], centres[i]);
        arrow.OffsetRect(bound.left(), bound.top());
        covered.UnionRect(&covered, &arrow, false);
    }
    dc->SetWindowOrg(origin);
    return covered;
}

// For its lifetime the context draws at the zoom given with its viewport moved so that the anchor (the
// logical origin) stays on its device point: what is drawn grows about the anchor.
class ScaleAboutAnchor
{
public:
    ScaleAboutAnchor(CMDC* dc, int zoom) : m_pDC(dc), m_nZoom(dc->GetZoom()), m_viewport(dc->GetViewportOrg())
    {
        const CMPoint before = dc->LPtoDP(CMPoint(0, 0));
        dc->SetZoom(std::max(1, zoom));
        dc->OffsetViewportOrg(before - dc->LPtoDP(CMPoint(0, 0)));
    }
    ~ScaleAboutAnchor()
    {
        m_pDC->SetZoom(m_nZoom);
        m_pDC->SetViewportOrg(m_viewport);
    }
    ScaleAboutAnchor(const ScaleAboutAnchor&) = delete;
    ScaleAboutAnchor& operator=(const ScaleAboutAnchor&) = delete;

private:
    CMDC* m_pDC;
    int m_nZoom;
    CMPoint m_viewport;
};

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
    // The character spacing (points, four model units each) follows every character, as the display view
    // lays it out: a spaced syllable is painted wider, and its rectangle holds what is painted.
    int characters = 0;
    int breaks = 0;
    for (QChar c : GetText()) {
        characters += c == QLatin1Char('\n') ? 0 : 1;
        breaks += c == QLatin1Char('\n') ? 1 : 0;
    }
    width = std::max(0, width + m_nHSpace * 4 * characters);
    // Each line the text breaks into stands a line and its line spacing below the one before: the
    // rectangle holds them all, so that they are painted and repainted whole.
    const int below = breaks * std::max(0, ascent + descent + static_cast<int>(m_fVSpace) * 4);
    m_textRect.SetRect(-(width / 2), -ascent, width / 2, descent + below);
    return CMPoint(width, ascent);
}

CMRect CScLyricMsg::GetTextRect()
{
    if (m_textRect.IsRectEmpty())
        WithScratchContext([this](CMDC* dc) { CalcTextRect(dc); });
    CMRect rect = m_textRect;
    rect.NormalizeRect();
    return rect;
}

CMRect CScLyricMsg::GetBoundRect()
{
    CMRect rect = GetTextRect();
    CScLyricMsg* first = GetFirstHyphen();
    CScLyricMsg* last = first == this ? GetLastHyphen() : nullptr;
    if (!last || last == this)
        return rect;
    // The first hyphen of a run holds the run: its rectangle reaches to the right end of the last one.
    rect.setRight(last->GetAbsolutePos().x() - GetAbsolutePos().x() + last->GetTextRect().right());
    return rect;
}

void CScLyricMsg::Invalidate()
{
    CScObject::Invalidate();
    if (CScLyricMsg* first = GetFirstHyphen(); first && first != this)
        first->Invalidate();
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
        // Measured without the spacing: the characters stand where the spaced text starts.
        range.OffsetRect(GetTextRect().left() + width / 2, 0);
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
    DrawLyric(dc, score);
}

void CScLyricMsg::DrawLyric(CMDC* dc, CScScore* score)
{
    if (!dc || GetText().isEmpty())
        return;
    if (!m_pTextView)
        RebuildTextView(false);
    if (!m_pTextView)
        return;
    const bool marked = score && IsSelected() && !dc->IsPrinting();
    const bool hidden = !IsVisible() && ScPreferenceStates::Get()->GetState_HidenObjectVisible();
    const CMColorRef colour = marked ? gColorSelection : hidden ? gColorHidden : GetTextProperty().GetColor();
    const CMRect rect = GetTextRect();
    const int percent = std::max(1, static_cast<int>(m_nSizePercent));
    const int contextZoom = dc->GetZoom();
    const int zoom = std::max(1, contextZoom * percent / 100);
    {
        CMDCState state(dc);
        const CMPoint origin = dc->GetWindowOrg();
        m_pTextView->SetViewZoom(zoom);
        // The view makes its glyphs at its draw zoom: the size percent scales them with the positions.
        m_pTextView->SetDrawZoom(zoom);
        const ScaleAboutAnchor scaled(dc, zoom);
        m_pTextView->FitToContent();
        m_pTextView->SetTextFrame(CMRect(0, 0, std::max(1, rect.Width()), std::max(1, rect.Height())));
        // The view steps from glyph to glyph in whole device pixels, so at a zoom its lines come out a
        // little narrower or wider than the text was measured: they are centred on the anchor as drawn.
        CMRectArray boxes;
        std::vector<short> lines;
        CTextEditView::InstallCharBoxCollection(&boxes, &lines, nullptr);
        m_pTextView->DrawLines(dc);
        CTextEditView::InstallCharBoxCollection(nullptr, nullptr, nullptr);
        int drawn = 0;
        for (int i = 0; i < boxes.GetSize(); ++i)
            drawn = std::max(drawn, boxes.GetAt(i).right());
        const int shift = boxes.GetSize() > 0 ? (rect.Width() - drawn) / 2 : 0;
        dc->OffsetWindowOrg(rect.left() + shift, rect.top());
        m_pTextView->SetColorOverride(&colour);
        m_pTextView->DrawLines(dc);
        m_pTextView->SetColorOverride(nullptr);
        dc->SetWindowOrg(origin);
    }
    // The view measures at 100 % between paints.
    m_pTextView->SetViewZoom(100);
    m_pTextView->SetDrawZoom(100);
    if (dc->IsPrinting())
        return;
    // The repaint area holds the text as painted: grown about the anchor by the size percent.
    CMRect cached = rect;
    if (percent != 100) {
        CMRect grown(rect.left() * percent / 100, rect.top() * percent / 100, rect.right() * percent / 100,
                     rect.bottom() * percent / 100);
        cached.UnionRect(&cached, &grown, false);
    }
    cached.InflateRect(4, 4);
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (CScScore::IsLyricAnchorsVisible() || (marked && !(select && select->IsMultiSelected()))) {
        const CMRect arrows = DrawNoteArrows(this, dc);
        cached.UnionRect(&cached, &arrows, false);
    }
    SetCachedRect(cached);
}

void CScLyricMsg::RebuildTextView(bool fresh)
{
    QString text = GetText();
    if (text.isEmpty())
        return;
    // Characters are measured in fonts: without a GUI application there is nothing to lay out with.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (fresh)
        m_pTextView.reset();
    if (!m_pTextView)
        m_pTextView = std::make_unique<CTextEditView>();
    CTextEditView* view = m_pTextView.get();
    view->ClearDocument();
    view->InitText();
    if (text.endsWith(QChar(CTextEditView::kEndMarker)))
        text[text.size() - 1] = QChar(0);
    view->InsertString(text);
    const CMTE_Property property = GetTextProperty();
    view->SetProperty(property, CMTE_Property::kAll);
    QByteArray block;
    if (view->SaveRichText(&block))
        view->LoadRichText(block);
    view->SetProperty(property, CMTE_Property::kAll);
}

void CScLyricMsg::GetSyllableCenters(QVector<int>* centres)
{
    if (!centres)
        return;
    if (!m_pTextView)
        RebuildTextView(false);
    if (!m_pTextView)
        return;
    const QString text = GetText();
    const auto x = [this](int position) { return m_pTextView->GetXOfPos(0, position); };
    if (GetLyricType() != 1) {
        centres->append(x(static_cast<int>(text.size())) / 2);
        return;
    }
    int from = 0;
    // A piece of blanks (an empty syllable) stands where the previous one ended, so that every syllable
    // has its centre.
    for (const QString& part : text.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        const int start = text.indexOf(trimmed, from);
        if (start < 0)
            break;
        const int end = start + static_cast<int>(trimmed.size());
        from = end;
        centres->append(x(start) + (x(end) - x(start)) / 2);
    }
}

int CScLyricMsg::GetPosY()
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    CScSystemStaff* systemStaff = bar && !bar->GetFlag(CScBar::kFlagAuxiliaryBar) ? bar->GetSuperSystemStaff() : nullptr;
    if (systemStaff) {
        const int line = systemStaff->GetVerseLineY(m_nVerse);
        if (line != CScSystemStaff::kNoVerseLine)
            return line;
    }
    return CScObject::GetPosY();
}

short CScLyricMsg::HitPart(CMDC*, QPoint* point)
{
    // What is not painted takes no press: a syllable under the lyric editor, a crowded-out hyphen.
    if (!point || !IsDrawable() || IsUnDrawed() || GetText().isEmpty() || (m_bCrowdedOut && !IsSelected()))
        return -1;
    CMRect text = GetTextRect();
    if (text.IsRectEmpty())
        return -1;
    // Painted larger or smaller about the anchor, the words are hit where they are seen.
    const int percent = std::max(1, static_cast<int>(m_nSizePercent));
    text.SetRect(text.left() * percent / 100, text.top() * percent / 100, text.right() * percent / 100,
                 text.bottom() * percent / 100);
    // Edges included.
    return text.PtInRect(CMPoint(point->x(), point->y())) ? 0 : -1;
}

void CScLyricMsg::IntersectsRect(CMRect rect)
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    const CMRect text = GetTextRect();
    if (!select || text.IsRectEmpty())
        return;
    if (rect.PtInRect(text.TopLeft()) && rect.PtInRect(text.BottomRight()))
        select->AddSelectObject(this, false);
}

bool CScLyricMsg::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus()) {
        ScEditorHost::Get()->SetBusyCursor(kCursorIBeam);
        return true;
    }
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    if (part != 0)
        return false;
    // The drag takes its way from Ctrl at its first move (the selection's lyric drag); a part score's drag
    // moves the syllable along its line only, whatever keys are held.
    const bool anyLine = (modifiers & CShortKeyPress::kControl) != 0 && !(score && score->IsPartScore());
    ScEditorHost::Get()->SetBusyCursor(anyLine ? kCursorSizeAll : kCursorSizeHorizontal);
    return true;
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
        // The words opened are what the selection holds, not a group chosen before.
        CScSelect* select = score->GetSelect();
        if (select && select->GetSelectedCount() > 1) {
            select->ClearSelection(true);
            select->SelectObject(this, modifiers, true);
        }
        // Lyric entry begins, as from the menu: a later press on a chord takes the editor there.
        if (CScObject* placed = edit->BeginCreateObject(&CScLyricMsg::staticMetaObject))
            placed->SetSuperObject(score);
        const int zoom = edit->GetEditViewDC() ? edit->GetEditViewDC()->GetZoom() : 100;
        edit->OpenLyricEdit(bar, GetTimePosition(), GetVerse(), zoom, this);
        if (edit->GetLyricEdit())
            return true;
        // No editor opened: no entry is left waiting for a press.
        edit->EndEdit(true);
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
