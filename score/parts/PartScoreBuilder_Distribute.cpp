// Spreading a part score's bars over systems and pages: every page gets a range of bars spread evenly over its
// systems, page breaks move to quiet bars and a short last page is pulled into the one before.
#include "score/parts/PartScoreBuilder.h"

#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScTextMsg.h"

#include <algorithm>

namespace {

constexpr int kStemKind = MakeKindCode("STEM");

// Whether the bar's first chord or rest (grace notes left out) is a whole-bar rest, or it has none.
bool StartsQuiet(CScBar* bar)
{
    CScObject* first = bar ? bar->GetFirstNoteOfVoice(0, false) : nullptr;
    if (!first)
        return true;
    if (first->IsKindOf(kStemKind))
        return false;
    auto* rest = qobject_cast<CScRest*>(first);
    return rest && rest->IsMeasureRest();
}

// The system that shows the score's first bar, null where there is none.
CScSystem* SystemOfFirstBar(CScScore* score)
{
    CScStaff* staff = score->GetStaffAt(0);
    CScBar* bar = staff ? staff->GetBarAt(0) : nullptr;
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff ? systemStaff->GetSystem() : nullptr;
}

// The first text of the columns of the page's systems, system by system and bar by bar, that the test takes.
template <typename Test> CScTextMsg* FindColumnText(CScPage* page, Test test)
{
    CScScore* score = page->GetScore();
    CScPartList* partList = score ? score->GetPartList() : nullptr;
    if (!partList)
        return nullptr;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int b = system->GetFirstBarNo(); b < system->GetFirstBarNo() + system->GetBarCount(); ++b) {
            CScGuideBar* column = partList->GetGuideBarAt(b);
            for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                auto* text = qobject_cast<CScTextMsg*>(sub);
                if (text && sub->IsKindOf(ScKind::kText) && test(text))
                    return text;
            }
        }
    }
    return nullptr;
}

CScTextMsg* FindTextOfKind(CScPage* page, int kind)
{
    return FindColumnText(page, [kind](CScTextMsg* text) { return text->GetKind() == kind; });
}

// The lyricist's line of the heading, as a new score and an import make it: a common text that names the
// information's lyricist, in the composer's line.
CScTextMsg* FindLyricistText(CScPage* page, CScScore* source)
{
    CScScoreHeadInfo* info = source ? source->GetHeadInfo() : nullptr;
    const QString lyricist = info ? QString(info->GetPartScoreName()).trimmed() : QString();
    if (lyricist.isEmpty())
        return nullptr;
    return FindColumnText(page, [&lyricist](CScTextMsg* text) {
        return text->GetKind() == CScTextMsg::kKindCommon && QString(text->GetText()).trimmed() == lyricist;
    });
}

// How far right of the page's left margin a column text stands in the score it was copied from, whose column
// of the same bar holds its original at the same x; 0 when that column shows no bar on a page.
int DistanceFromLeftMargin(CScTextMsg* text, CScScore* source)
{
    auto* copied = qobject_cast<CScGuideBar*>(text->GetSuperObject());
    CScPartList* partList = source ? source->GetPartList() : nullptr;
    CScGuideBar* column = copied && partList ? partList->GetGuideBarAt(copied->GetBarIndex()) : nullptr;
    CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
    auto* page = bar ? qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    if (!page)
        return 0;
    return text->GetPosX() + CScPage::GetBarOriginOnPage(bar).x() - page->GetLeftMargin();
}

// A full score whose first page is a cover page gives its part scores the largest text of that page as their
// title, in the part score's title size.
CScTextMsg* MakeCoverTitleFrom(CScScore* source, CScScore* target, CScPage* page)
{
    CScPage* cover = source ? source->GetPage(0) : nullptr;
    if (!cover || !cover->IsUserEmptyPage())
        return nullptr;
    CScBar* holder = cover->GetAuxiSystemFirstBar();
    CScTextMsg* largest = nullptr;
    for (CScObject* sub = holder ? holder->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (text && text->GetKind() != 2 &&
            (!largest || text->GetFontInfo().nSize > largest->GetFontInfo().nSize))
            largest = text;
    }
    if (!largest)
        return nullptr;
    CScBar* into = page->GetAuxiSystemFirstBar();
    if (!into)
        return nullptr;
    CMTE_FontInfo font;
    font.faceName = largest->GetFontInfo().faceName;
    font.nStyle = largest->GetFontInfo().nStyle;
    font.nSize = static_cast<short>(target->GetHeadFont()->GetFontTitle()->GetSize());
    return CScTextMsg::MakeTextMsg(into, QString(largest->GetText()).split(QLatin1Char('\n')), font, 5);
}

