#include "score/placement/MarkPlacement.h"

#include "foundation/draw/CMDC.h"

#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTuplet.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/placement/StaffSkyline.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QHash>
#include <QPointer>
#include <QVector>

#include <algorithm>
#include <vector>

namespace {

// Outwards from the staff, the order in which the kinds take their room.
enum class Order
{
    kChordSymbol,
    kWords,
    kVolta,
    kTempo,
    kRehearsal,
    kLyric,
};

struct Mark
{
    CScObject* object;
    CMRect wanted; // in the system staff's frame, at the stored place
    Order order;
    int verse;
    bool hyphen;
    CMPoint oldShift; // the shifts the last pass gave it
    int lineY;        // a volta piece's line, in the staff's frame at the stored place
    int shiftX = 0;   // how far this pass moved wanted sideways
};

// A unit that moves as one: a single mark, or all syllables of one verse line on one side.
struct Unit
{
    std::vector<Mark> marks;
    CMRect box;
    Order order;
    bool above;
    int baseShift = 0; // where the search for a free height starts
};

// A volta piece the user placed: the other brackets of its row stand level with its line.
struct VoltaAnchor
{
    CMRect rect;
    int lineY;
};

// Words among the music: plain texts and expressions. Titles, subtitles and composers belong to the page's
// head, lyric text blocks and bar-number texts keep their own places.
bool IsWordsAmongTheMusic(CScTextMsg* text)
{
    return (text->GetKind() == CScTextMsg::kKindCommon || text->GetKind() == CScTextMsg::kKindExpression) &&
           !QString(text->GetText()).trimmed().isEmpty();
}

// Each step of the search for a free height passes at least one placed rectangle; this only bounds the
// loop on odd geometry.
constexpr int kMaxFreeHeightSteps = 512;

bool Meets(const CMRect& a, const CMRect& b)
{
    if (a.IsRectEmpty() || b.IsRectEmpty())
        return false;
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

CMRect Normalized(CMRect rect)
{
    rect.NormalizeRect();
    return rect;
}

class StaffPass
{
public:
    explicit StaffPass(CScSystemStaff* staff) : m_pStaff(staff) {}

    void Run();
    int GetAboveReach() const { return m_nAboveReach; }
    int GetBelowReach() const { return m_nBelowReach; }
    // The outlines of the ink above and below the staff as the pass left them (valid after Run).
    const StaffSkyline& GetAboveOutline() const { return m_above; }
    const StaffSkyline& GetBelowOutline() const { return m_below; }

private:
    void CollectBar(CScBar* bar);
    void CollectColumnTexts();
    // A chord's tuplets and slurs are ink the marks keep clear of.
    void CollectConnectors(CScStem* chord, CScBar* bar);
    void AddObstacle(const CMRect& rect);
    void AddMark(CScObject* object, CMRect box, CScBar* bar, Order order, int verse = 0);
    // The rectangles of placed from skipFrom up to skipTo are no obstacle to the unit.
    void PlaceUnit(Unit* unit, StaffSkyline* skyline, std::vector<CMRect>* placed, size_t skipFrom = 0,
                   size_t skipTo = 0);
    // A volta row with a piece the user placed starts its search at that piece's line.
    void LevelWithAnchor(Unit* brackets) const;
    // The hyphens of a verse line stand midway between the syllables they join.
    void CentreHyphens(Unit* line);
    // Words that would run on past the staff's end give way to the left.
    void KeepWordsInsideTheStaff(int right);
    // A mark whose shift changed is drawn elsewhere now: the view repaints where it stood and where it
    // stands, even where that lies outside the area being painted.
    void RefreshMovedMarks();
    // The rectangle of a box in a bar's frame about an object's place, in the staff's frame.
    static CMRect InStaff(CMRect box, CScObject* object, CScBar* bar)
    {
        box = Normalized(box);
        box.OffsetRect(object->GetPosX() + bar->GetPosX(), object->GetPosY() + bar->GetPosY());
        return box;
    }

    CScSystemStaff* m_pStaff;
    int m_nStaffHeight = 0;
    std::vector<CMRect> m_obstacles;
    std::vector<VoltaAnchor> m_voltaAnchors;
    std::vector<Mark> m_marks;
    QHash<CScObject*, CMPoint> m_oldShifts;
    CScBar* m_pFirstBar = nullptr;
    int m_nAboveReach = 0;
    int m_nBelowReach = 0;
    StaffSkyline m_above{StaffSkyline::Side::kAbove, 0, 1, 0};
    StaffSkyline m_below{StaffSkyline::Side::kBelow, 0, 1, 0};
};

void StaffPass::AddObstacle(const CMRect& rect)
{
    if (!rect.IsRectEmpty())
        m_obstacles.push_back(rect);
}

// The line of a volta piece in its staff's frame: the piece's segment starts on it.
int VoltaLineInStaff(CScObject* object, CScBar* bar)
{
    auto* piece = qobject_cast<CScMultiBarMsgAlias*>(object);
    CScMultiBarMsg* spanner = piece ? piece->GetOriginalMsg() : nullptr;
    if (!spanner)
        return 0;
    CMPoint p1;
    CMPoint p2;
    spanner->GetSegmentPoints(piece, &p1, &p2, spanner->GetSegmentKind(piece));
    return bar->GetPosY() + piece->GetPosY() + p1.y();
}

void StaffPass::AddMark(CScObject* object, CMRect box, CScBar* bar, Order order, int verse)
{
    if (Normalized(box).IsRectEmpty())
        return;
    const CMRect rect = InStaff(box, object, bar);
    const int lineY = order == Order::kVolta ? VoltaLineInStaff(object, bar) : 0;
    // What the user placed stays where it is: it is ink the others keep clear of. A bracket of a volta row
    // is also where the row's other brackets stand, not something they clear.
    if (object->IsPlacedByHand()) {
        if (order == Order::kVolta)
            m_voltaAnchors.push_back({rect, lineY});
        else
            AddObstacle(rect);
        return;
    }
    auto* lyric = qobject_cast<CScLyricMsg*>(object);
    m_marks.push_back(
        {object, rect, order, verse, lyric && lyric->IsHyphen(), m_oldShifts.value(object), lineY});
}

// A selected bracket's pieces were last drawn with the arrows down to the times their ends are anchored at,
// which their rectangles then cover: the bracket is placed by the piece as it prints, or selecting it would
// lift it clear of the staff the arrows reach into. The pieces keep the rectangles they were drawn with.
CMRect PrintedRectOf(CScMultiBarMsgAlias* piece)
{
    CScMultiBarMsg* spanner = piece->GetOriginalMsg();
    if (!spanner || (!spanner->IsSelected() && !piece->IsSelected()))
        return piece->GetBoundRect();
    const CMRect drawn = piece->GetCachedRect();
    const CMRect spannerDrawn = spanner->GetCachedRect();
    CMDC measure;
    measure.SetHitDraw(true);
    piece->DrawAlias(&measure, piece->GetScore());
    const CMRect printed = piece->GetCachedRect();
    piece->SetCachedRect(drawn);
    spanner->SetCachedRect(spannerDrawn);
    return printed;
}

void StaffPass::CollectBar(CScBar* bar)
{
    // A tool's line being dragged out stands in the bars with pieces of its own, but it is not placed yet:
    // the marks beside it neither make room for it nor stand level with it.
    auto* score = qobject_cast<CScScore*>(bar->GetScore());
    CScEdit* edit = score && score->IsEditStatus() ? score->GetEdit() : nullptr;
    const CScObject* held = edit ? edit->GetEditObject() : nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // Every mark is measured at its stored place; the shifts of the last pass are forgotten first (also
        // by a mark hidden since, which is no longer placed).
        if (sub->GetPlacementShiftY() != 0 || sub->GetPlacementShiftX() != 0)
            m_oldShifts.insert(sub, CMPoint(sub->GetPlacementShiftX(), sub->GetPlacementShiftY()));
        if (sub->GetPlacementShiftY() != 0)
            sub->SetPlacementShiftY(0);
        if (sub->GetPlacementShiftX() != 0)
            sub->SetPlacementShiftX(0);
        if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
            lyric->SetCrowdedOut(false);
        if (sub->IsDeleted() || !sub->IsVisible())
            continue;
        if (auto* chord = qobject_cast<CScStem*>(sub)) {
            AddObstacle(InStaff(chord->GetChordRect(false, true, true), chord, bar));
            CollectConnectors(chord, bar);
        } else if (qobject_cast<CScRest*>(sub)) {
            AddObstacle(InStaff(sub->GetBoundRect(), sub, bar));
        } else if (auto* chordSymbol = qobject_cast<CScChordSymbolMsg*>(sub)) {
            AddMark(chordSymbol, chordSymbol->GetBoundRect(), bar, Order::kChordSymbol);
        } else if (auto* text = qobject_cast<CScTextMsg*>(sub)) {
            if (IsWordsAmongTheMusic(text))
                AddMark(text, text->GetInkRect(), bar, Order::kWords);
        } else if (qobject_cast<CScDynamicMsg*>(sub)) {
            AddMark(sub, sub->GetBoundRect(), bar, Order::kWords);
        } else if (auto* lyric = qobject_cast<CScLyricMsg*>(sub)) {
            if (!lyric->GetText().trimmed().isEmpty())
                AddMark(lyric, lyric->GetTextRect(), bar, Order::kLyric, lyric->GetVerse());
        } else if (auto* alias = qobject_cast<CScGuideMsgAlias*>(sub)) {
            CScGuideMsg* symbol = alias->GetOriginalMsg();
            if (!symbol || symbol->IsUnDrawed())
                continue;
            if (auto* tempo = qobject_cast<CScTempoMsg*>(symbol)) {
                if (tempo->IsLabelVisible() || tempo->IsSymbolVisible())
                    AddMark(alias, tempo->GetLayoutRect(tempo->GetScore()), bar, Order::kTempo);
            } else if (qobject_cast<CScRehearsalMark*>(symbol)) {
                AddMark(alias, alias->GetBoundRect(), bar, Order::kRehearsal);
            } else {
                // Bar numbers, codas and the other column symbols keep their places.
                AddObstacle(InStaff(alias->GetBoundRect(), alias, bar));
            }
        } else if (auto* piece = qobject_cast<CScMultiBarMsgAlias*>(sub)) {
            if (held && piece->GetOriginalMsg() == held)
                continue;
            if (qobject_cast<CScEndingMsg*>(piece->GetOriginalMsg()))
                AddMark(piece, PrintedRectOf(piece), bar, Order::kVolta);
            else if (qobject_cast<CScCrescendoMsg*>(piece->GetOriginalMsg()))
                AddMark(piece, PrintedRectOf(piece), bar, Order::kWords);
        }
    }
}

void StaffPass::CollectConnectors(CScStem* chord, CScBar* bar)
{
    // Tuplets and slurs measure themselves on the pages; the chord's own place there takes them into its
    // frame. Each is counted once, at the chord it starts from.
    const CMPoint chordOnPages = chord->GetAbsolutePos();
    const auto inChord = [&chordOnPages](CMRect rect) {
        rect.OffsetRect(-chordOnPages);
        return rect;
    };
    for (int i = 0; i < chord->GetTupletCount(); ++i) {
        CScTuplet* tuplet = chord->GetTuplet(static_cast<short>(i));
        if (tuplet && tuplet->GetFirstNote() == chord && tuplet->IsVisible())
            AddObstacle(InStaff(inChord(tuplet->GetBoundRect()), chord, bar));
    }
    // A slur that goes on in the next system is measured through both systems: it is left to its own
    // curve.
    for (int i = 0; i < chord->GetSlurCount(); ++i) {
        CScSlur* slur = chord->GetSlur(static_cast<short>(i));
        if (slur && slur->GetStartStem() == chord && slur->IsVisible() && !slur->IsCrossSystem())
            AddObstacle(InStaff(inChord(slur->GetBoundRect()), chord, bar));
    }
}

void StaffPass::CollectColumnTexts()
{
    CScSystem* system = m_pStaff->GetSystem();
    for (int i = 0; system && i < system->GetBarCount(); ++i) {
        CScGuideBar* column = system->GetBarColumn(i);
        // A column's texts stand over its first shown bar.
        CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
        if (!bar || bar->GetSuperSystemStaff() != m_pStaff)
            continue;
        for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* text = qobject_cast<CScTextMsg*>(sub);
            if (!text || text->IsDeleted() || !text->IsVisible() ||
                QString(text->GetText()).trimmed().isEmpty())
                continue;
            if (text->GetPlacementShiftY() != 0) {
                m_oldShifts.insert(text, CMPoint(0, text->GetPlacementShiftY()));
                text->SetPlacementShiftY(0);
            }
            AddMark(text, text->GetInkRect(), bar, Order::kWords);
        }
    }
}

