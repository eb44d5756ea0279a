/*
 * Keeps the scores of one document as the children of a list object, along with four texts of its
 * own, and reads such a document from a stream. A full read looks at the kind and length that open
 * the stream: a book goes to the list's reader, while a single score, bare or behind a project
 * header, becomes a child of this book. The four texts share one lookup by id, and the same ids
 * serve as stream tags. Two free functions at the end walk a document without building its scores,
 * handing each score chunk to a callback.
 */
#include "score/root/CScBook.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreChunk.h"

#include <QIODevice>

#include <functional>

namespace {

// The header that opens the project entry of a recognition project; the score follows it.

int StringKindOf(void* context)
{
    // Without a context the result is 0, the form in which CMString::Read is then asked to read
    // the text.
    auto* streamContext = static_cast<CScStreamContext*>(context);
    return streamContext ? streamContext->nHeaderBytes[1] : 0;
}

bool SkipBytes(QIODevice* device, qint32 length)
{
    // The length comes from the stream, so a negative one or one beyond the remaining bytes is
    // refused before the device moves.
    if (length < 0 || length > ScStreamBytesLeft(device))
        return false;
    // A sequential device cannot seek, so its bytes are read past; a short skip counts as failure.
    if (device->isSequential())
        return device->skip(length) == length;
    return device->seek(device->pos() + length);
}

} // namespace

CScBook::CScBook(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kBook);
}

CScBook::~CScBook()
{
    // The later scores go first; the list's own destructor then deletes the first one.
    for (int i = GetScoreCount() - 1; i >= 1; --i) {
        // Counting down keeps the remaining indices valid as the list shrinks. Each score is taken
        // out without being deleted, so the list no longer refers to it when it goes.
        CScObject* score = GetSubObjectAt(i);
        RemoveSubObject(score, false);
        delete score;
    }
}

int CScBook::GetScoreCount()
{
    return GetSubObjectCount();
}

CScScore* CScBook::GetScoreAt(int index)
{
    // Null also when the child at this index is not a score, which is why the loops over the
    // scores test the result.
    return qobject_cast<CScScore*>(GetSubObjectAt(index));
}

int CScBook::GetScoreIndex(CScObject* score)
{
    return score ? GetSubObjectIndex(score) : -1;
}

void CScBook::AddScore(CScObject* score)
{
    if (score)
        AddSubObject(score);
}

void CScBook::InsertScoreAt(int index, CScObject* score)
{
    if (score)
        InsertSubObjectAt(index, score);
}

void CScBook::RemoveScore(CScObject* score, bool deleteScore)
{
    RemoveSubObject(score, deleteScore);
}

CMString* CScBook::TextOf(int id)
{
    // Setting, reading and writing properties all find their member here, and null means the id
    // belongs to the base class.
    switch (id) {
    case kPropTitle:
        return &m_title;
    case kPropCredits:
        return &m_credits;
    case kPropYear:
        return &m_year;
    case kPropExtraText:
        return &m_extraText;
    default:
        return nullptr;
    }
}

void CScBook::SetTitle(const CMString& text)
{
    ChangeMember<CMString>(this, kPropTitle, m_title, text);
}

void CScBook::SetCredits(const CMString& text)
{
    ChangeMember<CMString>(this, kPropCredits, m_credits, text);
}

void CScBook::SetYear(const CMString& text)
{
    ChangeMember<CMString>(this, kPropYear, m_year, text);
}

void CScBook::SetExtraText(const CMString& text)
{
    ChangeMember<CMString>(this, kPropExtraText, m_extraText, text);
}

int CScBook::GetPageCount()
{
    int count = 0;
    for (int i = 0; i < GetScoreCount(); ++i) {
        if (CScScore* score = GetScoreAt(i))
            count += score->GetPageCount();
    }
    return count;
}

CScPage* CScBook::GetPageAt(int index)
{
    if (index < 0)
        return nullptr;
    for (int i = 0; i < GetScoreCount(); ++i) {
        CScScore* score = GetScoreAt(i);
        if (!score)
            continue;
        const int pages = score->GetPageCount();
        if (index < pages)
            return score->GetPage(index);
        // The index now counts from the first page of the next score. With scores of 3 and 2
        // pages, index 4 becomes 1, which is the second page of the second score.
        index -= pages;
    }
    return nullptr;
}

bool CScBook::ReadDocument(QIODevice* device, void* context)
{
    if (!device)
        return false;
    // Remembered so that a stream of a foreign kind is handed back at the place where it was
    // received.
    const qint64 start = device->pos();
    qint32 kind = 0;
    qint32 length = 0;
    ScStreamReadValue<qint32>(device, &kind);
    ScStreamReadValue<qint32>(device, &length);

    if (kind == ScKind::kBook)
        return CScObjectList::ReadObject(device, length, context);

    bool fromProject = false;
    if (kind == ScKind::kProjectHeader) {
        // The project header carries the recognition project's pages, which the notation side does not use.
        if (!SkipBytes(device, length)) {
            device->seek(start);
            return false;
        }
        kind = 0;
        length = 0;
        ScStreamReadValue<qint32>(device, &kind);
        ScStreamReadValue<qint32>(device, &length);
        if (kind != ScKind::kScore)
            return false;
        fromProject = true;
    } else if (kind != ScKind::kScore && kind != ScKind::kPartScore) {
        device->seek(start);
        return false;
    }

    // A part score read on its own becomes a plain score of the document.
    auto* score = qobject_cast<CScScore*>(CreateScObject(&CScScore::staticMetaObject, this));
    if (!score)
        return false;
    // The score joins the list before its body is read, so after a failed read the book still
    // holds it, and the return value alone tells of the failure.
    AddScore(score);
    if (fromProject)
        score->SetEditedInOCR(true);
    return score->ReadObject(device, length, context);
}