int ScaledTextHeight(CScTextMsg* text)
{
    return text->GetHeight() * text->GetSizePercent() / 100;
}

} // namespace

void PartScoreBuilder::DistributeBars()
{
    PrepareColumns();
    PlaceTitleTexts();
    MeasureColumns();
    CScStaff* first = m_pTarget->GetStaffAt(0);
    const int n = first ? first->GetBarCount() : 0;
    int c = 0;
    int pageCount = m_pTarget->GetPageCount();
    for (int i = 0; i < pageCount; ++i) {
        CScPage* page = m_pTarget->GetPage(i);
        if (!page || page->IsUserEmptyPage())
            continue;
        if (c >= n) {
            // Every bar is placed: what is left goes, systems first.
            for (int p = m_pTarget->GetPageCount() - 1; p >= i; --p) {
                CScPage* extra = m_pTarget->GetPage(p);
                if (!extra)
                    continue;
                while (extra->GetSystemCount() > 0)
                    extra->GetSystemAt(0)->Delete(false);
                extra->Delete(false);
            }
            m_pTarget->SetPagesReset(true);
            break;
        }
        if (page->GetFirstBarNo() + page->GetBarCount() >= n && page->GetFirstBarNo() != c) {
            ReflowLastPage(page);
            pageCount = m_pTarget->GetPageCount();
        }
        const int e = page->GetFirstBarNo() + page->GetBarCount() - 1;
        int last = e;
        if (e + 1 < n) {
            last = -1;
            FitPage(page, c, &last);
        } else if (IsShortPage(page) && page->GetPrevPage()) {
            CScPage* previous = page->GetPrevPage();
            FitPage(previous, previous->GetFirstBarNo(), &last);
            // The same page index again: everything is placed, so it goes.
            --i;
        } else {
            FitPage(page, c, &last);
        }
        c = last + 1;
    }
    for (int p = 0; p < m_pTarget->GetPageCount(); ++p) {
        CScPage* page = m_pTarget->GetPage(p);
        for (int s = page ? page->GetSystemCount() - 1 : -1; s >= 0; --s) {
            CScSystem* system = page->GetSystemAt(s);
            if (system->GetBarCount() == 0)
                system->Delete(false);
        }
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            system->AutoLayout(false, false, system->GetFirstBarNo());
        }
    }
    FreeColumnRecords();
    m_pTarget->UpdateSystemStaffNames(-1, 0, false, false);
}

void PartScoreBuilder::PrepareColumns()
{
    CScStaff* first = m_pTarget->GetStaffAt(0);
    if (!first || !first->GetBarAt(0))
        return;
    for (int b = 0; b < first->GetBarCount(); ++b) {
        for (CScBar* bar = first->GetBarAt(b); bar; bar = bar->GetBarInNextStaff())
            bar->UpdateLayout(0, false);
        if (CScGuideBar* column = first->GetBarAt(b)->GetSuperGuideBar())
            column->RecalcSpacing();
    }
    CScSystem* system = SystemOfFirstBar(m_pTarget);
    CScPage* page = system ? system->GetPage() : nullptr;
    if (!page)
        return;
    const int width = page->GetWidth() - page->GetLeftMargin() - page->GetRightMargin();
    if (width > 0) {
        for (CScSystem* s = system; s; s = s->GetNextSystem()) {
            s->SetPosX(page->GetLeftMargin());
            s->ChangeWidth(static_cast<short>(width), false, false);
        }
    }
    ReflowSystems(page, system, 1, 1, true, -1, false);
}

