#include "score/texts/CScTextMsg.h"

#include "score/texts/CMTextEditor.h"
#include "score/texts/OldTextLayout.h"
#include "score/texts/CScSearchLyric.h"
#include "score/texts/CTextEditView.h"

#include "foundation/containers/CMRectArray.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/effects/CScMarkEffects.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QVector>

#include <algorithm>

namespace {

// The playing-technique words of the interface language (menu and editor texts).
constexpr int kTechniqueWordsTable = 7;
constexpr int kPizzicatoWord = 421;
constexpr int kMutedWord = 422;
constexpr int kNormalWordSpaced = 423;
constexpr int kNormalWordFirst = 424;
constexpr int kNormalWordSecond = 425;

bool HasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

short ClampToShort(int value)
{
    return static_cast<short>(std::clamp(value, -32768, 32767));
}

// A text is laid out and drawn at its own scale: for its lifetime the context's zoom is the view's times the
// text's size percent, and the viewport is moved so that the text's origin stays on the device point where
// the page puts it. Positions inside the block and the glyphs then shrink or grow together about that origin.
class TextScaleScope
{
public:
    TextScaleScope(CMDC* dc, int sizePercent) : m_pDC(dc), m_nZoom(dc->GetZoom()), m_viewport(dc->GetViewportOrg())
    {
        const CMPoint before = dc->LPtoDP(CMPoint(0, 0));
        dc->SetZoom(std::max(1, m_nZoom * sizePercent / 100));
        const CMPoint after = dc->LPtoDP(CMPoint(0, 0));
        dc->OffsetViewportOrg(before - after);
    }
    ~TextScaleScope()
    {
        m_pDC->SetZoom(m_nZoom);
        m_pDC->SetViewportOrg(m_viewport);
    }
    TextScaleScope(const TextScaleScope&) = delete;
    TextScaleScope& operator=(const TextScaleScope&) = delete;

private:
    CMDC* m_pDC;
    int m_nZoom;
    CMPoint m_viewport;
};

} // namespace

void CScTextMsg::DrawColumnTexts(CMDC* dc, CScScore* score, CScSystem* system, CScGuideBar* column)
{
    CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
    CScSystemStaff* shown = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!dc || !system || !shown || shown->GetSystem() != system)
        return;
    const bool locked = score && score->IsScoreLocked();
    // A bar's absolute position leaves out the system that shows it: the column's origin is the bar's origin
    // on the page, made relative to the system.
    CMPoint origin = CScPage::GetBarOriginOnPage(bar);
    origin.Offset(-system->GetOffsetPoint().x(), -system->GetOffsetPoint().y());
    for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (!text || text->IsDeleted())
            continue;
        const bool hidden = !text->IsVisible();
        if (hidden && (!ScPreferenceStates::Get()->GetState_HidenObjectVisible() || locked))
            continue;
        const CMColorRef savedColor = text->GetColor();
        if (hidden)
            text->SetColor(gColorHidden, false);
        CMPoint offset = origin;
        offset.Offset(text->GetPosX(), text->GetPosY());
        if (score)
            score->OffsetClipRects(-offset.x(), -offset.y());
        const CMPoint savedOrigin = dc->GetWindowOrg();
        dc->OffsetWindowOrg(offset);
        text->Draw(dc, score);
        dc->SetWindowOrg(savedOrigin);
        if (score)
            score->OffsetClipRects(offset.x(), offset.y());
        if (hidden)
            text->SetColor(savedColor, false);
    }
}

QByteArray CScTextMsg::GetDrawBlock() const
{
    if (!IsOlded() || m_buffer.isEmpty())
        return m_buffer;
    // One layout engine draws both layouts: an old block is converted once, each run in its own size, style
    // and colour and in the text's own family, never in what the text drawn before left behind.
    if (m_convertedBlock.isEmpty() && HasGuiApplication()) {
        QByteArray converted = m_buffer;
        if (OldTextLayout::ConvertOldTextBlock(&converted, true, CMString(m_font.family())))
            m_convertedBlock = converted;
    }
    return m_convertedBlock;
}

int CScTextMsg::CentredPosX(CScPage* page, int barOriginX)
{
    // Centred by its letters: the frame keeps room on the right of them, for the editor's caret.
    const CMRect ink = GetInkRect();
    if (!ink.IsRectEmpty())
        return page->GetLeftMargin() + (page->GetPrintWidth() - ink.Width()) / 2 - ink.left() - barOriginX;
    const int width = m_nWidth * GetSizePercent() / 100;
    return page->GetLeftMargin() + (page->GetPrintWidth() - width) / 2 - barOriginX;
}

