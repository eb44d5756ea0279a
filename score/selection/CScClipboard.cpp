/*
 * Copies the current selection by rebuilding it as a small temporary score and serialising that
 * score. WriteSelection picks the path: all, page and range selections go bar for bar through
 * WriteRangeKind, while single objects and rubber bands go through WriteObjectSelection, which
 * gathers them into one bar per staff. Both clone notation through m_map, so that connecting
 * objects stay shared, prune those left without their ends, and finish in WriteTail, which writes
 * the flags and the score and then deletes it. The voice byte and content flag are gathered along
 * the way and must be settled before WriteTail. Copy and CopyToBytes wrap this for the system
 * clipboard and for memory.
 */
#include "score/selection/CScClipboard.h"

#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"

#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/selection/CScSelectRectItem.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include <algorithm>

// HasScoreData looks for this exact string and Copy stores under it. Changing it makes entries
// stored under the old string invisible.
const char* const CScClipboard::kMimeFormat = "Score Doc Ver 3";

namespace {

// CAll, CPag and CRan payloads hold whole bars and come from WriteRangeKind; the first two also
// carry selected page objects. CIdv payloads hold loose objects gathered into a single bar.
constexpr int kKindAll = MakeKindCode("CAll");
constexpr int kKindPage = MakeKindCode("CPag");
constexpr int kKindRange = MakeKindCode("CRan");
constexpr int kKindObjects = MakeKindCode("CIdv");
// Marks that no chord or rest with a voice has been seen yet. It has to differ from 0, which
// TrackVoice uses for a mixture of voices.
constexpr unsigned char kNoVoice = 9;

// The kind is a 32-bit integer in little-endian order, which puts its four characters in reading order.
QByteArray KindBytes(int kind)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(kind, bytes.data());
    return bytes;
}

// Reads exactly four bytes and checks no length, so the caller must test the size first, as
// IsValidPayload does.
int KindFromBytes(const char* bytes)
{
    return qFromLittleEndian<qint32>(bytes);
}

bool IsKnownKind(int kind)
{
    return kind == kKindAll || kind == kKindPage || kind == kKindRange || kind == kKindObjects;
}

bool IsChordOrRest(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

// Looks at the direct parent only: an object nested deeper, such as a head inside its chord, gets
// null.
CScBar* BarOf(CScObject* object)
{
    return object ? qobject_cast<CScBar*>(object->GetSuperObject()) : nullptr;
}

// Answers 0 when there is no score or no voice setting, which IsCopyable takes as no voice filter.
unsigned char CurrentVoice(CScScore* score)
{
    return score && score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
}

// The except-object-id switch off for a scope: copies keep the ids they carry.
class KeepObjectIds
{
public:
    // The earlier value is saved rather than assumed, so a scope opened while the switch is
    // already off leaves it off when it ends.
    KeepObjectIds() : m_bWas(CScObjectIDManager::GetExceptObjectIDSetting())
    {
        CScObjectIDManager::SetExceptObjectIDSetting(false);
    }
    ~KeepObjectIds() { CScObjectIDManager::SetExceptObjectIDSetting(m_bWas); }

private:
    bool m_bWas;
};

} // namespace

namespace {

QClipboard::Mode SystemMode(int mode)
{
    return mode == 1 ? QClipboard::Selection : QClipboard::Clipboard;
}

} // namespace

// Every mode other than 1 is stored as 0, the ordinary clipboard.
CScClipboard::CScClipboard(CScScore* score, int mode) : m_pScore(score), m_nMode(mode == 1 ? 1 : 0) {}

CScClipboard::~CScClipboard()
{
    delete m_pPasteRecords;
}

// ---- the clipboard
// ---------------------------------------------------------------------------------------------

bool CScClipboard::HasScoreData(int mode)
{
    // The Qt clipboard needs a GUI application object; under a plain core application the answer
    // is simply false.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(SystemMode(mode));
    return data && data->hasFormat(QString::fromLatin1(kMimeFormat));
}