void PartScoreBuilder::PlaceTitleTexts()
{
    CScSystem* system = SystemOfFirstBar(m_pTarget);
    CScPage* page = system ? system->GetPage() : nullptr;
    if (!page || !m_pTarget->GetPartList()->GetGuideStaff())
        return;
    const int h = m_pTarget->GetHeadSize()->GetStaffHeightPt();
    CScTextMsg* title = FindTextOfKind(page, 3);
    CScTextMsg* subtitle = FindTextOfKind(page, 4);
    CScTextMsg* composer = FindTextOfKind(page, 7);
    // The lyricist shares the composer's line. Its x is kept from the page's left margin, where the heading
    // put it, not from the first bar, which a part score's own staff names move: it is placed once the
    // systems are final.
    CScTextMsg* lyricist = FindLyricistText(page, m_pSource);
    m_lyricist = lyricist;
    m_nLyricistMarginDistance = lyricist ? DistanceFromLeftMargin(lyricist, m_pSource) : 0;
    if (!title && !subtitle)
        title = MakeCoverTitleFrom(m_pSource, m_pTarget, page);
    const int floor = m_nFirstSystemFloor > 0 ? page->GetTopMargin() + m_nFirstSystemFloor : 0;
    if (!title && !subtitle) {
        if (floor > system->GetPosY()) {
            system->SetPosY(floor);
            m_pTarget->FitPagesFrom(system, true, -1, true, true, true);
        } else {
            m_pTarget->FitPagesFrom(nullptr, true, -1, true, true, true);
        }
        return;
    }
    // The heading starts below the header the part keeps from the full score, or at the top margin.
    const int top = std::max(page->GetTopMargin(), page->GetHeaderBottom());
    int y = 0;
    if (title) {
        title->SetPosY(top + 32);
        y = top + 32 + ScaledTextHeight(title);
    }
    if (subtitle) {
        subtitle->SetPosY(y + 24);
        y += 24 + ScaledTextHeight(subtitle);
    }
    if (composer || lyricist) {
        int lineHeight = 0;
        for (CScTextMsg* text : {composer, lyricist}) {
            if (text) {
                text->SetPosY(y + 24);
                lineHeight = std::max(lineHeight, ScaledTextHeight(text));
            }
        }
        y += 24 + lineHeight;
    }
    y += 4 * h;
    // The texts stand in the first system's columns: from their page places to places relative to it.
    if (title && !title->IsPageAnchored())
        title->SetPosY(title->GetPosY() - y - 4 * h);
    if (subtitle)
        subtitle->SetPosY(subtitle->GetPosY() - y - 4 * h);
    for (CScTextMsg* text : {composer, lyricist}) {
        if (text)
            text->SetPosY(text->GetPosY() - y - 4 * h);
    }
    system->SetPosY(std::max(y, floor));
    m_pTarget->FitPagesFrom(system, true, -1, true, true, true);
}

void PartScoreBuilder::PlaceLyricistText()
{
    if (!m_lyricist)
        return;
    auto* column = qobject_cast<CScGuideBar*>(m_lyricist->GetSuperObject());
    CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
    auto* page = bar ? qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    if (page)
        m_lyricist->SetPosX(page->GetLeftMargin() + m_nLyricistMarginDistance -
                            CScPage::GetBarOriginOnPage(bar).x());
    m_lyricist = nullptr;
}

void PartScoreBuilder::MeasureColumns()
{
    m_columns.clear();
    CScStaff* first = m_pTarget->GetStaffAt(0);
    if (!first)
        return;
    m_columns.reserve(static_cast<size_t>(first->GetBarCount()));
    for (int b = 0; b < first->GetBarCount(); ++b) {
        CScBar* bar = first->GetBarAt(b);
        PartScoreColumnWidths record;
        CScGuideBar* column = bar->GetSuperGuideBar();
        if (column) {
            record.nIdealWidth = column->GetIdealNoteViewWidth();
            record.bVisible = column->IsVisible();
        }
        CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
        if (CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr) {
            record.nLeadingAtStart = system->MeasureBarHeadWidth(b, true);
            record.nLeadingInside = system->MeasureBarHeadWidth(b, false);
            record.nTrailingInside = system->MeasureBarTailWidth(b, false);
            record.nTrailingAtEnd = system->MeasureBarTailWidth(b, true);
        }
        record.bRestsOnly = true;
        for (CScBar* same = bar; same && record.bRestsOnly; same = same->GetBarInNextStaff())
            record.bRestsOnly = StartsQuiet(same);
        m_columns.push_back(record);
    }
}

