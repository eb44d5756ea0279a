// The part-score builder's copy steps: parts with their staves, bars and contents, columns, settings, pages,
// and the repairs that need the whole copy (column symbols, cross-staff heads).
#include "score/parts/PartScoreBuilder.h"

#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/RelatedScores.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScLayoutMarkMsg.h"
#include "score/spacing/CScAutoLayout.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScTextMsg.h"

#include <QBuffer>
#include <QPointer>

namespace {

constexpr int kTimeSliceKind = MakeKindCode("TiSl");
constexpr int kLayoutMarkKind = MakeKindCode("LyMk");
constexpr int kBarNumberKind = MakeKindCode("BNum");
constexpr int kGuideAliasKind = MakeKindCode("GMAs");
constexpr int kBarSpanAliasKind = MakeKindCode("MBAL");
constexpr int kChordKind = MakeKindCode("STEM");
constexpr int kRestKind = MakeKindCode("REST");

// Children gathered first: the walks delete some of them.
QVector<CScObject*> ChildrenOf(CScObject* parent)
{
    QVector<CScObject*> children;
    auto* list = qobject_cast<CScObjectList*>(parent);
    for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
        children.append(sub);
    return children;
}

// Deleting one object can take others of the same list with it (a chord its beam, a note its tie), so each
// is held by a guard and the ones already gone are passed over.
template <typename Keep> void DeleteChildren(CScObject* parent, Keep shouldDelete)
{
    QVector<QPointer<CScObject>> children;
    for (CScObject* child : ChildrenOf(parent))
        children.append(child);
    for (const QPointer<CScObject>& child : children) {
        if (child && !child->IsDeleted() && shouldDelete(child.data()))
            child->Delete(false);
    }
}

// The aliases a column symbol has in the bars of its column, staff by staff.
QVector<CScObject*> AliasesOf(CScScore* score, CScGuideMsg* symbol, int barIndex)
{
    QVector<CScObject*> aliases;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        if (CScObject* alias = symbol->FindAliasIn(score->GetStaffAt(s)->GetBarAt(barIndex)))
            aliases.append(alias);
    }
    return aliases;
}

} // namespace

PartScoreBuilder::PartScoreBuilder(CScScore* target, CScScore* source) : m_pTarget(target), m_pSource(source)
{
    // Part scores are filled at a lower force, so their systems take more bars than the full score's.
    CScAutoLayout::SetLayoutForce(300);
}

PartScoreBuilder::~PartScoreBuilder()
{
    CScAutoLayout::SetLayoutForce(CScAutoLayout::kDefaultLayoutForce);
}

bool PartScoreBuilder::BuildPart(CScPart* part)
{
    if (!m_pSource || !m_pTarget || !part)
        return false;
    CScPartList* source = m_pSource->GetPartList();
    const int index = source ? source->GetSubObjectIndex(part) : -1;
    if (index < 0 || index >= source->GetPartCount())
        return false;
    std::vector<char> mask(static_cast<size_t>(source->GetPartCount()), 0);
    mask[static_cast<size_t>(index)] = 1;
    return SelectParts(mask);
}

bool PartScoreBuilder::BuildParts(int count, const int* partIndexes)
{
    CScPartList* source = m_pSource ? m_pSource->GetPartList() : nullptr;
    if (!m_pTarget || !source || count < 1 || !partIndexes)
        return false;
    std::vector<char> mask(static_cast<size_t>(source->GetPartCount()), 0);
    for (int i = 0; i < count; ++i) {
        if (partIndexes[i] < 0 || partIndexes[i] >= source->GetPartCount())
            return false;
        mask[static_cast<size_t>(partIndexes[i])] = 1;
    }
    return SelectParts(mask);
}