void CScClipboard::Copy()
{
    // The payload is built before the application and mode checks, so the voice byte and content
    // flag describe this selection even when nothing reaches a clipboard.
    const QByteArray payload = CopyToBytes();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_nMode == 1 && !clipboard->supportsSelection())
        return;
    // setMimeData takes ownership of this object, so it must not be deleted here. The early
    // returns come before its creation so that none is left without an owner.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeFormat), payload);
    clipboard->setMimeData(data, SystemMode(m_nMode));
}

QByteArray CScClipboard::CopyToBytes()
{
    QByteArray payload;
    QBuffer buffer(&payload);
    buffer.open(QIODevice::ReadWrite);
    WriteSelection(&buffer);
    return payload;
}

bool CScClipboard::IsValidPayload(const QByteArray& payload)
{
    if (payload.size() < kHeaderSize)
        return false;
    if (!IsKnownKind(KindFromBytes(payload.constData())))
        return false;
    // Bytes 0 to 3 are the kind and 4 and 5 the two flags, so the score's own code starts at
    // offset 6 and its length at offset 10.
    if (payload.mid(6, 4) != QByteArrayLiteral("SDOC"))
        return false;
    // The body must fill the rest exactly: a payload of 114 bytes is accepted only with a length
    // of 100. Both a cut-off payload and trailing bytes are refused. A negative length is ruled
    // out before the comparison.
    const qint32 length = qFromLittleEndian<qint32>(payload.constData() + 10);
    return length >= 0 && length == payload.size() - kHeaderSize;
}

// ---- copy
// ------------------------------------------------------------------------------------------------------

void CScClipboard::WriteSelection(QIODevice* device)
{
    CScSelect* select = m_pScore ? m_pScore->GetSelect() : nullptr;
    if (!select || !select->IsAnySelected() || !device)
        return;
    // Pairs of an earlier copy point into a temporary score that WriteTail has since deleted.
    // Kept, they would answer lookups for the same source objects with dead copies.
    m_map.RemoveAll();
    if (select->IsAllSelectMode()) {
        WriteRangeKind(device, kKindAll);
    } else if (select->IsPageSelectMode()) {
        WriteRangeKind(device, kKindPage);
    } else if (select->IsRangeSelectMode()) {
        WriteRangeKind(device, kKindRange);
    } else if (select->IsObjectSelectMode() || select->IsRectSelectMode()) {
        // A rubber band copies what it holds; the user's selection stays as it is.
        QVector<CScObject*> objects;
        // Items are flattened into a list of objects, with a rubber band replaced by the items it
        // holds. Items that are not object items, or whose object is gone, drop out at the null
        // checks below.
        for (CScSelectItem* item : select->GetItems()) {
            QVector<CScSelectItem*> inner;
            if (auto* band = qobject_cast<CScSelectRectItem*>(item)) {
                CScObjectList* list = band->GetSelectObjectList();
                for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
                    inner.append(qobject_cast<CScSelectItem*>(sub));
            } else {
                inner.append(item);
            }
            for (CScSelectItem* one : inner) {
                auto* objectItem = qobject_cast<CScSelectObjectItem*>(one);
                CScObject* object = objectItem ? objectItem->GetLiveObject() : nullptr;
                // A selected head stands for its chord.
                if (object && object->IsKindOf(ScKind::kNoteHead))
                    object = object->GetSuperObject();
                // Two selected heads of one chord both resolve to that chord, which must be copied
                // only once.
                if (object && !objects.contains(object))
                    objects.append(object);
            }
        }
        // The temporary score is read from the selection's bars and times, which the rubber band's items
        // answer as object items do.
        WriteObjectSelection(device, objects);
    }
}

// Gives a score with one part and one bar, the base that both builders extend. Action recording is
// off in both scores so that building them leaves no undo steps. The caller owns the result and
// hands it to WriteTail, which deletes it.
CScScore* CScClipboard::CreateTempScore()
{
    KeepObjectIds keep;
    auto* temp = new CScScore(nullptr);
    temp->GetActionManager()->SetActionRecordable(false);
    CScScore prepared;
    prepared.GetActionManager()->SetActionRecordable(false);
    prepared.GetPartList()->AddPart();
    temp->InitializeScore(prepared.GetPartList(), nullptr, nullptr, false, 1);
    return temp;
}