void PartScoreBuilder::FreeColumnRecords()
{
    m_columns.clear();
}

void PartScoreBuilder::InitSystemRecords(CScPage* page)
{
    m_systems.clear();
    for (int s = 0; page && s < page->GetSystemCount(); ++s) {
        PartScoreSystemFit record;
        record.nWidth = page->GetSystemAt(s)->GetWidth();
        m_systems.push_back(record);
    }
}

void PartScoreBuilder::FreeSystemRecords()
{
    m_systems.clear();
}

void PartScoreBuilder::FitPage(CScPage* page, int firstBar, int* lastBar)
{
    if (!page || !lastBar)
        return;
    InitSystemRecords(page);
    int v = *lastBar;
    int r = 0;
    int restPercent = 100;
    if (*lastBar < 0) {
        r = FillSystems(page, firstBar, &v, 100, 100);
        const int d = ChooseBreakBar(v);
        // A page that takes the rest of the bars spreads them over its systems too, rather than leaving its
        // last system with what the others did not take.
        if (d != v || d == static_cast<int>(m_columns.size()) - 1) {
            v = d;
            r = 0;
        }
    }
    const bool unchanged = page->GetFirstBarNo() == firstBar && page->GetFirstBarNo() + page->GetBarCount() - 1 == v;
    if (!unchanged && !m_systems.empty()) {
        if (r == 0)
            r = FillSystems(page, firstBar, &v, 100, 100);
        if (r == 2) {
            restPercent = 75;
            r = FillSystems(page, firstBar, &v, 75, 100);
        }
        // Bisect the stretch between one that leaves a system short (3) and one that overfills (2). Stretches
        // stay at 1 or more: a range too long for its page at any stretch is laid out at the smallest tried.
        int stretch = 100;
        int hi = 0;
        int lo = 0;
        while (r != 1) {
            if (r == 2) {
                if (hi == stretch || stretch == 1)
                    break;
                hi = stretch;
            } else {
                // More systems than bars leave one empty at any stretch: stop once the bars are spread ten
                // times wider than ideal.
                if (lo == stretch || stretch >= 1000)
                    break;
                lo = stretch;
            }
            if (hi > 0 && lo > 0)
                stretch = (hi + lo) / 2;
            else if (hi == 0)
                stretch = lo + 10;
            else
                stretch = std::max(1, hi - 10);
            r = FillSystems(page, firstBar, &v, restPercent, stretch);
        }
            ApplySystemFit(page, restPercent);
    }
    FreeSystemRecords();
    if (*lastBar < 0)
        *lastBar = v;
}

