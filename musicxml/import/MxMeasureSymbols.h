#pragma once

#include <functional>

#include "musicxml/import/MxDirectionVisitor.h"

#include <QHash>
#include <QMap>

#include <vector>

class CScBar;
class CScBaseNote;
class CScChordSymbolMsg;
class CScCodaMsg;
class CScGuideBar;
class CScObject;
class CScPart;
class CScScore;
class CScStaff;

// What a measure says beside its notes, read into a score that has its parts, staves and bars: directions
// (words, tempo marks, jump marks, pedal signs, octave lines, rehearsal marks), bar lines with repeats and
// endings, and harmonies with their chord frames. Marks that only need their bar are made as they are read;
// endings, octave lines and the place of jump marks wait for Finish, after the layout has given the bars
// their systems and widths.
class MxMeasureSymbols : public MxImport::MxDirectionVisitor
{
public:
    explicit MxMeasureSymbols(CScScore* score);

    // Millimetres per tenth and the printed staff size; the document's defaults when it has them.
    void SetScaling(double mmPerTenth, double staffSizeMM);
    // Reads a picture file a direction's "image" names; none is read without one.
    void SetResourceReader(std::function<bool(const QString&, QByteArray*)> reader) { m_readResource = std::move(reader); }
    // The part being read, with the score-wide index of its first staff.
    void StartPart(CScPart* part, int firstStaff);
    void StartMeasure(int measure);

    // Each reads one child of the current measure at the time (ticks) the measure has reached, divisions
    // being the part's divisions per quarter note then.
    void ReadDirection(const MxElement& direction, int time, int divisions);
    void ReadBarline(const MxElement& barline, int time);
    void ReadHarmony(const MxElement& harmony, int time);
    // A wavy line of a note's ornaments: a start opens a trill line at the note, a stop ends the open one of
    // its number (and staff) there.
    void ReadWavyLine(const MxElement& wavy, CScBaseNote* note);
    // A glissando or slide of a note's notations: a start opens one at the note, a stop ends the open one of
    // its number there, of its own staff, else of the nearest other staff of the part (a slide from one
    // hand of a piano to the other); a slide plays in semitones, a glissando in whole tones.
    void ReadGlissando(const MxElement& line, CScBaseNote* note);

    // The system distance of a system-layout: the defaults' one, then a print's own from its measure on; the
    // top system distance of the defaults or of the first measure's print.
    void ReadSystemLayout(const MxElement& systemLayout);
    // From the top margin to the first staff's top line in millimetres; below 0 when the file gives none.
    double GetFirstTopSystemDistance() const { return m_fFirstTopSystemDistance; }
    // A print of the part's measure; a system break the first part asks for (not a new page) takes the
    // system distance known then.
    void ReadPrint(const MxElement& print, bool firstPart);
    // Puts the systems that start at those breaks the system distance below the system before them; after
    // the systems are flowed, before the pages are fitted.
    void PlaceSystemBreaks();

    // Makes the endings, octave lines, hairpins and trill lines read and places the jump marks; once, after
    // the layout.
    void Finish();

    void Enter(const MxElement& element) override;
    void Leave(const MxElement& element) override;

private:
    CScBar* BarOfStaff(int partStaff, int measure) const;
    int DirectionStaff() const;
    int OffsetTicks(long divisionsOffset) const;
    int Units(double mm) const;
    // Tenths along the staff as model units, rounded: a mark's offset from the place of its time comes back
    // from a write and a read as it was, where a truncation moved it a unit each time.
    short OffsetXUnits(long tenths) const;
    // An element's relative-x in model units: how far it stands off the place of its time.
    short RelativeXUnits(const MxElement& element) const;
    int FontSizeOf(int points, int fallback) const;
    int FontSizeOf(double points, int fallback) const;
    void ImportWords(CScBar* bar);
    void ImportMetronome(CScBar* bar);
    // The pictures of the direction's types ("image") at the direction's time.
    void ImportImages(CScBar* bar, const MxElement& direction);
    void ImportJumpMarks(const MxElement& directionType);
    CScCodaMsg* AddJumpMark(CScGuideBar* column, short symbolKind, int jumpKind, const QString& label);
    void ImportPedal(const MxElement& pedal);
    // A dynamics element as a dynamic below the staff at the direction's time: the kind its letters name,
    // else a free dynamic of its letters.
    void ImportDynamics(const MxElement& dynamics);
    void ImportOctaveShift(const MxElement& shift);
    void ImportWedge(const MxElement& wedge);
    // A bracket's start or stop; a stop closes the open bracket of its number, and the pair makes an other
    // line whose sticks stand where the two ends' line-end says.
    void ImportBracket(const MxElement& bracket);
    // Dashes that carry a word on ("cresc. - - -"): a dashed line without hooks, made as a bracket line is.
    void ImportDashes(const MxElement& dashes);
    // Opens (type "start") or closes (type "stop") the bracket line of the number.
    void OpenOrCloseBracket(const QString& type, int number, int lineStyle, int end, int endTenths);
    void ImportRehearsal(const MxElement& rehearsal);
    void ImportBarStyle(const QString& style, bool left);
    void ImportRepeat(const MxElement& repeat, bool left);
    void ImportEnding(const MxElement& ending);
    void ImportFrame(const MxElement& frame, CScChordSymbolMsg* symbol);
    void MakeEndings();
    void MakeOctaveLines();
    void MakeHairpins();
    void MakeBrackets();
    void MakeTrillLines();
    void MakeGlissandi();
    void PlaceJumpMarks();

