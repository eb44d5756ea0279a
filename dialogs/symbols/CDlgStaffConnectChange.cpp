/*
 * Turns the score's regular systems into a new set of systems, either one staff to a system or a
 * run of one-staff systems joined into groups. A button press reads the two lists, opens an undo
 * step and describes the wanted systems as a layout taken from the current ones. Rebuild then
 * copies the music into bars appended after the old ones, removes the old systems and bars, and
 * creates systems over the copies. A layout holds plain pointers to staves and pages along with
 * bar numbers of the present score, so it must be made afresh just before the Rebuild that uses
 * it.
 */
#include "dialogs/symbols/CDlgStaffConnectChange.h"

#include "editor/CScoreView.h"

#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CPtrConvertor.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace {

// Undo names of the two actions (entries of the action-name table).
constexpr int kNameConnect = 229;
constexpr int kNameDisconnect = 230;

// The regular systems of the score in reading order; ossia systems keep their own bars and are left alone.
QVector<CScSystem*> RegularSystems(CScScore* score)
{
    // A list rather than a live walk, because Rebuild deletes the systems while going through them
    // and GetNextSystem would then be asked of a deleted system.
    QVector<CScSystem*> systems;
    for (CScSystem* system = score->GetFirstSystem(); system; system = system->GetNextSystem()) {
        if (!qobject_cast<CScOssiaSystem*>(system))
            systems.append(system);
    }
    return systems;
}

// Whether the staff holds anything but rests in the bars [first, first + count): a hidden staff with music
// is carried into the new layout as any shown one.
bool HoldsMusic(CScStaff* staff, int first, int count)
{
    // A null staff gives false and a missing bar is passed over. The two alias kinds do not count
    // because CopyBar does not carry them over either.
    for (int i = 0; staff && i < count; ++i) {
        CScBar* bar = staff->GetBarAt(first + i);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (!qobject_cast<CScRest*>(sub) && !sub->IsKindOf(ScKind::kGuideMsgAlias) &&
                !sub->IsKindOf(ScKind::kMultiBarMsgAlias))
                return true;
        }
    }
    return false;
}

// What copying leaves to do once the new systems stand: the column symbols and spanners place their aliases.
struct PendingAliases
{
    // Guarded pointers, since a copy may be destroyed between the copying and the placing of
    // aliases; Rebuild passes over entries that have become null.
    QVector<QPointer<CScGuideMsg>> guideSymbols;
    QVector<QPointer<CScMultiBarMsg>> spanners;
};

// A bar's music and attributes into another bar; the source column's symbols go with the first bar copied
// from that column, its values with the first bar copied into the target column.
void CopyBar(CScBar* from, CScBar* to, CPtrConvertor* map, std::set<CScGuideBar*>* symbolsCopied,
             std::set<CScGuideBar*>* valuesSet, PendingAliases* pending)
{
    to->CopyAttributes(from);
    CScGuideBar* fromColumn = from->GetSuperGuideBar();
    CScGuideBar* toColumn = to->GetSuperGuideBar();
    if (fromColumn && toColumn) {
        // insert().second is true only the first time a column is seen. When bars 0 and 4 are
        // joined one above the other in new column 8, column 8 takes its values from column 0 and
        // the later staff leaves them alone.
        if (valuesSet->insert(toColumn).second)
            toColumn->CopyColumnValues(fromColumn);
        // This set is keyed by the source column instead. When two staves of bar 0 are split into
        // columns 8 and 12, both columns get the values but only column 8 gets the symbols, so
        // they do not appear twice.
        if (symbolsCopied->insert(fromColumn).second) {
            for (CScObject* sub = fromColumn->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                CScObject* copy = map->CloneInto(sub, toColumn);
                if (!copy)
                    continue;
                toColumn->AddSubObject(copy);
                if (auto* symbol = qobject_cast<CScGuideMsg*>(copy))
                    pending->guideSymbols.append(symbol);
            }
        }
    }
    for (CScObject* sub = from->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // Aliases are made again from what they stand for.
        if (sub->IsKindOf(ScKind::kGuideMsgAlias) || sub->IsKindOf(ScKind::kMultiBarMsgAlias))
            continue;
        CScObject* copy = map->CloneInto(sub, to);
        if (!copy)
            continue;
        // The stored time is set before the copy joins the bar, and the bar is sorted once at the
        // end, when all its copies have their times.
        copy->SetTimePosition(sub->GetStoredTimePosition());
        to->AddSubObject(copy);
        if (auto* spanner = qobject_cast<CScMultiBarMsg*>(copy))
            pending->spanners.append(spanner);
    }
    to->SortNotesByTime();
}

} // namespace

