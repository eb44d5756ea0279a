#include "score/root/ScoreChunk.h"

#include "score/notes/CScNoteHead.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/root/CScScore.h"
#include "score/services/ScApplicationMode.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScPageList.h"

#include <QIODevice>
#include <QVector>
#include <memory>

namespace {

constexpr int kKindAbbreviations = MakeKindCode("rabn");
constexpr int kKindLetters = MakeKindCode("rmul");
constexpr int kKindHeadInfo = MakeKindCode("SHDI");
constexpr int kKindHeadView = MakeKindCode("SHDD");
constexpr int kKindHeadVoice = MakeKindCode("SHDV");
constexpr int kKindHeadFont = MakeKindCode("SHDF");
constexpr int kKindHeadSize = MakeKindCode("SHDR");
constexpr int kKindHeadSpacing = MakeKindCode("SHDS");
constexpr int kKindHeadPlay = MakeKindCode("SHDP");
constexpr int kKindNoteSpace = MakeKindCode("SHNS");
constexpr int kKindHeaderFooter = MakeKindCode("HdFt");
constexpr int kKindPageList = MakeKindCode("PAGL");
constexpr int kKindDefPartScores = MakeKindCode("PSCD");
constexpr int kKindUsrPartScores = MakeKindCode("PSCU");

// A staff-name abbreviation longer than this is no abbreviation; the bound keeps a damaged length from
// allocating.
constexpr int kMaxAbbreviationBytes = 1024;
// The rehearsal-mark section's body is one byte.
constexpr int kLettersLength = 1;

constexpr unsigned char kHeaderByte1 = 1;
constexpr unsigned char kStringEncodingUtf16 = 1;

// Saved-marking values of the stream context.
constexpr unsigned char kMarkSaved = 0;
constexpr unsigned char kMarkBackedUp = 1;
constexpr unsigned char kMarkSavedKind2 = 2;

bool WriteTag(QIODevice* device, int tag)
{
    return ScStreamWriteValue<qint32>(device, tag);
}

// Seeks back to a remembered position; a device that cannot seek is damaged for our purposes.
bool SeekTo(QIODevice* device, qint64 position)
{
    return device->seek(position);
}

// Reads flags, version and the four header bytes into a context and clears what the header does not carry.
bool ReadHeader(QIODevice* device, CScStreamContext* context)
{
    quint8 flags = 0;
    quint16 version = 0;
    unsigned char header[4] = {0, 0, 0, 0};
    if (!ScStreamReadValue<quint8>(device, &flags) || !ScStreamReadValue<quint16>(device, &version))
        return false;
    for (unsigned char& byte : header) {
        if (!ScStreamReadValue<quint8>(device, &byte))
            return false;
    }
    context->nFlags = flags;
    context->nVersion = version;
    for (int i = 0; i < 4; ++i)
        context->nHeaderBytes[i] = header[i];
    context->pClassTable = nullptr;
    context->nClassTableCount = 0;
    context->nSavedMarking = 0;
    return true;
}

// The class table of a compact chunk: a count byte, then the writer's kinds in its registry order.
bool ReadClassTable(QIODevice* device, QVector<int>* table)
{
    quint8 count = 0;
    if (!ScStreamReadValue<quint8>(device, &count))
        return false;
    table->resize(count);
    for (int i = 0; i < count; ++i) {
        qint32 kind = 0;
        if (!ScStreamReadValue<qint32>(device, &kind))
            return false;
        (*table)[i] = kind;
    }
    return true;
}

// Peeks at a four-byte section tag; the position is restored unless the tag matches.
bool ReadSectionTag(QIODevice* device, int expected, bool* matched)
{
    *matched = false;
    const qint64 start = device->pos();
    qint32 tag = 0;
    if (ScStreamReadValue<qint32>(device, &tag) && tag == expected) {
        *matched = true;
        return true;
    }
    return SeekTo(device, start);
}

// Reads the optional "rabn" and "rmul" sections after the header. A section is passed over by its own length
// whatever its body holds, so that an unreadable list of abbreviations costs the list and never makes the
// reader take section bytes for objects. With a null score the sections are only passed over.
bool ReadSections(CScScore* score, QIODevice* device, qint64 chunkEnd)
{
    bool matched = false;
    if (!ReadSectionTag(device, kKindAbbreviations, &matched))
        return false;
    if (matched) {
        qint32 length = 0;
        if (!ScStreamReadValue<qint32>(device, &length) || length < 0 || length > chunkEnd - device->pos())
            return false;
        const qint64 sectionEnd = device->pos() + length;
        if (score)
            ReadAbbreviationNames(score, device, length);
        if (!SeekTo(device, sectionEnd))
            return false;
    }
    if (!ReadSectionTag(device, kKindLetters, &matched))
        return false;
    if (matched) {
        qint32 length = 0;
        if (!ScStreamReadValue<qint32>(device, &length) || length < kLettersLength ||
            length > chunkEnd - device->pos())
            return false;
        const qint64 sectionEnd = device->pos() + length;
        quint8 letters = 0;
        if (!ScStreamReadValue<quint8>(device, &letters))
            return false;
        if (score)
            score->SetRehearsalMarkUseLetters((letters & 1) != 0);
        if (!SeekTo(device, sectionEnd))
            return false;
    }
    return true;
}

// The part-score lists, when a main score has them.
QVector<CScObjectList*> PartScoreLists(CScScore* score)
{
    QVector<CScObjectList*> lists;
    if (CScObjectList* list = score->GetDefPartScoreList())
        lists.append(list);
    if (CScObjectList* list = score->GetUsrPartScoreList())
        lists.append(list);
    return lists;
}

// A part-score list that cannot be read costs the part scores, not the score: every part score goes, and the
// object ids that paired the main score's objects with theirs are cleared.
void DiscardPartScoresAfterFailedRead(CScScore* score)
{
    for (CScObjectList* list : PartScoreLists(score))
        list->DeleteAllSubObjects();
    if (CScPartList* partList = score->GetPartList())
        partList->RenumberObjectID(0, true);
}

// The repairs a freshly read score needs before anything uses it: the part-level fix-ups of older versions,
// the object-id registration and the bar arrays; the temporary arrays the readers filled are dropped.
void RepairAfterLoad(CScScore* score, const CScStreamContext& context)
{
    if (CScPartList* partList = score->GetPartList()) {
        for (int i = 0; i < partList->GetPartCount(); ++i) {
            if (CScPart* part = partList->GetPartAt(i))
                part->ApplyPostLoadFixups(context.nVersion);
        }
        partList->RegisterObjectID();
        partList->RebuildBarArrays();
    }
    CScNoteHead::ResolveViewBarsAfterRead(score, context.nVersion);
    score->DeleteTempArrays();
}

// The object read into place by kind, or null for the kinds the reader treats apart or skips.
CScObject* EmbeddedObjectOfKind(CScScore* score, int kind)
{
    switch (kind) {
    case kKindHeadInfo:
        return score->GetHeadInfo();
    case kKindHeadView:
        return score->GetHeadView();
    case kKindHeadVoice:
        return score->GetHeadVoice();
    case kKindHeadFont:
        return score->GetHeadFont();
    case kKindHeadSize:
        return score->GetHeadSize();
    case kKindHeadSpacing:
        return score->GetHeadSpacing();
    case kKindHeadPlay:
        return score->GetHeadPlay();
    case kKindNoteSpace:
        return score->GetNoteSpaceInfo();
    case ScKind::kPartList:
        return score->GetPartList();
    case kKindPageList:
        return score->GetPageList();
    default:
        return nullptr;
    }
}

bool ReadChunkObjects(CScScore* score, QIODevice* device, qint64 chunkEnd, CScStreamContext* context,
                      bool* partScoresFailed)
{
    while (device->pos() < chunkEnd) {
        const int kind = ReadObjectKind(device, context);
        qint32 length = 0;
        if (!ScStreamReadValue<qint32>(device, &length))
            return false;
        // An object must lie wholly inside the chunk.
        if (length < 0 || length > chunkEnd - device->pos())
            return false;
        const qint64 objectEnd = device->pos() + length;
        if (CScObject* target = EmbeddedObjectOfKind(score, kind)) {
            if (!target->ReadObject(device, length, context))
                return false;
        } else if (kind == kKindHeaderFooter) {
            // Its identity comes with it and says which of the four it replaces; others are dropped.
            auto temporary = std::make_unique<CScHeaderFooter>(nullptr);
            if (!temporary->ReadObject(device, length, context))
                return false;
            if (CScHeaderFooter* headerFooter = score->GetHeaderFooter(temporary->GetIdentity()))
                headerFooter->AssignFrom(temporary.get());
        } else if (kind == kKindDefPartScores || kind == kKindUsrPartScores) {
            CScObject* list = kind == kKindDefPartScores
                                  ? static_cast<CScObject*>(score->GetDefPartScoreList())
                                  : static_cast<CScObject*>(score->GetUsrPartScoreList());
            if (!list || !list->ReadObject(device, length, context))
                *partScoresFailed = true;
        }
        // Whatever an object's reader consumed, the next object starts where this one's length says; a
        // list of part scores that failed half-way is passed over the same way. Unknown kinds (also a compact
        // index outside the class table) are skipped by their length.
        if (!SeekTo(device, objectEnd))
            return false;
    }
    return device->pos() == chunkEnd;
}

// A credit label of string table 7 ("Music:%s") with its one "%s" filled once.
CMString FillLabel(int entry, const CMString& text)
{
    QString label = LoadTableString(7, entry);
    const int at = label.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        label.replace(at, 2, text);
    return label;
}

void MarkSaved(CScScore* score, unsigned char marking)
{
    CScActionManager* manager = score->GetActionManager();
    if (!manager || score->IsPartScore())
        return;
    switch (marking) {
    case kMarkSaved:
        if (ScApplicationMode::Get() != 3)
            manager->MarkSaved();
        break;
    case kMarkBackedUp:
        manager->MarkBackedUp();
        break;
    case kMarkSavedKind2:
        manager->MarkSavedKind2();
        break;
    default:
        break;
    }
}

} // namespace