int CScTextMsg::GetPosX()
{
    // A cover page's title lines stand centred between its margins, wherever they were put on the page.
    if (m_nKind == kKindCoverTitle || m_nKind == kKindCoverSubTitle) {
        auto* holder = qobject_cast<CScBar*>(GetSuperObject());
        auto* sheet = holder ? qobject_cast<CScPage*>(holder->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
        if (sheet && IsPageAnchored())
            return CentredPosX(sheet, CScPage::GetBarOriginOnPage(holder).x());
        return CScObject::GetPosX();
    }
    auto* column = qobject_cast<CScGuideBar*>(GetSuperObject());
    CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
    auto* page = bar ? qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    if (!page)
        return CScObject::GetPosX();
    const int width = m_nWidth * GetSizePercent() / 100;
    const int d = CScPage::GetBarOriginOnPage(bar).x();
    switch (m_nKind) {
    case kKindTitle:
    case kKindSubTitle:
        return CentredPosX(page, d);
    case kKindComposer:
    case kKindCoverComposer:
        return page->GetWidth() - page->GetRightMargin() - d - width;
    default:
        return CScObject::GetPosX();
    }
}

namespace {

// The half staff height that measures a column text's height; 0 when the column shows no bar in a staff.
int ColumnStepHeight(CScObject* super)
{
    auto* column = qobject_cast<CScGuideBar*>(super);
    CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
    CScSystemStaff* shown = bar ? bar->GetSuperSystemStaff() : nullptr;
    return shown ? shown->GetStaffHeightPt() / 2 : 0;
}

} // namespace

int CScTextMsg::GetPosY()
{
    const int h = ColumnStepHeight(GetSuperObject());
    if (h <= 0)
        return CScObject::GetPosY();
    return h * GetStaffStep() + GetStaffStepOffsetY() + GetPlacementShiftY();
}

void CScTextMsg::SetPosY(int y)
{
    auto* column = qobject_cast<CScGuideBar*>(GetSuperObject());
    if (!column || !column->GetFirstVisibleBar()) {
        CScObject::SetPosY(y);
        return;
    }
    const int h = ColumnStepHeight(column);
    if (h <= 0)
        return;
    SetPlacementShiftY(0);
    SetStaffStep(static_cast<short>(y / h));
    SetStaffStepOffsetY(static_cast<short>(y - (y / h) * h));
}

void CScTextMsg::MoveToBarX(int x)
{
    const CMPoint before = GetOffsetPoint();
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    if (!bar || before.x() == x)
        return;
    SetPosX(x);
    auto* holder = qobject_cast<CScObjectList*>(GetSuperObject());
    // The holder derives the x (a column's composer line): only the bar itself can place the text. A bar
    // places its texts by their time, and a title stands at none: it stays in its column.
    if (GetOffsetPoint() != before || !holder || holder == bar ||
        (m_nKind >= kKindTitle && m_nKind <= kKindCoverSubTitle))
        return;
    holder->RemoveSubObject(this, false);
    bar->AddSubObject(this);
    SetPosX(x);
}

CMRect CScTextMsg::GetFrameRect()
{
    const int width = m_nWidth * GetSizePercent() / 100;
    const int height = m_nHeight * GetSizePercent() / 100;
    // A text not measured yet occupies nothing: it counts by its position alone.
    if (width <= 0 || height <= 0)
        return CMRect();
    CMRect frame(0, 0, width, height);
    if (m_nKind == kKindHilite)
        frame.InflateRect(16, 16);
    return frame;
}

CMRect CScTextMsg::GetBoundRect()
{
    return GetFrameRect();
}

CMRect CScTextMsg::GetInkRect()
{
    const CMRect frame = GetFrameRect();
    // A highlighted comment inks its whole frame with its ground; where fonts cannot be measured the frame
    // is all that is known.
    if (frame.IsRectEmpty() || m_nKind == kKindHilite || !HasGuiApplication())
        return frame;
    const QByteArray block = GetDrawBlock();
    if (block.isEmpty())
        return CMRect();
    // Laid out again only when the block or the frame it is laid out in changed since the last question.
    const QSize laidOutIn(m_nWidth, m_nHeight);
    if (block.constData() != m_inkBlock.constData() || block.size() != m_inkBlock.size() ||
        laidOutIn != m_inkFrame) {
        m_inkBlock = block;
        m_inkFrame = laidOutIn;
        m_ink = CMRect();
        CMDC measuring;
        if (measuring.BeginPaint(nullptr, CMRect())) {
            measuring.SetZoom(100);
            CMRectArray boxes;
            std::vector<short> lines;
            QString characters;
            CTextEditView::InstallCharBoxCollection(&boxes, &lines, &characters);
            CMTextEditor::DrawData(&measuring, block, nullptr, nullptr, CMRect(0, 0, m_nWidth, m_nHeight),
                                   100, nullptr);
            CTextEditView::InstallCharBoxCollection(nullptr, nullptr, nullptr);
            measuring.EndPaint();
            for (int i = 0; i < boxes.GetSize(); ++i) {
                // Spaces and tabs take room on their line but leave no ink.
                if (i < characters.size() && characters.at(i).isSpace())
                    continue;
                CMRect box = boxes.GetAt(i);
                box.NormalizeRect();
                CMRect united;
                united.UnionRect(&m_ink, &box, false);
                m_ink = united;
            }
        }
    }
    if (m_ink.IsRectEmpty())
        return CMRect();
    // Measured at size percent 100; the text is drawn scaled about its origin.
    const int percent = GetSizePercent();
    return CMRect(m_ink.left() * percent / 100, m_ink.top() * percent / 100, m_ink.right() * percent / 100,
                  m_ink.bottom() * percent / 100);
}

CMRect CScTextMsg::GetSelectionOutline()
{
    const CMRect frame(0, 0, m_nWidth * GetSizePercent() / 100, m_nHeight * GetSizePercent() / 100);
    // A current-layout text is framed by its frame: its corners are the handles that resize it. A made text
    // (an old layout: a title an import brings, a recognised word) has no handles, and its frame keeps the
    // editor's room for the caret right of the letters and below them; its outline holds the lines as they
    // are drawn, four units clear of their last character and their last line.
    if (!IsOlded())
        return frame;
    const CMRect lines = GetInkRect();
    if (lines.IsRectEmpty() || frame.IsRectEmpty())
        return frame;
    const int room = 4 * GetSizePercent() / 100;
    return CMRect(0, 0, std::min(frame.right(), lines.right() + room) + 1,
                  std::min(frame.bottom(), lines.bottom() + room) + 1);
}

CScObject* CScTextMsg::GetSuperObjectOfKind(int kind)
{
    auto* column = qobject_cast<CScGuideBar*>(GetSuperObject());
    if (CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr)
        return bar->IsKindOf(kind) ? bar : bar->GetSuperObjectOfKind(kind);
    return CScObject::GetSuperObjectOfKind(kind);
}

int CScTextMsg::GetTimePosition()
{
    if (m_nKind >= kKindTitle && m_nKind <= kKindCoverSubTitle)
        return -1;
    return CScObject::GetTimePosition();
}

void CScTextMsg::Draw(CMDC* dc, CScScore* score)
{
    if (!dc || !dc->isActive() || m_nFontSize <= 0)
        return;
    if (score && !score->IsEditStatus() && IsEditStarted())
        return;
    DrawTextMsg(dc, score);
}

CMPoint CScTextMsg::DrawTextMsg(CMDC* dc, CScScore* score)
{
    if (!dc || !dc->isActive() || m_nFontSize <= 0 || IsUnDrawed())
        return CMPoint();
    const QByteArray block = GetDrawBlock();
    if (block.isEmpty())
        return CMPoint();
    // A text whose frame was never measured (made where no fonts could be measured) takes the laid-out size
    // once; the frame is derived, so this is no change of the user's.
    if (m_nWidth <= 0 || m_nHeight <= 0) {
        const CMRect extent = MeasureTextRect(dc);
        if (extent.IsRectNull())
            return CMPoint();
        m_nWidth = ClampToShort(extent.Width() + 16);
        m_nHeight = ClampToShort(extent.Height() + 16);
    }
    CMRect frame(0, 0, m_nWidth, m_nHeight);
    const bool marked = score && IsSelected() && !dc->IsPrinting();
    // The kinds that stand on the page as titles and plain words get a white ground and a dashed frame when
    // selected; expressions, comments and lyrics keep their surroundings visible under a thin solid frame.
    const bool pageText = m_nKind != kKindExpression && m_nKind != kKindLyricText && m_nKind != kKindHilite;
    if (m_nKind == kKindHilite) {
        // A comment is a note to the editor: never on paper, nor in a locked score, nor where the page is
        // only copied (an export); its green ground is what marks it on screen.
        const int mode = ApplicationMode::Get();
        if ((score && score->IsScoreLocked()) || dc->IsPrinting() || !dc->GetHighSpeedDrawMode() || mode < 1 ||
            mode > 3)
            return CMPoint();
        CMRect ground = GetFrameRect();
        ground.NormalizeRect();
        dc->FillSolidRect(ground, IsSelected() ? CMColorRef(220, 240, 220) : CMColorRef(200, 240, 200));
    } else if (marked && pageText) {
        CMRect ground = GetSelectionOutline();
        ground.InflateRect(8, 8);
        dc->FillSolidRect(ground, CMColorRef(255, 255, 255));
    }
    CMColorRef colour = GetColor();
    const CMColorRef* override = nullptr;
    if (marked)
        colour = gColorSelection;
    // Black is every object's colour until the user gives it one: then the block's own colours hold.
    if (marked || (colour.isValid() && colour != CMColorRef(0, 0, 0)))
        override = &colour;
    DrawSearchHits(dc, score);
    int height = 0;
    {
        const TextScaleScope scaled(dc, GetSizePercent());
        // Paper gets the block laid out afresh, with nothing kept from the screen's layout.
        const bool printing = dc->IsPrinting();
        height = CMTextEditor::DrawData(dc, block, printing ? nullptr : &m_plainTextCopy,
                                        printing ? nullptr : &m_propertySummary, frame, dc->GetZoom(), override);
    }
    CMRect arrow;
    if (marked) {
        CScSelect* select = score->GetSelect();
        const bool several = !select || select->IsMultiSelected();
        // Among several selected objects only the page texts show where they stand; the rest would hide the
        // music under frames.
        const bool framed = several ? pageText && m_nKind != kKindCommon : true;
        const CMRect outline = GetSelectionOutline();
        if (framed && ScPreferenceStates::Get()->GetState_CtrlPointVisible()) {
            const bool oldAntialiasing = dc->SetAntialiasing(false);
            CMPen pen;
            if (pageText || several)
                pen.SetPen(1, 1, gColorSelection);
            else
                pen.SetPen(0, 0, gColorSelection);
            const QPen old = *dc->SelectPen(&pen);
            dc->FrameRect(outline);
            dc->RestorePen(old);
            dc->SetAntialiasing(oldAntialiasing);
        }
        if (!several && !IsEditStarted()) {
            // The arrow is drawn in the pages' frame; the context stands at the text, so step back to the
            // pages' origin for it. Its rectangle comes back in the text's own frame. A column text points at
            // its time in the column's first shown bar, any other text at its own place in its bar.
            auto* column = qobject_cast<CScGuideBar*>(GetSuperObject());
            if (auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar))) {
                const CMPoint at = bar->GetPositionOnPages() + CMPoint(GetPosX(), GetPosY());
                const CMPoint origin = dc->GetWindowOrg();
                dc->OffsetWindowOrg(CMPoint(-at.x(), -at.y()));
                arrow = DrawAnchorArrow(dc, bar, at, column ? GetTimePosition() : -2);
                dc->SetWindowOrg(origin);
            }
        }
        // The corners a drag resizes; an old-layout text is resized only once it is converted, so it has none.
        if (!several && (GetHitPartID() != 0 || !IsEditStarted()) && !IsOlded() &&
            ScPreferenceStates::Get()->GetState_CtrlPointVisible()) {
            DrawCtrlPoint(dc, outline.left(), outline.top(), gColorControlPoint);
            DrawCtrlPoint(dc, outline.right(), outline.top(), gColorControlPoint);
            DrawCtrlPoint(dc, outline.left(), outline.bottom(), gColorControlPoint);
            DrawCtrlPoint(dc, outline.right(), outline.bottom(), gColorControlPoint);
        }
    }
    CMRect cached = GetFrameRect();
    cached.InflateRect(8, 8);
    // Repainting the text must also wipe its arrow.
    if (!arrow.IsRectEmpty())
        cached.UnionRect(&cached, &arrow, false);
    SetCachedRect(cached);
    return CMPoint(0, height);
}