// Most settings are copied only where both scores have the object. The grace defaults are
// dereferenced without a test, so both scores must have them.
void CScClipboard::CopySettingsInto(CScScore* temp)
{
    CScScore* source = m_pScore;
    if (source->GetHeadInfo() && temp->GetHeadInfo())
        temp->GetHeadInfo()->CopyData(source->GetHeadInfo());
    if (source->GetHeadView() && temp->GetHeadView())
        temp->GetHeadView()->CopyData(source->GetHeadView());
    if (source->GetHeadVoice() && temp->GetHeadVoice())
        temp->GetHeadVoice()->CopyData(source->GetHeadVoice());
    if (source->GetHeadFont() && temp->GetHeadFont())
        temp->GetHeadFont()->CopyData(source->GetHeadFont());
    if (source->GetHeadSize() && temp->GetHeadSize())
        temp->GetHeadSize()->CopyData(source->GetHeadSize());
    if (source->GetHeadSpacing() && temp->GetHeadSpacing())
        temp->GetHeadSpacing()->CopyData(source->GetHeadSpacing());
    if (source->GetHeadPlay() && temp->GetHeadPlay())
        temp->GetHeadPlay()->CopyData(source->GetHeadPlay());
    if (source->GetNoteSpaceInfo() && temp->GetNoteSpaceInfo())
        temp->GetNoteSpaceInfo()->CopyData(source->GetNoteSpaceInfo());
    *temp->GetGraceDefInfo() = *source->GetGraceDefInfo();
}

// Builds the empty frame for a range copy: staff i stands for selected staff first + i and column
// j for bar firstBar + j. CopyRangeItem relies on this numbering when it fills the bars. Without a
// valid bar range the score is returned with its single bar.
CScScore* CScClipboard::BuildRangeScore()
{
    CScScore* temp = CreateTempScore();
    CopySettingsInto(temp);
    CScSelect* select = m_pScore->GetSelect();
    int first = -1;
    int last = -1;
    select->GetStaffRange(&first, &last);
    CScPart* part = temp->GetPartList()->GetPartAt(0);
    {
        KeepObjectIds keep;
        // The part already has a staff, so one fewer than the selection is added: staves 2 to 4
        // need two more.
        for (int i = first; i < last && part; ++i)
            part->AddStaff();
    }
    int firstBar = -1;
    int lastBar = -1;
    select->GetSelectRange(&firstBar, &lastBar, nullptr, nullptr, nullptr);
    if (firstBar < 0 || lastBar < firstBar)
        return temp;
    KeepObjectIds keep;
    CScPartList* tempParts = temp->GetPartList();
    // The first column exists already. For bars 5 to 8 this adds three, and the loops then run
    // over columns 0 to 3.
    tempParts->AddBars(lastBar - firstBar, false);
    CScPartList* sourceParts = m_pScore->GetPartList();
    for (int j = 0; j <= lastBar - firstBar; ++j) {
        CScGuideBar* from = sourceParts->GetGuideBarAt(firstBar + j);
        CScGuideBar* to = tempParts->GetGuideBarAt(j);
        if (from && to) {
            to->SetBarTime(from->GetBarTime(), false);
            to->SetViewWidth(from->GetViewWidth());
        }
    }
    for (int i = 0; i < tempParts->GetStaffCount(); ++i) {
        CScStaff* staff = tempParts->GetStaffAt(i);
        CScStaff* sourceStaff = sourceParts->GetStaffAt(first + i);
        if (!staff || !sourceStaff)
            continue;
        // All temporary staves sit in one part, while their sources may belong to parts with
        // different transpositions. The values are therefore kept on each staff.
        if (CScPart* sourcePart = sourceStaff->GetPart()) {
            staff->SetTransposeInCopy(sourcePart->GetCurrentTranspose());
            staff->SetTransposeDiatInCopy(sourcePart->GetCurrentDiat());
        }
        for (int j = 0; j <= lastBar - firstBar; ++j) {
            CScBar* bar = staff->GetBarAt(j);
            CScBar* sourceBar = sourceStaff->GetBarAt(firstBar + j);
            if (!bar || !sourceBar)
                continue;
            bar->CopyAttributes(sourceBar);
            bar->SetGuideBar(tempParts->GetGuideBarAt(j));
        }
    }
    return temp;
}

