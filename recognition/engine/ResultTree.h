#pragma once

// The recognition result tree gOcrMusicData: the engine's output for one page, a tree of plain
// records (page, systems, staves, bars, bar messages with chords and notes, lyric lines, staff
// texts, dynamics, endings, recognized texts, slurs, tremolos). The last pipeline stages build it
// from the engine's tables, the interpretation passes adjust it, and the result-to-score builder
// reads it record by record before the engine is reset.
//
// Units:
// - result unit: 1/16 of a staff space. Horizontal values and page- or system-level vertical values
//   are measured against the page's typical staff space and are always even (1/8 staff space).
// - staff row: vertical position relative to one staff in sixteenths of that staff's own spacing,
//   32 at the middle line (0 top line, 64 bottom line, larger = lower).
// - staff column: result units from the staff's left end.
// - page pixels: rows and columns of the engine's page bitmap.
//
// Records are plain structures; every array is an engine block (EngineMemory.h) owned by the record
// holding its pointer, allocated zero-filled and freed only by FreeOcrMusicData. Reserved fields keep
// their place and width: the readers copy records whole and the state dump prints them.

#include <cstdint>

// A point of the tree: row (y) first, then column (x).
struct SEMPoint
{
    int32_t y;
    int32_t x;
};

// A symbol's rectangle as found, page pixels.
struct SEMRect
{
    int32_t nLeft;
    int32_t nTop;
    int32_t nRight;
    int32_t nBottom;
};

struct SEMNote
{
    int32_t nStaffOffset; // staff of the head relative to the chord's staff
    int32_t nPitchPos;    // staff row of the head's centre
    int32_t nAccid;       // accidental code; 0 = none
    int32_t nAccidPosOffset;
    uint32_t bSignOnOtherVoice; // 1: a head two voices share in unison, its sign printed with the other chord
    int32_t nShape; // head shape 0..4; 5..12 mark a rest
    uint8_t bNormalSide;
};

struct SEMBeamInfo
{
    int32_t nID;
    int32_t nNodeCount;
    int32_t nCountOfLeft;
    int32_t nCountOfRight;
};

// Note places of one chord: every head one stem can carry on its staff. Heads a step apart reach
// from the space beyond the sixth ledger line below (the deepest the ledger search follows) to the
// same place above: the staff's nine steps plus thirteen on either side.
constexpr int kChordNoteSlots = 35;

// A chord or a rest (message kind 0).
struct SEMChord
{
    int32_t nVoice;
    uint32_t unkMember_4;
    int32_t nTupletTransform; // packed fraction, numerator low 16 bits
    int32_t nTupleID;         // -1 = none
    uint8_t bStaccato;
    uint8_t bTenuto;
    uint8_t bPause;
    uint8_t bAccent;
    int32_t nDotCount;
    int32_t nNoteCount; // used entries of notes; at most kChordNoteSlots are stored
    SEMNote notes[kChordNoteSlots];
    int32_t nFlagCount;
    SEMBeamInfo beam;
    SEMPoint FlagPos; // stem end (chord) or centre (rest): staff row, staff column
    int32_t nHeadPos; // staff row of the head farthest from the stem end
    uint8_t bVirtualStem;
    uint8_t bStemUp;
    int32_t nPadding_EC;
    int32_t nPadding_F0;
    uint8_t bMarcato;
    uint8_t bStaccatissimo;
    uint8_t bUpBow;
    uint8_t bDownBow;
    uint8_t bTrill;
    uint8_t bMordent;
    uint8_t bInvmordent;
    uint8_t bPadding_FB;
};

// Clef (message kind 1). nShape: 0 "Treble", 1 "Bass", 2 "Alto", 3 "TrebleUp8", 4 "TrebleDown8",
// 5 "Drum".
struct SEMClef
{
    int32_t nShape;
    SEMPoint posCentre; // staff row and staff column of the centre (page pixels on the way in)
    int32_t nReserved0;
    int32_t nPitchPos;
    int32_t nReserved1[3];
    SEMRect rect;
};

// Key signature (kind 2): sharps when positive, flats when negative.
struct SEMKeySign
{
    int32_t nKey;
    SEMPoint posCentre; // of the first accidental
    int32_t nReserved0;
    SEMRect rect; // encloses all its accidentals
};

