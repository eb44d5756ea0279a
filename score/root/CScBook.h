#pragma once

#include "foundation/io/CMReadResult.h"
#include "score/core/CScObjectList.h"

class CScPage;
class CScScore;
struct CScStreamContext;

// The top object of one open document (kind "SBOK"): an object list whose sub-objects are the document's
// scores in document order, with four texts that file lists show as the document's preview (title, credits,
// year) and a fourth that is only kept. Pages are numbered across the scores of the book.
//
// The document creates one book with no super object and deletes it with the document; deleting the book
// deletes its scores, the last one first.
class CScBook : public CScObjectList
{
    Q_OBJECT

public:
    enum Property
    {
        kPropTitle = 50,
        kPropCredits = 51,
        kPropYear = 52,
        kPropExtraText = 53,
    };

    Q_INVOKABLE explicit CScBook(CScObject* superObject = nullptr);
    ~CScBook() override;

    int GetScoreCount();
    // Null outside 0..count-1.
    CScScore* GetScoreAt(int index);
    // -1 when the score is not in the book.
    int GetScoreIndex(CScObject* score);
    void AddScore(CScObject* score);
    void InsertScoreAt(int index, CScObject* score);
    // Unlinks the score; deletes it too when asked.
    void RemoveScore(CScObject* score, bool deleteScore);

    CMString GetTitle() const { return m_title; }
    CMString GetCredits() const { return m_credits; }
    CMString GetYear() const { return m_year; }
    CMString GetExtraText() const { return m_extraText; }
    // Recorded setters.
    void SetTitle(const CMString& text);
    void SetCredits(const CMString& text);
    void SetYear(const CMString& text);
    void SetExtraText(const CMString& text);

    // Pages over all scores in score order.
    int GetPageCount();
    // The page with a book-wide index; null past the last page.
    CScPage* GetPageAt(int index);

    // Reads the first object of a document stream into the book: a whole book, a score or part score (read
    // as a score), or the header of a recognition project followed by its score, which is then marked as
    // edited in the recognition editor. Any other first object leaves the device where it was and answers
    // false; a failed read leaves what was read for the caller to discard.
    virtual bool ReadDocument(QIODevice* device, void* context);
    // What the reads of the book's scores dropped, in score order: ok when every score was read whole (or
    // none was read), partial when a score lost a part; for the message the user is shown after loading.
    CMReadResult GetReadResult();

    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    // Only the texts that are not empty; no base properties.
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    CMString* TextOf(int id);

    CMString m_title;
    CMString m_credits;
    CMString m_year;
    CMString m_extraText;
};

// The preview of a document for file lists, read from a device at the start of a document stream without
// building its scores: a score or part score gives its own title, credit line, year and page count; a book
// gives its texts and then, score by score, the pages of all its scores added up, the last score with
// texts overwriting them. Each out-place may be null. False for any other stream or a damaged one.
bool ReadProjectHeader(QIODevice* device, short* pageCount, CMString* title, CMString* credits,
                       CMString* year);
// The same walk, reading the chunk header of every score into the record (not null), which keeps the last
// score's header.
bool ReadProjectChunkHeader(QIODevice* device, CScStreamContext* record);