// The kind goes out first, but the two flags wait for WriteTail, because the voice byte is known
// only after the last chord or rest has been cloned.
void CScClipboard::WriteRangeKind(QIODevice* device, int kind)
{
    device->write(KindBytes(kind));
    m_nVoiceByte = kNoVoice;
    m_nKind = kind;
    CScScore* temp = BuildRangeScore();
    CScSelect* select = m_pScore->GetSelect();
    int firstStaff = -1;
    int lastStaff = -1;
    select->GetStaffRange(&firstStaff, &lastStaff);
    int firstBar = -1;
    select->GetSelectRange(&firstBar, nullptr, nullptr, nullptr, nullptr);
    {
        KeepObjectIds keep;
        for (CScSelectItem* item : select->GetItems()) {
            if (auto* range = qobject_cast<CScSelectRangeItem*>(item)) {
                CopyRangeItem(temp, range, firstStaff);
            } else if (auto* objectItem = qobject_cast<CScSelectObjectItem*>(item)) {
                // Loose objects among the items are page material here. A plain range copy leaves
                // them out.
                if (kind == kKindAll || kind == kKindPage)
                    CopyPageObject(temp, objectItem->GetLiveObject());
            }
        }
        // Runs after all staves are copied, since a connecting object may get its second end from
        // a later bar or range item. One whose other end lies outside the selection is removed
        // here.
        m_map.DeleteUnlinkedObjects();
    }
    m_nContentFlag = 1;
    WriteTail(device, temp);
}

// Fills the temporary staff that stands for the item's staff. Nothing is copied when the item has
// no staff or its number falls outside the frame made by BuildRangeScore.
void CScClipboard::CopyRangeItem(CScScore* temp, CScSelectRangeItem* item, int firstStaff)
{
    CScStaff* source = item->GetStaff();
    CScStaff* staff = source ? temp->GetStaffAt(source->GetStaffNo() - firstStaff) : nullptr;
    if (!staff)
        return;
    staff->SetStaffType(source->GetStaffType(), true);
    int firstBar = -1;
    m_pScore->GetSelect()->GetSelectRange(&firstBar, nullptr, nullptr, nullptr, nullptr);
    const int start = item->GetStartBarNo();
    // Ranges of one selection start at the same bar; one that starts later keeps its place after the first.
    const int shift = firstBar >= 0 ? std::max(0, start - firstBar) : 0;
    for (int i = 0; i <= item->GetEndBarNo() - start; ++i) {
        CScBar* from = source->GetBarAt(start + i);
        CScBar* to = staff->GetBarAt(shift + i);
        if (!from || !to)
            break;
        for (CScObject* sub = from->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (!IsCopyable(sub))
                continue;
            // Column symbols bypass the general clone because the symbol itself must also be
            // placed in the temporary score's column.
            if (auto* alias = qobject_cast<CScGuideMsgAlias*>(sub)) {
                CopyColumnSymbolAlias(temp, alias, to, shift + i);
                continue;
            }
            CScObject* copy = m_map.CloneInto(sub, to);
            if (!copy)
                continue;
            TrackVoice(copy);
            to->AddSubObject(copy);
        }
    }
}

void CScClipboard::CopyColumnSymbolAlias(CScScore* temp, CScGuideMsgAlias* alias, CScBar* to, int column)
{
    // Multi-bar rests and bar numbers are made by the layout of the score they are in, never pasted.
    CScGuideMsg* symbol = alias->GetOriginalMsg();
    CScGuideBar* into = temp->GetPartList() ? temp->GetPartList()->GetGuideBarAt(column) : nullptr;
    if (!symbol || !into || symbol->IsKindOf(ScKind::kLongRest) || symbol->IsKindOf(ScKind::kBarNumber))
        return;
    // The symbol is copied once, with its first alias, into the clipboard's column; the aliases of the
    // other copied staves show that one copy.
    auto* copied = qobject_cast<CScGuideMsg*>(m_map.GetNewObject(symbol));
    // The pair recorded below is what makes the next staff's alias find this copy. Without it each
    // staff would add another symbol to the same column.
    if (!copied) {
        copied = qobject_cast<CScGuideMsg*>(CreateScObject(symbol->metaObject(), into));
        if (!copied)
            return;
        copied->CopyData(symbol);
        into->AddSubObject(copied);
        m_map.AddPair(symbol, copied);
    }
    auto* copy = qobject_cast<CScGuideMsgAlias*>(CreateScObject(&CScGuideMsgAlias::staticMetaObject, to));
    if (!copy)
        return;
    copy->CopyData(alias);
    // Redirects the alias from the source score's symbol to the copy, so that the temporary score
    // does not refer back to the source.
    copy->SetOriginalMsg(copied);
    to->AddSubObject(copy);
}