int CountSavablePartScores(CScScore* score)
{
    if (!score || score->IsPartScore())
        return 0;
    int count = 0;
    for (CScObjectList* list : PartScoreLists(score)) {
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* partScore = qobject_cast<CScPartScore*>(sub);
            if (partScore && partScore->IsSavable())
                ++count;
        }
    }
    return count;
}

bool WriteAbbreviationNames(CScScore* score, QIODevice* device, void*)
{
    const QStringList names = score->GetAbbreviationNames();
    if (names.isEmpty())
        return true;
    if (!WriteTag(device, kKindAbbreviations))
        return false;
    const qint64 lengthPosition = device->pos();
    if (!ScStreamWriteValue<qint32>(device, 0) || !ScStreamWriteValue<qint32>(device, names.size()))
        return false;
    for (const QString& name : names) {
        const QByteArray bytes = name.toUtf8();
        if (!ScStreamWriteValue<qint32>(device, bytes.size()))
            return false;
        if (!bytes.isEmpty() && device->write(bytes) != bytes.size())
            return false;
    }
    const qint64 end = device->pos();
    return SeekTo(device, lengthPosition) &&
           ScStreamWriteValue<qint32>(device, static_cast<qint32>(end - lengthPosition - 4)) &&
           SeekTo(device, end);
}