bool PartScoreBuilder::SelectParts(const std::vector<char>& partMask)
{
    LoadPageSettings();
    m_nPartCount = m_pSource->GetPartCount();
    m_nStaffCount = m_pSource->GetStaffCount();
    if (m_nPartCount <= 0 || m_nStaffCount <= 0)
        return false;
    m_partMask = partMask;
    m_staffMask.assign(static_cast<size_t>(m_nStaffCount), 0);
    int staffNo = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        CScPart* part = m_pSource->GetPartList()->GetPartAt(p);
        const int staves = part ? part->GetStaffCount() : 0;
        if (m_partMask[static_cast<size_t>(p)]) {
            for (int s = 0; s < staves && staffNo + s < m_nStaffCount; ++s)
                m_staffMask[static_cast<size_t>(staffNo + s)] = 1;
        }
        staffNo += staves;
    }
    CScObjectIDManager::Begin(m_pSource);
    CScObjectIDManager::SetExceptObjectIDSetting(false);
    if (!Run()) {
        CScObjectIDManager::SetExceptObjectIDSetting(true);
        return false;
    }
    for (int s = 0; s < m_pTarget->GetStaffCount(); ++s)
        m_pTarget->GetStaffAt(s)->AddClefChangeSymbols();
    return true;
}

bool PartScoreBuilder::Run()
{
    if (m_pSource->GetBarCount() <= 0)
        return false;
    m_extractedParts.clear();
    m_pTarget->SetAbleToRefresh(false);
    CopySettingsAndHeaders();
    if (!CopyParts(false, true))
        return false;
    MeasureMarkNudges();
    CopyColumns();
    CollapseLayout();
    m_pTarget->UpdateGuideMsgStaves(false);
    SyncColumnSymbols();
    m_pTarget->MakeLongRests();
    ApplyPageSettings();
    NormalizeStaffConnections();
    // A part score is read in the player's own key: it is shown transposed whatever the full score shows.
    if (!m_pSource->GetHeadView()->IsViewTransScore()) {
        m_pTarget->GetHeadView()->SetViewTransScore(false);
        m_pTarget->ToggleTransposedView(true);
    }
    DistributeBars();
    // The dashed forms the full score's layout chose mean nothing on the part's own systems: every slur and
    // tie is laid out again for them.
    m_pTarget->NormalizeSlurDirections();
    RebindCrossStaffHeads();
    FinishPages();
    PlaceLyricistText();
    PlacePageTexts();
    m_pTarget->MoveCaretToFirstBar();
    m_pTarget->SetAbleToRefresh(true);
    return true;
}

void PartScoreBuilder::CopySettingsAndHeaders()
{
    m_pTarget->CopySettingsFrom(m_pSource);
    for (int identity = 1; identity <= 4; ++identity) {
        CScHeaderFooter* to = m_pTarget->GetHeaderFooter(identity);
        CScHeaderFooter* from = m_pSource->GetHeaderFooter(identity);
        // The header's own copy: text, font, alignment and page counting, not only the object's base fields.
        if (to && from)
            to->AssignFrom(from);
    }
}

bool PartScoreBuilder::CopyParts(bool barsWithoutContent, bool cloneNotes)
{
    CScPartList* source = m_pSource->GetPartList();
    CScPartList* target = m_pTarget->GetPartList();
    // The part score pairs its objects with the main score's by their ids: a score built without them gets
    // them now, and bars and columns are numbered 1 to n in every staff.
    if (source->GetObjectID() == 0 || source->HasDuplicateObjectIDs())
        source->RenumberObjectID(1, false);
    m_pSource->RenumberBars();
    // The stream form with object ids is the one complete copy every class knows: columns, staves, bars,
    // notes and their ties, slurs, beams and tuplets come over with the ids that pair them with the main
    // score, linked to one another as the originals are.
    CScStreamContext context;
    context.nObjectIDs = CScStreamContext::kWriteObjectIDs;
    QBuffer buffer;
    if (!buffer.open(QIODevice::ReadWrite) || !source->WriteObject(&buffer, &context))
        return false;
    buffer.seek(0);
    qint32 kind = 0;
    qint32 length = 0;
    if (!ScStreamReadValue<qint32>(&buffer, &kind) || !ScStreamReadValue<qint32>(&buffer, &length) ||
        kind != ScKind::kPartList || !target->ReadObject(&buffer, length, &context))
        return false;
    for (int i = target->GetPartCount() - 1; i >= 0; --i) {
        if (static_cast<size_t>(i) >= m_partMask.size() || !m_partMask[static_cast<size_t>(i)])
            target->GetPartAt(i)->Delete(false);
    }
    if (target->GetPartCount() == 0)
        return false;
    for (int p = 0; p < m_nPartCount; ++p) {
        if (m_partMask[static_cast<size_t>(p)])
            m_extractedParts.push_back(source->GetPartAt(p));
    }
    target->RebuildBarArrays();
    if (barsWithoutContent) {
        // Only what the bar's attributes draw (clef, signatures, bar lines) stays.
        for (int s = 0; s < m_pTarget->GetStaffCount(); ++s) {
            CScStaff* staff = m_pTarget->GetStaffAt(s);
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                DeleteChildren(staff->GetBarAt(b), [](CScObject*) { return true; });
            }
        }
        for (int p = 0; p < target->GetPartCount(); ++p) {
            if (CScObject* list = target->GetPartAt(p)->GetMultiNodeList()) {
                DeleteChildren(list, [](CScObject*) { return true; });
            }
        }
    } else if (!cloneNotes) {
        // The bars keep their symbols and texts; the notes and rests are left for the caller to fill.
        for (int s = 0; s < m_pTarget->GetStaffCount(); ++s) {
            CScStaff* staff = m_pTarget->GetStaffAt(s);
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                DeleteChildren(staff->GetBarAt(b), [](CScObject* child) {
                    return child->IsKindOf(kChordKind) || child->IsKindOf(kRestKind);
                });
            }
        }
    }
    return true;
}

