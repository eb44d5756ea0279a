#include "score/root/ScoreChunk.h"

#include "foundation/services/ApplicationMode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"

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
#include "score/playback/CScScoreLock.h"
#include "score/root/CScScore.h"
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

// The length of an optional section whose tag has been read; it must lie inside the chunk.
bool ReadSectionLength(QIODevice* device, qint64 chunkEnd, int minimum, qint32* length)
{
    return ScStreamReadValue<qint32>(device, length) && *length >= minimum &&
           *length <= chunkEnd - device->pos();
}

// Reads the optional "rabn" and "rmul" sections after the header. A section is passed over by its own length
// whatever its body holds, so that an unreadable list of abbreviations costs the list (a partial result) and
// never makes the reader take section bytes for objects. With a null score the sections are only passed over.
CMReadResult ReadSections(CScScore* score, QIODevice* device, qint64 chunkEnd)
{
    CMReadResult result;
    bool matched = false;
    if (!ReadSectionTag(device, ScKind::kAbbreviationSection, &matched))
        return CMReadResult::Failed(QStringLiteral("chunk sections unreadable"), device->pos());
    if (matched) {
        const qint64 start = device->pos() - 4;
        qint32 length = 0;
        if (!ReadSectionLength(device, chunkEnd, 0, &length))
            return CMReadResult::Failed(QStringLiteral("abbreviation section length outside the chunk"),
                                        start);
        const qint64 sectionEnd = device->pos() + length;
        if (score && !ReadAbbreviationNames(score, device, length))
            result.Merge(CMReadResult::Partial(QStringLiteral("staff-name abbreviations dropped"), start));
        if (!SeekTo(device, sectionEnd))
            return CMReadResult::Failed(QStringLiteral("chunk sections unreadable"), start);
    }
    if (!ReadSectionTag(device, ScKind::kRehearsalLettersSection, &matched))
        return CMReadResult::Failed(QStringLiteral("chunk sections unreadable"), device->pos());
    if (matched) {
        const qint64 start = device->pos() - 4;
        qint32 length = 0;
        if (!ReadSectionLength(device, chunkEnd, kLettersLength, &length))
            return CMReadResult::Failed(QStringLiteral("rehearsal-mark section length outside the chunk"),
                                        start);
        const qint64 sectionEnd = device->pos() + length;
        quint8 letters = 0;
        if (!ScStreamReadValue<quint8>(device, &letters))
            return CMReadResult::Failed(QStringLiteral("chunk sections unreadable"), start);
        if (score)
            score->SetRehearsalMarkUseLetters((letters & 1) != 0);
        if (!SeekTo(device, sectionEnd))
            return CMReadResult::Failed(QStringLiteral("chunk sections unreadable"), start);
    }
    return result;
}

// What the opening of a chunk sets up for the objects after it. Not copyable: the stream context points into
// the class table.
struct ChunkOpening
{
    ChunkOpening() = default;
    ChunkOpening(const ChunkOpening&) = delete;
    ChunkOpening& operator=(const ChunkOpening&) = delete;

    CScStreamContext stream;
    QVector<int> classTable;
    qint64 nChunkEnd = 0;
};

// Reads the opening of a chunk body (the device after kind and length): the header, the class table of a
// compact chunk and the optional sections, which go into the score when one is given. Failed for a length
// outside the device or anything unreadable before the first object; partial when a section was dropped.
CMReadResult ReadChunkOpening(CScScore* score, QIODevice* device, int length, ChunkOpening* opening)
{
    if (!device || length < 0 || length > ScStreamBytesLeft(device))
        return CMReadResult::Failed(QStringLiteral("chunk length outside the data"),
                                    device ? device->pos() : -1);
    const qint64 start = device->pos();
    opening->nChunkEnd = start + length;
    if (!ReadHeader(device, &opening->stream))
        return CMReadResult::Failed(QStringLiteral("chunk header unreadable"), start);
    if (opening->stream.IsCompact()) {
        if (!ReadClassTable(device, &opening->classTable))
            return CMReadResult::Failed(QStringLiteral("class table unreadable"), start);
        opening->stream.pClassTable = opening->classTable.constData();
        opening->stream.nClassTableCount = static_cast<unsigned short>(opening->classTable.size());
    }
    if (device->pos() > opening->nChunkEnd)
        return CMReadResult::Failed(QStringLiteral("chunk header reaches past the chunk"), start);
    return ReadSections(score, device, opening->nChunkEnd);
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
    score->DropPartScores(false);
}