void StaffPass::CentreHyphens(Unit* line)
{
    std::vector<Mark>& marks = line->marks;
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
        return a.wanted.left() + a.wanted.right() < b.wanted.left() + b.wanted.right();
    });
    const int gap = std::max(1, m_pStaff->GetStaffHeightPt() * MarkPlacement::kGapQuarters / 4);
    for (size_t i = 0; i < marks.size(); ++i) {
        if (!marks[i].hyphen)
            continue;
        const Mark* before = nullptr;
        const Mark* after = nullptr;
        for (size_t k = i; k-- > 0 && !before;)
            before = marks[k].hyphen ? nullptr : &marks[k];
        for (size_t k = i + 1; k < marks.size() && !after; ++k)
            after = marks[k].hyphen ? nullptr : &marks[k];
        CMRect& rect = marks[i].wanted;
        auto* hyphen = static_cast<CScLyricMsg*>(marks[i].object);
        hyphen->SetCrowdedOut(false);
        int dx = 0;
        if (before && after) {
            // Midway between the ink of the syllables it joins, whatever their widths; left out where the
            // syllables leave it no room.
            const int room = after->wanted.left() - before->wanted.right();
            if (room < rect.Width() + 2 * gap) {
                hyphen->SetCrowdedOut(true);
                rect.SetRectEmpty();
                continue;
            }
            dx = (before->wanted.right() + after->wanted.left() - rect.left() - rect.right()) / 2;
        } else if (before && rect.left() < before->wanted.right() + gap) {
            // The word goes on in the next system: the hyphen follows its syllable.
            dx = before->wanted.right() + gap - rect.left();
        }
        if (dx == 0)
            continue;
        rect.OffsetRect(dx, 0);
        marks[i].object->SetPlacementShiftX(dx);
    }
}