// The longest staff sets the length: runs of 4 and 3 bars need 4 columns, and the shorter staff
// gets no music in the last one. Without staves the result is 0.
int CDlgStaffConnectChange::NewSystem::BarCount() const
{
    int count = 0;
    for (const NewStaff& staff : staves)
        count = std::max(count, staff.nBarCount);
    return count;
}

CDlgStaffConnectChange::CDlgStaffConnectChange(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgStaffConnectChange"));
    setWindowTitle(tr("Connect or Disconnect Staves"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setFixedSize(320, 92);
    auto* fromLabel = new QLabel(tr("From"), this);
    fromLabel->setObjectName(QStringLiteral("label_2"));
    fromLabel->setGeometry(10, 21, 56, 17);
    auto* toLabel = new QLabel(tr("To"), this);
    toLabel->setObjectName(QStringLiteral("label_3"));
    toLabel->setGeometry(10, 53, 56, 17);
    for (QLabel* label : {fromLabel, toLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    comboBox_StaffFrom = new QComboBox(this);
    comboBox_StaffFrom->setObjectName(QStringLiteral("comboBox_StaffFrom"));
    comboBox_StaffFrom->setGeometry(74, 20, 116, 22);
    comboBox_StaffTo = new QComboBox(this);
    comboBox_StaffTo->setObjectName(QStringLiteral("comboBox_StaffTo"));
    comboBox_StaffTo->setGeometry(74, 50, 116, 22);
    auto* link = new QPushButton(tr("Connect"), this);
    link->setObjectName(QStringLiteral("pushButton_Link"));
    link->setGeometry(200, 20, 100, 24);
    auto* split = new QPushButton(tr("Disconnect"), this);
    split->setObjectName(QStringLiteral("pushButton_Disconnect"));
    split->setGeometry(200, 50, 100, 24);
    // Without this, Enter in the dialog could press one of the buttons and change the whole
    // score's layout.
    for (QPushButton* button : {link, split})
        button->setAutoDefault(false);
    FillStaffList(comboBox_StaffFrom);
    FillStaffList(comboBox_StaffTo);
    // A group has two staves at least: To starts at staff 2.
    if (comboBox_StaffTo->count() > 1)
        comboBox_StaffTo->removeItem(0);
    // Both lists start at their first entry, which gives the range 1 to 2 once To has lost staff
    // 1. With a single staff both show 1, and neither button does anything with that choice.
    comboBox_StaffFrom->setCurrentIndex(0);
    comboBox_StaffTo->setCurrentIndex(0);
    // Slots are matched by the children's object names, so this has to follow the creation of the
    // buttons, and renaming pushButton_Link or pushButton_Disconnect means renaming its slot too.
    QMetaObject::connectSlotsByName(this);
}

// Hidden system staves count as well; without a page the result is 0.
int CDlgStaffConnectChange::GetPageStaffCount(int pageIndex)
{
    CScPage* page = m_pScore ? m_pScore->GetPage(pageIndex) : nullptr;
    int count = 0;
    for (int i = 0; page && i < page->GetSystemCount(); ++i)
        count += page->GetSystemAt(i)->GetSystemStaffCount();
    return count;
}

void CDlgStaffConnectChange::FillStaffList(QComboBox* box)
{
    CScPage* page = m_pScore ? m_pScore->GetPage(0) : nullptr;
    if (!page || !box)
        return;
    int number = 0;
    for (int i = 0; i < page->GetSystemCount(); ++i) {
        CScSystem* system = page->GetSystemAt(i);
        for (int s = 0; s < system->GetSystemStaffCount(); ++s) {
            CScStaff* staff = system->GetSystemStaffAt(s)->GetStaff();
            if (!staff)
                continue;
            QString name = staff->GetStaffName();
            if (name.isEmpty())
                name = tr("Stave");
            // The number runs on through all systems of the first page: two systems of two staves
            // give 1 to 4. GetChosenStaffNo reads it back from this text, so the leading "number,
            // dot, space" must stay as it is.
            box->addItem(QStringLiteral("%1. %2").arg(++number).arg(name));
        }
    }
}

int CDlgStaffConnectChange::GetChosenStaffNo(QComboBox* box)
{
    // The text is parsed instead of using the list index, because To lacks its first entry and its
    // indexes are shifted by one. "3. Violin" gives 3; a null or empty box gives -1.
    static const QRegularExpression kNumber(QStringLiteral("^(\\d+)\\.\\s"));
    const QRegularExpressionMatch match = box ? kNumber.match(box->currentText()) : QRegularExpressionMatch();
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Compares systems with staves on the first page only: systems of 1, 2 and 1 staves give 3 against
// 4, so the answer is false. The score must not be null; both callers have found a current bar in
// it by then.
bool CDlgStaffConnectChange::IsMadeOfOneStaffSystems()
{
    CScPage* page = m_pScore->GetPage(0);
    return page && page->GetSystemCount() == GetPageStaffCount(0);
}

QVector<CDlgStaffConnectChange::NewSystem> CDlgStaffConnectChange::SplitLayout()
{
    QVector<NewSystem> layout;
    for (CScSystem* system : RegularSystems(m_pScore)) {
        for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
            CScStaff* staff = systemStaff->GetStaff();
            if (!staff || (!systemStaff->IsVisible() &&
                           !HoldsMusic(staff, system->GetFirstBarNo(), system->GetBarCount())))
                continue;
            // Staves of one system become entries with the same place and the same source bars. A
            // two-staff system over bars 0 to 3 gives two entries that both read bars 0 to 3, so
            // the split score needs 8 columns where there were 4.
            NewSystem one;
            one.pPage = system->GetPage();
            one.nPosX = system->GetPosX();
            one.nPosY = system->GetPosY();
            one.nWidth = system->GetWidth();
            one.staves.append({staff, system->GetFirstBarNo(), system->GetBarCount()});
            layout.append(one);
        }
    }
    return layout;
}

// Expects first <= last, which keeps the divisor at 1 or more. For staves 2 to 3 the size is 2:
// system 1 stays alone, then 2 and 3 join, then 4 and 5, and so on to the end of the score. The
// last group may come out short.
QVector<CDlgStaffConnectChange::NewSystem> CDlgStaffConnectChange::GroupLayout(int first, int last)
{
    const int size = last - first + 1;
    QVector<NewSystem> layout;
    int k = 0;
    for (CScSystem* system : RegularSystems(m_pScore)) {
        CScSystemStaff* systemStaff = system->GetFirstVisibleSystemStaff();
        // A system passed over here does not advance k, so the grouping counts only systems that
        // contribute a staff.
        if (!systemStaff || !systemStaff->GetStaff())
            continue;
        // The systems before the From staff stay alone; from it on every N systems make one.
        const bool starts = k < first - 1 || (k - (first - 1)) % size == 0 || layout.isEmpty();
        ++k;
        if (starts) {
            // The group takes the page, place and width of its first system; the systems that join
            // it give only their staff and bars.
            NewSystem group;
            group.pPage = system->GetPage();
            group.nPosX = system->GetPosX();
            group.nPosY = system->GetPosY();
            group.nWidth = system->GetWidth();
            layout.append(group);
        }
        layout.last().staves.append({systemStaff->GetStaff(), system->GetFirstBarNo(), system->GetBarCount()});
    }
    return layout;
}

// staffCount is the number of staves a new system may show; 1 puts the music of all systems on the
// score's first staff. Without a guide staff or with an empty layout nothing is changed.
void CDlgStaffConnectChange::Rebuild(const QVector<NewSystem>& layout, int staffCount)
{
    CScPartList* parts = m_pScore->GetPartList();
    CScGuideStaff* guide = parts ? parts->GetGuideStaff() : nullptr;
    if (!guide || layout.isEmpty())
        return;
    // The staves the new systems need, taken in score order over the parts, so that a piano's two staves
    // stay one part; only the parts still missing are made, with one staff each.
    while (parts->GetStaffCount() < staffCount) {
        CScPart* part = parts->InsertPart(parts->GetPartCount());
        if (!part)
            return;
        part->SetPartName(CMString(tr("Piano")));
    }
    // The parts that hold the first staffCount staves stay (the first part at least).
    int keptParts = 0;
    // Parts are kept whole. With parts of 2, 1 and 1 staves and a staffCount of 3, the first two
    // stay and the third goes; with a staffCount of 1 a two-staff first part still keeps both
    // staves.
    for (int staves = 0; keptParts < parts->GetPartCount() && (keptParts == 0 || staves < staffCount);
         ++keptParts)
        staves += parts->GetPartAt(keptParts)->GetStaffCount();
    // Marks the border between old and new bars. With 8 old and 4 new ones the copies go into 8 to
    // 11, and removing the first 8 at the end turns them into 0 to 3.
    const int oldCount = guide->GetGuideBarCount();
    int total = 0;
    for (const NewSystem& system : layout)
        total += system.BarCount();
    // The new layout's bars follow the old ones, so nothing is read after it was written.
    guide->AddGuideBars(total);
    // Gathered after the missing parts were made, so that they are included. Staves about to go
    // get the new bars too, which keeps every staff as long as the guide staff.
    QVector<CScStaff*> staves;
    for (int p = 0; p < parts->GetPartCount(); ++p) {
        for (int s = 0; s < parts->GetPartAt(p)->GetStaffCount(); ++s)
            staves.append(parts->GetPartAt(p)->GetStaffAt(s));
    }
    for (CScStaff* staff : staves)
        staff->AddBars(total);

    PendingAliases pending;
    std::set<CScGuideBar*> symbolsCopied;
    std::set<CScGuideBar*> valuesSet;
    int at = oldCount;
    for (const NewSystem& system : layout) {
        for (int j = 0; j < system.staves.size(); ++j) {
            CScStaff* target = staves.value(staffCount == 1 ? 0 : j);
            const NewStaff& source = system.staves[j];
            if (!target)
                continue;
            // One map serves a staff's whole run of bars, so links across bar lines can be
            // resolved before the unlinked objects are dropped.
            CPtrConvertor map;
            for (int t = 0; t < source.nBarCount; ++t) {
                CScBar* from = source.pSource->GetBarAt(source.nFirstBar + t);
                CScBar* to = target->GetBarAt(at + t);
                if (from && to)
                    CopyBar(from, to, &map, &symbolsCopied, &valuesSet, &pending);
            }
            // A beam or tuplet whose notes no longer share a bar run is cut or dropped; its notes stay.
            map.DeleteUnlinkedObjects();
        }
        // Advances by the longest run, the same step the new systems' first bar numbers take
        // below; the two must agree or a system would show another one's bars.
        at += system.BarCount();
    }

    // The old systems and bars go; the staves the layout does not keep go with their parts.
    for (CScSystem* system : RegularSystems(m_pScore))
        system->Delete(true);
    for (CScStaff* staff : staves)
        staff->DeleteBars(0, oldCount);
    guide->RemoveGuideBars(0, oldCount);
    // From the end downwards, so that a removal does not shift the indexes still to be visited.
    for (int p = parts->GetPartCount() - 1; p >= keptParts; --p)
        parts->RemovePart(p);

    std::set<CScPage*> pages;
    // Starts at 0 because the old columns are gone: layouts of 4 and 4 bars begin at 0 and 4.
    int first = 0;
    for (const NewSystem& layoutSystem : layout) {
        auto* system = qobject_cast<CScSystem*>(CreateScObject(&CScSystem::staticMetaObject, layoutSystem.pPage));
        if (!system)
            continue;
        layoutSystem.pPage->AddSubObject(system);
        system->SetOffsetPoint(layoutSystem.nPosX, layoutSystem.nPosY);
        system->InitBars(0);
        system->SetFirstBarNo(first, true, false);
        system->SetBarCount(layoutSystem.BarCount(), true, false);
        system->SetWidth(layoutSystem.nWidth);
        // A system shows as many staves as it was given; the further ones are hidden.
        for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
            // With a staffCount of 1 only the top staff shows, even if the kept first part has a
            // second one.
            const bool shown = staffCount == 1 ? i == 0 : i < layoutSystem.staves.size();
            system->GetSystemStaffAt(i)->SetVisible(shown);
        }
        system->UpdateSystemStaffBars(true, true);
        first += layoutSystem.BarCount();
        pages.insert(layoutSystem.pPage);
    }
    // Waits until all systems are on their pages, since those split from one system were given the
    // same vertical position.
    for (CScPage* page : pages)
        page->ArrangeSystemsVertically();
    // Aliases are placed only now, when the new systems exist and the old ones are gone.
    for (const QPointer<CScGuideMsg>& symbol : pending.guideSymbols) {
        if (symbol)
            symbol->CreateAliases();
    }
    for (const QPointer<CScMultiBarMsg>& spanner : pending.spanners) {
        if (spanner)
            spanner->CreateAliases(false);
    }
    for (int p = 0; p < parts->GetPartCount(); ++p)
        parts->GetPartAt(p)->CleanUpMultiNodes();
}

// The bar numbers are updated inside the undo step, before it closes. opened is what StartProcess
// returned: when it is false, no step was begun here and none may be ended here. The views are
// refreshed last and may be absent.
void CDlgStaffConnectChange::Finish(bool opened)
{
    m_pScore->UpdateBarNumberMsgs();
    m_pScore->Invalidate();
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    if (CScoreView* view = CScoreView::GetWorkingScoreView()) {
        view->RefreshScoreViews(false);
        view->ArrangePages();
    }
}

void CDlgStaffConnectChange::on_pushButton_Link_clicked()
{
    CScBar* bar = m_pScore ? m_pScore->GetCurrentBar(false) : nullptr;
    CScPage* page = bar ? qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    if (!page) {
        accept();
        return;
    }
    const int from = GetChosenStaffNo(comboBox_StaffFrom);
    const int to = GetChosenStaffNo(comboBox_StaffTo);
    if (from < 0 || to < 0 || from == to || !m_pScore->GetPage(0))
        return;
    // Connect accepts the range in either order: From 4 and To 2 give 2 to 4, a group of three.
    const int first = std::min(from, to);
    const int last = std::max(from, to);
    CMString name = LoadTableString(4, kNameConnect);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("Unde"), m_pScore, &name, true);
    // GroupLayout takes one staff per system, so systems of several staves are split first. Both
    // rebuilds lie within the one undo step, and the second layout is read from the score the
    // first rebuild left.
    if (!IsMadeOfOneStaffSystems())
        Rebuild(SplitLayout(), 1);
    Rebuild(GroupLayout(first, last), last - first + 1);
    // The page found before the rebuild may be deleted by now; the first page then takes its
    // place.
    CScPage* current = page->IsDeleted() ? m_pScore->GetPage(0) : page;
    m_pScore->SetCurrentPage(current);
    // The bar that was current went with the old bars, so the caret moves to the first bar of the
    // page's first system.
    if (CScSystem* system = current && current->GetSystemCount() > 0 ? current->GetSystemAt(0) : nullptr) {
        if (CScSystemStaff* systemStaff = system->GetSystemStaffAt(0))
            m_pScore->SetCaretBar(systemStaff->GetFirstBar());
    }
    Finish(opened);
    accept();
}

void CDlgStaffConnectChange::on_pushButton_Disconnect_clicked()
{
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->OnCmd_ESC();
    CScBar* bar = m_pScore ? m_pScore->GetCurrentBar(false) : nullptr;
    if (!bar || !bar->GetSuperObjectOfKind(ScKind::kPage)) {
        accept();
        return;
    }
    // The choice only has to be a range: To after From.
    if (GetChosenStaffNo(comboBox_StaffTo) <= GetChosenStaffNo(comboBox_StaffFrom))
        return;
    if (!m_pScore->GetPage(0) || IsMadeOfOneStaffSystems())
        return;
    CMString name = LoadTableString(4, kNameDisconnect);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("Unde"), m_pScore, &name, true);
    // The chosen staves are not passed on: the regular systems of the whole score are split,
    // whatever the range.
    Rebuild(SplitLayout(), 1);
    Finish(opened);
    accept();
}