void PartScoreBuilder::CopyColumns()
{
    CScGuideStaff* guide = m_pTarget->GetPartList()->GetGuideStaff();
    CScGuideStaff* sourceGuide = m_pSource->GetPartList()->GetGuideStaff();
    if (!guide || !sourceGuide)
        return;
    for (int i = 0; i < guide->GetGuideBarCount(); ++i) {
        CScGuideBar* column = guide->GetGuideBarAt(i);
        CScGuideBar* from = sourceGuide->GetGuideBarAt(i);
        // The part score starts with no breaks of its own, and its spacing makes its time slices anew.
        DeleteChildren(column, [](CScObject* child) {
            if (child->IsKindOf(kLayoutMarkKind)) {
                if (auto* mark = qobject_cast<CScLayoutMarkMsg*>(child))
                    mark->SetKind(0);
                return true;
            }
            return child->IsKindOf(kTimeSliceKind);
        });
        if (from) {
            column->SetObjectID(static_cast<short>(from->GetObjectID()));
            column->SetPlayPassMask(from->GetPlayPassMask());
        }
    }
}

void PartScoreBuilder::CollapseLayout()
{
    // Every bar in one system on one page: the bar distribution lays them out anew.
    auto* page = new CScPage(m_pTarget->GetPageList());
    m_pTarget->AddPage(page);
    CScPage* sourcePage = m_pSource->GetFirstPageWithSystem();
    if (!sourcePage)
        sourcePage = m_pSource->GetPage(0);
    if (sourcePage) {
        page->SetWidth(sourcePage->GetWidth());
        page->SetHeight(sourcePage->GetHeight());
        page->SetLeftMargin(sourcePage->GetLeftMargin());
        page->SetRightMargin(sourcePage->GetRightMargin());
        page->SetTopMargin(sourcePage->GetTopMargin());
        page->SetBottomMargin(sourcePage->GetBottomMargin());
        // A cover page's texts stay there: its largest becomes the part's title when the texts are placed.
        CopyPageTexts(page, sourcePage);
    }
    auto* system = new CScSystem(page);
    page->AddSubObject(system);
    page->PlaceSystem(system);
    system->InitBars(m_pTarget->GetBarCount());
}