int CScTextMsg::FindPlayingTechnique(const QString& text)
{
    // The text without spaces and full stops, lower case, and where each of its words starts and ends there.
    QString squeezed;
    QVector<int> starts;
    QVector<int> ends;
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (inWord)
                ends.append(squeezed.size());
            inWord = false;
            continue;
        }
        if (c == QLatin1Char('.'))
            continue;
        if (!inWord)
            starts.append(squeezed.size());
        inWord = true;
        squeezed.append(c.toLower());
    }
    if (inWord)
        ends.append(squeezed.size());

    struct Word
    {
        QString text;
        bool whole;
    };
    // The words of the interface language stand beside the Latin ones; two of them are written as two
    // words, which the squeezed text has run together.
    const auto tableWord = [](int id, bool squeeze) {
        QString word = QString(LoadTableString(kTechniqueWordsTable, id)).toLower();
        if (squeeze)
            word.remove(QLatin1Char(' '));
        return Word{word, false};
    };
    struct Group
    {
        int soundKind;
        QVector<Word> words;
    };
    // The first group with a word in the text decides.
    const Group groups[] = {
        {0, {{QStringLiteral("pizz"), false}, tableWord(kPizzicatoWord, false)}},
        {1, {{QStringLiteral("consord"), false}, {QStringLiteral("mute"), false}, tableWord(kMutedWord, true)}},
        {100,
         {{QStringLiteral("arco"), true}, tableWord(kNormalWordFirst, false), tableWord(kNormalWordSecond, false),
          {QStringLiteral("senzasord"), false}, {QStringLiteral("open"), true}, tableWord(kNormalWordSpaced, true)}},
    };
    for (const Group& group : groups) {
        for (const Word& word : group.words) {
            // An empty word would be found everywhere.
            if (word.text.isEmpty())
                continue;
            for (const int start : starts) {
                if (!QStringView(squeezed).mid(start).startsWith(word.text))
                    continue;
                if (!word.whole || ends.contains(start + word.text.size()))
                    return group.soundKind;
            }
        }
    }
    return -1;
}