// Sorts an object by where it belongs: page text goes on the temporary page, other page-anchored
// objects into the first bar of its auxiliary system. Anything else is dropped without notice.
void CScClipboard::CopyPageObject(CScScore* temp, CScObject* object)
{
    if (!object || !IsCopyable(object))
        return;
    CScPage* page = temp->GetPage(0);
    if (!page)
        return;
    auto* text = qobject_cast<CScTextMsg*>(object);
    if (text && IsPageTextKind(text->GetKind())) {
        AttachCopy(object, page);
    } else if (object->IsPageAnchored()) {
        if (CScBar* anchor = page->GetAuxiSystemFirstBar())
            AttachCopy(object, anchor);
    }
}

// Copies an object that needs no link mapping. The copy is not entered in m_map, so
// DeleteUnlinkedObjects does not examine it.
void CScClipboard::AttachCopy(CScObject* source, CScObjectList* container)
{
    CScObject* copy = CreateScObject(source->metaObject(), container);
    if (!copy)
        return;
    copy->CopyData(source);
    // The copy must be unlinked before it joins the container; a neighbour pointer taken from the
    // source would tie the two chains together. The flags are likewise set to those of a fresh,
    // visible object.
    copy->SetSuperObject(container);
    copy->SetPrevObject(nullptr);
    copy->SetNextObject(nullptr);
    copy->SetFlag(CScObject::kFlagSelected, false, false);
    copy->SetFlag(CScObject::kFlagDeleted, false, false);
    copy->SetFlag(CScObject::kFlagEditStarted, false, false);
    copy->SetFlag(CScObject::kFlagNoUndoable, false, false);
    copy->SetFlag(CScObject::kFlagVisible, true, false);
    container->AddSubObject(copy);
}

// Makes the frame for loose objects: one bar and a staff for every staff from the first to the
// last selected one, including those between that hold nothing selected. Staff numbers thus keep
// their distances.
CScScore* CScClipboard::BuildObjectScore()
{
    CScScore* temp = CreateTempScore();
    temp->SetAbleToRefresh(false);
    CopySettingsInto(temp);
    int first = -1;
    int last = -1;
    m_pScore->GetSelect()->GetStaffRange(&first, &last);
    KeepObjectIds keep;
    CScPart* part = temp->GetPartList()->GetPartAt(0);
    CScPartList* sourceParts = m_pScore->GetPartList();
    for (int i = first; i <= last && part && first >= 0; ++i) {
        // The part's existing staff serves the first selected one; only later ones are added.
        CScStaff* staff = i == first ? part->GetStaffAt(0) : part->AddStaff();
        CScStaff* sourceStaff = sourceParts->GetStaffAt(i);
        CScPart* sourcePart = sourceStaff ? sourceStaff->GetPart() : nullptr;
        if (staff && sourcePart) {
            staff->SetTransposeInCopy(sourcePart->GetCurrentTranspose());
            staff->SetTransposeDiatInCopy(sourcePart->GetCurrentDiat());
        }
    }
    return temp;
}