void StaffPass::KeepWordsInsideTheStaff(int right)
{
    // A text set at its bar's end time (a file's words after the bar's last note) starts at the bar line; in
    // the last bar of a system it would run on past the staff, over the margin and off the paper. It keeps
    // its time; it is drawn so that it ends where the staff ends, and no farther left than the staff starts.
    for (Mark& mark : m_marks) {
        if (mark.order != Order::kWords || !qobject_cast<CScTextMsg*>(mark.object) || mark.wanted.right() <= right)
            continue;
        // Only a text of a bar is drawn by its time, and so by the shift; a column's or a recognised page's
        // text keeps the place it was given.
        auto* bar = qobject_cast<CScBar*>(mark.object->GetSuperObject());
        if (!bar || bar->GetFlag(CScBar::kFlagAuxiliaryBar) || mark.object->IsScanMode())
            continue;
        const int dx = std::max(right - mark.wanted.right(), std::min(0, -mark.wanted.left()));
        if (dx >= 0)
            continue;
        mark.wanted.OffsetRect(dx, 0);
        mark.shiftX = dx;
        mark.object->SetPlacementShiftX(dx);
    }
}

void StaffPass::RefreshMovedMarks()
{
    CScScore* score = m_pStaff->GetScore();
    if (!score || !m_pFirstBar)
        return;
    // The staff's frame on the pages: its first bar's place there less the bar's place in the staff.
    const CMPoint barOnPages = m_pFirstBar->GetPositionOnPages();
    const CMPoint staffOnPages(barOnPages.x() - m_pFirstBar->GetPosX(),
                               barOnPages.y() - m_pFirstBar->GetPosY());
    for (const Mark& mark : m_marks) {
        const CMPoint now(mark.object->GetPlacementShiftX(), mark.object->GetPlacementShiftY());
        if (now == mark.oldShift)
            continue;
        CMRect stored = mark.wanted;
        stored.OffsetRect(-mark.shiftX, 0);
        CMRect before = stored;
        before.OffsetRect(mark.oldShift);
        CMRect after = stored;
        after.OffsetRect(now);
        CMRect both;
        both.UnionRect(&before, &after, false);
        both.OffsetRect(staffOnPages);
        // Antialiased edges reach a little past the box.
        both.InflateRect(2, 2);
        score->AddRefreshRect(both);
    }
}