bool ReadAbbreviationNames(CScScore* score, QIODevice* device, int length)
{
    if (!device || length < 4 || length > ScStreamBytesLeft(device))
        return false;
    const qint64 end = device->pos() + length;
    qint32 count = 0;
    if (!ScStreamReadValue<qint32>(device, &count))
        return false;
    // Every string needs at least its four-byte length, so the section length bounds the count.
    if (count < 0 || count > (end - device->pos()) / 4)
        return false;
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        qint32 byteCount = 0;
        if (!ScStreamReadValue<qint32>(device, &byteCount))
            return false;
        if (byteCount < 0 || byteCount > kMaxAbbreviationBytes || byteCount > end - device->pos())
            return false;
        const QByteArray bytes = device->read(byteCount);
        if (bytes.size() != byteCount)
            return false;
        names.append(QString::fromUtf8(bytes));
    }
    score->SetAbbreviationNames(names);
    return true;
}

bool WriteScoreChunk(CScScore* score, QIODevice* device, void* context)
{
    if (!score || !device)
        return false;
    if (CScPartList* partList = score->GetPartList()) {
        for (int i = 0; i < partList->GetPartCount(); ++i) {
            if (CScPart* part = partList->GetPartAt(i))
                part->CleanUpMultiNodes();
        }
    }
    if (!WriteTag(device, score->GetObjectKind()))
        return false;
    const qint64 lengthPosition = device->pos();
    if (!ScStreamWriteValue<qint32>(device, 0))
        return false;

    CScStreamContext stream;
    stream.nFlags = CScStreamContext::kCompactKinds;
    stream.nVersion = CScStreamContext::kWriteVersion;
    stream.nHeaderBytes[0] = kHeaderByte1;
    stream.nHeaderBytes[1] = kStringEncodingUtf16;
    stream.nObjectIDs = CountSavablePartScores(score) > 0 ? CScStreamContext::kWriteObjectIDs : 0;
    if (const auto* caller = static_cast<const CScStreamContext*>(context)) {
        stream.nFlags = caller->nFlags & CScStreamContext::kCompactKinds;
        stream.nSavedMarking = caller->nSavedMarking;
    }

    if (!ScStreamWriteValue<quint8>(device, stream.nFlags) ||
        !ScStreamWriteValue<quint16>(device, stream.nVersion))
        return false;
    for (unsigned char byte : stream.nHeaderBytes) {
        if (!ScStreamWriteValue<quint8>(device, byte))
            return false;
    }
    if (stream.IsCompact()) {
        const qint64 before = device->pos();
        VRObjectClassTable::WriteTable(device);
        // The table writer reports nothing: a table that did not reach the device is one byte count plus four
        // bytes per registered kind.
        if (device->pos() != before + 1 + 4 * qint64(VRObjectClassTable::GetCount()) ||
            VRObjectClassTable::GetCount() == 0)
            return false;
    }
    if (!WriteAbbreviationNames(score, device, &stream))
        return false;
    if (!WriteTag(device, kKindLetters) || !ScStreamWriteValue<qint32>(device, kLettersLength) ||
        !ScStreamWriteValue<quint8>(device, score->GetRehearsalMarkUseLetters() ? 1 : 0))
        return false;

    QVector<CScObject*> objects = {score->GetHeadInfo(), score->GetHeadView(),      score->GetHeadVoice(),
                                   score->GetHeadFont(), score->GetHeadSize(),      score->GetHeadSpacing(),
                                   score->GetHeadPlay(), score->GetNoteSpaceInfo(), score->GetHeader1(),
                                   score->GetHeader2(),  score->GetFooter1(),       score->GetFooter2(),
                                   score->GetPartList(), score->GetPageList()};
    for (CScObjectList* list : PartScoreLists(score)) {
        if (!list->IsEmpty())
            objects.append(list);
    }
    for (CScObject* object : objects) {
        if (object && !object->WriteObject(device, &stream))
            return false;
    }

    const qint64 end = device->pos();
    const qint64 length = end - lengthPosition - 4;
    if (length > 0x7FFFFFFF)
        return false;
    if (!SeekTo(device, lengthPosition) || !ScStreamWriteValue<qint32>(device, static_cast<qint32>(length)) ||
        !SeekTo(device, end))
        return false;
    MarkSaved(score, stream.nSavedMarking);
    return true;
}