// Gathers loose objects into bar 0 of their staves, turning bar and time into one running time.
// Bar objects are cloned through m_map, page objects go to CopyPageObject.
void CScClipboard::WriteObjectSelection(QIODevice* device, const QVector<CScObject*>& objects)
{
    device->write(KindBytes(kKindObjects));
    m_nVoiceByte = kNoVoice;
    m_nKind = kKindObjects;
    CScScore* temp = BuildObjectScore();
    CScPartList* tempParts = temp->GetPartList();
    if (CScGuideBar* column = tempParts->GetGuideBarAt(0))
        column->SetUpbeatBar(true);

    int firstBar = -1;
    int lastBar = -1;
    int firstTime = 0;
    char hasNotes = 0;
    CScSelect* select = m_pScore->GetSelect();
    select->GetSelectRange(&firstBar, &lastBar, &firstTime, nullptr, &hasNotes);
    int firstStaff = -1;
    int lastStaff = -1;
    select->GetStaffRange(&firstStaff, &lastStaff);
    m_nContentFlag = hasNotes ? 1 : 0;

    // Bar i of the selection starts offsets[i] ticks after the first bar: the longest filled duration of each
    // column before it, so that notes of several bars keep their distances in the single temporary bar.
    QVector<int> offsets;
    // If three selected bars begin with durations of 1024 and 768 ticks, the offsets are 0, 1024
    // and 1792. With no valid bar range the list stays empty, and the index test below then skips
    // every object in an ordinary bar.
    CScPartList* sourceParts = m_pScore->GetPartList();
    if (firstBar >= 0 && lastBar >= firstBar) {
        offsets.append(0);
        for (int i = 1; i <= lastBar - firstBar; ++i) {
            CScGuideBar* column = sourceParts->GetGuideBarAt(firstBar + i - 1);
            offsets.append(offsets.last() + (column ? column->GetMaxVisibleBarDuration() : 0));
        }
    }
    const bool scanLayout = ApplicationMode::Get() == ApplicationMode::kScan;
    {
        KeepObjectIds keep;
        for (CScObject* object : objects) {
            if (!IsCopyable(object))
                continue;
            // A text standing in a bar goes with the bar's notes, whatever its kind: put on the temporary
            // page as well it would be pasted twice, and there in bar coordinates taken for page ones. Only
            // what belongs to a page is carried on the page.
            CScBar* bar = BarOf(object);
            // An object in an auxiliary bar counts as page material, so it takes the other branch.
            if (bar && !bar->GetFlag(CScBar::kFlagAuxiliaryBar)) {
                CScStaff* sourceStaff = bar->GetStaff();
                CScStaff* staff = sourceStaff ? tempParts->GetStaffAt(sourceStaff->GetStaffNo() - firstStaff) : nullptr;
                CScBar* to = staff ? staff->GetBarAt(0) : nullptr;
                const int index = bar->GetColumnBarNo() - firstBar;
                if (!to || index < 0 || index >= offsets.size())
                    continue;
                CScObject* copy = m_map.CloneInto(object, to);
                if (!copy)
                    continue;
                // Time is counted from the selection's start: an object at tick 256 of the second
                // bar, with offset 1024 and a first time of 512, lands at 768. A negative stored
                // time counts as 0.
                copy->SetTimePosition(offsets.at(index) + std::max(0, object->GetStoredTimePosition()) - firstTime);
                if (!scanLayout)
                    copy->SetBasePosX(object->GetStoredTimePosition());
                CopyMeasureRest(object, copy);
                TrackVoice(copy);
                to->AddSubObject(copy);
            } else {
                // A page's own text, or what is anchored to its page.
                CopyPageObject(temp, object);
            }
        }
        // Pruning comes before the alignment, so that only objects that remain are shifted. The
        // alignment is skipped when the selection has no notes to align to.
        m_map.DeleteUnlinkedObjects();
        if (m_nContentFlag)
            AlignToFirstNote(tempParts);
    }
    WriteTail(device, temp);
}

// Completes the header and takes over the temporary score. After this call neither temp nor the
// copies held in m_map may be used.
void CScClipboard::WriteTail(QIODevice* device, CScScore* temp)
{
    // These two bytes must directly follow the four of the kind, because IsValidPayload expects
    // the score's code at offset 6.
    const char flags[2] = {static_cast<char>(m_nContentFlag), static_cast<char>(m_nVoiceByte)};
    device->write(flags, 2);
    temp->WriteObject(device, nullptr);
    delete temp;
}