CMReadResult CScBook::GetReadResult()
{
    CMReadResult result;
    for (int i = 0; i < GetScoreCount(); ++i) {
        if (CScScore* score = GetScoreAt(i))
            result.Merge(score->GetReadResult());
    }
    return result;
}

void CScBook::SetProperty(int id, const void* value)
{
    // For a text id, value must point to a CMString; its content is copied into the member.
    if (CMString* text = TextOf(id)) {
        *text = *static_cast<const CMString*>(value);
        return;
    }
    CScObjectList::SetProperty(id, value);
}

bool CScBook::ReadProperty(QIODevice* device, char tag, void* context)
{
    // A plain char may be signed, so the cast keeps tags above 127 from turning into negative ids.
    if (CMString* text = TextOf(static_cast<unsigned char>(tag)))
        return text->Read(device, StringKindOf(context));
    return CScObjectList::ReadProperty(device, tag, context);
}

bool CScBook::WriteProperties(QIODevice* device, void*)
{
    // The loop relies on the text ids being consecutive from title to extra text, each with a case
    // in TextOf, since the pointer is used untested. An empty text writes no tag at all.
    for (int id = kPropTitle; id <= kPropExtraText; ++id) {
        const CMString* text = TextOf(id);
        if (text->GetLength() > 0 && (!device->putChar(static_cast<char>(id)) || !text->Write(device)))
            return false;
    }
    return true;
}

namespace {

// Reads one score chunk (device after its kind and length) and adds its pages to the count given.
using ScoreChunkReader = std::function<bool(QIODevice* device, int length, short* pageCount)>;

bool WalkDocumentScores(QIODevice* device, short* pageCount, CMString* title, CMString* credits,
                        CMString* year, const ScoreChunkReader& readScore)
{
    if (!device)
        return false;
    qint32 kind = 0;
    quint32 length = 0;
    if (!ScStreamReadValue<qint32>(device, &kind) || !ScStreamReadValue<quint32>(device, &length))
        return false;
    // A lone score has no book around it, so the callback receives the caller's page count
    // directly and no book texts are stored.
    if (kind == ScKind::kScore || kind == ScKind::kPartScore)
        return readScore(device, static_cast<int>(length), pageCount);
    if (kind != ScKind::kBook)
        return false;

    // A temporary book that only takes in the texts; no score is added to it here.
    CScBook book;
    // The chunk length counts from here, texts included, so the end is measured from this position
    // and not from where the texts stop.
    const qint64 start = device->pos();
    // The book's own texts: without a stream context they are read as 16-bit units.
    if (!book.ReadBody(device, nullptr))
        return false;
    if (title)
        *title = book.GetTitle();
    if (credits)
        *credits = book.GetCredits();
    if (year)
        *year = book.GetYear();
    if (pageCount)
        *pageCount = 0;
    const qint64 end = start + static_cast<qint64>(length);
    // Texts that ran beyond the stated length mean the chunk is inconsistent.
    if (device->pos() > end)
        return false;
    while (device->pos() < end) {
        qint32 scoreKind = 0;
        qint32 scoreLength = 0;
        if (!ScStreamReadValue<qint32>(device, &scoreKind) ||
            !ScStreamReadValue<qint32>(device, &scoreLength))
            return false;
        const qint64 at = device->pos();
        short scorePages = 0;
        // A negative length would send the seek below backwards, so it ends the walk.
        if (scoreLength < 0 || !readScore(device, scoreLength, &scorePages))
            return false;
        if (pageCount)
            *pageCount = static_cast<short>(*pageCount + scorePages);
        // The callback may stop anywhere inside its chunk, so the next one is found from the
        // length alone: a body at 100 with length 40 puts the next header at 140.
        if (!device->seek(at + scoreLength))
            return false;
    }
    return true;
}

} // namespace

bool ReadProjectHeader(QIODevice* device, short* pageCount, CMString* title, CMString* credits,
                       CMString* year)
{
    return WalkDocumentScores(
        device, pageCount, title, credits, year, [&](QIODevice* scoreDevice, int length, short* scorePages) {
            // The same text pointers that received the book's texts go on to every score's
            // preview.
            return ReadScoreChunkPreview(scoreDevice, length, scorePages, title, credits, year);
        });
}

bool ReadProjectChunkHeader(QIODevice* device, CScStreamContext* record)
{
    if (!record)
        return false;
    // The null arguments make the walk skip texts and page totals; the one record is passed to
    // each score chunk in turn.
    return WalkDocumentScores(
        device, nullptr, nullptr, nullptr, nullptr,
        [&](QIODevice* scoreDevice, int, short*) { return ReadScoreChunkHeader(scoreDevice, record); });
}