bool ReadScoreChunk(CScScore* score, QIODevice* device, int length, void*)
{
    if (!score || !device || length < 0 || length > ScStreamBytesLeft(device))
        return false;
    const qint64 chunkEnd = device->pos() + length;
    CScStreamContext stream;
    if (!ReadHeader(device, &stream))
        return false;
    QVector<int> classTable;
    if (stream.IsCompact()) {
        if (!ReadClassTable(device, &classTable))
            return false;
        stream.pClassTable = classTable.constData();
        stream.nClassTableCount = static_cast<unsigned short>(classTable.size());
    }
    if (device->pos() > chunkEnd || !ReadSections(score, device, chunkEnd))
        return false;

    score->CreateTempArrays();
    bool partScoresFailed = false;
    if (!ReadChunkObjects(score, device, chunkEnd, &stream, &partScoresFailed)) {
        score->DeleteTempArrays();
        return false;
    }
    if (partScoresFailed)
        DiscardPartScoresAfterFailedRead(score);
    RepairAfterLoad(score, stream);
    if (CScActionManager* manager = score->GetActionManager())
        manager->SetBaseName(LoadTableString(4, 319));
    return true;
}

bool ReadScoreChunkHeader(QIODevice* device, CScStreamContext* record)
{
    if (!device || !record)
        return false;
    return ReadHeader(device, record);
}