    CScScore* m_pScore;
    std::function<bool(const QString&, QByteArray*)> m_readResource;
    CScPart* m_pPart = nullptr;
    int m_nFirstStaff = 0;
    int m_nBar = -1;
    int m_nTime = 0;
    int m_nDivisions = 0;
    int m_nQuarter = 480;
    double m_fMMPerTenth = 7.0 / 40.0;
    double m_fStaffSizeMM = 6.96;
    // A measure makes at most one jump mark of a coda element.
    bool m_bCodaAllowed = false;
    // The last words of the direction being read: a later direction-type without words keeps them.
    QString m_strDirectionWords;
    int m_nSoundJump = kNoJump;
    // The direction holds a coda element, or a segno one; its jump mark is made once all its words are read.
    bool m_bDirectionCoda = false;
    bool m_bDirectionSegno = false;
    bool ImportDirectionJump();

    struct OpenShift
    {
        int measure;
        int time;
        int staff; // score-wide
        int kind;
    };
    struct OctaveLine
    {
        OpenShift start;
        int endMeasure;
        int endTime;
        short endOffsetX; // how far the stop stands off the place of its time (model units)
    };
    // Moves the heads the line covers from the pitch the file gives to the one printed.
    void LowerToPrintedPitch(CScStaff* staff, const OctaveLine& line, int semitones);
    int m_nOctaveShiftKind = 0;
    QMap<int, OpenShift> m_openShifts; // by the shift's number
    std::vector<OctaveLine> m_octaveLines;

    struct OpenWedge
    {
        int measure;
        int time;
        int staff; // score-wide
        bool diminuendo;
        bool above;
        unsigned char lineStyle; // the hairpin's pen style code
        short offsetX; // how far the start stands off the place of its time (model units)
    };
    struct Wedge
    {
        OpenWedge start;
        int endMeasure;
        int endTime;
        bool endPlaced; // the stop said how far it stands off its time
        short endOffsetX;
    };
    QMap<int, OpenWedge> m_openWedges; // by the wedge's number
    std::vector<Wedge> m_wedges;
    // A stop of the measure read before any start of its number: a file that backs up writes a hairpin's
    // stop ahead of its start when the stop's note comes first in the measure. The start later in the same
    // measure, at or before the stop's time, takes it.
    struct EarlyWedgeStop
    {
        int measure;
        int time;
        bool endPlaced;
        short endOffsetX;
    };
    QMap<int, EarlyWedgeStop> m_earlyWedgeStops; // by the wedge's number

    struct OpenBracket
    {
        int measure;
        int time;
        int staff; // score-wide
        bool above;
        int startEnd;     // -1 a stick pointing up, 1 down, 0 none
        int stickTenths;  // the end-length, 0 when not given
        int lineStyle;    // a pen style code
    };
    struct Bracket
    {
        OpenBracket start;
        int endMeasure;
        int endTime;
        int stopEnd;
    };
    QMap<int, OpenBracket> m_openBrackets; // by the bracket's number
    std::vector<Bracket> m_brackets;

    struct TrillLine
    {
        CScBaseNote* from;
        CScBaseNote* to;
    };
    // Open wavy lines by staff * 16 + number: a part's staves number their lines apart.
    QMap<int, CScBaseNote*> m_openWavyLines;
    std::vector<TrillLine> m_trillLines;
    struct GlissandoLine
    {
        CScBaseNote* from;
        CScBaseNote* to;
        unsigned char playMode;
        bool solid;
        QString label;
    };
    // Open glissandi and slides by staff * 16 + number, each kind apart: the start note, straight or not,
    // the text.
    struct OpenGlissando
    {
        CScBaseNote* from = nullptr;
        bool solid = false;
        QString label;
        int measure = 0;
        int time = 0;
    };
    QMap<int, OpenGlissando> m_openGlissandi;
    // Stops of the current measure that closed nothing when read: a line from a lower staff up to a note of
    // an upper one later in the measure has its stop read first. By the key of their own staff.
    struct EarlyStop
    {
        int key;
        CScBaseNote* to;
        int time;
    };
    std::vector<EarlyStop> m_earlyGlissandoStops;
    std::vector<GlissandoLine> m_glissandi;

    struct Ending
    {
        int firstStaff;
        int firstMeasure;
        int lastMeasure;
        QString number;
        QString printed; // the label the file prints over the bracket, empty when it gives none
        bool discontinue;
    };
    int m_nEndingFirstBar = -1;
    QString m_endingPrinted;
    std::vector<Ending> m_endings;

    struct JumpMark
    {
        CScCodaMsg* mark;
        bool atStart; // a sign read before the measure's notes marks the measure's start
        int time;     // a sign's time in the measure, its direction's offset counted in; -1 for words
    };
    std::vector<JumpMark> m_jumpMarks;

    // The part that made each mark of a bar column. A file repeats its rehearsal, tempo and jump marks in
    // every part, where one mark of the column already stands over all its staves: a part does not make a
    // mark that an earlier part made in the same column.
    QHash<const CScObject*, const CScPart*> m_columnMarkParts;
    bool MadeByAnotherPart(CScGuideBar* column, const std::function<bool(CScObject*)>& same) const;

    double m_fSystemDistance = -1.0; // millimetres; below 0 none read
    double m_fFirstTopSystemDistance = -1.0;  // millimetres; below 0 none read
    QMap<int, double> m_systemBreakDistances; // measure that starts a system -> distance above it
};