void PartScoreBuilder::CopyPageTexts(CScPage* target, CScPage* source)
{
    if (!target || !source)
        return;
    // What stands on the page itself lies in the holder bar of its auxiliary system (an imported file's
    // credits, a text dropped off the staves); a text held by the page object comes over too.
    CScBar* sourceHolder = source->GetAuxiSystemFirstBar();
    CScBar* targetHolder = target->GetAuxiSystemFirstBar();
    CScSystem* sourceFirst = source->GetSystemAt(0);
    for (CScObjectList* from :
         {static_cast<CScObjectList*>(source), static_cast<CScObjectList*>(sourceHolder)}) {
        CScObjectList* into = from == source ? static_cast<CScObjectList*>(target) : targetHolder;
        for (CScObject* sub = from ? from->GetFirstSubObject() : nullptr; into && sub;
             sub = sub->GetNextObject()) {
            auto* text = qobject_cast<CScTextMsg*>(sub);
            if (!text || !sub->IsKindOf(ScKind::kText))
                continue;
            // Plain texts and the heading's kinds; on the page, kind 9 is an imported file's lyricist credit.
            const int kind = text->GetKind();
            const bool heading = kind == 0 || (kind >= 3 && kind <= 8) || (from == sourceHolder && kind == 9);
            if (!heading)
                continue;
            const QStringList lines = QString(text->GetText()).split(QLatin1Char('\n'));
            CMTE_FontInfo font = text->GetFontInfo();
            if (font.faceName.isEmpty())
                font.faceName = CMString(text->GetFont().family());
            font.color = text->GetColor();
            CScTextMsg* copy = CScTextMsg::MakeTextMsg(into, lines, font, static_cast<unsigned char>(kind));
            if (!copy)
                continue;
            copy->SetPosX(text->GetPosX());
            copy->SetPosY(text->GetPosY());
            // The part's paper may differ from the full score's: the text keeps its place against the page
            // edge, or the middle, it stands nearest to, and against the top or the bottom. A text the page
            // holds itself (a recognised page's title and credits) stands in page coordinates.
            const CMPoint origin = from == source ? CMPoint(0, 0) : CScPage::GetBarOriginOnPage(sourceHolder);
            const CMRect frame = text->GetFrameRect();
            const int left = origin.x() + text->GetPosX();
            const int top = origin.y() + text->GetPosY();
            const int fromLeft = left - source->GetLeftMargin();
            const int fromRight = source->GetWidth() - source->GetRightMargin() - (left + frame.Width());
            const int fromMiddle =
                left + frame.Width() / 2 - (source->GetLeftMargin() + source->GetPrintWidth() / 2);
            PageTextPlace place;
            place.text = copy;
            place.nSide = std::abs(fromMiddle) < std::min(std::abs(fromLeft), std::abs(fromRight)) ? 1
                          : std::abs(fromLeft) <= std::abs(fromRight)                              ? 0
                                                                                                   : 2;
            place.nDistanceX = place.nSide == 0 ? fromLeft : place.nSide == 1 ? fromMiddle : fromRight;
            place.bFromBottom = top + frame.Height() / 2 > source->GetHeight() / 2;
            place.nDistanceY = place.bFromBottom ? source->GetHeight() - source->GetBottomMargin() - top
                                                 : top - source->GetTopMargin();
            m_pageTexts.push_back(place);
            // A heading above the music keeps the part's first system as far below the top margin as the
            // full score's.
            if (sourceFirst && source->GetPageNo() == 0 && top + frame.Height() <= sourceFirst->GetPosY())
                m_nFirstSystemFloor =
                    std::max(m_nFirstSystemFloor, sourceFirst->GetPosY() - source->GetTopMargin());
        }
    }
}

void PartScoreBuilder::PlacePageTexts()
{
    for (const PageTextPlace& place : m_pageTexts) {
        CScTextMsg* text = place.text;
        auto* holder = text ? qobject_cast<CScBar*>(text->GetSuperObject()) : nullptr;
        CScPage* page = holder ? qobject_cast<CScPage*>(holder->GetSuperObjectOfKind(ScKind::kPage))
                        : text ? qobject_cast<CScPage*>(text->GetSuperObject())
                               : nullptr;
        if (!page)
            continue;
        const CMPoint origin = holder ? CScPage::GetBarOriginOnPage(holder) : CMPoint(0, 0);
        const int width = text->GetFrameRect().Width();
        const int middle = page->GetLeftMargin() + page->GetPrintWidth() / 2;
        const int left = place.nSide == 0 ? page->GetLeftMargin() + place.nDistanceX
                         : place.nSide == 1
                             ? middle + place.nDistanceX - width / 2
                             : page->GetWidth() - page->GetRightMargin() - place.nDistanceX - width;
        const int top = place.bFromBottom ? page->GetHeight() - page->GetBottomMargin() - place.nDistanceY
                                          : page->GetTopMargin() + place.nDistanceY;
        text->SetPosX(left - origin.x());
        text->SetPosY(top - origin.y());
    }
    m_pageTexts.clear();
}

void PartScoreBuilder::SyncColumnSymbols()
{
    ::SyncColumnSymbols(m_pSource, m_pTarget);
    if (auto* partScore = qobject_cast<CScPartScore*>(m_pTarget))
        partScore->BuildEndings(m_pSource);
}

