#pragma once

#include "score/core/CScObject.h"

#include <memory>
#include <vector>

class CMFraction;

// One message of a rhythm pattern. Positions and lengths are in 1/1024 of the bar, so that a pattern fits
// bars of any length.
struct _MidiMsg
{
    short nStaff = 0;       // index of the pattern staff whose channel plays it
    short nBar = 0;         // pattern bar, 0 to bar count - 1
    short nPos = 0;         // start in the bar
    short nLength = 0;      // length of a note; 0 for other messages
    unsigned char byStatus = 0; // 0x90 note, 0xB0 controller, 0xC0 program change...; the channel is the staff's
    short nData1 = 0;       // key, controller number, or the patch id of a program change
    unsigned char byData2 = 0;  // velocity, controller value
    unsigned char byData3 = 0;  // release velocity, kept and not played
};

// One accompaniment staff of a rhythm pattern.
struct _STAFFINFO
{
    unsigned char byVolume = 0;
    unsigned char byChannel = 0;     // 0 to 15; 9 the drum channel
    short nProgram = 0;              // patch id of the staff's sound; -1 on the drum channel
    unsigned char byTranspose = 0;   // semitones (two's complement) added to every key of a non-drum staff
};

// An accompaniment pattern placed at a time in a bar (kind "Rhyt"): messages for one or more accompaniment
// staves spread over a number of pattern bars, with one record per staff. The keys are written on C; playback
// maps them to the chord symbol in force. On the screen the symbol shows only the pattern's name; it is
// never printed, nor shown in the scan layout or a locked score. It comes from streams, the clipboard and
// copies; the pattern loader fills one from a pattern file, and no command places one.
//
// Stream: tag 50 the name (when not empty), 51 the size percent (int16, always), 52 the bar count (int32,
// always), 53 the messages (int16 count, 13 bytes each, when any), 54 the staff records (int16 count, 5 bytes
// each, when any); then the base's tags. Streams before version 1024 held the programs as one-byte presets.
class CScRhythmMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropName = 50,
        kPropSizePercent = 51,
        kTagBarCount = 52,
        kTagMessages = 53,
        kTagStaffInfos = 54,
    };
    // Streams older than this stored programs as preset numbers of one byte.
    static constexpr unsigned short kPatchIdVersion = 1024;

    Q_INVOKABLE explicit CScRhythmMsg(CScObject* superObject = nullptr);
    ~CScRhythmMsg() override;

    int GetBarCount() const { return m_nBarCount; }
    int GetMidiMsgCount() const { return static_cast<int>(m_arrMidiMsg.size()); }
    // Null out of range.
    _MidiMsg* GetMidiMsg(int index) const;
    int GetStaffInfoCount() const { return static_cast<int>(m_arrStaffInfo.size()); }
    _STAFFINFO* GetStaffInfo(int index) const;
    // The symbol takes ownership of the record.
    void AddMidiMsg(_MidiMsg* message);
    void AddStaffInfo(_STAFFINFO* info);
    void RemoveAllPatternData();
    // No bars or no message: playback plays nothing for it.
    bool IsEmpty() const { return m_nBarCount == 0 || m_arrMidiMsg.empty(); }

    CMString GetName() const { return m_strName; }
    // Recorded; an equal text or size changes nothing.
    void SetName(const QString& name);
    void SetSizePercent(short percent);
    int GetSizePercent() override { return m_nSizePercent; }

    // Attaches the symbol to a bar at a point of the bar's frame, its time snapped to the beat grid or to a
    // nearer note.
    void PlaceInBar(CScBar* bar, CMPoint point);
    // A bar holds one rhythm pattern per time position: before the pattern's copy joins the container, what
    // stands there at its time goes (recorded). Nothing for another kind of pattern.
    static void DeleteRhythmsAtTimeOf(CScObject* container, CScObject* pattern);
    // Only on the screen, in the notation layout, drawn in full, in a score that is not locked.
    bool IsShown(CMDC* dc, CScScore* score);
    void DrawName(CMDC* dc, CScScore* score);

    // Fills the pattern from a score file of the pattern folder; tempo and bar time receive the first
    // column's tempo mark and time signature when the score has them. False when the file cannot be opened,
    // its name would leave the pattern folder, or it holds no score.
    bool LoadPattern(const QString& name, int* tempo, CMFraction* barTime);
    // The same for a score at hand: the pattern's staves are its staves, its bars the pattern's bars.
    void LoadPatternFromScore(CScScore* score, int* tempo, CMFraction* barTime);
    // The folder pattern files are looked up in.
    static QString GetPatternFolder();

    CMRect GetBoundRect() override;
    void Draw(CMDC* dc, CScScore* score) override;
    short HitPart(CMDC* dc, QPoint* point) override;
    // While placed from a palette a click makes the symbol in the bar under the pointer (on a chord symbol:
    // at its time, 96 units above it), replacing one at the same time.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // Dragged in a bar of the music, the symbol snaps to the beat grid (or a nearer note) as a nudge does, so
    // that where it is dropped is a time the pattern can start at.
    void DragMoveTo(CScScore* score, CMPoint target, int modifiers, int mode) override;
    // Whether the place a drag left the symbol at lies near a staff of its page, so that a drop there finds
    // a bar; beyond every staff, or anchored to the page, it does not.
    bool IsOverAStaff();
    // "ChSS" rescales the vertical offset; "OffX"/"OffY" move and snap it again; "SymZ" the size percent.
    int SetAttribute(int code, int value, void* data) override;
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    bool ReadMessages(QIODevice* device, bool oldForm);
    bool ReadStaffInfos(QIODevice* device, bool oldForm);
    // After a read: old program changes lose their channel nibble to a staff index; every melodic staff takes
    // the program its messages set before its first note.
    void FixUpPrograms(bool oldForm);
    void ReplaceAfterNudge();
    // Where a placement click puts the prototype: with a chord symbol under the point, else on the grid.
    void PlaceForClick(CScBar* bar, CMPoint local);

    CMString m_strName;
    short m_nSizePercent = 100;
    int m_nBarCount = 1;
    std::vector<std::unique_ptr<_MidiMsg>> m_arrMidiMsg;
    std::vector<std::unique_ptr<_STAFFINFO>> m_arrStaffInfo;
    CMRect m_rcText;
};