int PartScoreBuilder::FillSystems(CScPage*, int firstBar, int* lastBar, int restPercent, int stretchPercent)
{
    const int count = static_cast<int>(m_columns.size());
    int end = count;
    const int v = *lastBar;
    if (v >= firstBar)
        end = std::min(v + 1, count);
    int k = firstBar;
    int result = 1;
    int lastPlaced = firstBar;
    auto skipHidden = [&] {
        while (k < end && !m_columns[static_cast<size_t>(k)].bVisible)
            ++k;
    };
    for (size_t j = 0; j < m_systems.size(); ++j) {
        PartScoreSystemFit& record = m_systems[j];
        if (k >= end) {
            record.nFirstBar = 0;
            record.nBarCount = 0;
            result = 3;
            continue;
        }
        int sum = 0;
        int placed = 0;
        record.nFirstBar = k;
        // With a fixed range a system takes no more than its even share of the bars left, so that the
        // stretch search ends on an even spread rather than on full systems and a last one nearly empty.
        const int systemsLeft = static_cast<int>(m_systems.size() - j);
        const int share = v >= firstBar ? (end - k + systemsLeft - 1) / systemsLeft : end - k;
        while (k < end && placed < share) {
            const PartScoreColumnWidths& column = m_columns[static_cast<size_t>(k)];
            if (column.bVisible) {
                int w = column.nIdealWidth;
                if (column.bRestsOnly)
                    w = w * restPercent / 100;
                sum += k == record.nFirstBar ? column.nLeadingAtStart : column.nLeadingInside;
                sum += stretchPercent * w / 100;
                if (sum + column.nTrailingAtEnd > record.nWidth * 11 / 10)
                    break;
                sum += column.nTrailingInside;
                ++placed;
            }
            ++k;
        }
        if (k == record.nFirstBar)
            ++k;
        skipHidden();
        if (restPercent < 100 && placed == 1 && k < end) {
            ++k;
            skipHidden();
        }
        record.nBarCount = k - record.nFirstBar;
        lastPlaced = k - 1;
        if (v > 0 && j + 1 == m_systems.size()) {
            record.nBarCount = end - record.nFirstBar;
            result = k == end ? 3 : 2;
            break;
        }
    }
    if (v < 0)
        *lastBar = lastPlaced;
    return result;
}

int PartScoreBuilder::ChooseBreakBar(int lastBar)
{
    const int n = static_cast<int>(m_columns.size());
    const int v = lastBar;
    const int lo = std::max(v - 5, 0);
    const int hi = std::min(v + 5, n - 1);
    if (hi == n - 1)
        return n - 1;
    int best = v;
    int score = 0;
    for (int step = 0; step <= 10; ++step) {
        const int offset = (step + 1) / 2;
        const int d = step % 2 == 1 ? v + offset : v - offset;
        if (d > hi || d < lo)
            continue;
        int leading = 0;
        int trailing = 0;
        MeasureBreakSilence(d, &leading, &trailing);
        if (leading == 0) {
            best = d;
            score = -1;
            break;
        }
        if (leading > 0 && d > 0 && score < leading) {
            best = d - 1;
            score = leading;
        }
        if (trailing > 0 && score < trailing) {
            best = d;
            score = trailing;
        }
    }
    if (score == -1) {
        // A break inside a multi-bar rest falls after the whole rest.
        CScGuideStaff* guide = m_pTarget->GetPartList()->GetGuideStaff();
        CScGuideBar* column = guide ? guide->GetGuideBarAt(best) : nullptr;
        if (!column)
            return v;
        while (column && !column->IsVisible())
            column = column->GetPrevBar();
        if (column && column->IsLongRestBar())
            best = column->GetBarIndex() + column->GetLongRestBarCount() - 1;
    }
    return best;
}

void PartScoreBuilder::MeasureBreakSilence(int barIndex, int* leading, int* trailing)
{
    *leading = 0;
    *trailing = 0;
    CScGuideBar* column = m_pTarget->GetPartList()->GetGuideBarAt(barIndex);
    if (!column)
        return;
    // The bar's own length, not only what its notes fill: a bar whose notes stop early ends in silence.
    const int duration = std::max(column->GetMaxVisibleBarDuration(), column->GetBarDuration());
    int first = duration;
    int last = 0;
    for (int s = 0; s < m_pTarget->GetStaffCount(); ++s) {
        CScBar* bar = m_pTarget->GetStaffAt(s)->GetBarAt(barIndex);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* chord = sub->IsKindOf(kStemKind) ? qobject_cast<CScBaseNote*>(sub) : nullptr;
            if (!chord || chord->IsGrace())
                continue;
            first = std::min(first, sub->GetTimePosition());
            last = std::max(last, sub->GetTimePosition() + chord->GetDurationWithTuplets());
        }
    }
    if (first == duration)
        return;
    *leading = first > 9 ? first : -1;
    *trailing = duration - 10 >= last ? duration - last : -1;
}