void SyncColumnSymbols(CScScore* source, CScScore* target)
{
    if (!source || !target)
        return;
    CScStaff* first = target->GetStaffAt(0);
    CScPartList* partList = target->GetPartList();
    if (!first || !partList)
        return;
    for (int b = 0; b < first->GetBarCount(); ++b) {
        CScGuideBar* column = partList->GetGuideBarAt(b);
        for (CScObject* sub : ChildrenOf(column)) {
            auto* symbol = qobject_cast<CScGuideMsg*>(sub);
            if (!symbol)
                continue;
            if (symbol->IsKindOf(kBarNumberKind)) {
                symbol->Delete(false);
                continue;
            }
            if (!AliasesOf(target, symbol, b).isEmpty())
                continue;
            symbol->CreateAliases();
            auto* original = qobject_cast<CScGuideMsg*>(FindSameObjectInScore(source, symbol));
            if (!original)
                continue;
            // An alias in a staff the part score lacks: the nearest staff above that shows the symbol
            // decides whether it is seen.
            for (CScObject* alias : AliasesOf(target, symbol, b)) {
                CScObject* bar = alias ? alias->GetSuperObject() : nullptr;
                auto* counterpart = qobject_cast<CScBar*>(bar ? FindSameObjectInScore(source, bar) : nullptr);
                if (!counterpart)
                    continue;
                CScObject* found = original->FindAliasIn(counterpart);
                while (!found && counterpart) {
                    CScStaff* staff = counterpart->GetStaff();
                    CScStaff* above = staff ? staff->GetPrevStaff() : nullptr;
                    counterpart = above ? above->GetBarAt(counterpart->GetBarNo()) : nullptr;
                    if (counterpart)
                        found = original->FindAliasIn(counterpart);
                }
                if (found)
                    alias->SetVisible(found->IsVisible());
            }
        }
    }
    for (int s = 0; s < target->GetStaffCount(); ++s) {
        CScStaff* staff = target->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub : ChildrenOf(staff->GetBarAt(b))) {
                auto* spanner = qobject_cast<CScMultiBarMsg*>(sub);
                if (!spanner)
                    continue;
                spanner->CreateAliases(false);
                if (auto* ending = qobject_cast<CScEndingMsg*>(spanner)) {
                    for (int k = 0; k <= ending->GetInterBarNum(); ++k) {
                        if (CScGuideBar* column = target->GetPartList()->GetGuideBarAt(b + k))
                            column->SetPlayPassMask(ending->GetVerses());
                    }
                }
            }
        }
    }
}

void PartScoreBuilder::MeasureMarkNudges()
{
    m_markNudges.clear();
    for (CScPart* sourcePart : m_extractedParts) {
        for (int s = 0; s < sourcePart->GetStaffCount(); ++s) {
            CScStaff* staff = sourcePart->GetStaffAt(s);
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub;
                     sub = sub->GetNextObject()) {
                    auto* chord = qobject_cast<CScStem*>(sub);
                    if (!chord || chord->IsDeleted() || chord->GetNoteMarks().isEmpty())
                        continue;
                    // Heads drawn in another staff stand where the copy shows them only once they are bound
                    // again: such a chord's marks are placed by the rules alone.
                    bool crossStaff = false;
                    for (CScObject* h = chord->GetFirstSubObject(); h && !crossStaff;
                         h = h->GetNextObject()) {
                        auto* head = qobject_cast<CScNoteHead*>(h);
                        crossStaff = head && head->GetViewBarInStaffStep();
                    }
                    auto* copy = qobject_cast<CScStem*>(FindSameObjectInScore(m_pTarget, chord));
                    if (crossStaff || !copy || !copy->GetSuperBar())
                        continue;
                    const QVector<CScNoteMarkMsg*> marks = copy->GetNoteMarks();
                    QVector<CMPoint> stored;
                    for (CScNoteMarkMsg* mark : marks)
                        stored.append(mark->GetOffsetPoint());
                    copy->ReinsertNoteMarks(~0ul);
                    for (int i = 0; i < marks.size(); ++i) {
                        const int distance = stored[i].y() - marks[i]->GetOffsetPoint().y();
                        if (distance != 0)
                            m_markNudges.push_back({marks[i], distance});
                        // The copy stays as it came until the part places its marks.
                        marks[i]->SetOffsetPoint(stored[i]);
                    }
                }
            }
        }
    }
}