int CScTextMsg::GetSearchHitRects(const CMString& searchString, CMRectArray* out, CMDC* dc)
{
    if (!out || !dc || searchString.isEmpty())
        return 0;
    const QByteArray block = GetDrawBlock();
    if (block.isEmpty())
        return 0;
    CMRectArray boxes;
    std::vector<short> lines;
    QString characters;
    CTextEditView::InstallCharBoxCollection(&boxes, &lines, &characters);
    {
        const TextScaleScope scaled(dc, GetSizePercent());
        CMTextEditor::DrawData(dc, block, nullptr, nullptr, CMRect(0, 0, m_nWidth, m_nHeight), dc->GetZoom(),
                               nullptr);
    }
    CTextEditView::InstallCharBoxCollection(nullptr, nullptr, nullptr);
    // A character the view leaves out of the collection would shift every box after it against its
    // character: then nothing is shaded rather than the wrong place.
    if (characters.size() != boxes.GetSize() || static_cast<int>(lines.size()) != boxes.GetSize())
        return 0;
    QVector<int> lineOf(lines.begin(), lines.end());
    QVector<CMRect> charBoxes(boxes.begin(), boxes.end());
    CScSearchLyric::NormalizeSearchText(&characters, nullptr, &lineOf, &charBoxes, false);
    // Each box takes its line's full height, so that a hit is one even band.
    for (int i = 0; i < charBoxes.size(); ++i) {
        for (int j = 0; j < charBoxes.size(); ++j) {
            if (lineOf.at(j) != lineOf.at(i))
                continue;
            charBoxes[i].setTop(std::min(charBoxes.at(i).top(), charBoxes.at(j).top()));
            charBoxes[i].setBottom(std::max(charBoxes.at(i).bottom(), charBoxes.at(j).bottom()));
        }
    }
    int hits = 0;
    const int length = searchString.size();
    for (int p = characters.indexOf(searchString, 0, Qt::CaseInsensitive); p >= 0;
         p = characters.indexOf(searchString, p + length, Qt::CaseInsensitive)) {
        CMRect band(0, 0, -1, -1);
        int previousLine = -2;
        for (int k = p; k < p + length && k < charBoxes.size(); ++k) {
            CMRect box = charBoxes.at(k);
            if (lineOf.at(k) != previousLine) {
                if (!band.IsRectEmpty())
                    out->Add(band);
                if (box.left() == box.right())
                    box.setRight(box.right() + 1);
                band = box;
                previousLine = lineOf.at(k);
            } else {
                if (box.left() == box.right())
                    box.setLeft(box.left() - 1);
                band.UnionRect(&band, &box, false);
            }
        }
        if (!band.IsRectEmpty())
            out->Add(band);
        ++hits;
    }
    return hits;
}