// Time signature (kind 3). bShowAsAlpha (in an int-sized slot): common time (4/4) or cut time (2/2).
struct SEMTimeSign
{
    uint8_t bShowAsAlpha;
    int32_t nTopNumber;
    int32_t nBottomNumber;
    SEMPoint posCentre;
    int32_t nReserved0;
    SEMRect rect;
};

// Barline kinds of SEMBarline::nType.
enum SEMBarlineKind
{
    kBarlineSingle = 0,
    kBarlineDouble = 1,
    kBarlineLeftRepeat = 2,
    kBarlineRightRepeat = 3,
    kBarlineBackToBackRepeat = 4,
    kBarlineThinThick = 5,
    kBarlineStaffStart = 7, // at the very start of the staff; appended to the first bar, closes none
};

// Barline (kind 4).
struct SEMBarline
{
    int32_t nType;
    SEMPoint posOrigCentre; // page pixels: middle line's row at the barline's column, that column
    int32_t nLeftPos;       // result units from the staff's left end, at least 0
    int32_t nRightPos;
    int32_t nReserved;
    int32_t bInvented; // not seen but added (the closing barline at the staff's end)
};

// Message kinds of SEMMsg::nType.
enum SEMMsgKind
{
    kMsgChord = 0,
    kMsgClef = 1,
    kMsgKeySign = 2,
    kMsgTimeSign = 3,
    kMsgBarline = 4,
};

// A bar message: its kind and the payload record of that kind; the rest of the payload is zero.
struct SEMMsg
{
    int32_t nType;
    union {
        SEMChord chord;
        SEMClef clef;
        SEMKeySign keySign;
        SEMTimeSign timeSign;
        SEMBarline barline;
    } payload;
};

struct SEMBar
{
    uint32_t unkMember_0;
    int32_t nUnkMem_4;
    uint32_t unkMember_8;
    int32_t nMsgCount;
    uint32_t nMsgArraySize; // grows in steps of 2
    SEMMsg* pMsgs;
};

struct SEMLyricElement
{
    uint8_t bExtender;
    int32_t nC0;
    int32_t nC1;
    char szText[32];
    int32_t nMidc_2C;
    uint32_t unkMember_30;
    uint32_t unkMember_34;
};

struct SEMLyricLine
{
    int32_t nAbot;
    int32_t nHeight;
    int32_t nStyle;
    int32_t nElementCount;
    SEMLyricElement* pElements;
};

struct SEMText
{
    int32_t nAbot;
    int32_t nC0;
    int32_t nC1;
    int32_t nHeight;
    int32_t nStyle;
    uint8_t byUnkMem_14;
    uint32_t UnkMember_18;
    char szText[101];
};

// nType: 0 and 1 the wedge kinds; 2 "ppp" .. 9 "fff".
struct SEMDynamic
{
    int32_t nType;
    int32_t nR;
    int32_t nC;
    int32_t nC0;
    int32_t nC1;
    uint8_t abReserved[16];
};

struct SEMEnding
{
    int32_t nType;
    int32_t nR;
    int32_t nR1;
    int32_t nC;
    int32_t nC0;
    int32_t nC1;
    uint8_t abReserved[16];
};

struct SEMRecognizedText
{
    int32_t nX1;
    int32_t nY1;
    int32_t nX2;
    int32_t nY2;
    char* pText;
};

struct SEMStaff
{
    uint8_t bVoicesSplit;
    uint8_t bJoinedToBelow;
    int32_t nStaveLink; // -1: no link
    uint32_t unkMember_C;
    int32_t nTop; // result y of the top line at the staff's left end, deskewed
    int32_t nLeft;
    int32_t nWidth;
    int32_t nStaffSize; // four staff spaces of the staff's own spacing, result units
    int32_t nBarCount;
    uint32_t nBarArraySize; // grows in steps of 100
    SEMBar* pBars;
    int32_t nLyricLineCount;
    SEMLyricLine* pLyricLines;
    int32_t nTextCount;
    SEMText* pTexts;
    int32_t nDynamicCount;
    SEMDynamic* pDynamics;
    int32_t nEndingCount;
    SEMEnding* pEndings;
    int32_t nRecognizedTextCount;
    SEMRecognizedText* pRecognizedTexts;
    // A one-line staff: readers take line 2 as both its top and its bottom line.
    int32_t bOneLine;
};

