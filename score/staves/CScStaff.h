#pragma once

#include "score/core/CScObjectList.h"
#include "score/staves/CInstrumentRangeList.h"

#include <QVector>

class CMPtrArray;
class CPtrConvertor;
class CScBar;
class CScBarList;
class CScPart;
class CScPercInfoList;
class CScStaffNameList;
class CScStaffNameMsg;
class CScSystemStaff;

// The record of attribute "DrLy": a system staff, the group move's syllables in its bars (the record owns
// the array) and the distance.
struct CScLyricDragRecord
{
    CScSystemStaff* pSystemStaff = nullptr;
    CMPtrArray* pLyrics = nullptr;
    CMPoint ptOffset;

    CScLyricDragRecord() = default;
    CScLyricDragRecord(const CScLyricDragRecord&) = delete;
    CScLyricDragRecord& operator=(const CScLyricDragRecord&) = delete;
    ~CScLyricDragRecord();
};

// One staff of a part (kind "STAI"), a sub-object of its part; staves run top to bottom. The staff owns its
// bars through the embedded bar list (bar i belongs to column i of the part list) and keeps a pointer array
// of the same bars for indexed access. It also owns its staff names and its percussion map. Pages show a
// staff only through system staves.
//
// Stream form: own tags, then the base tags; sub-objects "BARS" (always first), "STNS", "PERL", which the
// reader puts back into the embedded members, then any chain sub-objects.
class CScStaff : public CScObjectList
{
    Q_OBJECT

public:
    enum Property
    {
        kPropClefTypeNewScore = 50,
        kPropStaffType = 51,
        kPropConnectBrace = 52,      // connection index 2
        kPropConnectBracket = 53,    // connection index 1
        kPropConnectSubBracket = 54, // connection index 3
        kPropConnectBarLine = 55,    // connection index 0
        kPropConnectDotted = 56,     // connection index 4
        kPropVolume = 57,
        kPropChannel = 58,
        kPropPan = 59,
        kPropSpecialMode = 60,
        kPropDisplayRate = 61,
        kPropChannelByte2 = 62,
        kPropTransposeInCopy = 63,
        kPropChannelByte3 = 64,
        kPropTransposeDiatInCopy = 66,
        kPropConnectQuarterBracket = 67, // connection index 5
        kPropMuteFlag = 68,
        kPropInstrumentRanges = 0x45, // the whole range list, as one recorded value
    };

    // Staff types.
    enum StaffType : unsigned char
    {
        kTypeNormal = 0,
        kTypeDrum1 = 1,
        kTypeDrum2 = 2,
        kTypeRhythm = 3,
        kTypeNumber = 4,
        kTypeTablature = 5,
        kTypeNormal2 = 6,
        kTypeDrumMap = 7,
    };

    // Connection indexes and marker values.
    static constexpr int kConnectionCount = 6;
    enum ConnectionMarker : unsigned char
    {
        kConnectNone = 0,
        kConnectStart = 1,
        kConnectPass = 2,
        kConnectStop = 3,
        kConnectSingle = 4,
    };

    // Flag bits: 8..12 view modes (bit n = view mode n), 13 shows bar-level symbols.
    static constexpr unsigned int kFlagGuideMsgShow = 1u << 13;
    enum ViewMode : unsigned char
    {
        kViewHideStartClef = 8,
        kViewHideKeySign = 9,
        kViewHideTimeSign = 10,
        kViewLeftBarLine = 11,
        kViewHideStaffLines = 12,
    };

    static constexpr int kDrumChannel = 9;

    Q_INVOKABLE explicit CScStaff(CScObject* superObject);
    ~CScStaff() override;

    // Tree and numbering. Staff numbers are score-wide (0-based) in part order.
    CScPart* GetPart();
    int GetStaffIndexInPart();
    int GetStaffNo();
    CScStaff* GetNextStaff();
    CScStaff* GetPrevStaff();
    // The staff's system staff in system i of the first page that holds a system, or null.
    CScSystemStaff* GetSystemStaffOfFirstPage(int i);