void CScTextMsg::DrawSearchHits(CMDC* dc, CScScore* score)
{
    if (!dc || !score || !IsVisible() || dc->IsPrinting())
        return;
    const CMString search = score->GetSearchLyricString();
    if (search.isEmpty())
        return;
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    if (!page)
        return;
    const int y = CScSearchLyric::GetPositionOnPage(this, page).y();
    if (page->GetSystemCount() > 0) {
        CScSystem* last = page->GetSystemAt(page->GetSystemCount() - 1);
        if (last && y < last->GetBoundRect().bottom() + last->GetPosY())
            return;
    }
    CMRectArray hits;
    if (GetSearchHitRects(search, &hits, dc) == 0)
        return;
    const TextScaleScope scaled(dc, GetSizePercent());
    for (int i = 0; i < hits.GetSize(); ++i)
        dc->FillSolidRect(hits.GetAt(i), CMColorRef(181, 213, 255));
}

CMPoint CScTextMsg::GetOriginOnPages()
{
    auto* column = qobject_cast<CScGuideBar*>(GetSuperObject());
    CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
    CScObject* page = bar ? bar->CScObject::GetSuperObjectOfKind(ScKind::kPage) : nullptr;
    if (!page)
        return GetPositionOnPages(this);
    CMPoint origin = page->GetAbsolutePos() + CScPage::GetBarOriginOnPage(bar);
    origin.Offset(GetPosX(), GetPosY());
    return origin;
}