void PartScoreBuilder::ApplyMarkNudges()
{
    for (const MarkNudge& nudge : m_markNudges) {
        CScObject* mark = nudge.mark.data();
        if (mark && !mark->IsDeleted())
            mark->SetPosY(mark->GetPosY() + nudge.distance);
    }
    m_markNudges.clear();
}

void PartScoreBuilder::RebindCrossStaffHeads()
{
    // A head drawn in another staff keeps that staff when it came over, else it goes back to its own.
    for (CScPart* sourcePart : m_extractedParts) {
        for (int s = 0; s < sourcePart->GetStaffCount(); ++s) {
            CScStaff* staff = sourcePart->GetStaffAt(s);
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    auto* chord = qobject_cast<CScStem*>(sub);
                    if (!chord)
                        continue;
                    auto* copy = qobject_cast<CScStem*>(FindSameObjectInScore(m_pTarget, chord));
                    if (!copy)
                        continue;
                    // Heads carry no ids of their own: the copy holds them in its original's order, and a
                    // head pairs with the copy at its place that sounds the same key.
                    bool changed = false;
                    CScObject* h = chord->GetFirstSubObject();
                    CScObject* c = copy->GetFirstSubObject();
                    for (; h && c; h = h->GetNextObject(), c = c->GetNextObject()) {
                        auto* head = qobject_cast<CScNoteHead*>(h);
                        auto* copied = qobject_cast<CScNoteHead*>(c);
                        CScBar* view = head ? head->GetViewBarInStaffStep() : nullptr;
                        if (!view || !copied || copied->GetMIDIKey() != head->GetMIDIKey())
                            continue;
                        auto* bar = qobject_cast<CScBar*>(FindSameObjectInScore(m_pTarget, view));
                        if (bar) {
                            copied->SetViewBarInStaffStep(bar);
                            copied->AddViewBarAlias();
                            copied->UpdateVariety();
                            copied->UpdatePosY(true, true, false);
                        } else {
                            copied->SetViewVarietyKind(0);
                            copied->SetViewBarInStaffStep(nullptr);
                            copied->UpdateVariety();
                            copied->UpdatePosY(true, true, false);
                            copied->SetViewVarietyKind(-1);
                            copied->UpdateTiedHeads();
                        }
                        changed = true;
                    }
                    if (changed) {
                        // Stem direction, head order and head places for the staves the heads stand in now.
                        copy->UpdateStemLayout();
                        copy->Invalidate();
                        if (CScBar* own = qobject_cast<CScBar*>(copy->GetSuperObject()))
                            own->UpdateAccidentalVisibility();
                    }
                }
            }
        }
    }
}

bool PartScoreBuilder::CopyWholeScore(bool fixColumnSymbols, bool barsWithoutContent, bool cloneNotes)
{
    if (!m_pSource || !m_pTarget)
        return false;
    m_pSource->SetCaretBar(nullptr);
    if (m_pSource->GetBarCount() <= 0)
        return false;
    LoadPageSettings();
    m_nPartCount = m_pSource->GetPartCount();
    m_nStaffCount = m_pSource->GetStaffCount();
    if (m_nPartCount < 1 || m_nStaffCount < 1)
        return false;
    m_partMask.assign(static_cast<size_t>(m_nPartCount), 1);
    m_staffMask.assign(static_cast<size_t>(m_nStaffCount), 1);
    m_extractedParts.clear();
    m_pTarget->SetAbleToRefresh(false);
    CopySettingsAndHeaders();
    if (!CopyParts(barsWithoutContent, cloneNotes))
        return false;
    CopyColumns();
    for (int p = 0; p < m_pSource->GetPageCount(); ++p) {
        CScPage* from = m_pSource->GetPage(p);
        if (!from)
            continue;
        auto* page = new CScPage(m_pTarget->GetPageList());
        m_pTarget->AddPage(page);
        CopyPage(page, from, true);
    }
    m_pTarget->UpdateGuideMsgStaves(false);
    if (fixColumnSymbols)
        SyncColumnSymbols();
    m_pTarget->NormalizeSlurDirections();
    m_partMask.clear();
    m_staffMask.clear();
    RebindCrossStaffHeads();
    m_pTarget->MoveCaretToFirstBar();
    m_pTarget->SetAbleToRefresh(true);
    return true;
}