void StaffPass::LevelWithAnchor(Unit* brackets) const
{
    const VoltaAnchor* nearest = nullptr;
    const Mark* closest = nullptr;
    int distance = 0;
    for (const VoltaAnchor& anchor : m_voltaAnchors) {
        const bool above = (anchor.rect.top() + anchor.rect.bottom()) / 2 < -m_nStaffHeight / 2;
        if (above != brackets->above)
            continue;
        for (const Mark& mark : brackets->marks) {
            const int apart = std::max(
                {0, anchor.rect.left() - mark.wanted.right(), mark.wanted.left() - anchor.rect.right()});
            if (!nearest || apart < distance) {
                nearest = &anchor;
                closest = &mark;
                distance = apart;
            }
        }
    }
    if (nearest)
        brackets->baseShift = nearest->lineY - closest->lineY;
}

void StaffPass::PlaceUnit(Unit* unit, StaffSkyline* skyline, std::vector<CMRect>* placed, size_t skipFrom,
                          size_t skipTo)
{
    const int gap = std::max(1, m_pStaff->GetStaffHeightPt() * MarkPlacement::kGapQuarters / 4);
    const auto skipped = [&](size_t index) { return index >= skipFrom && index < skipTo; };
    bool meets = false;
    for (const Mark& mark : unit->marks) {
        CMRect rect = mark.wanted;
        rect.OffsetRect(0, unit->baseShift);
        for (size_t i = 0; i < placed->size(); ++i)
            meets = meets || (!skipped(i) && Meets(rect, (*placed)[i]));
    }
    // From where it meets something, the unit moves away from the staff to the nearest height at which it
    // keeps a gap from everything placed before it. It stops in the first room that holds it, also under
    // a mark placed farther out: clearing the whole outline sent a volta that grazed a stem over a word
    // set high above the staff, to the page's top.
    const bool above = skyline->GetSide() == StaffSkyline::Side::kAbove;
    int shift = unit->baseShift;
    for (int step = 0; meets && step < kMaxFreeHeightSteps; ++step) {
        int next = shift;
        for (const Mark& mark : unit->marks) {
            if (mark.wanted.IsRectEmpty())
                continue;
            CMRect rect = mark.wanted;
            rect.OffsetRect(0, shift);
            CMRect kept = rect;
            kept.InflateRect(0, gap);
            for (size_t i = 0; i < placed->size(); ++i) {
                const CMRect& other = (*placed)[i];
                if (skipped(i) || !Meets(kept, other))
                    continue;
                next = above ? std::min(next, shift + other.top() - gap - rect.bottom())
                             : std::max(next, shift + other.bottom() + gap - rect.top());
            }
        }
        if (next == shift)
            break;
        shift = next;
    }
    for (const Mark& mark : unit->marks) {
        if (mark.wanted.IsRectEmpty())
            continue;
        CMRect rect = mark.wanted;
        rect.OffsetRect(0, shift);
        skyline->Add(rect);
        placed->push_back(rect);
        if (shift == 0)
            continue;
        CScObject* object = mark.object;
        if (auto* chordSymbol = qobject_cast<CScChordSymbolMsg*>(object)) {
            // A symbol with a diagram is drawn no lower than the diagram allows, whatever its stored height:
            // the shift is counted from the height it is drawn at.
            const int drawn = chordSymbol->GetPosY();
            const int stored = chordSymbol->CScObject::GetPosY();
            object->SetPlacementShiftY(drawn - stored + shift);
        } else {
            object->SetPlacementShiftY(shift);
        }
    }
}