bool CScClipboard::IsCopyable(CScObject* object)
{
    if (!object)
        return false;
    // A current voice of 0 lets all voices through, and an object of voice 0 belongs to none and
    // passes too. With voice 2 current, an object of voice 1 is refused.
    const unsigned char voice = CurrentVoice(m_pScore);
    const unsigned char own = object->GetVoice();
    if (voice != 0 && own != 0 && own != voice)
        return false;
    // These are refused as objects in their own right. Connecting ones such as ties, slurs and
    // tuplets are instead brought along by the notes linked to them, through the copy map, which
    // keeps both ends joined.
    static const int kNeverCopied[] = {ScKind::kLayoutMark, ScKind::kClef,    ScKind::kTie,     ScKind::kSlur,
                                       ScKind::kMultiFermata, ScKind::kTuplet, ScKind::kTremolo, ScKind::kEnding};
    for (int kind : kNeverCopied) {
        if (object->IsKindOf(kind))
            return false;
    }
    if (object->IsKindOf(ScKind::kMultiBarMsgAlias)) {
        // The alias shows a spanner of the staff: without that symbol, or for an ending, nothing to copy.
        auto* alias = qobject_cast<CScObjectAlias*>(object);
        CScObject* symbol = alias ? alias->GetOriginalObject() : nullptr;
        if (!symbol || symbol->IsKindOf(ScKind::kEnding))
            return false;
    }
    return true;
}

// Of the values 0 to 10, only 1, 2 and 9 answer false. Text of such a kind is still copied by
// CopyPageObject when it is anchored to the page.
bool CScClipboard::IsPageTextKind(unsigned char textKind)
{
    switch (textKind) {
    case 0:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

// Reduces the voices of the copied chords and rests to one byte. Voices 1, 1, 2, 1 take it from 9
// to 1, leave it, then turn it to 0, where it stays. Voice 0 changes nothing.
void CScClipboard::TrackVoice(CScObject* copy)
{
    if (!IsChordOrRest(copy))
        return;
    const unsigned char voice = copy->GetVoice();
    if (m_nVoiceByte != 0 && voice != 0 && (m_nVoiceByte == kNoVoice || voice != m_nVoiceByte))
        m_nVoiceByte = m_nVoiceByte == kNoVoice ? voice : 0;
}

// A measure rest takes its length from its bar, and the temporary bar is not that bar. The copy is
// therefore given a written duration matching the source column's ticks, and then marked as a
// measure rest again. A column without a positive duration leaves the copy untouched.
void CScClipboard::CopyMeasureRest(CScObject* source, CScObject* copy)
{
    auto* rest = qobject_cast<CScRest*>(source);
    auto* restCopy = qobject_cast<CScRest*>(copy);
    CScBar* bar = BarOf(source);
    if (!rest || !restCopy || !bar || !rest->IsMeasureRest())
        return;
    CScGuideBar* column = bar->GetSuperGuideBar();
    const int ticks = column ? column->GetMaxVisibleBarDuration() : 0;
    if (ticks <= 0)
        return;
    unsigned char code = 0;
    unsigned char dots = 0;
    m_pScore->GetDurationCodeForTicks(ticks, &code, &dots);
    restCopy->SetNoteDuration(code, dots);
    restCopy->SetMeasRestInCopy(true);
}

// Moves everything so that the earliest note or rest starts at 0. If the staves begin at 480 and
// 240, the least is 240 and they become 240 and 0, which keeps their distance.
void CScClipboard::AlignToFirstNote(CScPartList* partList)
{
    int least = -1;
    // Once a staff starts at 0 there is nothing to shift, so the search ends early.
    for (int s = 0; s < partList->GetStaffCount() && least != 0; ++s) {
        CScBar* bar = partList->GetStaffAt(s)->GetBarAt(0);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            // Grace notes do not set the start. Only the first other chord or rest of each staff
            // is looked at, which relies on the bar's chain being in time order.
            if (!IsChordOrRest(sub) || (note && note->IsGrace()))
                continue;
            const int t = sub->GetStoredTimePosition();
            if (least < 0 || t < least)
                least = t;
            break;
        }
    }
    if (least <= 0)
        return;
    // Every object moves, including grace notes and texts. One that stood before the first note
    // stops at 0 instead of getting a negative time.
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScBar* bar = partList->GetStaffAt(s)->GetBarAt(0);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
            sub->SetTimePosition(std::max(0, sub->GetStoredTimePosition() - least));
    }
}