void PartScoreBuilder::CopyPage(CScPage* target, CScPage* source, bool keepStaffLayout)
{
    target->SetWidth(source->GetWidth());
    target->SetHeight(source->GetHeight());
    target->SetLeftMargin(source->GetLeftMargin());
    target->SetRightMargin(source->GetRightMargin());
    target->SetTopMargin(source->GetTopMargin());
    target->SetBottomMargin(source->GetBottomMargin());
    target->SetRecognizedPageWidth(source->GetRecognizedPageWidth());
    target->SetRecognizedPageHeight(source->GetRecognizedPageHeight());
    target->SetMaxSystemCountForInsertValue(source->GetMaxSystemCountForInsertValue());
    target->SetSemDpi(source->GetSemDpi());
    target->SetSemZoom(source->GetSemZoom());
    target->CopyBaseData(source);
    CopyPageTexts(target, source);
    for (int s = 0; s < source->GetSystemCount(); ++s) {
        CScSystem* from = source->GetSystemAt(s);
        if (!from)
            continue;
        auto* system = new CScSystem(target);
        target->AddSubObject(system);
        target->PlaceSystem(system);
        CopySystem(system, from, keepStaffLayout);
    }
}

void PartScoreBuilder::CopySystem(CScSystem* target, CScSystem* source, bool keepStaffLayout)
{
    target->CopyBaseData(source);
    target->SetFirstBarNo(source->GetFirstBarNo(), true, false);
    target->SetBarCount(source->GetBarCount(), true, false);
    target->ChangeWidth(static_cast<short>(source->GetWidth()), false, false);
    for (int i = 0; i < m_pTarget->GetStaffCount(); ++i) {
        CScStaff* staff = m_pTarget->GetStaffAt(i);
        if (!keepStaffLayout) {
            target->AddSystemStaff(staff, true)->SetVisible(true);
            continue;
        }
        CScSystemStaff* from = source->FindSystemStaff(m_pSource->GetStaffAt(i));
        if (!from)
            continue;
        CScSystemStaff* added = target->AddSystemStaff(staff, true);
        added->SetVisible(from->IsVisible());
        // The copy's own part of the same place: the source's part has no home in the copy.
        CScPart* part = from->GetPart() ? qobject_cast<CScPart*>(FindSameObjectInScore(m_pTarget, from->GetPart()))
                                        : nullptr;
        added->SetPart(part);
        added->SetStaffNo(from->GetStaffNo());
        const CMPoint offset = from->GetOffsetPoint();
        added->SetOffsetPoint(offset.x(), offset.y());
        added->SetJustifyShiftY(from->GetJustifyShiftY());
    }
    CScPage* page = target->GetPage();
    if (page && source->GetFirstBarNo() == 0) {
        const int top = page->GetTopMargin() + page->GetSystemTopGap();
        if (top < target->GetPosY())
            target->SetPosY(top);
    }
    if (!keepStaffLayout)
        return;
    target->ChangeWidth(static_cast<short>(source->GetWidth()), false, false);
    const CMPoint offset = source->GetOffsetPoint();
    target->SetOffsetPoint(offset.x(), offset.y());
    target->UpdateStaffBars(false, false);
    CScSystemStaff* to = target->GetSystemStaffAt(0);
    CScSystemStaff* from = source->GetSystemStaffAt(0);
    for (int b = 0; to && from && b < to->GetBarCount() && b < from->GetBarCount(); ++b) {
        CScBar* t = to->GetBarAt(b);
        CScBar* f = from->GetBarAt(b);
        CScGuideBar* tc = t ? t->GetSuperGuideBar() : nullptr;
        CScGuideBar* fc = f ? f->GetSuperGuideBar() : nullptr;
        if (tc && fc)
            tc->SetViewWidth(fc->GetViewWidth());
    }
    target->UpdateBarPositions();
}

void RemoveRepeatedTempoMarks(CScScore* score)
{
    if (!score)
        return;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            QVector<CScTempoMsg*> marks;
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
                auto* tempo = alias ? qobject_cast<CScTempoMsg*>(alias->GetOriginalMsg()) : nullptr;
                if (tempo && !marks.contains(tempo))
                    marks.append(tempo);
            }
            for (int i = marks.size() - 1; i >= 1; --i)
                marks[i]->Delete(false);
        }
    }
}