void StaffPass::Run()
{
    const int lineSpace = m_pStaff->GetStaffHeightPt();
    m_nStaffHeight = 4 * lineSpace;
    int right = 0;
    for (int b = 0; b < m_pStaff->GetBarCount(); ++b) {
        CScBar* bar = m_pStaff->GetBarAt(b);
        if (!bar)
            continue;
        right = std::max(right, bar->GetPosX() + bar->GetBarRealWidth());
        if (!m_pFirstBar)
            m_pFirstBar = bar;
        CollectBar(bar);
    }
    CollectColumnTexts();
    KeepWordsInsideTheStaff(right);
    // The staff itself: marks keep out of its lines.
    const CMRect lines(0, -m_nStaffHeight, std::max(right, 1), 0);

    std::vector<Unit> above;
    std::vector<Unit> below;
    std::vector<Unit> verseUnits;
    std::vector<Unit> voltaUnits;
    for (const Mark& mark : m_marks) {
        const bool isAbove = (mark.wanted.top() + mark.wanted.bottom()) / 2 < -m_nStaffHeight / 2;
        std::vector<Unit>& side = isAbove ? above : below;
        if (mark.order == Order::kLyric) {
            // One line of a verse on one side moves as one.
            auto line = std::find_if(verseUnits.begin(), verseUnits.end(), [&](const Unit& unit) {
                return unit.above == isAbove && unit.marks.front().verse == mark.verse;
            });
            if (line == verseUnits.end()) {
                verseUnits.push_back({{mark}, mark.wanted, Order::kLyric, isAbove});
            } else {
                line->marks.push_back(mark);
                CMRect united;
                united.UnionRect(&line->box, &mark.wanted, false);
                line->box = united;
            }
            continue;
        }
        if (mark.order == Order::kVolta) {
            // The brackets of a staff's endings stand at one height, as a reader follows them from one
            // ending to the next; the first and second ending meet at their bar line and would otherwise
            // step over each other.
            auto brackets = std::find_if(voltaUnits.begin(), voltaUnits.end(),
                                         [&](const Unit& unit) { return unit.above == isAbove; });
            if (brackets == voltaUnits.end()) {
                voltaUnits.push_back({{mark}, mark.wanted, Order::kVolta, isAbove});
            } else {
                brackets->marks.push_back(mark);
                CMRect united;
                united.UnionRect(&brackets->box, &mark.wanted, false);
                brackets->box = united;
            }
            continue;
        }
        side.push_back({{mark}, mark.wanted, mark.order, isAbove});
    }
    for (Unit& line : verseUnits) {
        CentreHyphens(&line);
        (line.above ? above : below).push_back(line);
    }
    for (Unit& brackets : voltaUnits) {
        LevelWithAnchor(&brackets);
        (brackets.above ? above : below).push_back(brackets);
    }
    // Kind by kind outwards; within a kind the one nearest the staff first, so that marks keep their order.
    std::stable_sort(above.begin(), above.end(), [](const Unit& a, const Unit& b) {
        return a.order != b.order ? a.order < b.order : a.box.bottom() > b.box.bottom();
    });
    // Below a staff the verse lines come before the words and dynamics: a singer reads the words close under
    // the notes, and a dynamic that meets a syllable gives way to the verse instead of pushing it down.
    const auto belowRank = [](Order order) {
        return order == Order::kLyric ? 1 : order == Order::kWords ? 2 : order == Order::kChordSymbol ? 0 : 3;
    };
    std::stable_sort(below.begin(), below.end(), [&](const Unit& a, const Unit& b) {
        return a.order != b.order ? belowRank(a.order) < belowRank(b.order) : a.box.top() < b.box.top();
    });

    const int width = std::max(right, 1);
    for (const bool isAbove : {true, false}) {
        StaffSkyline skyline(isAbove ? StaffSkyline::Side::kAbove : StaffSkyline::Side::kBelow, 0, width,
                             isAbove ? -m_nStaffHeight : 0);
        std::vector<CMRect> placed = {lines};
        // Notes count on both sides: each side's outline takes what of them reaches out of the staff.
        for (const CMRect& obstacle : m_obstacles) {
            skyline.Add(obstacle);
            placed.push_back(obstacle);
        }
        const size_t anchorsFrom = placed.size();
        for (const VoltaAnchor& anchor : m_voltaAnchors) {
            skyline.Add(anchor.rect);
            placed.push_back(anchor.rect);
        }
        const size_t anchorsTo = placed.size();
        for (Unit& unit : isAbove ? above : below) {
            if (unit.order == Order::kVolta)
                PlaceUnit(&unit, &skyline, &placed, anchorsFrom, anchorsTo);
            else
                PlaceUnit(&unit, &skyline, &placed);
        }
        if (isAbove) {
            m_nAboveReach = skyline.GetFarthestReach();
            m_above = skyline;
        } else {
            m_nBelowReach = skyline.GetFarthestReach();
            m_below = skyline;
        }
    }
    RefreshMovedMarks();
}

} // namespace