CScTextMsg* CScTextMsg::FindColumnTextAt(CScPage* page, CMPoint point, CMPoint* origin)
{
    if (!page)
        return nullptr;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int b = 0; system && b < system->GetBarCount(); ++b) {
            CScGuideBar* column = system->GetBarColumn(b);
            CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
            CScSystemStaff* shown = bar ? bar->GetSuperSystemStaff() : nullptr;
            if (!shown || shown->GetSystem() != system)
                continue;
            for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* text = qobject_cast<CScTextMsg*>(sub);
                if (!text || text->IsDeleted() || !text->IsVisible())
                    continue;
                CMPoint at = CScPage::GetBarOriginOnPage(bar);
                at.Offset(text->GetPosX(), text->GetPosY());
                // A made text is taken on its lines as its selection frame shows them (HitPart).
                const CMRect area = text->IsOlded() ? text->GetSelectionOutline() : text->GetFrameRect();
                if (area.PtInRect(point - at)) {
                    if (origin)
                        *origin = page->GetAbsolutePos() + at;
                    return text;
                }
            }
        }
    }
    return nullptr;
}

bool CScTextMsg::OpenEditor(CMPoint origin)
{
    CScScore* score = GetScore();
    if (!score || score->IsEditStatus())
        return false;
    return OpenEditorOverFrame(origin);
}

bool CScTextMsg::OpenEditorOverFrame(CMPoint origin)
{
    CScScore* score = GetScore();
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    CMDC* viewDC = edit ? edit->GetEditViewDC() : nullptr;
    if (!edit || !viewDC || IsDeleted())
        return false;
    CMRect onPages = GetFrameRect();
    onPages.OffsetRect(origin);
    const QRect device =
        QRect(QPoint(viewDC->LPtoDP(onPages.TopLeft())), QPoint(viewDC->LPtoDP(onPages.BottomRight())))
            .normalized();
    // The editor shows the text as large as the view draws it.
    edit->OpenTextEdit(device, this, std::max(1, viewDC->GetZoom() * GetSizePercent() / 100));
    return edit->GetTextEdit() != nullptr;
}

bool CScTextMsg::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    // Every selected object is handed the view's double click: only one inside this frame opens its editor.
    if (point && GetFrameRect().PtInRect(CMPoint(point->x(), point->y())) && OpenEditor(GetOriginOnPages()))
        return true;
    return CScObject::MouseDoubleClick(dc, point, modifiers);
}
