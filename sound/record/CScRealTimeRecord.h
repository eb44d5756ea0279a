#pragma once

#include <QPointer>

#include <vector>

class CScBar;
class CScNoteHead;
class CScScore;
class CScStaff;

// One recorded event, later one note or rest piece. Times are ticks from the start of the bar at a play
// position (an index into the score's play order). The message is packed status | data1 << 8 | data2 << 16.
struct GUESSITEM
{
    // Flag bits.
    static constexpr unsigned short kTiedOn = 0x0001;
    static constexpr unsigned short kRest = 0x0010;

    unsigned nMessage = 0;
    // The note-off that ended the note, 0 until paired.
    unsigned nEndMessage = 0;
    int nStartTick = 0;
    // Start before quantising minus the quantised start; the same for the end.
    int nStartError = 0;
    int nEndError = 0;
    int nStartPosition = 0;
    int nEndTick = 0;
    int nEndPosition = 0;
    unsigned short nFlags = 0;
    int nPaired = 0;
};

// The one real-time recording of the process, used on the GUI thread only: the editor's timer appends the
// events the MIDI input received (AddEvent), and when playback stops Convert turns them into notation of the
// recorded staff: controllers and other channel messages become MIDI-event symbols at their exact ticks, the
// notes are paired, quantised to the grid, cut at bar lines and beat groups, rounded to beats, laid out as
// chords and rests in the score's current voice, tied across the cuts, and tied pairs that one note value
// expresses are merged back. Every change goes into the caller's edit transaction.
class CScRealTimeRecord
{
public:
    explicit CScRealTimeRecord(CScScore* score);
    virtual ~CScRealTimeRecord();

    static CScRealTimeRecord* Get();
    // Makes the recording for the score when none exists; answers the one in force.
    static CScRealTimeRecord* Create(CScScore* score);
    static void Release();

    CScScore* GetScore() const { return m_pScore.data(); }
    // Score-wide number of the recorded staff; -1 until the record command sets it.
    int GetRecordStaff() const { return m_nRecordStaff; }
    void SetRecordStaff(int staff) { m_nRecordStaff = staff; }
    // The first and last play positions playback reached while recording (-1 before the first).
    void NotePlayPosition(int position);
    int GetFirstReachedPosition() const { return m_nFirstReached; }
    int GetLastReachedPosition() const { return m_nLastReached; }

    // One event as the input stored it: play position, ticks into its bar, absolute time (not kept), status
    // and data bytes. Nothing is interpreted here.
    void AddEvent(int position, int offset, int time, unsigned char status, unsigned char data1,
                  unsigned char data2);
    // Writes the recording into the staff between the first and last play positions (inclusive) on the grid
    // of the index (5: sixteenths). Leaves the items that were written.
    void Convert(CScStaff* staff, int firstPosition, int lastPosition, int gridIndex);

    int GetGridTicks() const { return m_nGridTicks; }
    // Ticks of note value 1 (whole) to 9 (256th).
    int GetValueTicks(int type) const { return type >= 1 && type <= 9 ? m_aDurations[type] : 0; }
    const std::vector<GUESSITEM>& GetItems() const { return m_items; }

    // The passes of the conversion, in the order Convert runs them (public for the tests of each).
    void SetRange(CScStaff* staff, int firstPosition, int lastPosition, int gridIndex);
    // Every pass over the list, from the MIDI-event symbols to the empty bars: what is left are the note and
    // rest pieces that CreateNotes writes.
    void PrepareItems();
    void CreateMIDIEventMsgs();
    void PairNoteEvents();
    void QuantizeItems();
    void SortItems();
    void SplitAtBarLines();
    void RoundDurationsToBeats();
    void CutAtNextOnset();
    void SeparateUnequalChordNotes();
    void InsertRests();
    void SplitAtBeats();
    void MergeShortRests();
    void FillEmptyBars();
    void CreateNotes();
    void TieSplitNotes();
    void MergeTiedChords(CScStaff* staff, int firstPosition, int lastPosition);

    static int GetRoundingBeatCount(int numerator);
    static int GetSplitBeatCount(int numerator);
    // Takes the next note value off a remaining duration (ticks): its type and dots; answers the ticks taken.
    int TakeNoteValue(CScBar* bar, int* remaining, bool minimal, unsigned char* type, unsigned char* dots);

private:
    CScBar* BarAtPosition(int position) const;
    int NominalAt(int position) const;
    int FindNextOnset(int index) const;
    int CountOnsets(int position, int windowStart, int windowEnd, int* first, int* stop) const;
    void SetGridIndex(int gridIndex);
    int WrittenVoice() const;

    QPointer<CScScore> m_pScore;
    int m_nWholeNoteTicks = 1920;
    CScStaff* m_pStaff = nullptr;
    int m_nGridIndex = 4;
    int m_nGridTicks = 240;
    int m_nFirstPosition = -1;
    int m_nLastPosition = -1;
    int m_aDurations[10] = {};
    std::vector<GUESSITEM> m_items;
    std::vector<CScNoteHead*> m_tieList;

    int m_nRecordStaff = -1;
    int m_nFirstReached = -1;
    int m_nLastReached = -1;
};