void PartScoreBuilder::ApplySystemFit(CScPage* page, int restPercent)
{
    for (int j = 0; j < page->GetSystemCount() && j < static_cast<int>(m_systems.size()); ++j) {
        CScSystem* system = page->GetSystemAt(j);
        const PartScoreSystemFit& record = m_systems[static_cast<size_t>(j)];
        system->SetFirstBarNo(record.nFirstBar, true, false);
        system->SetBarCount(record.nBarCount, true, false);
        if (record.nFirstBar == 0 && record.nBarCount == 0)
            continue;
        auto columnAt = [&](int k) -> const PartScoreColumnWidths& {
            return m_columns[static_cast<size_t>(record.nFirstBar + k)];
        };
        auto idealOf = [&](const PartScoreColumnWidths& c) {
            return c.bRestsOnly ? c.nIdealWidth * restPercent / 100 : c.nIdealWidth;
        };
        const int count = std::min(record.nBarCount, static_cast<int>(m_columns.size()) - record.nFirstBar);
        long long total = 0;
        int fixed = 0;
        int lastVisible = -1;
        for (int k = 0; k < count; ++k) {
            const PartScoreColumnWidths& c = columnAt(k);
            if (!c.bVisible)
                continue;
            total += idealOf(c);
            fixed += (k == 0 ? c.nLeadingAtStart : c.nLeadingInside) + c.nTrailingInside;
            lastVisible = k;
        }
        if (lastVisible >= 0)
            fixed += columnAt(lastVisible).nTrailingAtEnd - columnAt(lastVisible).nTrailingInside;
        const int spare = system->GetWidth() - fixed;
        int sum = 0;
        int previous = 0;
        for (int k = 0; k < count; ++k) {
            CScGuideBar* column = m_pTarget->GetPartList()->GetGuideBarAt(record.nFirstBar + k);
            if (!column)
                continue;
            const PartScoreColumnWidths& c = columnAt(k);
            if (!c.bVisible) {
                column->SetViewWidth(previous);
                continue;
            }
            const int lead = k == 0 ? c.nLeadingAtStart : c.nLeadingInside;
            const int trail = k == lastVisible ? c.nTrailingAtEnd : c.nTrailingInside;
            const int share = total > 0 ? static_cast<int>(spare * static_cast<long long>(idealOf(c)) / total) : 0;
            previous = lead + trail + share;
            column->SetViewWidth(previous);
            sum += previous;
        }
        // What the integer shares left over goes to the last visible column and those after it.
        const int remainder = system->GetWidth() - sum;
        for (int k = std::max(lastVisible, 0); lastVisible >= 0 && k < count; ++k) {
            if (CScGuideBar* column = m_pTarget->GetPartList()->GetGuideBarAt(record.nFirstBar + k))
                column->SetViewWidth(column->GetViewWidth() + remainder);
        }
        system->UpdateStaffBars(false, true);
    }
}

bool PartScoreBuilder::IsShortPage(CScPage* page)
{
    auto visibleStaves = [](CScSystem* system) {
        int count = 0;
        for (CScSystemStaff* s = system->GetFirstVisibleSystemStaff(); s; s = s->GetNextVisibleSystemStaff())
            ++count;
        return count;
    };
    if (page->GetSystemCount() == 1)
        return visibleStaves(page->GetSystemAt(0)) <= 3;
    if (page->GetSystemCount() == 2)
        return visibleStaves(page->GetSystemAt(0)) + visibleStaves(page->GetSystemAt(1)) <= 4;
    return false;
}

void PartScoreBuilder::ReflowLastPage(CScPage* page)
{
    CScSystem* s0 = page->GetSystemAt(0);
    if (!s0)
        return;
    CScSystem* earliestEmpty = nullptr;
    CScSystem* before = s0->GetPrevSystem();
    while (before && before->GetBarCount() == 0) {
        earliestEmpty = before;
        before = before->GetPrevSystem();
    }
    // The empty systems before this page are cut off the chain while it re-flows, so they take no bars.
    const bool cut = earliestEmpty && before;
    if (cut)
        before->SetNextObject(nullptr);
    ReflowSystems(page, s0, -1, -1, false, -1, false);
    m_pTarget->FitPagesFrom(page, false, -1, true, true, true);
    if (cut)
        before->SetNextObject(earliestEmpty);
}