struct SEMSlur
{
    SEMPoint m_ptLeftPos;
    SEMPoint m_ptRightPos;
    int32_t nRadius_10;
    int32_t nUnkMem_14;
    uint32_t unkMember_18;
    uint32_t unkMember_1C;
    uint32_t unkMember_20;
    uint32_t unkMember_24;
    uint32_t unkMember_28;
    uint32_t unkMember_2C;
    uint32_t unkMember_30;
    int32_t nUnkMem_34;
    int32_t nUnkMem_38;
    int32_t nUnkMem_3C;
};

struct SEMTremol
{
    SEMPoint ptOriLeftPos;
    SEMPoint ptOriRightPos;
    SEMPoint ptLeftPos;
    SEMPoint ptRightPos;
    int32_t nIdx;
    int32_t nKind;
    int32_t nStaffNo;
    int32_t nThick;
    int32_t nFamilyCount;
    int32_t nDirect;
};

struct SEMSystem
{
    int32_t nTop;
    int32_t nLeft;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nStaffCount;
    SEMStaff* pStaves;
    int32_t nSlurArraySize; // grows in steps of 20
    int32_t nSlurCount;
    SEMSlur* pSlurs;
    SEMTremol* pTremols;
    int32_t nTremolArraySize; // grows in steps of 20
    int32_t nTremolCount;
};

struct SEMPage
{
    int32_t nWidth;      // deskewed page, result units
    int32_t nHeight;     // deskewed page, result units
    int32_t nOrigWidth;  // page bitmap, pixels
    int32_t nOrigHeight; // page bitmap, pixels
    int32_t nSkewAngle;  // page slant, 1/1024 pixel per column
    int32_t nRowOffset;  // 22.10 pixels
    int32_t nColOffset;  // 22.10 pixels
    int32_t nSpacing;    // page's typical staff space, 22.10 pixels
    int32_t nSystemCount;
    SEMSystem* pSystems;
    char szImagefPath[260];
};

struct SEMMusicData
{
    int32_t m_nPageCount; // 0 or 1
    SEMPage* pPages;      // room for one page; null when no tree exists
    char m_szScoreTitle[256];
    int32_t m_nPreedit;
    int32_t m_nMiditempo;
    int32_t m_nMidivelocity;
    int32_t m_nMidirepeats;
    int32_t m_nMidilyrics;
};

extern thread_local SEMMusicData gOcrMusicData;

// Records handed to the builders --------------------------------------------------------------

// One note group of a bar: a stem's chord or a stemless chord or rest. The rectangle is in page
// pixels (for a stem: its top end's row and column, then its bottom end's).
struct NoteGroup
{
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
    int32_t stem;     // column-bar index; -1 without stem
    int32_t heads[kChordNoteSlots]; // note-head index of payload note k
    SEMChord payload;
};

// A barline as the bar formatting hands it over; left and right are relative to the staff's left
// end, in page pixels.
struct BarlineRecord
{
    int32_t nType;
    int32_t nRow; // not read
    int32_t nColumn;
    int32_t nLeft;
    int32_t nRight;
    int32_t nReserved;
    int32_t bInvented;
};

// Conversions from page pixels to tree units -------------------------------------------------
// Every conversion checks its pixel magnitude (< 131071) and ends the page through OcrAssert.

int PixelsToResult(int v);
int StaffColumnToResult(int nStaff, int x);
int StaffRowToResult(int nStaff, int y, int x);
SEMPoint StaffPointToResult(int nStaff, int y, int x);
// Without clamping the column at the staff's left end: texts may begin left of the staff.
SEMPoint StaffPointToResultFree(int nStaff, int y, int x);
// A staff point whose row also counts the distance of the staff below its system's first staff.
SEMPoint SystemPointToResult(int nSystem, int nStaff, int y, int x);
// A page point in the deskewed frame, in result units.
SEMPoint DeskewToResult(int nRow, int nColumn);

// Tree and page ------------------------------------------------------------------------------

void InitOcrMusicData(const char* pszTitle);
// Builds the page with one system record per system and one staff record per staff of the staff
// table. A path longer than the field holds is cut to 259 characters.
void AddOcrMusicPage(const char* pszImagePath);
// Corners are packed (x upper, y lower 32 bits): top-left, bottom-left, top-right, bottom-right.
void AddOcrMusicSystem(int nSystem, int nStaffCount, const int64_t pnCorners[4]);
void AddOcrMusicStaff(int nSystem, int k, const int64_t pnCorners[4], int nSpacing);