namespace {

struct PlacedSystem
{
    int nFirstBar;
    int nBarCount;
    int nWidth;
    // The widths of its columns and where their notes start, folded into one number: justifying or
    // respacing the system changes it.
    unsigned int nColumnsHash;

    bool operator==(const PlacedSystem& other) const
    {
        return nFirstBar == other.nFirstBar && nBarCount == other.nBarCount && nWidth == other.nWidth &&
               nColumnsHash == other.nColumnsHash;
    }
};

PlacedSystem ShapeOf(CScSystem* system)
{
    unsigned int hash = 2166136261u;
    for (int i = 0; i < system->GetBarCount(); ++i) {
        CScGuideBar* column = system->GetBarColumn(i);
        const unsigned int width = column ? static_cast<unsigned int>(column->GetViewWidth()) : 0u;
        const unsigned int start = column ? static_cast<unsigned int>(column->GetPosNoteStart()) : 0u;
        hash = (hash ^ width) * 16777619u;
        hash = (hash ^ start) * 16777619u;
    }
    return {system->GetFirstBarNo(), system->GetBarCount(), system->GetWidth(), hash};
}

int gStackingScopeDepth = 0;
QHash<const CScSystem*, PlacedSystem>& PlacedInScope()
{
    static QHash<const CScSystem*, PlacedSystem> placed;
    return placed;
}

} // namespace

