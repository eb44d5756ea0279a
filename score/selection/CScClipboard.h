#pragma once

#include "foundation/core/CMPoint.h"
#include "score/selection/CPtrConvertor.h"

#include <QByteArray>
#include <QVector>

class QIODevice;
class CMPtrArray;
class CScBar;
class CScGuideMsgAlias;
class CScObject;
class CScObjectList;
class CScPage;
class CScPart;
class CScPartList;
class CScScore;
class CScSelectRangeItem;
class CScStaff;

// One destination staff of a paste, kept as the data of the paste's edit action so that the action's
// completion repeats the same staff paste in every part score that shows the edited score.
struct CScPasteInfo
{
    // 1 bar-wise (CScStaff::PasteBarsFrom), 0 note-flow (CScStaff::PasteNotesAt).
    unsigned char nKind = 0;
    CScStaff* pSource = nullptr; // a staff of the temporary score, alive until the action has ended
    CScStaff* pDestination = nullptr;
    int nBar = 0;
    int nTime = 0;
    bool bContent = false;
    bool bVoiceOnly = false;
    bool bFlag3 = false;
    bool bFlag4 = false;
    QVector<CScObject*> createdObjects;
    // Bar-column symbols that travel with the pasted bars (objects of the edited score, not owned).
    QVector<CScObject*> columnSymbols;
};
using CScPasteInfoList = QVector<CScPasteInfo*>;

// The clipboard handler of one score. Copied notation travels through the system clipboard as the entry
// "Score Doc Ver 3": a ten-byte header (selection kind "CAll", "CPag", "CRan" or "CIdv", a content flag, a
// voice byte, the kind "SDOC") and the length of a complete temporary score written by the score chunk
// writer (docs/clipboard.md has the byte layout). Only this program reads it; any other program can put data
// of that name on the clipboard, so the reader takes nothing on trust: a payload whose header, kind or length
// does not agree with the bytes present, or whose score does not read whole, pastes nothing and changes
// nothing.
//
// A paste is one undo step ("Past"), preceded by a second ("AOBE") when bars had to be appended for it.
// Everything runs on the GUI thread.
class CScClipboard
{
public:
    static const char* const kMimeFormat;
    static constexpr int kHeaderSize = 14;

    // Mode 0 works with the system clipboard proper, mode 1 with the windowing system's selection (what
    // a middle click pastes in other programs); where the platform has no selection, mode 1 finds nothing
    // to paste and its copies go nowhere.
    explicit CScClipboard(CScScore* score, int mode = 0);
    virtual ~CScClipboard();
    CScClipboard(const CScClipboard&) = delete;
    CScClipboard& operator=(const CScClipboard&) = delete;

    void SetOptionNotePaste(bool on) { m_bOptionNotePaste = on; }
    void SetMouseGlobalPos(CMPoint point) { m_ptMouse = point; }

    // Whether the system clipboard (mode 1: the selection) holds an entry of our format (the payload is not
    // looked at).
    static bool HasScoreData(int mode = 0);
    // The selection's payload onto the system clipboard, replacing what was there (also with an empty
    // payload when nothing is selected).
    void Copy();
    // Writes the payload of the selection; nothing when nothing is selected.
    void WriteSelection(QIODevice* device);
    // The selection's payload as bytes.
    QByteArray CopyToBytes();
    // Pastes the clipboard's payload: at the selection (its bar, its earliest note), or at the caret.
    void Paste(bool atCaret);
    // Pastes a payload held in memory, as Paste does with the clipboard's. False when the payload was refused.
    bool PasteBytes(const QByteArray& payload, bool atCaret);
    // Duplicates the selection at a point (page coordinates of the view) without touching the system
    // clipboard: the selected notes go into the caret bar, the free objects of the page to the point.
    void CopyAndPasteAt(CMPoint point);
    // Whether the notes of the clipboard's payload have room at the target.
    bool CanPasteNotes();

    // The header check of a payload: kind, the "SDOC" code and a body length that ends exactly where the
    // bytes end. An empty payload is no payload.
    static bool IsValidPayload(const QByteArray& payload);

    // What the copy filter passes (also used by the staff pastes).
    bool IsCopyable(CScObject* object);
    static bool IsPageTextKind(unsigned char textKind);
    unsigned char GetVoiceByte() const { return m_nVoiceByte; }
    unsigned char GetContentFlag() const { return m_nContentFlag; }

private:
    // ---- copy
    CScScore* CreateTempScore();
    void CopySettingsInto(CScScore* temp);
    CScScore* BuildRangeScore();
    CScScore* BuildObjectScore();
    void WriteRangeKind(QIODevice* device, int kind);
    void WriteObjectSelection(QIODevice* device, const QVector<CScObject*>& objects);
    void CopyRangeItem(CScScore* temp, CScSelectRangeItem* item, int firstStaff);
    // An alias of a copied bar, with the symbol it shows copied into the clipboard's column of that index.
    void CopyColumnSymbolAlias(CScScore* temp, CScGuideMsgAlias* alias, CScBar* to, int column);
    void CopyPageObject(CScScore* temp, CScObject* object);
    void AttachCopy(CScObject* source, CScObjectList* container);
    void TrackVoice(CScObject* copy);
    void CopyMeasureRest(CScObject* source, CScObject* copy);
    void AlignToFirstNote(CScPartList* partList);
    void WriteTail(QIODevice* device, CScScore* temp);

    // ---- paste
    bool ReadAndPaste(const QByteArray& payload, bool asAction, bool atCaret);
    CScScore* ReadTempScore(const QByteArray& payload);
    qint64 GetBarsToAdd(CScScore* temp, int kind, bool atCaret);
    int GetBarsNeededForRange(CScScore* temp, bool atCaret);
    qint64 GetBarsNeededForObjects(CScScore* temp, bool atCaret);
    // The first bar and count (range copies) or bar and time (note copies) of a repeat paste, kept on the
    // score for the presses that follow.
    CScBar* GetFirstRepeatTargetForRange(bool atCaret);
    CScBar* GetFirstRepeatTargetForObjects(bool atCaret, int* time);
    CScBar* GetTargetBar(bool caretOnly);
    CScPage* GetTargetPage(bool caretOnly);
    int GetPasteTime(bool atCaret);
    void PasteRange(CScScore* temp, bool atCaret);
    void PasteObjects(CScScore* temp, bool atCaret);
    // A copied page: its bars as a range, then its page objects on the target page.
    void PastePage(CScScore* temp);
    void PastePageObjects(CScScore* temp, CScPage* target, bool skipMultiBarAliases);
    void PasteObjectsAtPoint(CScScore* temp);
    void AddPasteRecord(unsigned char kind, CScStaff* source, CScStaff* destination, int bar, int time,
                        bool content, bool voiceOnly, bool flag3, CMPtrArray* created);

    CScScore* m_pScore = nullptr;
    CPtrConvertor m_map;
    bool m_bDuplicateMode = false;
    CMPoint m_ptMouse;
    unsigned char m_nContentFlag = 0;
    unsigned char m_nVoiceByte = 9;
    CScPasteInfoList* m_pPasteRecords = nullptr;
    bool m_bOptionNotePaste = false;
    int m_nKind = 0;
    int m_nMode = 0;
};