// Frees every array of the tree and clears the record (MIDI defaults too). Harmless on an empty tree
// and when repeated.
void FreeOcrMusicData(SEMMusicData* pData);
// A deep copy of a tree into blocks of its own, freed by FreeOcrMusicData; arrays keep their elements and
// no spare room. False, and *pCopy left empty, when the memory cannot be had.
bool CopyOcrMusicData(const SEMMusicData& source, SEMMusicData* pCopy);
// The engine's reset of the tree: frees it and zeroes the header even when no page array exists
// (an initialisation that failed half-way leaves its defaults behind).
void ResetOcrMusicData();

// The last page, system i and staff j (its position in the system) of the last page; checked.
SEMPage* GetLastOcrPage();
SEMStaff* GetOcrStaff(int nSystem, int j);
// The staff's current (last) bar; checked.
SEMBar* GetCurrentOcrBar(int nSystem, int j);

// Bars and messages --------------------------------------------------------------------------
// i is the system, j the staff's position in it. Bars are added in order along a staff: AddBar,
// its chords and signs, its barline, then FinishBar.

void GrowBars(SEMStaff* pStaff);
void GrowMsgs(SEMBar* pBar);
void AddBar(int i, int j);
void AddChordMsgs(int i, int j, const NoteGroup* pGroups, int nCount);
void AddClefMsg(int i, int j, const SEMClef& clef);
void AddKeySignMsg(int i, int j, const SEMKeySign& key);
void AddTimeSignMsg(int i, int j, const SEMTimeSign& time);
void AddBarlineMsg(int i, int j, const BarlineRecord& barline);
void AddMsgToCurrentBar(int i, int j, const SEMMsg& msg);
void AppendMsgCopy(SEMBar* pBar, const SEMMsg& msg);
// Closes the current bar: drops key changes that cannot stand, orders the messages and numbers the
// beam groups.
void FinishBar(int i, int j);

void InitChordPayload(SEMChord* pChord);
bool IsChordAllShape4(const SEMChord& chord);
// The first note's shape marks a rest.
bool IsRestShape(const SEMChord& chord);
// Column by which a message is ordered within its bar (ThrowProgError for an unknown kind).
int BarMsgColumn(const SEMMsg& msg);

// Staff texts, lyrics, dynamics, endings and slurs ----------------------------------------------
// The staff argument is a page staff index; its record is found through its system. Positions are
// page pixels; heights are 22.10 pixels. Every growth is checked: a failed allocation ends the page
// with the engine exception and leaves the tree freeable.

// A dynamic or an ending as the result passes hand it over (page pixels).
struct ResultMark
{
    int nKind; // dynamics: 0 and 1 the wedges, 2 .. 9 the letter dynamics
    int nRow;
    int nColumn;
    int nLeft;
    int nRight;
};

// Appends a lyric line and returns the staff's lyric-line count (the new line is count - 1).
int AddLyricLine(int nStaff, int nTop, int nLeft, int nBottom, int nRight, int nHeight, int nStyle);
// Appends a syllable to lyric line nLine of the staff (checked against the count). The text keeps
// at most 31 characters; the hyphen is appended only when it still fits.
void AddLyricElement(int nStaff, int nLine, int bExtender, int nLeft, int nRight, const char* pszText, int bHyphen,
                     int nCentre);
void AddStaffText(int nStaff, int nRow, int nLeft, int nRight, int nHeight, int nStyle, const char* pszText);
// Values already in tree units; the text keeps at most 100 characters.
void PushStaffText(SEMStaff* pStaff, int nAbot, int nC0, int nC1, int nHeight, int nStyle, const char* pszText);
void AddDynamic(int nStaff, const ResultMark& mark);
void AddEnding(int nStaff, const ResultMark& mark);
void AddSlur(int nStaff, int nRow1, int nColumn1, int nRow2, int nColumn2, int nRadius);

void GrowLyricLines(SEMStaff* pStaff);
void GrowLyricElements(SEMLyricLine* pLine);
void GrowStaffTexts(SEMStaff* pStaff);
void GrowDynamics(SEMStaff* pStaff);
void GrowEndings(SEMStaff* pStaff);
void GrowRecognizedTexts(SEMStaff* pStaff);
void GrowSlurs(SEMSystem* pSystem);
void InitLyricLine(SEMLyricLine* pLine);
void InitStaffText(SEMText* pText);
void InitSlurRecord(SEMSlur* pSlur);