    // Bars.
    CScBarList* GetBarList() const { return m_pBarList; }
    // Bar i of the pointer array (i is the bar's column); null out of range.
    CScBar* GetBarAt(int index);
    int GetBarCount();
    // Where the lyric editor steps to from a place of a verse: the first chord or syllable of the verse after
    // (before) the time in the bar, else the first (last) one of the following (preceding) bars whatever its
    // time. Null when the bar is not one of this staff's or nothing follows (precedes).
    CScObject* FindNextLyricStop(CScBar* bar, int time, int verse);
    // The group move's syllables of one of the staff's system staves ("DrLy"): each goes by the distance along
    // its verse line, into the bar of that system staff it reaches.
    void DragLyrics(CScLyricDragRecord* record);
    CScObject* FindPrevLyricStop(CScBar* bar, int time, int verse);
    // Appends n bars (recorded), each linked to the guide staff's column of its index when that exists and
    // taking key, time, clef and flags of the previous last bar; a final bar line moves to the new last bar.
    void AddBars(int count);
    // Inserts count bars before bar index (index = bar count appends); they copy the attributes of the bar
    // before them (afterPrevious) or after them. Recorded.
    void InsertBars(int index, int count, bool afterPrevious);
    // Removes bars [first, first + count) (recorded deletion, kept for undo).
    void DeleteBars(int first, int count);
    // Rebuilds the bar pointer array from the bar list. The bar list also marks the array stale whenever its
    // chain changes (undo and redo included), and the next query rebuilds it.
    void RebuildBarArray();
    void InvalidateBarArray() { m_bBarArrayValid = false; }
    // For each bar index of the other staff: view attributes, bar lines, flags and time signature.
    void CopyBarAttributes(CScStaff* other);

    // Pastes from a staff of a clipboard score (CScStaff_Paste.cpp), recorded in the caller's transaction.
    // Bar-wise: source bar i replaces the current voice's objects and the objects without voice of bar
    // firstBar + i (every object when no voice is current); in voice-only mode only the current voice's
    // notes are pasted and a bar whose source has none stays as it is. Time positions are kept, pasted notes
    // take the current voice when one is chosen, and with transpose they are re-spelled from the source
    // staff's transposition in copy to this staff's part's. Unlinked connector copies are deleted and the
    // bars laid out again. created is filled with the system-wide symbols made (none: those live in the
    // columns, which a staff paste does not touch).
    void PasteBarsFrom(CScStaff* source, int firstBar, bool voiceOnly, CMPtrArray* created, bool transpose,
                       bool flag);
    // Note-flow: the objects of the source's bar 0 flow in from bar barIndex at time on, into the following
    // bars by their time positions; each note or rest replaces the notes and rests of its voice that start
    // inside its span. A note that does not fit in the bar it falls into stops the paste there (the score's
    // noSpaceForNotes is emitted); what was pasted stays. Answers the last bar written (the bar reached when
    // it stopped); null without the start bar. flag3 and flag: no pastes of this program set them.
    CScBar* PasteNotesAt(CScStaff* source, CPtrConvertor* map, int barIndex, int time, bool content,
                         bool voiceOnly, bool flag3, CMPtrArray* created, bool transpose, bool flag);
    // Whether a note of a duration placed at a time in a bar of this staff ends within the bar.
    static bool HasRoomForDuration(CScBar* bar, int time, int duration);