namespace MarkPlacement {

void MoveSystemsForMarks(CScPage* page, CScSystem* prev);

StackingScope::StackingScope()
{
    ++gStackingScopeDepth;
}

StackingScope::~StackingScope()
{
    if (--gStackingScopeDepth == 0)
        PlacedInScope().clear();
}

bool IsPlacedKind(CScObject* object)
{
    if (!object)
        return false;
    if (qobject_cast<CScChordSymbolMsg*>(object) || qobject_cast<CScTextMsg*>(object) ||
        qobject_cast<CScDynamicMsg*>(object) || qobject_cast<CScLyricMsg*>(object))
        return true;
    if (auto* alias = qobject_cast<CScGuideMsgAlias*>(object)) {
        CScGuideMsg* symbol = alias->GetOriginalMsg();
        return qobject_cast<CScTempoMsg*>(symbol) || qobject_cast<CScRehearsalMark*>(symbol);
    }
    auto* piece = qobject_cast<CScMultiBarMsgAlias*>(object);
    return piece && (qobject_cast<CScEndingMsg*>(piece->GetOriginalMsg()) ||
                     qobject_cast<CScCrescendoMsg*>(piece->GetOriginalMsg()));
}

void PlaceSystem(CScSystem* system, bool spreadStaves)
{
    if (!system)
        return;
    if (spreadStaves && gStackingScopeDepth > 0) {
        const PlacedSystem shape = ShapeOf(system);
        auto found = PlacedInScope().constFind(system);
        if (found != PlacedInScope().constEnd() && *found == shape)
            return;
        PlacedInScope().insert(system, shape);
    }
    // The staves' moves are worked out anew from their stored places each time.
    std::vector<int> shiftsBefore;
    if (spreadStaves) {
        shiftsBefore.resize(static_cast<size_t>(system->GetSystemStaffCount()), 0);
        for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
            if (CScSystemStaff* staff = system->GetSystemStaffAt(i)) {
                shiftsBefore[static_cast<size_t>(i)] = staff->GetPlacementShiftY();
                staff->SetPlacementShiftY(0);
            }
        }
    }
    int aboveTop = 0;
    int belowLast = 0;
    bool first = true;
    // How far the staves from here down move, and the shown staff above: its outline below, where its
    // bottom line and its left end stand in the system's frame, and its line space.
    int moved = 0;
    StaffSkyline outlineBelowAbove(StaffSkyline::Side::kBelow, 0, 1, 0);
    int yAbove = 0;
    int xAbove = 0;
    int lineSpaceAbove = 0;
    for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
        CScSystemStaff* staff = system->GetSystemStaffAt(i);
        if (!staff)
            continue;
        if (spreadStaves && moved != 0)
            staff->SetPlacementShiftY(moved);
        if (!staff->IsVisible() || !staff->GetStaff())
            continue;
        StaffPass pass(staff);
        pass.Run();
        // The staff's frame has its bottom line at the staff's y in the system.
        int y = staff->GetOffsetPoint().y();
        const int x = staff->GetOffsetPoint().x();
        if (!first && spreadStaves) {
            // The staves keep a line space between their ink where it stands over each other: a dynamic low
            // under the first beat and stems high over the last do not push the staves apart.
            const int lack = StaffSkyline::LeastStaffDistance(outlineBelowAbove, pass.GetAboveOutline(),
                                                              x - xAbove, lineSpaceAbove) -
                             (y - yAbove);
            if (lack > 0) {
                moved += lack;
                staff->SetPlacementShiftY(moved);
                y += lack;
            }
        }
        if (first)
            aboveTop = std::max(0, -(y + pass.GetAboveReach()));
        first = false;
        belowLast = std::max(0, pass.GetBelowReach());
        outlineBelowAbove = pass.GetBelowOutline();
        yAbove = y;
        xAbove = x;
        lineSpaceAbove = staff->GetStaffHeightPt();
    }
    // Inside an edit step the moves are recorded, from the places the staves had before this pass, so that
    // an Undo gives them back together with the systems that moved for them.
    for (int i = 0; spreadStaves && i < system->GetSystemStaffCount(); ++i) {
        CScSystemStaff* staff = system->GetSystemStaffAt(i);
        const int before = shiftsBefore[static_cast<size_t>(i)];
        if (!staff || staff->GetPlacementShiftY() == before)
            continue;
        const int now = staff->GetPlacementShiftY();
        staff->SetPlacementShiftY(before);
        staff->ChangePlacementShiftY(now);
    }
    system->SetMarksReach(aboveTop, belowLast);
}

void PlaceScore(CScScore* score)
{
    for (int p = 0; score && p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s)
            PlaceSystem(page->GetSystemAt(s));
    }
}