bool ReadScoreChunkPreview(QIODevice* device, int length, short* pageCount, CMString* title,
                           CMString* credits, CMString* year)
{
    if (!device || length < 0 || length > ScStreamBytesLeft(device))
        return false;
    const qint64 chunkEnd = device->pos() + length;
    CScStreamContext stream;
    if (!ReadHeader(device, &stream))
        return false;
    QVector<int> classTable;
    if (stream.IsCompact()) {
        if (!ReadClassTable(device, &classTable))
            return false;
        stream.pClassTable = classTable.constData();
        stream.nClassTableCount = static_cast<unsigned short>(classTable.size());
    }
    if (device->pos() > chunkEnd || !ReadSections(nullptr, device, chunkEnd))
        return false;

    while (device->pos() < chunkEnd) {
        const int kind = ReadObjectKind(device, &stream);
        qint32 objectLength = 0;
        if (!ScStreamReadValue<qint32>(device, &objectLength))
            return false;
        if (objectLength < 0 || objectLength > chunkEnd - device->pos())
            return false;
        const qint64 objectEnd = device->pos() + objectLength;
        if (kind == kKindHeadInfo) {
            CScScoreHeadInfo info(nullptr);
            if (!info.ReadObject(device, objectLength, &stream))
                return false;
            if (title)
                *title = info.GetTitle();
            if (year)
                *year = info.GetMadeYear();
            if (credits) {
                if (!info.GetWriter().isEmpty())
                    *credits = FillLabel(36, info.GetWriter());
                const CMString more[2] = {info.GetComposer(), info.GetArranger()};
                const int labels[2] = {37, 38};
                for (int i = 0; i < 2; ++i) {
                    if (more[i].isEmpty())
                        continue;
                    if (!credits->isEmpty())
                        *credits += QStringLiteral("/");
                    *credits += FillLabel(labels[i], more[i]);
                }
            }
        } else if (kind == kKindPageList) {
            // The list's own body comes first, then its sub-objects: count the pages among them.
            qint32 bodyLength = 0;
            if (!ScStreamReadValue<qint32>(device, &bodyLength) || bodyLength < 0 ||
                bodyLength > objectEnd - device->pos() || !SeekTo(device, device->pos() + bodyLength))
                return false;
            short pages = 0;
            while (device->pos() < objectEnd) {
                const int subKind = ReadObjectKind(device, &stream);
                qint32 subLength = 0;
                if (!ScStreamReadValue<qint32>(device, &subLength) || subLength < 0 ||
                    subLength > objectEnd - device->pos() || !SeekTo(device, device->pos() + subLength))
                    return false;
                if (subKind == ScKind::kPage && pages < 0x7FFF)
                    ++pages;
            }
            if (pageCount)
                *pageCount = pages;
        }
        if (!SeekTo(device, objectEnd))
            return false;
    }
    return true;
}