    // Type, views, size.
    unsigned char GetStaffType() const { return m_nStaffType; }
    // Recorded. With setChannel a drum type takes channel 9 and leaving the drum types resets the channel.
    void SetStaffType(unsigned char type, bool setChannel);
    bool CanChangeStaffType(unsigned char type) const;
    // When allowed: the type (with the drum channel rule) and the clef of every bar for the new type (drum
    // 13, number 16, tablature 15, otherwise the clef for a new score). record false changes without records.
    void ChangeStaffType(unsigned char type, bool record);
    bool IsDrumStaff() const;
    // Type 0 or 4 (whether the part has key signatures at all is the part's question).
    bool HasKeySign() const;
    bool GetViewMode(unsigned char mode) const;
    void SetViewMode(unsigned char mode, bool on);
    virtual short GetStaffValue61() { return m_nDisplayRate; }
    void SetStaffValue61(int rate);
    // Sets the display rate and scales the symbols of the staff's bars with it: their offsets are model units
    // at the size they were placed at, while the notes stand in staff steps of the current size.
    void ChangeDisplayRate(int rate);
    int GetSizePercent() override;
    // Line space in model units for a bar (or the staff as a whole for -1): the score's line space scaled by
    // the display rate, always even and at least 2.
    int GetStaffHeightPt(int bar);
    void ResetClefs();
    void SetAllClefs(int clef);
    unsigned char GetClefTypeNewScore() const { return m_nClefTypeNewScore; }
    void SetClefTypeNewScore(unsigned char clef);

    // Connections (index 0 bar line, 1 bracket, 2 brace, 3 sub-bracket, 4 dotted line, 5 quarter bracket).
    unsigned char GetStaffConnection(int index) const;
    void SetStaffConnection(int index, int value);
    unsigned char GetChannelParam(int index) const { return GetStaffConnection(index); }
    void SetChannelParam(int index, int value) { SetStaffConnection(index, value); }
    unsigned char GetConnection(int index) const { return GetStaffConnection(index); }
    void SetConnection(int index, int value) { SetStaffConnection(index, value); }
    unsigned char GetConnectionState(int index) const { return GetStaffConnection(index); }
    void DetachConnections();
    void RepairConnections();

    // Playback.
    unsigned char GetStaffChannelNo() const { return m_nChannel; }
    // The channel the staff sounds on: its own with an output device of its own channels, else its part's
    // automatic channel (its own while the part has none).
    int GetPlayChannelNo(bool ownChannels);
    // The program (sound index) of the staff's part; 0 when the staff has no part.
    int GetPartProgramNo();
    // The channel messages in force at a time of a bar, as new play events (CScPlayEvent, owned by the caller)
    // appended to the list: a program change to the part's program, then on other than drum staves the
    // program changes and controllers of the bar's MIDI-event symbols up to the time, in bar order. A note
    // preview sends them before its keys, so that a note sounds as playback would sound it there.
    void CollectChannelEvents(int barNo, int time, QVector<void*>* list);
    void SetStaffChannelNo(unsigned char channel, bool record);
    int GetVolume() const { return m_nVolume; }
    void SetVolume(int volume);
    int GetPan() const { return m_nPan; }
    void SetPan(int pan);
    int GetPlayPan() const { return m_nPan + 64; }
    unsigned char GetChannelByte2() const { return m_nChannelByte2; }
    unsigned char GetChannelByte3() const { return m_nChannelByte3; }
    void SetChannelByte2(unsigned char value);
    void SetChannelByte3(unsigned char value);
    // The same value on this staff and on every other staff of the part list that plays on the same channel
    // (its channel number), each change recorded; the program is set on the staves' parts
    // (CScStaff_ChannelSetters.cpp).
    void SetProgramOnChannel(int program);
    void SetPanOnChannel(int pan);
    void SetChannelByte2OnChannel(int value);
    void SetChannelByte3OnChannel(int value);
    void SetVolumeOnChannel(int volume);
    unsigned char GetSpecialMode() const { return m_nSpecialMode; }
    void SetSpecialMode(unsigned char mode);
    bool GetMuteFlag() const { return m_bMuteFlag; }
    void SetMuteFlag(bool on);
    bool IsRealPlay() const { return m_bRealPlay; }
    void SetRealPlay(bool on) { m_bRealPlay = on; }
    short GetTransposeInCopy() const { return m_nTransposeInCopy; }
    short GetTransposeDiatInCopy() const { return m_nTransposeDiatInCopy; }
    void SetTransposeInCopy(char semitones) { m_nTransposeInCopy = semitones; }
    void SetTransposeDiatInCopy(char steps) { m_nTransposeDiatInCopy = steps; }