void MakeRoomForMarks(CScPage* page)
{
    CScSystem* prev = page ? page->GetSystemAt(0) : nullptr;
    if (!prev)
        return;
    // Only the systems move here; the marks' own shifts are the drawing's, which places them anew, so they
    // are left as the edit left them, and an edit that reads a mark's place before the next drawing still
    // finds it where the edit put it.
    struct KeptShift
    {
        QPointer<CScObject> object;
        CMPoint shift;
    };
    std::vector<KeptShift> kept;
    for (CScSystem* system = prev; system; system = system->GetNextSystemInPage()) {
        for (int s = 0; s < system->GetSystemStaffCount(); ++s) {
            CScSystemStaff* staff = system->GetSystemStaffAt(s);
            for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
                    kept.push_back({sub, CMPoint(sub->GetPlacementShiftX(), sub->GetPlacementShiftY())});
            }
        }
        for (int i = 0; i < system->GetBarCount(); ++i) {
            CScGuideBar* column = system->GetBarColumn(i);
            for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
                kept.push_back({sub, CMPoint(sub->GetPlacementShiftX(), sub->GetPlacementShiftY())});
        }
    }
    // Where the systems and their staves stand: what moves for the marks moves on the whole page, beyond
    // the marks the edit refreshes, so the view then draws the page again.
    auto places = [page] {
        std::vector<int> ys;
        for (CScSystem* system = page->GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
            ys.push_back(system->GetPosY());
            for (int s = 0; s < system->GetSystemStaffCount(); ++s) {
                if (CScSystemStaff* staff = system->GetSystemStaffAt(s))
                    ys.push_back(staff->GetPlacementShiftY());
            }
        }
        return ys;
    };
    const std::vector<int> placesBefore = places();
    MoveSystemsForMarks(page, prev);
    if (places() != placesBefore)
        page->Invalidate();
    for (const KeptShift& shift : kept) {
        if (CScObject* object = shift.object.data()) {
            object->SetPlacementShiftX(shift.shift.x());
            object->SetPlacementShiftY(shift.shift.y());
        }
    }
}

void MoveSystemsForMarks(CScPage* page, CScSystem* prev)
{
    const StackingScope scope;
    PlaceSystem(prev, true);
    int carried = 0;
    // Below the top margin and below a header the page shows.
    const int limit = std::max(page->GetTopMargin(), page->GetHeaderBottom());
    const int markTop = prev->GetPosY() - prev->GetMarksReachAbove();
    if (prev->GetMarksReachAbove() > 0 && markTop < limit) {
        carried = limit - markTop;
        prev->SetPosY(prev->GetPosY() + carried);
    }
    for (CScSystem* system = prev->GetNextSystemInPage(); system; system = system->GetNextSystemInPage()) {
        const int needed = prev->GetPosY() + prev->GetHeight() + system->GetStackingSpaceAfter(prev);
        const int was = system->GetPosY();
        const int now = std::max(was + carried, needed);
        if (now != was)
            system->SetPosY(now);
        carried = now - was;
        prev = system;
    }
}

void MakeRoomForEditedMarks(const QList<CScObject*>& edited)
{
    // A new volta or hairpin is recorded as its spanner, whose pieces in the bars, made with it, are the
    // marks placed: the volta the tool copies over a piano needs room under the voice's words as much as a
    // word needs it.
    QList<CScObject*> marks;
    for (CScObject* object : edited) {
        auto* spanner = qobject_cast<CScMultiBarMsg*>(object);
        if (!qobject_cast<CScEndingMsg*>(object) && !qobject_cast<CScCrescendoMsg*>(object))
            spanner = nullptr;
        for (int i = 0; spanner && i < spanner->GetAliasCount(); ++i) {
            if (CScMultiBarMsgAlias* piece = spanner->GetAliasAt(i))
                marks.append(piece);
        }
        if (!spanner)
            marks.append(object);
    }
    QVector<CScPage*> pages;
    for (CScObject* object : qAsConst(marks)) {
        // A mark the user dragged or nudged stands where it was dropped, and its system stays under the
        // pointer; the next fitting of the pages gives it room.
        if (!IsPlacedKind(object) || object->IsPlacedByHand())
            continue;
        // A bar belongs to its staff; the system staff that shows it leads to the page.
        // A text hanging in a column stands over the column's first shown bar.
        auto* bar = qobject_cast<CScBar*>(object->GetSuperObject());
        if (auto* column = qobject_cast<CScGuideBar*>(object->GetSuperObject()))
            bar = column->GetFirstVisibleBar();
        CScSystemStaff* staff = bar ? bar->GetSuperSystemStaff() : nullptr;
        CScSystem* system = staff ? staff->GetSystem() : nullptr;
        CScPage* page = system ? system->GetPage() : nullptr;
        if (page && !pages.contains(page))
            pages.append(page);
    }
    for (CScPage* page : qAsConst(pages))
        MakeRoomForMarks(page);
}

} // namespace MarkPlacement