// Reads the objects after the opening. A part-score list that cannot be read costs the part scores, not the
// score: the walk passes it over by its length and the result says so.
CMReadResult ReadChunkObjects(CScScore* score, QIODevice* device, ChunkOpening* opening,
                              bool* partScoresFailed)
{
    CScStreamContext* context = &opening->stream;
    CMReadResult dropped;
    CMReadResult walk = ScWalkStreamRecords(
        device, opening->nChunkEnd, context, ScRecordEnd::kSkipRest, [&](const ScStreamRecord& record) {
            if (CScObject* target = score->GetChunkObjectOfKind(record.nKind))
                return target->ReadObject(device, record.nLength, context);
            if (record.nKind == ScKind::kHeaderFooter) {
                // Its identity comes with it and says which of the four it replaces; others are dropped.
                auto temporary = std::make_unique<CScHeaderFooter>(nullptr);
                if (!temporary->ReadObject(device, record.nLength, context))
                    return false;
                if (CScHeaderFooter* headerFooter = score->GetHeaderFooter(temporary->GetIdentity()))
                    headerFooter->AssignFrom(temporary.get());
                return true;
            }
            if (record.nKind == ScKind::kDefPartScoreList || record.nKind == ScKind::kUsrPartScoreList) {
                CScObject* list = record.nKind == ScKind::kDefPartScoreList
                                      ? static_cast<CScObject*>(score->GetDefPartScoreList())
                                      : static_cast<CScObject*>(score->GetUsrPartScoreList());
                if (!list || !list->ReadObject(device, record.nLength, context)) {
                    if (!*partScoresFailed)
                        dropped = CMReadResult::Partial(QStringLiteral("part scores dropped"), record.nStart);
                    *partScoresFailed = true;
                }
            }
            // Unknown kinds (also a compact index outside the class table) are passed over by their length.
            return true;
        });
    walk.Merge(dropped);
    return walk;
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
        if (ApplicationMode::Get() != ApplicationMode::kNotationAlternate)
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
    if (!WriteTag(device, ScKind::kAbbreviationSection))
        return false;
    return ScStreamWriteLengthPrefixed(device, [&] {
        if (!ScStreamWriteValue<qint32>(device, names.size()))
            return false;
        for (const QString& name : names) {
            const QByteArray bytes = name.toUtf8();
            if (!ScStreamWriteValue<qint32>(device, bytes.size()))
                return false;
            if (!bytes.isEmpty() && device->write(bytes) != bytes.size())
                return false;
        }
        return true;
    });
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

namespace {

// Everything of a chunk after its length: header, class table, sections and objects.
bool WriteChunkBody(CScScore* score, QIODevice* device, CScStreamContext* stream)
{
    if (!ScStreamWriteValue<quint8>(device, stream->nFlags) ||
        !ScStreamWriteValue<quint16>(device, stream->nVersion))
        return false;
    for (unsigned char byte : stream->nHeaderBytes) {
        if (!ScStreamWriteValue<quint8>(device, byte))
            return false;
    }
    if (stream->IsCompact()) {
        const qint64 before = device->pos();
        VRObjectClassTable::WriteTable(device);
        // The table writer reports nothing: a table that did not reach the device is one byte count plus four
        // bytes per registered kind.
        if (device->pos() != before + 1 + 4 * qint64(VRObjectClassTable::GetCount()) ||
            VRObjectClassTable::GetCount() == 0)
            return false;
    }
    if (!WriteAbbreviationNames(score, device, stream))
        return false;
    if (!WriteTag(device, ScKind::kRehearsalLettersSection) ||
        !ScStreamWriteValue<qint32>(device, kLettersLength) ||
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
        if (object && !object->WriteObject(device, stream))
            return false;
    }
    return true;
}

} // namespace

bool WriteScoreChunk(CScScore* score, QIODevice* device, void* context)
{
    if (!score || !device)
        return false;
    // The backup timer writes the book while it plays: the writing tidies the book as it goes (lost ties
    // and slurs deleted, guide symbols numbered), so it waits for the column the renderer reads, as an edit
    // does.
    CScScoreLockGuard lock(score);
    if (CScPartList* partList = score->GetPartList()) {
        for (int i = 0; i < partList->GetPartCount(); ++i) {
            if (CScPart* part = partList->GetPartAt(i))
                part->CleanUpMultiNodes();
        }
    }
    if (!WriteTag(device, score->GetObjectKind()))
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

    const bool written =
        ScStreamWriteLengthPrefixed(device, [&] { return WriteChunkBody(score, device, &stream); });
    if (!written)
        return false;
    MarkSaved(score, stream.nSavedMarking);
    return true;
}

CMReadResult ReadScoreChunk(CScScore* score, QIODevice* device, int length, void*)
{
    if (!score)
        return CMReadResult::Failed(QStringLiteral("no score to read into"));
    ChunkOpening opening;
    CMReadResult result = ReadChunkOpening(score, device, length, &opening);
    if (result.IsFailed())
        return result;

    score->CreateTempArrays();
    bool partScoresFailed = false;
    result.Merge(ReadChunkObjects(score, device, &opening, &partScoresFailed));
    if (result.IsFailed()) {
        score->DeleteTempArrays();
        return result;
    }
    if (partScoresFailed)
        DiscardPartScoresAfterFailedRead(score);
    score->PostLoad(&opening.stream);
    if (CScActionManager* manager = score->GetActionManager())
        manager->SetBaseName(LoadTableString(4, 319));
    return result;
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
    ChunkOpening opening;
    if (ReadChunkOpening(nullptr, device, length, &opening).IsFailed())
        return false;
    CScStreamContext* stream = &opening.stream;
    const CMReadResult walk = ScWalkStreamRecords(
        device, opening.nChunkEnd, stream, ScRecordEnd::kSkipRest, [&](const ScStreamRecord& record) {
            if (record.nKind == ScKind::kScoreHeadInfo) {
                CScScoreHeadInfo info(nullptr);
                if (!info.ReadObject(device, record.nLength, stream))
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
            } else if (record.nKind == ScKind::kPageList) {
                // The list's own body comes first, then its sub-objects: count the pages among them.
                qint32 bodyLength = 0;
                if (!ScStreamReadValue<qint32>(device, &bodyLength) || bodyLength < 0 ||
                    bodyLength > record.GetBodyEnd() - device->pos() ||
                    !SeekTo(device, device->pos() + bodyLength))
                    return false;
                short pages = 0;
                const CMReadResult subWalk =
                    ScWalkStreamRecords(device, record.GetBodyEnd(), stream, ScRecordEnd::kSkipRest,
                                        [&](const ScStreamRecord& sub) {
                                            if (sub.nKind == ScKind::kPage && pages < 0x7FFF)
                                                ++pages;
                                            return true;
                                        });
                if (subWalk.IsFailed())
                    return false;
                if (pageCount)
                    *pageCount = pages;
            }
            return true;
        });
    return walk.IsUsable();
}