    // Staff names.
    CScStaffNameList* GetStaffNameList() const { return m_pStaffNameList; }
    CScStaffNameMsg* AddStaffName(const CMString& line1, const CMString& line2, const CMString& line3,
                                  const CMString& line4, short align, short lineGap,
                                  const CMString& abbreviation, int extraMode);
    CScStaffNameMsg* FindOrAddStaffName(const CMString& line1, const CMString& line2, const CMString& line3,
                                        const CMString& line4, short align, short lineGap);
    CScStaffNameMsg* GetStaffNameAt(int index);
    int GetStaffNameCount();
    // The first name's four lines joined by blanks; empty without a name.
    CMString GetStaffName();
    // First non-empty full name of the staff names, trimmed; else "Staff " + (staff number + 1).
    CMString GetDisplayName();
    void RemoveExtraStaffNames();

    // Voices, bar-level symbols, percussion.
    int GetMaxVoice();
    bool IsGuideMsgShow();
    void SetGuideMsgShow(bool on);
    CScPercInfoList* GetPercInfoList() const { return m_pPercInfoList; }
    // A small clef at the end of every bar after which the clef in force changes, where none stands yet; bars
    // hidden in between (under a multi-bar rest) take the coming clef (CScStaff_ClefChanges.cpp).
    void AddClefChangeSymbols();

    // Instrument ranges: bars startBar..endBar (from 1) sound as a catalogue instrument. Adding and removing
    // refuse an empty name and bars outside 1..GetBarCount() or inverted; adding also refuses a range sharing a
    // bar with one held. Each change is recorded in the open edit action.
    bool AddInstrumentRange(const QString& name, int startBar, int endBar);
    bool RemoveInstrumentRange(const QString& name, int startBar, int endBar);
    QList<CInstrumentRange> GetInstrumentRangesInBars(int fromBar, int toBar) const;
    CInstrumentRangeList GetInstrumentRanges() const { return m_instrumentRanges; }
    int GetInstrumentRangeCount() const { return m_instrumentRanges.GetCount(); }
    // The catalogue patch of the range holding bar index (from 0); -1 when no range holds it or its name has
    // no patch.
    int GetInstrumentPatchAtBar(int index) const;

    // CScObject and CScObjectList operations.
    int SetAttribute(int code, int value, void* data) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    bool WriteSubObjects(QIODevice* device, void* context) override;
    bool ReadSubObject(QIODevice* device, int kind, int length, void* context) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    void CopyData(CScObject* other) override;
    // The bars hang on the staff through its bar list, which is no sub-object: both walks take it in.
    void RenumberObjectID(short id, bool clear) override;
    bool HasDuplicateObjectIDs() override;

private:
    static int ConnectionProperty(int index);

    CScBarList* m_pBarList = nullptr;
    CScStaffNameList* m_pStaffNameList = nullptr;
    CScPercInfoList* m_pPercInfoList = nullptr;
    QVector<CScBar*> m_arBars;
    bool m_bBarArrayValid = true;

    unsigned char m_nClefTypeNewScore = 1;
    unsigned char m_nStaffType = kTypeNormal;
    unsigned char m_nConnections[kConnectionCount] = {0, 0, 0, 0, 0, 0};
    unsigned char m_nVolume = 100;
    unsigned char m_nChannel = 0;
    signed char m_nPan = 0;
    unsigned char m_nSpecialMode = 0;
    short m_nDisplayRate = 100;
    unsigned char m_nChannelByte2 = 0;
    unsigned char m_nChannelByte3 = 0;
    short m_nTransposeInCopy = 0;
    short m_nTransposeDiatInCopy = 0;
    bool m_bMuteFlag = false;
    CInstrumentRangeList m_instrumentRanges;
    bool m_bRealPlay = true;
    // Set while the reader fills the embedded members, so that a second "BARS", "STNS" or "PERL" fails.
    bool m_bReadBars = false;
    bool m_bReadNames = false;
    bool m_bReadPerc = false;
};
