#include "SamplePageComposer.h"

#include "SampleHandGlyphs.h"
#include "SampleRandom.h"

#include <QMap>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Music-font code points (see resources/fonts/glyph-map.tsv).
enum : ushort
{
    kPercussionClef = 0xF023,
    kFClef = 0xF024,
    kCClef = 0xF025,
    kGClef = 0xF026,
    kTenuto = 0xF02C,
    kTimeDigit0 = 0xF030,
    kCutTime = 0xF03A,
    kCommonTime = 0xF03B,
    kBarThin = 0xF03E,
    kBarDouble = 0xF040,
    kBarFinal = 0xF041,
    kBarRepeatStart = 0xF042,
    kBarRepeatEnd = 0xF043,
    kBarRepeatBoth = 0xF044,
    kStaccato = 0xF04E,
    kStaccatissimo = 0xF050,
    kAccent = 0xF055,
    kUpBow = 0xF05C,
    kMarcatoDown = 0xF05D,
    kMarcatoUp = 0xF05E,
    kFermataUp = 0xF063,
    kFermataDown = 0xF064,
    kDownBow = 0xF065,
    kPedal = 0xF06B,
    kPedalStar = 0xF06C,
    kSmallSharpAbove = 0xF06F,
    kSmallFlatAbove = 0xF070,
    kSmallNaturalAbove = 0xF071,
    kTrill = 0xF073,
    kTrillSharp = 0xF074,
    kTrillFlat = 0xF075,
    kMordent = 0xF077,
    kMordentLong = 0xF078,
    kMordentLower = 0xF079,
    kTurn = 0xF07D,
    kTupletDigit1 = 0xF080,
    kCoda = 0xF08B,
    kOttava = 0xF08C,
    kSegno = 0xF08E,
    kDot = 0xF0A7,
    kSharp = 0xF0A9,
    kFlat = 0xF0AA,
    kNatural = 0xF0AB,
    kDoubleSharp = 0xF0AC,
    kDoubleFlat = 0xF0AD,
    kRestBreve = 0xF0B3,
    kRestHalf = 0xF0B4,
    kRestWhole = 0xF0B5,
    kRestQuarter = 0xF0B6,
    kRestEighth = 0xF0B7,
    kGraceSlash = 0xF0BD,
    kFlagUp8 = 0xF0BF,
    kFlagDown8 = 0xF0C5,
    kFingerDigit0 = 0xF0D0,
    kHeadWhole = 0xF0D7,
    kHeadHalf = 0xF0D8,
    kHeadBlack = 0xF0D9,
    kOctaveEight = 0xF0F7,
    kOctaveFifteen = 0xF0F8,
    kOttavaFifteen = 0xF0F9,
};

// Dynamics, as letters of SampleGlyphs::Letter.
const char* const kDynamics[] = {"p",  "pp",  "ppp", "mp",  "mf",  "f",  "ff", "fff",
                                 "sf", "sfz", "fz",  "rfz", "sfp", "fp", "rf"};
constexpr int kDynamicCount = sizeof(kDynamics) / sizeof(kDynamics[0]);

// Head kinds.
enum HeadKind
{
    kFilled,
    kOpen,
    kWhole,
    kSmall,
    kSmallOpen,
    kHeadKinds
};
const char* const kHeadLabels[kHeadKinds] = {"head.filled", "head.open", "head.whole", "head.small",
                                             "head.small.open"};
constexpr double kSmallScale = 0.7; // grace and cue notes

// Flag values 1 (8th) .. 5 (128th): name, and where the flag glyph's origin lies from the stem tip, in glyph
// units (one staff height = 1000), for up and down stems.
const char* const kFlagNames[6] = {"", "8th", "16th", "32nd", "64th", "128th"};
const int kFlagUpOffset[6] = {0, 875, 875, 1000, 1250, 1375};
const int kFlagDownOffset[6] = {0, 875, 875, 1125, 1375, 1500};

// Accidentals.
const ushort kAccidentalCodes[] = {kSharp, kFlat, kNatural, kDoubleSharp, kDoubleFlat};
const char* const kAccidentalLabels[] = {"acc.sharp", "acc.flat", "acc.natural", "acc.dsharp", "acc.dflat"};
constexpr int kAccidentalCount = 5;

// Rests: code, label, and the staff position (half spaces above the bottom line) of the glyph's origin.
struct RestForm
{
    ushort nCode;
    const char* pszLabel;
    int nPosition;
};
const RestForm kRests[] = {
    {kRestBreve, "rest.breve", 4},     {kRestWhole, "rest.whole", 6}, {kRestHalf, "rest.half", 4},
    {kRestQuarter, "rest.quarter", 4}, {kRestEighth, "rest.8th", 4},  {0xF0B8, "rest.16th", 2},
    {0xF0B9, "rest.32nd", 2},          {0xF0BA, "rest.64th", 0},      {0xF0BB, "rest.128th", 0}};
constexpr int kRestCount = sizeof(kRests) / sizeof(kRests[0]);

// Marks at a note: code, label, side (+1 above, -1 below, 0 opposite the stem) and a small accidental set
// above the mark (a turn's).
struct NoteMark
{
    ushort nCode;
    const char* pszLabel;
    const char* pszClass;
    int nSide;
    ushort nAbove = 0;
};
const NoteMark kMarks[] = {{kStaccato, "art.staccato", "Articulation", 0},
                           {kStaccatissimo, "art.staccatissimo", "Articulation", 1},
                           {kAccent, "art.accent", "Articulation", 0},
                           {kTenuto, "art.tenuto", "Articulation", 0},
                           {kMarcatoUp, "art.marcato.up", "Articulation", 1},
                           {kMarcatoDown, "art.marcato.down", "Articulation", -1},
                           {kUpBow, "art.upbow", "Articulation", 1},
                           {kDownBow, "art.downbow", "Articulation", 1},
                           {kFermataUp, "fermata.up", "Fermata", 1},
                           {kFermataDown, "fermata.down", "Fermata", -1},
                           {kTrill, "orn.trill", "Articulation", 1},
                           {kTrillFlat, "orn.trill.flat", "Articulation", 1},
                           {kTrillSharp, "orn.trill.sharp", "Articulation", 1},
                           {kTurn, "orn.turn", "Articulation", 1},
                           {kTurn, "orn.turn.flat", "Articulation", 1, kSmallFlatAbove},
                           {kTurn, "orn.turn.sharp", "Articulation", 1, kSmallSharpAbove},
                           {kTurn, "orn.turn.natural", "Articulation", 1, kSmallNaturalAbove},
                           {kMordent, "orn.mordent", "Articulation", 1},
                           {kMordentLong, "orn.mordent.double", "Articulation", 1},
                           {kMordentLower, "orn.mordent.lower", "Articulation", 1}};
constexpr int kMarkCount = sizeof(kMarks) / sizeof(kMarks[0]);

// Signs above or below the staff, on their own; a second glyph set on right after the first, touching it (a
// pedal mark released at once). A volta bracket (code 0) is drawn.
struct StaffSign
{
    ushort nCode;
    const char* pszLabel;
    const char* pszClass;
    bool bBelow;
    ushort nNext = 0;
};
const StaffSign kSigns[] = {{kCoda, "sign.coda", "Marker", false},
                            {kSegno, "sign.segno", "Marker", false},
                            {kOttava, "octave.8va", "OttavaSegment", false},
                            {kOttavaFifteen, "octave.15ma", "OttavaSegment", false},
                            {kPedal, "pedal.ped", "PedalSegment", true},
                            {kPedalStar, "pedal.star", "PedalSegment", true},
                            {kPedal, "pedal.ped.star", "PedalSegment", true, kPedalStar},
                            {0, "volta", "Volta", false}};
constexpr int kSignCount = sizeof(kSigns) / sizeof(kSigns[0]);

// Clefs: glyph, label, staff position of the glyph's origin, octave figure (0 none, 8 or 15) and its side.
struct ClefForm
{
    ushort nCode;
    const char* pszLabel;
    int nOriginPosition;
    int nOctave;
    bool bOctaveAbove;
    int nKeyShift; // staff positions of the key signature relative to the G clef's
};
const ClefForm kClefs[] = {{kGClef, "clef.treble", 0, 0, false, 0},
                           {kFClef, "clef.bass", 0, 0, false, -2},
                           {kCClef, "clef.alto", 0, 0, false, -1},
                           {kCClef, "clef.tenor", 2, 0, false, 1},
                           {kPercussionClef, "clef.percussion", 0, 0, false, 0},
                           {kGClef, "clef.treble.8vb", 0, 8, false, 0},
                           {kGClef, "clef.treble.8va", 0, 8, true, 0},
                           {kGClef, "clef.treble.15ma", 0, 15, true, 0},
                           {kFClef, "clef.bass.8vb", 0, 8, false, -2},
                           {kFClef, "clef.bass.8va", 0, 8, true, -2}};
constexpr int kClefCount = sizeof(kClefs) / sizeof(kClefs[0]);

// Key signatures on the G clef: staff positions of the sharps and the flats in order.
const int kSharpPositions[7] = {8, 5, 9, 6, 3, 7, 4};
const int kFlatPositions[7] = {4, 7, 3, 6, 2, 5, 1};

// Time signatures: numerator, denominator (0/0 common time, 0/1 alla breve).
struct TimeForm
{
    int nTop;
    int nBottom;
};
const TimeForm kTimes[] = {{4, 4}, {3, 4}, {2, 4},  {6, 8}, {0, 0}, {0, 1}, {3, 8},   {2, 2},  {5, 4},
                           {7, 8}, {9, 8}, {12, 8}, {3, 2}, {6, 4}, {5, 8}, {12, 16}, {10, 4}, {1, 4}};
constexpr int kTimeCount = sizeof(kTimes) / sizeof(kTimes[0]);

// Whether two time signatures (indices into kTimes, -1 none) give one metre: common time is 4/4, alla breve
// 2/2.
bool SameMetre(int nFirst, int nSecond)
{
    if (nFirst < 0 || nSecond < 0)
        return false;
    auto metre = [](int n) {
        const TimeForm& time = kTimes[n];
        return time.nTop != 0 ? time : time.nBottom == 0 ? TimeForm{4, 4} : TimeForm{2, 2};
    };
    const TimeForm a = metre(nFirst), b = metre(nSecond);
    return a.nTop == b.nTop && a.nBottom == b.nBottom;
}

// Bar lines and their labels.
struct BarForm
{
    ushort nCode;
    const char* pszLabel;
};
const BarForm kBars[] = {{kBarThin, "bar.single"},          {kBarDouble, "bar.double"},
                         {kBarFinal, "bar.final"},          {kBarRepeatStart, "bar.repeat.start"},
                         {kBarRepeatEnd, "bar.repeat.end"}, {kBarRepeatBoth, "bar.repeat.both"}};

// What one step of a staff draws. Fields left at kChance are chosen when the item is drawn.
constexpr int kChance = -100;
enum ItemKind
{
    kNoteItem,
    kBeamItem,
    kRestItem,
    kChordItem,
    kTieItem,
    kGraceItem,
    kDynamicItem,
    kHairpinItem,
    kTextItem,
    kSignItem,
    kBarItem,
    kClefItem,
    kTimeItem,
    kItemKinds
};
struct ItemPlan
{
    ItemKind kind = kNoteItem;
    int nHead = kChance;
    int nFlag = kChance;
    int nAccidental = kChance; // -1 none
    int nDots = kChance;
    int nMark = kChance;   // -1 none
    int nFinger = kChance; // -1 none
    int nPosition = kChance;
    int nStem = kChance; // 1 up, -1 down
    int nLevels = kChance;
    int nTuplet = kChance; // 0 none
    int nBracket = kChance; // tuplets: -1 no bracket, 0 a bracket
    int nClear = kChance;   // eighth and quarter rests: 0 in the staff, 1 clear of it, 2 clear and dotted
    int nIndex = kChance;  // rest, dynamic, sign, bar form; hairpin 0 cresc, 1 dim
};

QString ShapeKey(const QString& descriptor)
{
    // FNV-1a, 64 bits; ten hex digits as the corpus uses.
    uint64_t nHash = 0xCBF29CE484222325ULL;
    for (char c : descriptor.toUtf8()) {
        nHash ^= static_cast<uint8_t>(c);
        nHash *= 0x100000001B3ULL;
    }
    return QString::number(nHash >> 24, 16).rightJustified(10, QLatin1Char('0')).right(10);
}

// Share of the pages copied by hand.
constexpr double kHandShare = 0.25;

// Labels whose drawing a hand-copied page replaces (see SampleHand).
bool HandDrawn(const QString& label)
{
    return label == QLatin1String("acc.sharp") || label == QLatin1String("acc.flat") ||
           label == QLatin1String("acc.natural") || label == QLatin1String("rest.quarter") ||
           label == QLatin1String("rest.quarter.dotted") || label == QLatin1String("rest.8th") ||
           label == QLatin1String("rest.half") || label == QLatin1String("rest.whole") ||
           label.startsWith(QLatin1String("dyn."));
}

struct StaffFrame
{
    int nIndex = 0;
    bool bOneLine = false;
    double dBottom = 0; // staff position 0 (the bottom line; for a one-line staff two spaces below its line)
    double dLeft = 0;
    double dRight = 0;
    double dAboveFree = 0; // x from which the room above / below the staff is free
    double dBelowFree = 0;
};

class Composer
{
public:
    Composer(const SampleGlyphs& glyphs, uint64_t nSeed, SampleHandChoice hand, bool bEngraved)
        : m_glyphs(glyphs), m_random(nSeed), m_nSeed(nSeed), m_handChoice(hand), m_bEngraved(bEngraved)
    {
    }

    ComposedPage Run(int nDpi, int nWidth, int nHeight, double dSpace);
    // Metered music: draws the bars of score that fit on the page, system by system, and drops the others
    // from it, so that it holds exactly what is printed.
    ComposedPage RunMusic(int nDpi, int nWidth, int nHeight, double dSpace, SampleMusicScore* pScore);
    // A hairpin over the system between a piano's two staves and a pedal line below them, from xStart.
    void PianoLines(const QVector<StaffFrame>& staves, double xStart, SampleRandom& random);
    // A hairpin under each of a quartet's staves, over a stretch of the system from xStart, where string
    // parts print their swells: in the room between two staves that lyrics take in a song.
    void QuartetHairpins(const QVector<StaffFrame>& staves, double xStart, SampleRandom& random);
    bool m_bMusicLines = false;
    bool m_bSong = false; // the first staff a voice's, the piano's two below it
    bool m_bQuartet = false;
    bool m_bBrackets = false; // see SampleMusicExtras
    bool m_bHeavy = false;

private:
    // A quartet's bracket: a thick stroke left of the system line at xLine from yTop to yBottom, its ends
    // hooked to the right over the staves.
    void SystemBracket(double xLine, double yTop, double yBottom);
    // The stream the marks of a quartet's notes come from (with lines only), else none: a stream of its own,
    // so that the music stays that of the seed.
    SampleRandom* m_pNoteMarks = nullptr;
    // The page's size and style, drawn from the page's stream before anything else.
    void SetUpPage(int nDpi, int nWidth, int nHeight, double dSpace);
    // Geometry ------------------------------------------------------------------------------------------
    double Y(const StaffFrame& staff, int nPosition) const
    {
        return staff.dBottom - std::round(nPosition * m_dSpace / 2.0);
    }
    double SnapX(double x) const { return std::round(x); }
    double SnapY(double y) const { return m_dFraction + std::round(y - m_dFraction); }
    QRectF GlyphBox(ushort nCode, double dScale = 1.0) const
    {
        QRectF box = m_glyphs.MusicBox(nCode);
        double k = m_dUnit * dScale;
        return QRectF(box.left() * k, box.top() * k, box.width() * k, box.height() * k);
    }
    QPainterPath Glyph(ushort nCode, double x, double y, double dScale = 1.0, double dScaleX = 1.0) const
    {
        QTransform transform;
        transform.translate(x, y);
        transform.scale(m_dUnit * dScale * dScaleX, m_dUnit * dScale);
        QPainterPath path = transform.map(MusicOutline(nCode));
        path.setFillRule(Qt::WindingFill);
        return path;
    }
    // The outline a glyph is drawn from: on a hand-copied page the hand drawing of the glyphs that have one.
    QPainterPath MusicOutline(ushort nCode) const
    {
        return m_page.style.bHand ? m_hand.value(nCode, m_glyphs.Music(nCode)) : m_glyphs.Music(nCode);
    }
    // A dynamic letter of the page's design, or of the page's hand.
    QPainterPath LetterOutline(QChar c) const
    {
        return m_page.style.bHand ? m_handLetters.value(c) : m_glyphs.Letter(m_page.style.nLetterDesign, c);
    }
    // An outline in music-font units (a digit or letter design) at (x, y), scaled like a glyph and turned by
    // dAngle degrees counter-clockwise about its ink centre.
    QPainterPath Design(const QPainterPath& unit, double x, double y, double dScale, double dScaleX,
                        double dAngle = 0) const
    {
        const QPointF centre = unit.boundingRect().center();
        QTransform transform;
        transform.translate(x, y);
        transform.scale(m_dUnit * dScale * dScaleX, m_dUnit * dScale);
        transform.translate(centre.x(), centre.y());
        transform.rotate(-dAngle);
        transform.translate(-centre.x(), -centre.y());
        QPainterPath path = transform.map(unit);
        path.setFillRule(Qt::WindingFill);
        return path;
    }
    QRectF DesignBox(const QPainterPath& unit, double dScale, double dScaleX) const
    {
        const QRectF box = unit.boundingRect();
        const double kx = m_dUnit * dScale * dScaleX, ky = m_dUnit * dScale;
        return QRectF(box.left() * kx, box.top() * ky, box.width() * kx, box.height() * ky);
    }
    // The last element added grows by dSpaces beyond the page's weight.
    void Thicken(double dSpaces) { m_page.elements.last().dOwnStrokeSpaces = dSpaces; }
    // The origin that puts the glyph's ink centre at (cx, cy), on the pixel grid.
    QPointF CentredOrigin(ushort nCode, double cx, double cy, double dScale = 1.0) const
    {
        QRectF box = GlyphBox(nCode, dScale);
        return QPointF(SnapX(cx - box.center().x()), SnapY(cy - box.center().y()));
    }
    static QPainterPath Rect(double x0, double y0, double x1, double y1)
    {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addRect(
            QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)), QPointF(std::max(x0, x1), std::max(y0, y1))));
        return path;
    }
    QPainterPath Stroke(const QPainterPath& line, double dWidth, Qt::PenCapStyle cap = Qt::FlatCap) const
    {
        QPainterPathStroker stroker;
        stroker.setWidth(dWidth);
        stroker.setCapStyle(cap);
        stroker.setJoinStyle(Qt::MiterJoin);
        QPainterPath path = stroker.createStroke(line);
        path.setFillRule(Qt::WindingFill);
        return path;
    }
    // A curve from a to b, bulging by dHeight (down when positive), thickest in the middle.
    QPainterPath Curve(QPointF a, QPointF b, double dHeight, double dThickness) const;

    // dThinnest: the narrowest stroke of the element in pixels (0: that of a music glyph).
    void Add(const char* pszLabel, const QString& cls, const QPainterPath& path, const QString& descriptor,
             double dThinnest = 0);
    void AddGlyph(const char* pszLabel, const QString& cls, ushort nCode, QPointF origin, double dScale = 1.0,
                  double dScaleX = 1.0);

    // Items ---------------------------------------------------------------------------------------------
    ItemPlan ChanceItem();
    void Resolve(ItemPlan& item, const StaffFrame& staff);
    double Place(const ItemPlan& item, StaffFrame& staff, double x);
    // dScale below 1 draws a changed clef's small form, on the line its full form marks.
    double Clef(StaffFrame& staff, double x, int nClef, double dScale = 1.0);
    double KeySignature(StaffFrame& staff, double x, int nCount, bool bSharps, int nShift);
    double TimeSignature(StaffFrame& staff, double x, int nTime);
    double BarLine(StaffFrame& staff, double x, int nForm);
    // Engraved music: the right end of a bar line at x, drawn or not; and a bar line drawn through the
    // staves from top to bottom, each stroke one line of ink.
    double BarRight(const StaffFrame& staff, double x, int nForm) const;
    void JoinedBarLine(const StaffFrame& top, const StaffFrame& bottom, double x, int nForm);
    // One note or chord. Returns the right end of what it drew; fills the stem end and head box.
    struct NoteResult
    {
        double dRight = 0;
        double dHeadLeft = 0;
        double dHeadWidth = 0;
        double dTop = 0;    // highest ink of head and stem
        double dBottom = 0; // lowest
    };
    NoteResult Note(StaffFrame& staff, double x, int nHead, QVector<int> positions, int nStem, int nFlag,
                    int nAccidental, int nDots, int nMark, int nFinger);
    // nBracket: -1 no bracket, 0 a bracket open around the number.
    double Beam(StaffFrame& staff, double x, int nLevels, int nTuplet, int nBracket, int nStem, int nCount,
                bool bSlur);
    double TupletHook(const StaffFrame& staff, double yLine, bool bUp) const;
    // One printed line of a beam of nLevels lines from (xa, yA) to (xb, yB) along its outer edge, dThick
    // thick (negative: upward from the edge), a symbol of its own as the corpus truth counts beams.
    void BeamLine(const QString& label, double xa, double yA, double xb, double yB, double dThick, double dSlope,
                  int nLevels, double dBeam);
    // Metered music: a beamed group of single heads whose origins stand at xs, with nLevels[i] beams over
    // note i (a line of the second level runs over the notes that have two), stems up or down, and the
    // number 3 of a triplet beyond the beam.
    double BeamedGroup(StaffFrame& staff, const QVector<double>& xs, const QVector<int>& positions,
                       const QVector<int>& accidentals, const QVector<int>& levels, bool bUp, int nTuplet);
    // A bar's natural width (before the system is justified) and its notes drawn from x over dWidth.
    double MusicBarWidth(const SampleMusicBar& bar, int nBarTicks) const;
    // A piano's brace, its tips at xRight, from yTop to yBottom.
    void Brace(double xRight, double yTop, double yBottom);
    void DrawMusicBar(QVector<StaffFrame>& staves, const SampleMusicBar& bar, int nBarTicks, double x,
                      double dWidth);
    double Rest(StaffFrame& staff, double x, int nRest, int nClear);
    double Dynamic(StaffFrame& staff, double x, int nDynamic);
    double Hairpin(StaffFrame& staff, double x, bool bCrescendo);
    double Text(StaffFrame& staff, double x, bool bLyrics);
    double Sign(StaffFrame& staff, double x, int nSign);
    double Volta(StaffFrame& staff, double x, double cy);
    void Ledgers(const StaffFrame& staff, double x0, double x1, int nPosition);
    int ChancePosition(const StaffFrame& staff);
    // Moves the marks set above or below the staff (dynamics, hairpins, words, signs) clear of the notes they
    // stand over or under, by whole pixels so their rasters do not change.
    void SettleOutsideMarks(int nStaffFirst);
    struct OutsideMark
    {
        int nFirst;
        int nEnd;
        bool bBelow;
    };
    QVector<OutsideMark> m_outside;
    QVector<ItemPlan> CoverageList();

    const SampleGlyphs& m_glyphs;
    SampleRandom m_random;
    uint64_t m_nSeed;
    SampleHandChoice m_handChoice;
    bool m_bEngraved = false;
    ComposedPage m_page;
    double m_dSpace = 0;
    double m_dUnit = 0;      // pixels per glyph unit (1000 per staff height)
    double m_dFraction = 0;  // fractional pixel of every staff position
    double m_dLineWidth = 1; // whole pixels
    double m_dStemWidth = 1;
    QString m_styleKey;
    // A hand-copied page's drawings, in music-font units, made once per page.
    QHash<ushort, QPainterPath> m_hand;
    QHash<QChar, QPainterPath> m_handLetters;
};

QPainterPath Composer::Curve(QPointF a, QPointF b, double dHeight, double dThickness) const
{
    QPointF d = b - a;
    QPointF outer1 = a + d * 0.25 + QPointF(0, dHeight * 4.0 / 3.0);
    QPointF outer2 = a + d * 0.75 + QPointF(0, dHeight * 4.0 / 3.0);
    double dInner = dHeight - (dHeight > 0 ? dThickness : -dThickness);
    QPointF inner1 = a + d * 0.25 + QPointF(0, dInner * 4.0 / 3.0);
    QPointF inner2 = a + d * 0.75 + QPointF(0, dInner * 4.0 / 3.0);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(a);
    path.cubicTo(outer1, outer2, b);
    path.cubicTo(inner2, inner1, a);
    path.closeSubpath();
    return path;
}

void Composer::Add(const char* pszLabel, const QString& cls, const QPainterPath& path,
                   const QString& descriptor, double dThinnest)
{
    SampleElement element;
    element.label = QString::fromLatin1(pszLabel);
    element.cls = cls;
    element.path = path;
    // The outline's position within its pixel decides its raster; glyphs all stand on one phase, drawn lines
    // (beams, stems under a sloping beam) on many.
    QPointF corner = path.controlPointRect().topLeft();
    QString phase = QStringLiteral("%1,%2")
                        .arg(corner.x() - std::floor(corner.x()), 0, 'f', 3)
                        .arg(corner.y() - std::floor(corner.y()), 0, 'f', 3);
    element.shape = ShapeKey(element.label + QLatin1Char('|') + descriptor + QLatin1Char('|') + phase +
                             QLatin1Char('|') + m_styleKey);
    // The hairlines of the music font are about a tenth of a space wide.
    element.dThinnest = dThinnest > 0 ? dThinnest : 0.1 * m_dSpace;
    element.bHand = m_page.style.bHand && HandDrawn(element.label);
    m_page.elements.append(element);
}

void Composer::AddGlyph(const char* pszLabel, const QString& cls, ushort nCode, QPointF origin, double dScale,
                        double dScaleX)
{
    Add(pszLabel, cls, Glyph(nCode, origin.x(), origin.y(), dScale, dScaleX),
        QStringLiteral("g%1*%2*%3").arg(nCode, 0, 16).arg(dScale, 0, 'f', 3).arg(dScaleX, 0, 'f', 3));
}

int Composer::ChancePosition(const StaffFrame& staff)
{
    if (staff.bOneLine)
        return 4;
    // Mostly inside the staff, a share on ledger lines above and below.
    double d = m_random.Unit();
    if (d < 0.12)
        return m_random.Int(-6, -1);
    if (d < 0.24)
        return m_random.Int(9, 14);
    return m_random.Int(0, 8);
}

void Composer::Ledgers(const StaffFrame& staff, double x0, double x1, int nPosition)
{
    if (staff.bOneLine)
        return;
    double dHalf = m_dLineWidth / 2.0;
    for (int q = -2; q >= nPosition; q -= 2) {
        double y = Y(staff, q);
        Add("ledger", QStringLiteral("LedgerLine"), Rect(x0, y - dHalf, x1, y + dHalf),
            QStringLiteral("%1").arg(x1 - x0, 0, 'f', 2), m_dLineWidth);
    }
    for (int q = 10; q <= nPosition; q += 2) {
        double y = Y(staff, q);
        Add("ledger", QStringLiteral("LedgerLine"), Rect(x0, y - dHalf, x1, y + dHalf),
            QStringLiteral("%1").arg(x1 - x0, 0, 'f', 2), m_dLineWidth);
    }
}

Composer::NoteResult Composer::Note(StaffFrame& staff, double x, int nHead, QVector<int> positions, int nStem,
                                    int nFlag, int nAccidental, int nDots, int nMark, int nFinger)
{
    NoteResult result;
    std::sort(positions.begin(), positions.end());
    bool bSmall = nHead == kSmall || nHead == kSmallOpen;
    double dScale = bSmall ? kSmallScale : 1.0;
    ushort nHeadCode = nHead == kWhole                           ? kHeadWhole
                       : (nHead == kOpen || nHead == kSmallOpen) ? kHeadHalf
                                                                 : kHeadBlack;
    double dHeadScaleX = m_page.style.dHeadScale;
    x = SnapX(x);

    // Accidental before the lowest head; an engraved percussion line has no pitches to alter.
    if (m_bEngraved && staff.bOneLine)
        nAccidental = -1;
    if (nAccidental >= 0) {
        ushort nCode = kAccidentalCodes[nAccidental];
        const double dScaleX = m_page.style.dAccidentalScaleX;
        QRectF box = GlyphBox(nCode, dScale);
        double xa = SnapX(x - box.right() * dScaleX - 0.25 * m_dSpace * dScale);
        Add(kAccidentalLabels[nAccidental], QStringLiteral("Accidental"),
            Glyph(nCode, xa, SnapY(Y(staff, positions.first())), dScale, dScaleX),
            QStringLiteral("g%1*%2*%3+%4")
                .arg(nCode, 0, 16)
                .arg(dScale, 0, 'f', 3)
                .arg(dScaleX, 0, 'f', 3)
                .arg(m_page.style.dAccidentalStroke, 0, 'f', 4));
        Thicken(m_page.style.dAccidentalStroke);
    }

    QRectF headBox = GlyphBox(nHeadCode, dScale);
    double dHeadWidth = headBox.width() * dHeadScaleX;
    double dHeadLeft = x + headBox.left() * dHeadScaleX;
    result.dHeadLeft = dHeadLeft;
    result.dHeadWidth = dHeadWidth;
    result.dTop = Y(staff, positions.last()) - headBox.height() / 2;
    result.dBottom = Y(staff, positions.first()) + headBox.height() / 2;
    double dLedgerOut = 0.3 * m_dSpace * dScale;
    Ledgers(staff, dHeadLeft - dLedgerOut, dHeadLeft + dHeadWidth + dLedgerOut, positions.first());
    Ledgers(staff, dHeadLeft - dLedgerOut, dHeadLeft + dHeadWidth + dLedgerOut, positions.last());
    for (int nPosition : positions)
        AddGlyph(kHeadLabels[nHead], QStringLiteral("Note"), nHeadCode, QPointF(x, Y(staff, nPosition)),
                 dScale, dHeadScaleX);

    // Stem, flag and (for grace notes) the slash.
    double dStemWidth = std::max(2.0, std::round(m_dStemWidth * (bSmall ? 0.8 : 1.0)));
    if (nHead != kWhole && nStem != 0) {
        bool bUp = nStem > 0;
        int nFlagValue = std::max(0, nFlag);
        double dLength =
            (nFlagValue > 0 ? (bUp ? kFlagUpOffset[nFlagValue] : kFlagDownOffset[nFlagValue]) : 875) *
            m_dUnit * dScale;
        double dMiddle = Y(staff, 4);
        double xs = bUp ? SnapX(dHeadLeft + dHeadWidth - dStemWidth) : SnapX(dHeadLeft);
        double yFrom = bUp ? Y(staff, positions.first()) : Y(staff, positions.last());
        double yTip = bUp ? Y(staff, positions.last()) - dLength : Y(staff, positions.first()) + dLength;
        // Notes far outside the staff reach its middle line.
        if (!bSmall && !staff.bOneLine)
            yTip = bUp ? std::min(yTip, dMiddle) : std::max(yTip, dMiddle);
        yTip = SnapY(yTip);
        Add(bUp ? "stem.up" : "stem.down", QStringLiteral("Stem"), Rect(xs, yFrom, xs + dStemWidth, yTip),
            QStringLiteral("%1x%2").arg(dStemWidth).arg(std::fabs(yTip - yFrom), 0, 'f', 2), dStemWidth);
        result.dTop = std::min(result.dTop, yTip);
        result.dBottom = std::max(result.dBottom, yTip);
        if (nFlagValue > 0) {
            double xOrigin = SnapX(xs + dStemWidth / 2.0 - 16 * m_dUnit * dScale);
            ushort nCode = static_cast<ushort>((bUp ? kFlagUp8 : kFlagDown8) + nFlagValue - 1);
            double yOrigin = bUp ? yTip + kFlagUpOffset[nFlagValue] * m_dUnit * dScale
                                 : yTip - kFlagDownOffset[nFlagValue] * m_dUnit * dScale;
            QString label =
                bSmall ? QStringLiteral("flag.small.%1.up").arg(QLatin1String(kFlagNames[nFlagValue]))
                       : QStringLiteral("flag.%1.%2")
                             .arg(QLatin1String(kFlagNames[nFlagValue]), QLatin1String(bUp ? "up" : "down"));
            AddGlyph(label.toLatin1().constData(), QStringLiteral("Hook"), nCode,
                     QPointF(xOrigin, SnapY(yOrigin)), dScale);
            QRectF flagBox = GlyphBox(nCode, dScale);
            result.dRight = std::max(result.dRight, xOrigin + flagBox.right());
            if (bSmall && bUp)
                AddGlyph("grace.slash", QStringLiteral("StemSlash"), kGraceSlash,
                         QPointF(xOrigin, SnapY(yTip + 875 * m_dUnit * dScale)), dScale);
        }
    }
    result.dRight = std::max(result.dRight, dHeadLeft + dHeadWidth);

    // Augmentation dots beside the highest head, in a space.
    if (nDots > 0) {
        int nDotPosition = positions.last() % 2 == 0 ? positions.last() + 1 : positions.last();
        double xd = SnapX(result.dRight + 0.35 * m_dSpace);
        for (int i = 0; i < nDots; ++i) {
            QPointF origin = CentredOrigin(kDot, xd + i * 0.55 * m_dSpace, Y(staff, nDotPosition), dScale);
            AddGlyph("dot", QStringLiteral("NoteDot"), kDot, origin, dScale);
            result.dRight = std::max(result.dRight, origin.x() + GlyphBox(kDot, dScale).right());
        }
    }

    // A mark above or below the notes.
    double xCentre = dHeadLeft + dHeadWidth / 2.0;
    if (nMark >= 0) {
        const NoteMark& mark = kMarks[nMark];
        bool bAbove = mark.nSide > 0 || (mark.nSide == 0 && nStem <= 0);
        QRectF box = GlyphBox(mark.nCode);
        double cy = bAbove ? result.dTop - 0.6 * m_dSpace - box.height() / 2.0
                           : result.dBottom + 0.6 * m_dSpace + box.height() / 2.0;
        if (mark.nCode == kFermataUp || mark.nCode == kTrill || mark.nCode == kTrillFlat ||
            mark.nCode == kTrillSharp || mark.nCode == kTurn || mark.nCode == kMordent ||
            mark.nCode == kMordentLong || mark.nCode == kMordentLower || mark.nCode == kUpBow ||
            mark.nCode == kDownBow)
            cy = std::min(cy, Y(staff, 10) - box.height() / 2.0);
        if (mark.nCode == kFermataDown)
            cy = std::max(cy, Y(staff, -2) + box.height() / 2.0);
        QPointF origin = CentredOrigin(mark.nCode, xCentre, cy);
        double dMarkTop = origin.y() + box.top();
        // Small accidentals and the long mordent's wave have hairlines thinner than the font's usual ones.
        const double dThinnest = mark.nAbove != 0 || mark.nCode == kTrillFlat || mark.nCode == kTrillSharp ||
                                         mark.nCode == kMordentLong
                                     ? 0.05 * m_dSpace
                                     : 0;
        if (mark.nAbove != 0) {
            // The accidental on the mark, touching it as the classes have it, at whole pixels from the mark's
            // origin so that every such pair rasterises alike.
            const QRectF above = GlyphBox(mark.nAbove);
            QPointF at = origin + QPointF(std::round(box.center().x() - above.center().x()),
                                          std::round(box.top() + 0.12 * m_dSpace - above.bottom()));
            QPainterPath path = Glyph(mark.nCode, origin.x(), origin.y());
            // A natural's stem ends over the gap between the turn's bows: lowered until the two overlap by a
            // pixel or more each way, so that they stay one piece once rasterised.
            const double dMostLowered = at.y() + 0.5 * m_dSpace;
            while (at.y() < dMostLowered) {
                const QRectF overlap = path.intersected(Glyph(mark.nAbove, at.x(), at.y())).boundingRect();
                if (overlap.width() >= 1.0 && overlap.height() >= 1.0)
                    break;
                at.ry() += 1.0;
            }
            path.addPath(Glyph(mark.nAbove, at.x(), at.y()));
            Add(mark.pszLabel, QString::fromLatin1(mark.pszClass), path,
                QStringLiteral("g%1^%2").arg(mark.nCode, 0, 16).arg(mark.nAbove, 0, 16), dThinnest);
            dMarkTop = at.y() + above.top();
        } else {
            Add(mark.pszLabel, QString::fromLatin1(mark.pszClass), Glyph(mark.nCode, origin.x(), origin.y()),
                QStringLiteral("g%1*1.000*1.000").arg(mark.nCode, 0, 16), dThinnest);
        }
        if (bAbove)
            result.dTop = dMarkTop;
        else
            result.dBottom = origin.y() + box.bottom();
    }
    if (nFinger >= 0) {
        ushort nCode = static_cast<ushort>(kFingerDigit0 + nFinger);
        QRectF box = GlyphBox(nCode);
        double cy = std::min(result.dTop, Y(staff, 8)) - 0.5 * m_dSpace - box.height() / 2.0;
        QString label = QStringLiteral("finger.%1").arg(nFinger);
        AddGlyph(label.toLatin1().constData(), QStringLiteral("Fingering"), nCode,
                 CentredOrigin(nCode, xCentre, cy));
    }
    return result;
}

void Composer::BeamLine(const QString& label, double xa, double yA, double xb, double yB, double dThick,
                        double dSlope, int nLevels, double dBeam)
{
    QPolygonF polygon;
    polygon << QPointF(xa, yA) << QPointF(xb, yB) << QPointF(xb, yB + dThick) << QPointF(xa, yA + dThick);
    QPainterPath line;
    line.addPolygon(polygon);
    line.closeSubpath();
    Add(label.toLatin1().constData(), QStringLiteral("Beam"), line,
        QStringLiteral("%1:%2:%3").arg(xb - xa, 0, 'f', 2).arg(dSlope, 0, 'g', 12).arg(nLevels), dBeam);
}

double Composer::TupletHook(const StaffFrame& staff, double yLine, bool bUp) const
{
    // Towards the notes, but not onto the staff's outer line, where the line removal would cut it.
    const double dRoom = bUp ? Y(staff, staff.bOneLine ? 4 : 8) - 0.25 * m_dSpace - yLine
                             : yLine - Y(staff, staff.bOneLine ? 4 : 0) - 0.25 * m_dSpace;
    const double dHook = dRoom > 0 ? std::clamp(dRoom, 0.3 * m_dSpace, 0.6 * m_dSpace) : 0.6 * m_dSpace;
    return (bUp ? 1 : -1) * std::round(dHook);
}

double Composer::Beam(StaffFrame& staff, double x, int nLevels, int nTuplet, int nBracket, int nStem,
                      int nCount, bool bSlur)
{
    QVector<int> positions;
    int nLow = staff.bOneLine ? 4 : m_random.Int(-2, 6);
    for (int i = 0; i < nCount; ++i)
        positions << (staff.bOneLine ? 4 : std::clamp(nLow + m_random.Int(-2, 4), -3, 11));
    bool bUp = nStem > 0;
    double dBeam = m_page.style.dBeamWidth * m_dSpace;
    double dPitch = dBeam + 0.27 * m_dSpace;
    double dStep = (2.1 + 0.4 * nLevels) * m_dSpace * m_page.style.dSpacing;
    QRectF headBox = GlyphBox(kHeadBlack);
    double dHeadWidth = headBox.width() * m_page.style.dHeadScale;
    QVector<double> stemX, heads;
    for (int i = 0; i < nCount; ++i) {
        double xh = SnapX(x + i * dStep);
        heads << xh;
        stemX << (bUp ? SnapX(xh + headBox.left() * m_page.style.dHeadScale + dHeadWidth - m_dStemWidth)
                      : SnapX(xh + headBox.left() * m_page.style.dHeadScale));
    }
    double dRun = stemX.last() - stemX.first();
    double dSlope =
        dRun > 0
            ? std::clamp((Y(staff, positions.last()) - Y(staff, positions.first())) / dRun, -0.3, 0.3) * 0.5
            : 0;
    // The beam's outer edge: every stem at least 2.5 spaces long below the innermost beam.
    double dInner = 2.5 * m_dSpace + (nLevels - 1) * dPitch + dBeam;
    double y0 = bUp ? 1e9 : -1e9;
    for (int i = 0; i < nCount; ++i) {
        double dAt = Y(staff, positions[i]) + (bUp ? -dInner : dInner) - dSlope * (stemX[i] - stemX.first());
        y0 = bUp ? std::min(y0, dAt) : std::max(y0, dAt);
    }
    if (!staff.bOneLine)
        y0 = bUp ? std::min(y0, Y(staff, 4) - 0.5 * m_dSpace) : std::max(y0, Y(staff, 4) + 0.5 * m_dSpace);
    // On the pixel grid of the staff positions, so equal beams rasterise alike.
    y0 = SnapY(y0);
    auto edge = [&](double xAt) { return y0 + dSlope * (xAt - stemX.first()); };

    for (int i = 0; i < nCount; ++i) {
        Ledgers(staff, heads[i] + headBox.left() - 0.3 * m_dSpace,
                heads[i] + headBox.left() + dHeadWidth + 0.3 * m_dSpace, positions[i]);
        AddGlyph("head.filled", QStringLiteral("Note"), kHeadBlack, QPointF(heads[i], Y(staff, positions[i])),
                 1.0, m_page.style.dHeadScale);
        double yTip = edge(stemX[i] + m_dStemWidth / 2.0);
        Add(bUp ? "stem.up" : "stem.down", QStringLiteral("Stem"),
            Rect(stemX[i], Y(staff, positions[i]), stemX[i] + m_dStemWidth, yTip + (bUp ? 1 : -1) * 0.5),
            QStringLiteral("%1x%2")
                .arg(m_dStemWidth)
                .arg(std::fabs(yTip - Y(staff, positions[i])), 0, 'f', 4),
            m_dStemWidth);
    }
    double xa = stemX.first();
    double xb = stemX.last() + m_dStemWidth;
    // Each printed line of the group is a symbol of its own, as the corpus truth counts beams: a group of
    // sixteenths is two. Every line keeps the group's label (how many lines its group has).
    QString label = QStringLiteral("beam.%1").arg(nLevels);
    for (int k = 0; k < nLevels; ++k) {
        double dOffset = (bUp ? 1 : -1) * k * dPitch;
        BeamLine(label, xa, edge(xa) + dOffset, xb, edge(xb) + dOffset, bUp ? dBeam : -dBeam, dSlope, nLevels,
                 dBeam);
    }

    double dTop = bUp ? std::min(edge(xa), edge(xb))
                      : Y(staff, *std::max_element(positions.begin(), positions.end())) - 0.6 * m_dSpace;
    double dBottom = bUp ? Y(staff, *std::min_element(positions.begin(), positions.end())) + 0.6 * m_dSpace
                         : std::max(edge(xa), edge(xb));
    double xMiddle = (xa + xb) / 2.0;
    if (nTuplet > 0) {
        ushort nCode = static_cast<ushort>(kTupletDigit1 + nTuplet - 1);
        QRectF box = GlyphBox(nCode);
        const double dOut = 0.4 * m_dSpace;
        double cy = bUp ? dTop - dOut - box.height() / 2.0 : dBottom + dOut + box.height() / 2.0;
        // As engravers do, the number stays clear of the staff lines: beside a beam inside the staff it goes
        // out beyond the staff.
        const double dStaffTop = Y(staff, staff.bOneLine ? 4 : 8);
        const double dStaffBottom = Y(staff, staff.bOneLine ? 4 : 0);
        if (bUp)
            cy = std::min(cy, dStaffTop - dOut - box.height() / 2.0);
        else
            cy = std::max(cy, dStaffBottom + dOut + box.height() / 2.0);
        QPointF origin = CentredOrigin(nCode, xMiddle, cy);
        QString tuplet = QStringLiteral("tuplet.%1").arg(nTuplet);
        AddGlyph(tuplet.toLatin1().constData(), QStringLiteral("Tuplet"), nCode, origin);
        if (nBracket >= 0) {
            // A bracket at the number's height, open around it, with hooks towards the notes: two pieces.
            const double yLine = SnapY(cy);
            const double dHook = TupletHook(staff, yLine, bUp);
            const double dGap = box.width() / 2.0 + 0.3 * m_dSpace;
            QPainterPath start;
            start.moveTo(xa, yLine + dHook);
            start.lineTo(xa, yLine);
            start.lineTo(xMiddle - dGap, yLine);
            QPainterPath end;
            end.moveTo(xMiddle + dGap, yLine);
            end.lineTo(xb, yLine);
            end.lineTo(xb, yLine + dHook);
            Add(bUp ? "tuplet.bracket.start.up" : "tuplet.bracket.start.down", QStringLiteral("Tuplet"),
                Stroke(start, m_dLineWidth),
                QStringLiteral("%1:%2").arg(xMiddle - dGap - xa, 0, 'f', 3).arg(dHook, 0, 'f', 2),
                m_dLineWidth);
            Add(bUp ? "tuplet.bracket.end.up" : "tuplet.bracket.end.down", QStringLiteral("Tuplet"),
                Stroke(end, m_dLineWidth),
                QStringLiteral("%1:%2").arg(xb - xMiddle - dGap, 0, 'f', 3).arg(dHook, 0, 'f', 2),
                m_dLineWidth);
        }
        if (bUp)
            dTop = origin.y() + box.top();
        else
            dBottom = origin.y() + box.bottom();
    }
    if (bSlur && nCount >= 2) {
        // On the heads' side, from the first head to the last.
        double dHeight = m_random.Uniform(0.8, 1.6) * m_dSpace;
        double xFrom = heads.first() + dHeadWidth / 2.0;
        double xTo = heads.last() + dHeadWidth / 2.0;
        if (bUp) {
            double yEnd = dBottom + 0.3 * m_dSpace;
            Add("slur", QStringLiteral("SlurSegment"),
                Curve(QPointF(xFrom, yEnd), QPointF(xTo, yEnd), dHeight, 0.16 * m_dSpace),
                QStringLiteral("%1:%2").arg(xTo - xFrom, 0, 'f', 2).arg(dHeight, 0, 'f', 2));
        } else {
            double yEnd = dTop - 0.3 * m_dSpace;
            Add("slur", QStringLiteral("SlurSegment"),
                Curve(QPointF(xFrom, yEnd), QPointF(xTo, yEnd), -dHeight, 0.16 * m_dSpace),
                QStringLiteral("%1:%2").arg(xTo - xFrom, 0, 'f', 2).arg(-dHeight, 0, 'f', 2));
        }
    }
    return xb;
}

double Composer::Rest(StaffFrame& staff, double x, int nRest, int nClear)
{
    const RestForm& rest = kRests[nRest];
    double y = Y(staff, rest.nPosition);
    x = SnapX(x);
    const QRectF box = GlyphBox(rest.nCode);
    // A voice's eighth or quarter rest often stands clear of the staff, above or below the other voice; the
    // engine leaves such a rest to the classifier, whose rest classes learn from these.
    bool bClear = false;
    if (!staff.bOneLine && (rest.nCode == kRestQuarter || rest.nCode == kRestEighth) && nClear > 0) {
        const double dGap = m_dSpace * (0.8 + m_random.Unit());
        bool bAbove = m_random.Chance(0.5);
        // The other side where this one is taken.
        if (bAbove && x < staff.dAboveFree)
            bAbove = false;
        else if (!bAbove && x < staff.dBelowFree)
            bAbove = true;
        if (bAbove && x >= staff.dAboveFree) {
            y = Y(staff, 8) - dGap - box.bottom();
            staff.dAboveFree = x + box.right() + 2 * m_dSpace;
            bClear = true;
        } else if (!bAbove && x >= staff.dBelowFree) {
            y = Y(staff, 0) + dGap - box.top();
            staff.dBelowFree = x + box.right() + 2 * m_dSpace;
            bClear = true;
        }
    }
    const QPointF origin(x, SnapY(y));
    if (bClear && rest.nCode == kRestQuarter && nClear == 2) {
        // A dotted quarter rest whose dot touches the rest (only then is it one piece), at whole pixels from
        // the rest's origin.
        const QRectF dot = GlyphBox(kDot);
        const QPointF at = origin + QPointF(std::round(box.right() - 0.12 * m_dSpace - dot.left()),
                                            std::round(box.top() + 0.35 * box.height() - dot.center().y()));
        QPainterPath path = Glyph(rest.nCode, origin.x(), origin.y());
        path.addPath(Glyph(kDot, at.x(), at.y()));
        Add("rest.quarter.dotted", QStringLiteral("Rest"), path,
            QStringLiteral("g%1.%2").arg(rest.nCode, 0, 16).arg(kDot, 0, 16));
        return at.x() + dot.right();
    }
    const SampleStyle& style = m_page.style;
    // Slanted about the origin: the top leans right for a positive slant.
    QTransform slant;
    slant.translate(origin.x(), origin.y());
    slant.shear(-style.dRestSlant, 0);
    slant.translate(-origin.x(), -origin.y());
    QPainterPath path = slant.map(Glyph(rest.nCode, origin.x(), origin.y(), 1.0, style.dRestScaleX));
    path.setFillRule(Qt::WindingFill);
    // What follows keeps the place it has after the engraved rest, whichever drawing stands here.
    QTransform engraved;
    engraved.translate(origin.x(), origin.y());
    engraved.scale(m_dUnit * style.dRestScaleX, m_dUnit);
    const double dEngravedRight = slant.map(engraved.map(m_glyphs.Music(rest.nCode))).boundingRect().right();
    Add(rest.pszLabel, QStringLiteral("Rest"), path,
        QStringLiteral("g%1*%2/%3+%4")
            .arg(rest.nCode, 0, 16)
            .arg(style.dRestScaleX, 0, 'f', 3)
            .arg(style.dRestSlant, 0, 'f', 3)
            .arg(style.dRestStroke, 0, 'f', 4));
    Thicken(style.dRestStroke);
    return std::max(x + box.right() * style.dRestScaleX, dEngravedRight);
}

double Composer::Clef(StaffFrame& staff, double x, int nClef, double dScale)
{
    const ClefForm& clef = kClefs[nClef];
    x = SnapX(x);
    double y = Y(staff, clef.nOriginPosition);
    if (dScale != 1.0) {
        // The line the clef names stays where it is: a G clef's curl on the second line, an F clef's dots
        // around the fourth.
        const int nMarked = clef.nCode == kFClef ? 6 : clef.nCode == kGClef ? 2 : 4;
        y = Y(staff, nMarked) + dScale * (y - Y(staff, nMarked));
    }
    const double dScaleX = m_page.style.dClefScaleX;
    QPainterPath path = Glyph(clef.nCode, x, y, dScale, dScaleX);
    QRectF box = path.boundingRect();
    if (clef.nOctave > 0) {
        ushort nCode = clef.nOctave == 8 ? kOctaveEight : kOctaveFifteen;
        QRectF figure = GlyphBox(nCode, 0.8);
        double cy = clef.bOctaveAbove ? box.top() - figure.height() / 2.0 - 0.1 * m_dSpace
                                      : box.bottom() + figure.height() / 2.0 + 0.1 * m_dSpace;
        QPointF origin = CentredOrigin(nCode, box.center().x(), cy, 0.8);
        path.addPath(Glyph(nCode, origin.x(), origin.y(), 0.8));
    }
    Add(clef.pszLabel, QStringLiteral("Clef"), path,
        QStringLiteral("clef%1*%2+%3").arg(nClef).arg(dScaleX, 0, 'f', 3).arg(m_page.style.dClefStroke, 0, 'f', 4));
    Thicken(m_page.style.dClefStroke);
    return box.right();
}

double Composer::KeySignature(StaffFrame& staff, double x, int nCount, bool bSharps, int nShift)
{
    ushort nCode = bSharps ? kSharp : kFlat;
    double dRight = x;
    for (int i = 0; i < nCount; ++i) {
        int nPosition = (bSharps ? kSharpPositions[i] : kFlatPositions[i]) + nShift;
        if (nPosition > 9)
            nPosition -= 7;
        if (nPosition < 0)
            nPosition += 7;
        const double dScaleX = m_page.style.dAccidentalScaleX;
        QPointF origin(SnapX(x + i * GlyphBox(nCode).width() * dScaleX * 1.1), SnapY(Y(staff, nPosition)));
        Add(bSharps ? "acc.sharp" : "acc.flat", QStringLiteral("KeySig"),
            Glyph(nCode, origin.x(), origin.y(), 1.0, dScaleX),
            QStringLiteral("g%1*%2+%3").arg(nCode, 0, 16).arg(dScaleX, 0, 'f', 3).arg(m_page.style.dAccidentalStroke, 0, 'f', 4));
        Thicken(m_page.style.dAccidentalStroke);
        dRight = origin.x() + GlyphBox(nCode).right() * dScaleX;
    }
    return dRight;
}

double Composer::TimeSignature(StaffFrame& staff, double x, int nTime)
{
    const TimeForm& time = kTimes[nTime];
    x = SnapX(x);
    if (time.nTop == 0) {
        // The C takes the page's digit width and weight: printed Cs vary as their digits do, and a template
        // of one exact C refuses the others. It grows to the right into the gap after it, so what follows
        // keeps its place.
        const SampleStyle& style = m_page.style;
        ushort nCode = time.nBottom == 0 ? kCommonTime : kCutTime;
        QRectF box = GlyphBox(nCode);
        const double dScaleX = style.dDigitScaleX;
        const QPointF origin(SnapX(x - box.left() * dScaleX), SnapY(Y(staff, 4) - box.center().y()));
        Add(time.nBottom == 0 ? "time.common" : "time.cut", QStringLiteral("TimeSig"),
            Glyph(nCode, origin.x(), origin.y(), 1.0, dScaleX),
            QStringLiteral("g%1*%2+%3").arg(nCode, 0, 16).arg(dScaleX, 0, 'f', 3).arg(style.dDigitStroke, 0, 'f', 4));
        Thicken(style.dDigitStroke);
        return x + box.width();
    }
    // Each number centred on its half of the staff; numbers of two digits side by side.
    double dRight = x;
    const int numbers[2] = {time.nTop, time.nBottom};
    QVector<double> widths;
    double dWidest = 0;
    const SampleStyle& style = m_page.style;
    for (int n : numbers) {
        QString digits = QString::number(n);
        double w = 0;
        for (QChar c : digits)
            w += DesignBox(m_glyphs.Digit(style.nDigitDesign, c.digitValue()), 1.0, style.dDigitScaleX).width() +
                 0.05 * m_dSpace;
        widths << w;
        dWidest = std::max(dWidest, w);
    }
    for (int k = 0; k < 2; ++k) {
        QString digits = QString::number(numbers[k]);
        double cy =
            staff.bOneLine ? Y(staff, 4) + (k == 0 ? -1.0 : 1.0) * m_dSpace : Y(staff, k == 0 ? 6 : 2);
        double xd = x + (dWidest - widths[k]) / 2.0;
        for (QChar c : digits) {
            const QPainterPath unit = m_glyphs.Digit(style.nDigitDesign, c.digitValue());
            QRectF box = DesignBox(unit, 1.0, style.dDigitScaleX);
            const QPointF origin(SnapX(xd - box.left()), SnapY(cy - box.center().y()));
            QString label = QStringLiteral("time.%1").arg(c);
            Add(label.toLatin1().constData(), QStringLiteral("TimeSig"),
                Design(unit, origin.x(), origin.y(), 1.0, style.dDigitScaleX),
                QStringLiteral("d%1:%2*%3+%4")
                    .arg(style.nDigitDesign)
                    .arg(c)
                    .arg(style.dDigitScaleX, 0, 'f', 3)
                    .arg(style.dDigitStroke, 0, 'f', 4));
            Thicken(style.dDigitStroke);
            xd += box.width() + 0.05 * m_dSpace;
            dRight = std::max(dRight, xd);
        }
    }
    return dRight;
}

double Composer::BarLine(StaffFrame& staff, double x, int nForm)
{
    x = SnapX(x);
    if (staff.bOneLine) {
        double y = Y(staff, 4);
        Add("bar.single", QStringLiteral("BarLine"),
            Rect(x, SnapY(y - m_dSpace), x + std::max(2.0, std::round(0.16 * m_dSpace)), SnapY(y + m_dSpace)),
            QStringLiteral("one-line"), std::max(2.0, std::round(0.16 * m_dSpace)));
        return x + 0.16 * m_dSpace;
    }
    const BarForm& bar = kBars[nForm];
    AddGlyph(bar.pszLabel, QStringLiteral("BarLine"), bar.nCode, QPointF(x, Y(staff, 0)));
    return x + GlyphBox(bar.nCode).right();
}

double Composer::BarRight(const StaffFrame& staff, double x, int nForm) const
{
    x = SnapX(x);
    return staff.bOneLine ? x + 0.16 * m_dSpace : x + GlyphBox(kBars[nForm].nCode).right();
}

void Composer::JoinedBarLine(const StaffFrame& top, const StaffFrame& bottom, double x, int nForm)
{
    const BarForm& bar = kBars[nForm];
    x = SnapX(x);
    const QPainterPath upper = Glyph(bar.nCode, x, Y(top, 0));
    QPainterPath path = upper;
    path.addPath(Glyph(bar.nCode, x, Y(bottom, 0)));
    // Each stroke of the upper staff's sign runs on into the lower one's, overlapping both by a pixel so that
    // the three outlines are one stroke; a repeat's dots stay on their staves.
    const double dDrop = Y(bottom, 0) - Y(top, 0);
    for (const QPolygonF& polygon : upper.toSubpathPolygons()) {
        const QRectF box = polygon.boundingRect();
        if (box.height() >= 3 * m_dSpace)
            path.addPath(Rect(box.left(), box.bottom() - 1, box.right(), box.top() + dDrop + 1));
    }
    Add(bar.pszLabel, QStringLiteral("BarLine"), path,
        QStringLiteral("joined%1*%2").arg(nForm).arg(dDrop, 0, 'f', 2));
}

double Composer::Dynamic(StaffFrame& staff, double x, int nDynamic)
{
    double y = SnapY(staff.bOneLine ? Y(staff, 4) + 2.5 * m_dSpace : Y(staff, -5));
    double xc = SnapX(x);
    const SampleStyle& style = m_page.style;
    const QString text = QString::fromLatin1(kDynamics[nDynamic]);
    // The mark's outline is its letters' at their distances from the first.
    QString letters;
    for (QChar c : text) {
        const QPainterPath unit = LetterOutline(c);
        if (unit.isEmpty())
            continue;
        QString label = QStringLiteral("dyn.%1").arg(c);
        Add(label.toLatin1().constData(), QStringLiteral("Dynamic"),
            Design(unit, xc, y, style.dLetterScale, 1.0, style.dLetterAngle),
            QStringLiteral("l%1:%2*%3/%4+%5")
                .arg(style.nLetterDesign)
                .arg(c)
                .arg(style.dLetterScale, 0, 'f', 3)
                .arg(style.dLetterAngle, 0, 'f', 2)
                .arg(style.dLetterStroke, 0, 'f', 4));
        Thicken(style.dLetterStroke);
        m_page.elements.last().nMark = m_page.marks.size();
        letters += QStringLiteral("%1@%2;").arg(m_page.elements.last().shape).arg(xc - SnapX(x));
        xc = SnapX(xc + DesignBox(unit, style.dLetterScale, 1.0).right() + 0.06 * m_dSpace);
    }
    if (!letters.isEmpty())
        m_page.marks << SampleMark{QStringLiteral("dyn.") + text, ShapeKey(QStringLiteral("dyn|") + letters)};
    staff.dBelowFree = xc + m_dSpace;
    return xc;
}

double Composer::Hairpin(StaffFrame& staff, double x, bool bCrescendo)
{
    double yc = staff.bOneLine ? Y(staff, 4) + 2.2 * m_dSpace : Y(staff, -5) - 0.4 * m_dSpace;
    double dLength = m_random.Uniform(4.0, 9.0) * m_dSpace;
    double dOpen = m_random.Uniform(0.35, 0.55) * m_dSpace;
    double x0 = SnapX(x);
    double x1 = SnapX(x + dLength);
    double xApex = bCrescendo ? x0 : x1;
    double xMouth = bCrescendo ? x1 : x0;
    QPainterPath line;
    line.moveTo(xMouth, yc - dOpen);
    line.lineTo(xApex, yc);
    line.lineTo(xMouth, yc + dOpen);
    Add(bCrescendo ? "hairpin.cresc" : "hairpin.dim", QStringLiteral("HairpinSegment"),
        Stroke(line, std::max(2.0, 0.12 * m_dSpace)),
        QStringLiteral("%1:%2").arg(x1 - x0).arg(dOpen, 0, 'f', 2), std::max(2.0, 0.12 * m_dSpace));
    staff.dBelowFree = x1 + m_dSpace;
    return x1;
}

double Composer::Text(StaffFrame& staff, double x, bool bLyrics)
{
    int nFamily = m_page.style.nTextFamily;
    int nWord = m_random.Int(0, m_glyphs.Words().size() - 1);
    double dEm = m_random.Uniform(1.5, 2.4) * m_dSpace;
    double dScale = dEm / 1000.0;
    double y = SnapY(bLyrics ? (staff.bOneLine ? Y(staff, 4) + 4.5 * m_dSpace : Y(staff, -9))
                             : (staff.bOneLine ? Y(staff, 4) - 3.5 * m_dSpace : Y(staff, 15)));
    QTransform transform;
    transform.translate(SnapX(x), y);
    transform.scale(dScale, dScale);
    QPainterPath path = transform.map(m_glyphs.Word(nFamily, nWord));
    path.setFillRule(Qt::WindingFill);
    Add("text", bLyrics ? QStringLiteral("Lyrics") : QStringLiteral("Text"), path,
        QStringLiteral("w%1:%2:%3").arg(nFamily).arg(nWord).arg(dEm, 0, 'f', 2), 0.08 * dEm);
    double dRight = path.boundingRect().right() + m_dSpace;
    if (bLyrics)
        staff.dBelowFree = dRight;
    else
        staff.dAboveFree = dRight;
    return dRight;
}

double Composer::Sign(StaffFrame& staff, double x, int nSign)
{
    const StaffSign& sign = kSigns[nSign];
    double cy = sign.bBelow ? (staff.bOneLine ? Y(staff, 4) + 3 * m_dSpace : Y(staff, -7))
                            : (staff.bOneLine ? Y(staff, 4) - 3 * m_dSpace : Y(staff, 14));
    if (sign.nCode == 0)
        return Volta(staff, x, cy);
    QRectF box = GlyphBox(sign.nCode);
    QPointF origin = CentredOrigin(sign.nCode, x + box.width() / 2.0, cy);
    if (sign.nNext != 0) {
        // The second glyph overlaps the first by a twentieth of a space, at whole pixels from its origin.
        const QRectF next = GlyphBox(sign.nNext);
        const QPointF at = origin + QPointF(std::round(box.right() - 0.05 * m_dSpace - next.left()),
                                            std::round(box.center().y() - next.center().y()));
        QPainterPath path = Glyph(sign.nCode, origin.x(), origin.y());
        path.addPath(Glyph(sign.nNext, at.x(), at.y()));
        Add(sign.pszLabel, QString::fromLatin1(sign.pszClass), path,
            QStringLiteral("g%1+%2").arg(sign.nCode, 0, 16).arg(sign.nNext, 0, 16));
        box = box.united(next.translated(at - origin));
    } else {
        AddGlyph(sign.pszLabel, QString::fromLatin1(sign.pszClass), sign.nCode, origin);
    }
    double dRight = origin.x() + box.right() + m_dSpace;
    if (sign.bBelow)
        staff.dBelowFree = dRight;
    else
        staff.dAboveFree = dRight;
    return origin.x() + box.right();
}

// A first- or second-ending bracket over the staff: a line with a hook down at its start (and often at its
// end) and the ending's number, "1." or "2.", inside the hook.
double Composer::Volta(StaffFrame& staff, double x, double cy)
{
    const double dWidth = std::max(2.0, std::round(0.12 * m_dSpace));
    const double x0 = SnapX(x);
    const double x1 = SnapX(x + m_random.Uniform(5.0, 12.0) * m_dSpace);
    const double yLine = SnapY(cy - 0.8 * m_dSpace);
    const double dHook = std::round(m_random.Uniform(1.8, 2.4) * m_dSpace);
    const bool bClosed = m_random.Chance(0.5);
    QPainterPath line;
    line.moveTo(x0, yLine + dHook);
    line.lineTo(x0, yLine);
    line.lineTo(x1, yLine);
    if (bClosed)
        line.lineTo(x1, yLine + dHook);
    QPainterPath path = Stroke(line, dWidth);
    const int nEnding = m_random.Int(1, 2);
    const ushort nDigit = static_cast<ushort>(kFingerDigit0 + nEnding);
    const QRectF digit = GlyphBox(nDigit);
    const QPointF at(SnapX(x0 + 0.5 * m_dSpace - digit.left()), SnapY(yLine + 0.4 * m_dSpace - digit.top()));
    path.addPath(Glyph(nDigit, at.x(), at.y()));
    const QRectF dot = GlyphBox(kStaccato);
    path.addPath(Glyph(kStaccato, at.x() + std::round(digit.right() + 0.1 * m_dSpace - dot.left()),
                       at.y() + std::round(digit.bottom() - dot.bottom())));
    Add("volta", QStringLiteral("Volta"), path,
        QStringLiteral("v%1:%2:%3:%4").arg(x1 - x0).arg(dHook).arg(bClosed).arg(nEnding), dWidth);
    staff.dAboveFree = x1 + m_dSpace;
    return x1;
}

void Composer::SettleOutsideMarks(int nStaffFirst)
{
    int nEnd = m_page.elements.size();
    QVector<QRectF> boxes(nEnd - nStaffFirst);
    QVector<bool> outside(nEnd - nStaffFirst, false);
    for (const OutsideMark& mark : m_outside)
        for (int i = mark.nFirst; i < mark.nEnd; ++i)
            outside[i - nStaffFirst] = true;
    for (int i = nStaffFirst; i < nEnd; ++i)
        boxes[i - nStaffFirst] = m_page.elements[i].path.controlPointRect();
    double dGap = 0.6 * m_dSpace;
    for (const OutsideMark& mark : m_outside) {
        QRectF own;
        for (int i = mark.nFirst; i < mark.nEnd; ++i)
            own = own.united(boxes[i - nStaffFirst]);
        double dShift = 0;
        for (int i = nStaffFirst; i < nEnd; ++i) {
            const QRectF& other = boxes[i - nStaffFirst];
            if (outside[i - nStaffFirst] || m_page.elements[i].label.isEmpty() ||
                other.right() < own.left() - dGap || other.left() > own.right() + dGap)
                continue;
            if (mark.bBelow)
                dShift = std::max(dShift, other.bottom() + dGap - own.top());
            else
                dShift = std::min(dShift, other.top() - dGap - own.bottom());
        }
        dShift = mark.bBelow ? std::ceil(dShift) : std::floor(dShift);
        if (dShift == 0)
            continue;
        for (int i = mark.nFirst; i < mark.nEnd; ++i) {
            m_page.elements[i].path.translate(0, dShift);
            boxes[i - nStaffFirst].translate(0, dShift);
        }
    }
    m_outside.clear();
}

ItemPlan Composer::ChanceItem()
{
    // Weights of the item kinds when a page fills up after its coverage list.
    static const int kWeights[kItemKinds] = {30, 18, 12, 6, 5, 4, 6, 3, 5, 3, 8, 1, 1};
    int nTotal = 0;
    for (int w : kWeights)
        nTotal += w;
    int nPick = m_random.Int(0, nTotal - 1);
    ItemPlan item;
    for (int k = 0; k < kItemKinds; ++k) {
        if (nPick < kWeights[k]) {
            item.kind = static_cast<ItemKind>(k);
            break;
        }
        nPick -= kWeights[k];
    }
    if (item.kind == kBarItem)
        item.nIndex = m_random.Chance(0.85) ? 0 : m_random.Int(1, 5);
    return item;
}

void Composer::Resolve(ItemPlan& item, const StaffFrame& staff)
{
    // A one-line staff holds its notes on its line.
    if (item.nPosition == kChance || staff.bOneLine)
        item.nPosition = ChancePosition(staff);
    if (item.nHead == kChance) {
        double d = m_random.Unit();
        item.nHead = d < 0.6 ? kFilled : d < 0.8 ? kOpen : d < 0.92 ? kWhole : d < 0.97 ? kSmall : kSmallOpen;
    }
    if (item.nFlag == kChance)
        item.nFlag = (item.nHead == kFilled && m_random.Chance(0.35)) ? m_random.Int(1, 5) : 0;
    if (item.nStem == kChance)
        item.nStem = (item.nPosition < 4 ? 1 : -1) * (m_random.Chance(0.1) ? -1 : 1);
    if (item.nAccidental == kChance)
        item.nAccidental = m_random.Chance(0.25) ? m_random.Int(0, kAccidentalCount - 1) : -1;
    if (item.nDots == kChance)
        item.nDots = m_random.Chance(0.15) ? m_random.Int(1, 2) : 0;
    if (item.nMark == kChance)
        item.nMark = m_random.Chance(0.2) ? m_random.Int(0, kMarkCount - 1) : -1;
    if (item.nFinger == kChance)
        item.nFinger = m_random.Chance(0.05) ? m_random.Int(0, 5) : -1;
    if (item.nLevels == kChance) {
        double d = m_random.Unit();
        item.nLevels = d < 0.5 ? 1 : d < 0.8 ? 2 : d < 0.93 ? 3 : 4;
    }
    if (item.nTuplet == kChance)
        item.nTuplet = m_random.Chance(0.3) ? m_random.Int(2, 9) : 0;
    if (item.nBracket == kChance)
        item.nBracket = m_random.Chance(0.5) ? 0 : -1;
    if (item.nClear == kChance)
        item.nClear = m_random.Chance(0.5) ? 0 : m_random.Chance(0.3) ? 2 : 1;
    if (item.nIndex == kChance) {
        switch (item.kind) {
        case kRestItem:
            item.nIndex = m_random.Int(0, kRestCount - 1);
            break;
        case kDynamicItem:
            item.nIndex = m_random.Int(0, kDynamicCount - 1);
            break;
        case kSignItem:
            item.nIndex = m_random.Int(0, kSignCount - 1);
            break;
        case kHairpinItem:
            item.nIndex = m_random.Int(0, 1);
            break;
        case kClefItem:
            item.nIndex = m_random.Int(0, kClefCount - 1);
            break;
        case kTimeItem:
            item.nIndex = m_random.Int(0, kTimeCount - 1);
            break;
        case kTextItem:
            item.nIndex = m_random.Chance(0.5) ? 1 : 0;
            break;
        default:
            item.nIndex = 0;
            break;
        }
    }
}

double Composer::Place(const ItemPlan& item, StaffFrame& staff, double x)
{
    double s = m_dSpace;
    switch (item.kind) {
    case kNoteItem: {
        bool bSmall = item.nHead == kSmall || item.nHead == kSmallOpen;
        int nFlag = (item.nHead == kFilled || item.nHead == kSmall) ? item.nFlag : 0;
        int nStem = bSmall && nFlag > 0 ? 1 : item.nStem;
        if (bSmall && nFlag > 0)
            nFlag = 1; // grace notes: an eighth flag with a slash
        NoteResult note = Note(staff, x + (item.nAccidental >= 0 ? 1.3 * s : 0), item.nHead, {item.nPosition},
                               nStem, nFlag, item.nAccidental, item.nDots, item.nMark, item.nFinger);
        return note.dRight;
    }
    case kChordItem: {
        QVector<int> positions;
        int nLow = staff.bOneLine ? 4 : std::clamp(item.nPosition, -4, 6);
        int nCount = staff.bOneLine ? 1 : m_random.Int(2, 3);
        for (int i = 0; i < nCount; ++i)
            positions << nLow + 2 * i;
        int nHead = item.nHead == kSmall || item.nHead == kSmallOpen ? kFilled : item.nHead;
        return Note(staff, x + (item.nAccidental >= 0 ? 1.3 * s : 0), nHead, positions, item.nStem,
                    nHead == kFilled ? item.nFlag : 0, item.nAccidental, item.nDots, -1, -1)
            .dRight;
    }
    case kGraceItem: {
        NoteResult grace = Note(staff, x, kSmall, {item.nPosition}, 1, 1, -1, 0, -1, -1);
        return Note(staff, grace.dRight + 0.6 * s, kFilled, {item.nPosition}, item.nStem, 0, -1, 0, -1, -1)
            .dRight;
    }
    case kTieItem: {
        int nHead = item.nHead == kWhole ? kWhole : kFilled;
        NoteResult first = Note(staff, x, nHead, {item.nPosition}, item.nStem, 0, -1, 0, -1, -1);
        double x2 = first.dRight + m_random.Uniform(2.0, 3.5) * s;
        NoteResult second = Note(staff, x2, nHead, {item.nPosition}, item.nStem, 0, -1, 0, -1, -1);
        // Away from the stems, between the heads.
        bool bBelow = item.nStem > 0;
        double y = Y(staff, item.nPosition) + (bBelow ? 0.55 : -0.55) * s;
        double dHeight = (bBelow ? 1 : -1) * m_random.Uniform(0.35, 0.6) * s;
        QPointF a(first.dHeadLeft + first.dHeadWidth * 0.75, y);
        QPointF b(second.dHeadLeft + second.dHeadWidth * 0.25, y);
        Add("tie", QStringLiteral("TieSegment"), Curve(a, b, dHeight, 0.14 * s),
            QStringLiteral("%1:%2").arg(b.x() - a.x(), 0, 'f', 2).arg(dHeight, 0, 'f', 2));
        return second.dRight;
    }
    case kBeamItem:
        return Beam(staff, x, item.nLevels, item.nTuplet, item.nBracket, item.nStem, m_random.Int(2, 4),
                    m_random.Chance(0.25));
    case kRestItem:
        return Rest(staff, x, item.nIndex, item.nClear);
    case kDynamicItem: {
        int nFirst = m_page.elements.size();
        double dEnd = Dynamic(staff, std::max(x, staff.dBelowFree), item.nIndex) - 2.0 * s;
        m_outside << OutsideMark{nFirst, static_cast<int>(m_page.elements.size()), true};
        return dEnd;
    }
    case kHairpinItem: {
        int nFirst = m_page.elements.size();
        double dEnd = Hairpin(staff, std::max(x, staff.dBelowFree), item.nIndex == 0) - 4.0 * s;
        m_outside << OutsideMark{nFirst, static_cast<int>(m_page.elements.size()), true};
        return dEnd;
    }
    case kTextItem: {
        int nFirst = m_page.elements.size();
        bool bLyrics = item.nIndex == 1;
        double dEnd =
            Text(staff, std::max(x, bLyrics ? staff.dBelowFree : staff.dAboveFree), bLyrics) - 3.0 * s;
        m_outside << OutsideMark{nFirst, static_cast<int>(m_page.elements.size()), bLyrics};
        return dEnd;
    }
    case kSignItem: {
        int nFirst = m_page.elements.size();
        bool bBelow = kSigns[item.nIndex].bBelow;
        double dEnd =
            Sign(staff, std::max(x, bBelow ? staff.dBelowFree : staff.dAboveFree), item.nIndex) - 1.0 * s;
        m_outside << OutsideMark{nFirst, static_cast<int>(m_page.elements.size()), bBelow};
        return dEnd;
    }
    case kBarItem:
        return BarLine(staff, x, item.nIndex);
    // Changes of clef and time within a staff.
    case kClefItem:
        return Clef(staff, x, staff.bOneLine ? 4 : item.nIndex);
    case kTimeItem:
        return TimeSignature(staff, x, item.nIndex);
    case kItemKinds:
        break;
    }
    return x;
}

QVector<ItemPlan> Composer::CoverageList()
{
    QVector<ItemPlan> list;
    auto note = [&](int nHead, int nFlag, int nStem) {
        ItemPlan item;
        item.kind = kNoteItem;
        item.nHead = nHead;
        item.nFlag = nFlag;
        item.nStem = nStem;
        return item;
    };
    for (int nHead = 0; nHead < kHeadKinds; ++nHead)
        for (int nPosition : {-4, -1, 0, 3, 4, 7, 8, 9, 12}) {
            ItemPlan item = note(nHead, 0, kChance);
            item.nPosition = nPosition;
            list << item;
        }
    for (int nFlag = 1; nFlag <= 5; ++nFlag)
        for (int nStem : {1, -1})
            list << note(kFilled, nFlag, nStem);
    for (int nAccidental = 0; nAccidental < kAccidentalCount; ++nAccidental) {
        ItemPlan item = note(kChance, kChance, kChance);
        item.nAccidental = nAccidental;
        list << item;
    }
    for (int nMark = 0; nMark < kMarkCount; ++nMark) {
        ItemPlan item = note(kChance, kChance, kChance);
        item.nMark = nMark;
        list << item;
    }
    for (int nFinger = 0; nFinger <= 5; ++nFinger) {
        ItemPlan item = note(kChance, kChance, kChance);
        item.nFinger = nFinger;
        list << item;
    }
    for (int nDots = 1; nDots <= 2; ++nDots) {
        ItemPlan item = note(kChance, kChance, kChance);
        item.nDots = nDots;
        list << item;
    }
    for (int nLevels = 1; nLevels <= 4; ++nLevels)
        for (int nStem : {1, -1}) {
            ItemPlan item;
            item.kind = kBeamItem;
            item.nLevels = nLevels;
            item.nStem = nStem;
            list << item;
        }
    for (int nTuplet = 2; nTuplet <= 9; ++nTuplet) {
        ItemPlan item;
        item.kind = kBeamItem;
        item.nTuplet = nTuplet;
        list << item;
    }
    // Brackets above and below the notes.
    for (int nStem : {1, -1}) {
        ItemPlan item;
        item.kind = kBeamItem;
        item.nTuplet = 3 + (nStem > 0 ? 0 : 3);
        item.nBracket = 0;
        item.nStem = nStem;
        list << item;
    }
    for (int nRest = 0; nRest < kRestCount; ++nRest) {
        ItemPlan item;
        item.kind = kRestItem;
        item.nIndex = nRest;
        list << item;
        // Eighth and quarter rests clear of the staff too, the quarter also with its dot.
        const ushort nCode = kRests[nRest].nCode;
        for (int nClear = 1; nClear <= (nCode == kRestQuarter ? 2 : nCode == kRestEighth ? 1 : 0); ++nClear) {
            item.nClear = nClear;
            list << item;
        }
    }
    for (int nDynamic = 0; nDynamic < kDynamicCount; ++nDynamic) {
        ItemPlan item;
        item.kind = kDynamicItem;
        item.nIndex = nDynamic;
        list << item;
    }
    for (int nSign = 0; nSign < kSignCount; ++nSign) {
        ItemPlan item;
        item.kind = kSignItem;
        item.nIndex = nSign;
        // The octave signs' figures and letters are apart in most sizes and reach the classifier as one piece
        // only now and then: they are drawn three times as often.
        const bool bOctave = kSigns[nSign].nCode == kOttava || kSigns[nSign].nCode == kOttavaFifteen;
        for (int n = 0; n < (bOctave ? 3 : 1); ++n)
            list << item;
    }
    for (int nClef = 0; nClef < kClefCount; ++nClef) {
        ItemPlan item;
        item.kind = kClefItem;
        item.nIndex = nClef;
        list << item;
    }
    for (int nTime = 0; nTime < kTimeCount; ++nTime) {
        ItemPlan item;
        item.kind = kTimeItem;
        item.nIndex = nTime;
        list << item;
    }
    for (int nBar = 1; nBar < 6; ++nBar) {
        ItemPlan item;
        item.kind = kBarItem;
        item.nIndex = nBar;
        list << item;
    }
    for (ItemKind kind : {kChordItem, kTieItem, kTieItem, kGraceItem, kGraceItem, kHairpinItem, kHairpinItem,
                          kTextItem, kTextItem, kTextItem}) {
        ItemPlan item;
        item.kind = kind;
        if (kind == kHairpinItem)
            item.nIndex = list.size() % 2;
        list << item;
    }
    m_random.Shuffle(list);
    return list;
}

void Composer::SetUpPage(int nDpi, int nWidth, int nHeight, double dSpace)
{
    m_page.nDpi = nDpi;
    m_page.nWidth = nWidth;
    m_page.nHeight = nHeight;
    m_dSpace = dSpace;
    m_dUnit = 4.0 * dSpace / 1000.0;
    m_page.dSpace = dSpace;

    SampleStyle& style = m_page.style;
    style.dLineWidth = m_random.Uniform(0.07, 0.14);
    style.dStemWidth = m_random.Uniform(0.08, 0.15);
    style.dHeadScale = m_random.Uniform(0.9, 1.15);
    style.dStrokeSpaces = m_random.Uniform(-0.03, 0.05);
    style.dSpacing = m_random.Uniform(0.85, 1.4);
    style.dBeamWidth = m_random.Uniform(0.4, 0.55);
    style.nTextFamily = m_random.Int(0, m_glyphs.TextFamilies().size() - 1);
    {
        // The designs draw from a stream of their own, so the page's layout is the same whichever designs
        // and however many faces there are.
        SampleRandom designs(SampleRandom::Derive(m_nSeed, 0x64657369676EULL));
        style.nDigitDesign = designs.Int(0, m_glyphs.DigitDesigns() - 1);
        style.nLetterDesign = designs.Int(0, m_glyphs.LetterDesigns() - 1);
        style.dDigitScaleX = designs.Uniform(0.88, 1.15);
        style.dDigitStroke = designs.Uniform(-0.02, 0.04);
        style.dLetterScale = designs.Uniform(0.85, 1.2);
        style.dLetterAngle = designs.Uniform(-3.0, 3.0);
        style.dLetterStroke = designs.Uniform(-0.02, 0.04);
        style.dRestScaleX = designs.Uniform(0.85, 1.2);
        style.dRestSlant = designs.Uniform(-0.12, 0.12);
        style.dRestStroke = designs.Uniform(-0.02, 0.04);
        style.dClefScaleX = designs.Uniform(0.9, 1.12);
        style.dClefStroke = designs.Uniform(-0.02, 0.03);
        style.dAccidentalScaleX = designs.Uniform(0.88, 1.15);
        style.dAccidentalStroke = designs.Uniform(-0.02, 0.03);
        // A share of the pages is copied by hand: its accidentals, its commonest rests and its dynamics are
        // brush drawings, each page's hand a little different.
        style.bHand = designs.Chance(kHandShare);
        style.nHandSeed = designs.Next();
        if (m_handChoice != SampleHandChoice::BySeed)
            style.bHand = m_handChoice == SampleHandChoice::Hand;
    }
    if (style.bHand) {
        // Each drawing fills the box of the glyph or letter it replaces, so the page is laid out as its
        // engraved twin is and the samples of every other symbol stay as they were.
        for (ushort nCode : {kSharp, kFlat, kNatural, kRestHalf, kRestWhole, kRestQuarter, kRestEighth})
            m_hand.insert(nCode, SampleHand::Glyph(nCode, m_glyphs.MusicBox(nCode), style.nHandSeed));
        for (char c : {'p', 'm', 'f', 's', 'z', 'r'}) {
            const QChar letter = QLatin1Char(c);
            m_handLetters.insert(letter, SampleHand::FittedLetter(
                                             c, m_glyphs.Letter(style.nLetterDesign, letter).boundingRect(),
                                             style.nHandSeed));
        }
    }
    // Lines of one pixel break up once the page is turned and binarised; printed lines are at least two.
    m_dLineWidth = std::max(2.0, std::round(style.dLineWidth * dSpace));
    m_dStemWidth = std::max(2.0, std::round(style.dStemWidth * dSpace));
    // A line of odd width has its middle on a pixel's centre; every staff position shares that fraction.
    m_dFraction = static_cast<int>(m_dLineWidth) % 2 == 1 ? 0.5 : 0.0;
    m_styleKey = QStringLiteral("%1:%2:%3:%4")
                     .arg(dSpace, 0, 'f', 3)
                     .arg(style.dHeadScale, 0, 'f', 4)
                     .arg(style.dStrokeSpaces, 0, 'f', 4)
                     .arg(m_dStemWidth);
    if (style.bHand)
        m_styleKey += QStringLiteral(":hand%1").arg(style.nHandSeed, 0, 16);
}

ComposedPage Composer::Run(int nDpi, int nWidth, int nHeight, double dSpace)
{
    SetUpPage(nDpi, nWidth, nHeight, dSpace);
    const SampleStyle& style = m_page.style;

    QVector<ItemPlan> coverage = CoverageList();
    int nNextCoverage = 0;
    int nClefCycle = m_random.Int(0, kClefCount - 1);
    int nTimeCycle = m_random.Int(0, kTimeCount - 1);
    // Engraved: the metre in force, which a time signature changes and never restates.
    int nTimeInForce = -1;
    int nKeyCycle = m_random.Int(0, 14);

    double dMarginX = std::round(0.07 * nWidth);
    double dTopMargin = std::round(0.05 * nHeight);
    double y = dTopMargin + 7.5 * dSpace;
    int nSystem = 0;
    // Engraved, a page keeps its first system's staves: a score does not turn from one staff to two, or into
    // a percussion part, from one system to the next.
    int nPageStaves = 1;
    bool bPageOneLine = false;
    while (true) {
        const bool bAsAbove = m_bEngraved && nSystem > 0;
        int nStaves = bAsAbove ? nPageStaves : m_random.Chance(0.3) ? 2 : 1;
        bool bOneLine = bAsAbove ? bPageOneLine : nStaves == 1 && m_random.Chance(0.12);
        nPageStaves = nStaves;
        bPageOneLine = bOneLine;
        double dSystemHeight = nStaves * 4 * dSpace + (nStaves - 1) * 11 * dSpace;
        if (y + dSystemHeight + 8 * dSpace > nHeight - dTopMargin)
            break;
        double dLeft = dMarginX + (m_random.Chance(0.3) ? 3 * dSpace : 0);
        double dRight = nWidth - dMarginX - std::round(m_random.Uniform(0, 4) * dSpace);
        QVector<double> staffTops;
        // Engraved music: the first staff's bar lines and time changes, which every other staff of the system
        // repeats at the same places; a piano's staves have theirs drawn through the gap between them.
        struct SystemBar
        {
            double x = 0;
            int nForm = 0;
            int nTime = -1; // a time signature right after it
            double dTimeX = 0;
        };
        QVector<SystemBar> systemBars;
        int nSystemTime = -1;
        int nSystemEnd = 0;
        int nSystemKey = 0;
        const bool bJoined = m_bEngraved && nStaves > 1 && m_random.Chance(0.5);
        StaffFrame firstStaff;
        for (int k = 0; k < nStaves; ++k) {
            StaffFrame staff;
            int nStaffFirst = m_page.elements.size();
            staff.nIndex = m_page.staves.size();
            staff.bOneLine = bOneLine;
            double dTop = y + k * 15 * dSpace;
            staff.dBottom = m_dFraction + std::round(dTop + (bOneLine ? 2 : 4) * dSpace);
            staff.dLeft = std::round(dLeft);
            staff.dRight = std::round(dRight);
            staff.dAboveFree = staff.dLeft;
            staff.dBelowFree = staff.dLeft;

            ComposedStaff composed;
            composed.nSystem = nSystem;
            QVector<int> linePositions = bOneLine ? QVector<int>{4} : QVector<int>{8, 6, 4, 2, 0};
            for (int nPosition : linePositions) {
                double yc = Y(staff, nPosition);
                composed.lines << QLineF(staff.dLeft, yc, staff.dRight, yc);
                SampleElement line;
                line.path = Rect(staff.dLeft, yc - m_dLineWidth / 2.0, staff.dRight, yc + m_dLineWidth / 2.0);
                line.bGrowable = false;
                m_page.elements.append(line);
            }
            composed.dSpace = bOneLine ? dSpace : (Y(staff, 0) - Y(staff, 8)) / 4.0;
            composed.dLineWidth = m_dLineWidth;
            m_page.staves.append(composed);
            staffTops << Y(staff, bOneLine ? 4 : 8);

            // Clef, key and time signature.
            double x = staff.dLeft + 0.6 * dSpace;
            int nClef = bOneLine ? 4 : nClefCycle++ % kClefCount;
            // Engraved, a system's staves share its key, so a percussion clef (which has none) stands on a
            // staff of its own.
            if (m_bEngraved && nStaves > 1 && nClef == 4)
                nClef = nClefCycle++ % kClefCount;
            x = Clef(staff, x, nClef) + 0.8 * dSpace;
            if (!bOneLine && nClef != 4) {
                int nKey = m_bEngraved && k > 0 ? nSystemKey : nKeyCycle++ % 15; // 0 none, 1..7 sharps, 8..14 flats
                nSystemKey = nKey;
                if (nKey > 0)
                    x = KeySignature(staff, x, nKey <= 7 ? nKey : nKey - 7, nKey <= 7,
                                     kClefs[nClef].nKeyShift) +
                        0.8 * dSpace;
            }
            if (m_bEngraved) {
                // The time stands on every staff of the system or on none: on the page's first system, and
                // where a system starts a new piece or a change.
                if (k == 0)
                    nSystemTime = nSystem == 0 || m_random.Chance(0.4) ? nTimeCycle++ % kTimeCount : -1;
                if (k == 0 && nSystemTime >= 0) {
                    if (SameMetre(nSystemTime, nTimeInForce))
                        nSystemTime = nTimeCycle++ % kTimeCount;
                    nTimeInForce = nSystemTime;
                }
                // Aligned on all staves whatever their clefs: after room for the widest.
                double dWidestClef = 0;
                for (const ClefForm& clef : kClefs)
                    dWidestClef = std::max(dWidestClef,
                                           Glyph(clef.nCode, 0, 0, 1.0, style.dClefScaleX).boundingRect().right());
                // The key measured as drawn unsnapped, and two pixels more: the clef and each sign of the key
                // stand on whole pixels of their own.
                double dKey = 0;
                if (!bOneLine && nClef != 4 && nSystemKey > 0) {
                    const ushort nCode = nSystemKey <= 7 ? kSharp : kFlat;
                    const int nCount = nSystemKey <= 7 ? nSystemKey : nSystemKey - 7;
                    dKey = ((nCount - 1) * GlyphBox(nCode).width() * 1.1 + GlyphBox(nCode).right()) *
                               style.dAccidentalScaleX +
                           0.8 * dSpace;
                }
                x = std::max(x, std::ceil(staff.dLeft + 1.4 * dSpace + dWidestClef + dKey) + 2.0);
                if (nSystemTime >= 0)
                    x = TimeSignature(staff, x, nSystemTime) + 1.2 * dSpace;
            } else if (staff.nIndex % 2 == 0 || m_random.Chance(0.4)) {
                x = TimeSignature(staff, x, nTimeCycle++ % kTimeCount) + 1.2 * dSpace;
            }
            if (k == 0)
                firstStaff = staff;

            // An engraved staff below the first: the bar at index nBar and its time change, at the first
            // staff's places; an empty bar gets a whole rest.
            int nNextBar = 0;
            double dBarStart = x;
            auto systemBar = [&](int nBar) {
                const SystemBar& bar = systemBars[nBar];
                if (x <= dBarStart && bar.x - x >= 4 * dSpace)
                    Rest(staff, x, 1, 0);
                if (bJoined)
                    JoinedBarLine(firstStaff, staff, bar.x, bar.nForm);
                else
                    BarLine(staff, bar.x, bar.nForm);
                x = BarRight(staff, bar.x, bar.nForm) + m_random.Uniform(1.2, 2.2) * dSpace * style.dSpacing;
                if (bar.nTime >= 0)
                    x = TimeSignature(staff, bar.dTimeX, bar.nTime) + 1.2 * dSpace;
                x = std::max(x, bar.x + 1.0 * dSpace);
                dBarStart = x;
            };
            // Engraved clefs and times change only before a note.
            bool bNoteNext = false;

            // Items up to the end, with bar lines in between and one at the end.
            int nSinceBar = 0;
            int nBarEvery = m_random.Int(3, 6);
            double dEndRoom = 5.0 * dSpace;
            while (true) {
                ItemPlan item;
                bool bFromCoverage = false;
                if (bNoteNext) {
                    item.kind = kNoteItem;
                } else if (m_bEngraved && k > 0) {
                    // The bar lines are the first staff's.
                    if (nNextCoverage < coverage.size() && m_random.Chance(0.8)) {
                        item = coverage[nNextCoverage];
                        bFromCoverage = true;
                    } else {
                        item = ChanceItem();
                    }
                    if (item.kind == kBarItem || item.kind == kTimeItem)
                        continue;
                } else if (nSinceBar >= nBarEvery) {
                    item.kind = kBarItem;
                    item.nIndex = 0;
                } else if (nNextCoverage < coverage.size() && m_random.Chance(0.8)) {
                    item = coverage[nNextCoverage];
                    bFromCoverage = true;
                } else {
                    item = ChanceItem();
                }
                Resolve(item, staff);
                // Items that need room to their right end the staff; an unplaced coverage item waits for the
                // next.
                double dNeed = item.kind == kBeamItem                                ? 14 * dSpace
                               : item.kind == kTieItem                               ? 9 * dSpace
                               : item.kind == kHairpinItem || item.kind == kTextItem ? 12 * dSpace
                                                                                     : 5 * dSpace;
                if (m_bEngraved) {
                    const bool bStaffStart = nSinceBar == 0 && (k > 0 ? nNextBar == 0 : systemBars.isEmpty());
                    // No clef on a one-line staff, none at a staff's start, and room for the note after it.
                    if (item.kind == kClefItem) {
                        if (staff.bOneLine || bStaffStart)
                            continue;
                        dNeed = 12 * dSpace;
                    }
                    // Nor an octave sign.
                    if (item.kind == kSignItem && staff.bOneLine &&
                        (kSigns[item.nIndex].nCode == kOttava || kSigns[item.nIndex].nCode == kOttavaFifteen))
                        continue;
                    // No bar line without music since the last, and a time change only after one.
                    if (k == 0 && item.kind == kBarItem && nSinceBar == 0)
                        continue;
                    // The final bar line closes a piece, not a bar in a staff's middle; and no bar is left
                    // empty before the closing one.
                    if (item.kind == kBarItem && kBars[item.nIndex].nCode == kBarFinal)
                        item.nIndex = 1;
                    if (item.kind == kBarItem)
                        dNeed = 10 * dSpace;
                    if (k == 0 && item.kind == kTimeItem) {
                        if (bStaffStart || (nSinceBar == 0 && systemBars.last().nTime >= 0))
                            continue;
                        if (SameMetre(item.nIndex, nTimeInForce))
                            item.nIndex = (item.nIndex + 1) % kTimeCount;
                        dNeed = 14 * dSpace;
                    }
                    if (k > 0 && nNextBar < systemBars.size() &&
                        x + dNeed > systemBars[nNextBar].x - 0.5 * dSpace) {
                        systemBar(nNextBar++);
                        nSinceBar = 0;
                        continue;
                    }
                }
                if (x + dNeed > staff.dRight - dEndRoom)
                    break;
                if (m_bEngraved && k == 0 && item.kind == kTimeItem) {
                    if (nSinceBar > 0) {
                        systemBars << SystemBar{SnapX(x), 0, -1, 0};
                        if (!bJoined)
                            BarLine(staff, x, 0);
                        x = BarRight(staff, x, 0) + 1.0 * dSpace;
                    }
                    systemBars.last().nTime = item.nIndex;
                    systemBars.last().dTimeX = SnapX(x);
                    nTimeInForce = item.nIndex;
                } else if (m_bEngraved && k == 0 && item.kind == kBarItem) {
                    systemBars << SystemBar{SnapX(x), staff.bOneLine ? 0 : item.nIndex, -1, 0};
                }
                // Nor does a change of clef or time end a bar.
                bNoteNext = m_bEngraved && (item.kind == kClefItem || item.kind == kTimeItem);
                double dEnd = m_bEngraved && bJoined && item.kind == kBarItem ? BarRight(staff, x, item.nIndex)
                                                                              : Place(item, staff, x);
                if (bFromCoverage)
                    ++nNextCoverage;
                if (item.kind == kBarItem || (m_bEngraved && item.kind == kTimeItem)) {
                    nSinceBar = 0;
                    nBarEvery = m_random.Int(3, 6);
                } else {
                    ++nSinceBar;
                }
                x = std::max(x + 0.5 * dSpace, dEnd) + m_random.Uniform(1.2, 2.2) * dSpace * style.dSpacing;
            }
            // The rest of the first staff's bars, where this one ran out of room.
            while (m_bEngraved && k > 0 && nNextBar < systemBars.size())
                systemBar(nNextBar++);
            // The closing bar line ends the staff.
            int nEndForm = m_bEngraved && k > 0 ? nSystemEnd
                           : m_random.Chance(0.6) ? 0
                                                  : m_random.Pick(std::vector<int>{1, 2, 4});
            nSystemEnd = nEndForm;
            double dBarWidth = staff.bOneLine ? std::max(2.0, std::round(0.16 * dSpace))
                                              : GlyphBox(kBars[nEndForm].nCode).right();
            if (!bJoined)
                BarLine(staff, staff.dRight - dBarWidth, nEndForm);
            else if (k > 0)
                JoinedBarLine(firstStaff, staff, staff.dRight - dBarWidth, nEndForm);
            SettleOutsideMarks(nStaffFirst);
        }
        if (nStaves > 1) {
            // One bar from the first staff's top line to the last staff's bottom line.
            double dWidth = std::max(2.0, std::round(0.16 * dSpace));
            double xs = std::round(dLeft);
            double yTop = staffTops.first() - m_dLineWidth / 2.0;
            double yBottom = m_page.staves.last().lines.last().y1() + m_dLineWidth / 2.0;
            Add("bar.system", QStringLiteral("BarLine"), Rect(xs, yTop, xs + dWidth, yBottom),
                QStringLiteral("%1x%2").arg(dWidth).arg(yBottom - yTop, 0, 'f', 2), dWidth);
        }
        y += dSystemHeight + m_random.Uniform(13.0, 17.0) * dSpace;
        ++nSystem;
    }
    m_page.nSystems = nSystem;
    return m_page;
}

// Metered music ---------------------------------------------------------------------------------------------

// The composer's clef and time forms of the music's clefs and metres.
const int kMusicClefForms[kMusicClefs] = {0, 1, 2, 3, 5};

int MusicTimeForm(const SampleMetre& metre)
{
    if (metre.bCommon)
        return 4;
    for (int n = 0; n < kTimeCount; ++n)
        if (kTimes[n].nTop == metre.nBeats && kTimes[n].nBottom == metre.nBeatType)
            return n;
    return 0;
}

// The rest form (into kRests) of a rest's value; a whole bar's rest is a whole rest in every metre.
int MusicRestForm(const SampleMusicNote& note)
{
    if (note.bBarRest)
        return 1;
    return note.nType == 1 ? 1 : note.nType == 2 ? 2 : note.nType == 4 ? 3 : note.nType == 8 ? 4 : 5;
}

// Stems go up from heads below the middle line and down from the others; a chord or beamed group goes by
// the mean of its heads.
bool MusicStemUp(const QVector<int>& positions)
{
    double dSum = 0;
    for (int nPosition : positions)
        dSum += nPosition;
    return dSum < 4.0 * positions.size();
}

// The onsets of a bar at which some staff starts a note or rest (a bar's whole rest stands apart, centred),
// with whether a head there prints an accidental or a dot.
struct MusicColumn
{
    int nTick = 0;
    bool bAccidental = false;
    bool bDot = false;
    bool bClef = false; // a staff changes its clef before its note there
};

QVector<MusicColumn> MusicColumns(const SampleMusicBar& bar)
{
    QMap<int, MusicColumn> columns;
    for (const QVector<SampleMusicNote>& notes : bar.staves) {
        int nTick = 0;
        for (const SampleMusicNote& note : notes) {
            if (!note.bBarRest) {
                MusicColumn& column = columns[nTick];
                column.nTick = nTick;
                column.bAccidental = column.bAccidental || note.nAccidental != kNoAccidental;
                column.bDot = column.bDot || note.nDots > 0;
                column.bClef = column.bClef || note.nClefBefore >= 0;
            }
            nTick += note.nTicks;
        }
    }
    return columns.values().toVector();
}

// Room before a column for its accidental, after it for its dot, and at a bar's two ends, in spaces.
constexpr double kAccidentalRoom = 1.3;
constexpr double kDotRoom = 0.6;
constexpr double kBarStartRoom = 1.2;
constexpr double kBarEndRoom = 0.4;
constexpr double kClefRoom = 2.6;
// A changed clef's size against the clef at a system's start.
constexpr double kChangedClefScale = 0.72;
constexpr double kEmptyBarWidth = 7.0;

double Composer::MusicBarWidth(const SampleMusicBar& bar, int nBarTicks) const
{
    const QVector<MusicColumn> columns = MusicColumns(bar);
    if (columns.isEmpty())
        return kEmptyBarWidth * m_dSpace;
    // Spaced by duration as engravers do: a note's room grows with the square root of its length.
    const double dScale = std::sqrt(m_page.style.dSpacing) * m_dSpace;
    double dWidth = kBarStartRoom + kBarEndRoom;
    for (int c = 0; c < columns.size(); ++c) {
        const int nNext = c + 1 < columns.size() ? columns[c + 1].nTick : nBarTicks;
        dWidth += 1.3 + 1.4 * std::sqrt((nNext - columns[c].nTick) / double(kMusicTicksPerQuarter));
        dWidth += (columns[c].bAccidental ? kAccidentalRoom : 0) + (columns[c].bDot ? kDotRoom : 0) +
                  (columns[c].bClef ? kClefRoom : 0);
    }
    return dWidth * dScale;
}

void Composer::DrawMusicBar(QVector<StaffFrame>& staves, const SampleMusicBar& bar, int nBarTicks, double x,
                            double dWidth)
{
    const QVector<MusicColumn> columns = MusicColumns(bar);
    const double k = dWidth / MusicBarWidth(bar, nBarTicks);
    const double dScale = std::sqrt(m_page.style.dSpacing) * m_dSpace * k;
    QHash<int, double> columnX;
    QHash<int, double> clefX; // where a changed clef before the column starts
    double xAt = x + kBarStartRoom * dScale;
    for (int c = 0; c < columns.size(); ++c) {
        const int nNext = c + 1 < columns.size() ? columns[c + 1].nTick : nBarTicks;
        if (columns[c].bClef) {
            clefX.insert(columns[c].nTick, xAt);
            xAt += kClefRoom * dScale;
        }
        if (columns[c].bAccidental)
            xAt += kAccidentalRoom * dScale;
        columnX.insert(columns[c].nTick, xAt);
        xAt += (1.3 + 1.4 * std::sqrt((nNext - columns[c].nTick) / double(kMusicTicksPerQuarter))) * dScale;
        if (columns[c].bDot)
            xAt += kDotRoom * dScale;
    }
    for (int s = 0; s < staves.size(); ++s) {
        StaffFrame& staff = staves[s];
        const QVector<SampleMusicNote>& notes = bar.staves[s];
        int nTick = 0;
        for (int i = 0; i < notes.size();) {
            const SampleMusicNote& note = notes[i];
            if (note.nClefBefore >= 0)
                Clef(staff, clefX.value(nTick) + 0.2 * m_dSpace, kMusicClefForms[note.nClefBefore],
                     kChangedClefScale);
            if (note.bBarRest) {
                const double dRest = GlyphBox(kRestWhole).width() * m_page.style.dRestScaleX;
                Rest(staff, x + (dWidth - dRest) / 2.0, MusicRestForm(note), 0);
            } else if (note.nBeam >= 0) {
                QVector<double> xs;
                QVector<int> positions, accidentals, levels, all;
                int j = i;
                for (; j < notes.size() && notes[j].nBeam == note.nBeam; ++j) {
                    xs << columnX.value(nTick);
                    positions << notes[j].positions.first();
                    accidentals << notes[j].nAccidental;
                    levels << notes[j].Levels();
                    all << notes[j].positions;
                    nTick += notes[j].nTicks;
                }
                BeamedGroup(staff, xs, positions, accidentals, levels, MusicStemUp(all), note.TupletFigure());
                i = j;
                continue;
            } else if (note.IsRest()) {
                Rest(staff, columnX.value(nTick), MusicRestForm(note), 0);
            } else {
                const int nHead = note.nType == 1 ? kWhole : note.nType == 2 ? kOpen : kFilled;
                // Half of a quartet's notes played short or leant on: staccato, staccatissimo, accent or
                // tenuto, the first four marks.
                int nMark = -1;
                if (m_pNoteMarks && m_pNoteMarks->Unit() < 0.5)
                    nMark = m_pNoteMarks->Int(0, 3);
                Note(staff, columnX.value(nTick), nHead, note.positions, MusicStemUp(note.positions) ? 1 : -1,
                     note.Levels(), note.nAccidental, note.nDots, nMark, -1);
            }
            nTick += note.nTicks;
            ++i;
        }
    }
}

double Composer::BeamedGroup(StaffFrame& staff, const QVector<double>& xs, const QVector<int>& positions,
                             const QVector<int>& accidentals, const QVector<int>& levels, bool bUp,
                             int nTuplet)
{
    const int nCount = xs.size();
    const int nLevels = *std::max_element(levels.begin(), levels.end());
    const double dBeam = m_page.style.dBeamWidth * m_dSpace;
    const double dPitch = dBeam + 0.27 * m_dSpace;
    const QRectF headBox = GlyphBox(kHeadBlack);
    const double dHeadWidth = headBox.width() * m_page.style.dHeadScale;
    QVector<double> stemX;
    for (int i = 0; i < nCount; ++i) {
        // The head with its accidental and ledger lines, without a stem.
        Note(staff, xs[i], kFilled, {positions[i]}, 0, 0, accidentals[i], 0, -1, -1);
        const double xh = SnapX(xs[i]);
        stemX << (bUp ? SnapX(xh + headBox.left() * m_page.style.dHeadScale + dHeadWidth - m_dStemWidth)
                      : SnapX(xh + headBox.left() * m_page.style.dHeadScale));
    }
    const double dRun = stemX.last() - stemX.first();
    const double dSlope =
        dRun > 0
            ? std::clamp((Y(staff, positions.last()) - Y(staff, positions.first())) / dRun, -0.3, 0.3) * 0.5
            : 0;
    // Every stem at least two and a half spaces long inside the innermost beam, the beam reaching the middle
    // line.
    const double dInner = 2.5 * m_dSpace + (nLevels - 1) * dPitch + dBeam;
    double y0 = bUp ? 1e9 : -1e9;
    for (int i = 0; i < nCount; ++i) {
        const double dAt =
            Y(staff, positions[i]) + (bUp ? -dInner : dInner) - dSlope * (stemX[i] - stemX.first());
        y0 = bUp ? std::min(y0, dAt) : std::max(y0, dAt);
    }
    y0 = bUp ? std::min(y0, Y(staff, 4) - 0.5 * m_dSpace) : std::max(y0, Y(staff, 4) + 0.5 * m_dSpace);
    y0 = SnapY(y0);
    auto edge = [&](double xAt) { return y0 + dSlope * (xAt - stemX.first()); };
    for (int i = 0; i < nCount; ++i) {
        const double yTip = edge(stemX[i] + m_dStemWidth / 2.0);
        Add(bUp ? "stem.up" : "stem.down", QStringLiteral("Stem"),
            Rect(stemX[i], Y(staff, positions[i]), stemX[i] + m_dStemWidth, yTip + (bUp ? 1 : -1) * 0.5),
            QStringLiteral("%1x%2")
                .arg(m_dStemWidth)
                .arg(std::fabs(yTip - Y(staff, positions[i])), 0, 'f', 4),
            m_dStemWidth);
    }
    const QString label = QStringLiteral("beam.%1").arg(nLevels);
    auto beamLine = [&](double xa, double xb, int nLevel) {
        const double dOffset = (bUp ? 1 : -1) * nLevel * dPitch;
        BeamLine(label, xa, edge(xa) + dOffset, xb, edge(xb) + dOffset, bUp ? dBeam : -dBeam, dSlope, nLevels,
                 dBeam);
    };
    // The first line over the whole group; each further one over each run of notes that have it, or as a
    // short stub towards its neighbour where a single note has it.
    beamLine(stemX.first(), stemX.last() + m_dStemWidth, 0);
    for (int nLevel = 1; nLevel < nLevels; ++nLevel)
        for (int i = 0; i < nCount;) {
            if (levels[i] <= nLevel) {
                ++i;
                continue;
            }
            int j = i;
            while (j + 1 < nCount && levels[j + 1] > nLevel)
                ++j;
            if (j > i)
                beamLine(stemX[i], stemX[j] + m_dStemWidth, nLevel);
            else if (i > 0)
                beamLine(stemX[i] - m_dSpace, stemX[i] + m_dStemWidth, nLevel);
            else
                beamLine(stemX[i], stemX[i] + m_dSpace, nLevel);
            i = j + 1;
        }
    const double xa = stemX.first(), xb = stemX.last() + m_dStemWidth;
    if (nTuplet > 0) {
        const ushort nCode = static_cast<ushort>(kTupletDigit1 + nTuplet - 1);
        const QRectF box = GlyphBox(nCode);
        const double dOut = 0.4 * m_dSpace;
        double cy;
        if (bUp)
            cy = std::min({edge(xa), edge(xb), Y(staff, 8)}) - dOut - box.height() / 2.0;
        else
            cy = std::max({edge(xa), edge(xb), Y(staff, 0)}) + dOut + box.height() / 2.0;
        AddGlyph(nTuplet == 3   ? "tuplet.3"
                 : nTuplet == 7 ? "tuplet.7"
                                : "tuplet.9",
                 QStringLiteral("Tuplet"), nCode, CentredOrigin(nCode, (xa + xb) / 2.0, cy));
    }
    return xb;
}

void Composer::Brace(double xRight, double yTop, double yBottom)
{
    // Each half an S from its tip at the right to the point in the middle at the left, thickest halfway, as
    // two curves with the same ends.
    const double dHeight = yBottom - yTop;
    const double dWidth = std::max(1.2 * m_dSpace, 0.06 * dHeight);
    const double yMiddle = (yTop + yBottom) / 2.0;
    const double xBend = xRight - 0.5 * dWidth;
    const double dSwell = 0.3 * dWidth;
    const QPointF top(xRight, yTop), point(xRight - dWidth, yMiddle), bottom(xRight, yBottom);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(top);
    path.cubicTo(QPointF(xBend - dSwell, yTop), QPointF(xBend - dSwell, yMiddle), point);
    path.cubicTo(QPointF(xBend - dSwell, yMiddle), QPointF(xBend - dSwell, yBottom), bottom);
    path.cubicTo(QPointF(xBend + dSwell, yBottom), QPointF(xBend + dSwell, yMiddle), point);
    path.cubicTo(QPointF(xBend + dSwell, yMiddle), QPointF(xBend + dSwell, yTop), top);
    path.closeSubpath();
    // Not a symbol the models learn: drawn as unlabelled ink, as the staff lines are.
    SampleElement brace;
    brace.path = path;
    brace.dThinnest = 0.1 * m_dSpace;
    m_page.elements.append(brace);
}

void Composer::SystemBracket(double xLine, double yTop, double yBottom)
{
    const double dThick = std::max(3.0, std::round(0.5 * m_dSpace));
    const double xRight = xLine - std::round(0.35 * m_dSpace);
    const double xLeft = xRight - dThick;
    const double yStart = yTop - 0.6 * m_dSpace;
    const double yEnd = yBottom + 0.6 * m_dSpace;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRect(QRectF(QPointF(xLeft, yStart), QPointF(xRight, yEnd)));
    // Each hook leaves the stroke's outer corner and sweeps right to a point past the system line, thinning.
    const double xTip = xLine + 1.1 * m_dSpace;
    for (int nEnd = 0; nEnd < 2; ++nEnd) {
        const double dSign = nEnd == 0 ? -1.0 : 1.0;
        const double yOuter = nEnd == 0 ? yStart : yEnd;
        QPainterPath hook;
        hook.moveTo(xLeft, yOuter);
        hook.cubicTo(QPointF(xRight, yOuter), QPointF(xTip - 0.4 * m_dSpace, yOuter + dSign * 0.3 * m_dSpace),
                     QPointF(xTip, yOuter + dSign * 0.9 * m_dSpace));
        hook.cubicTo(QPointF(xTip - 0.5 * m_dSpace, yOuter - dSign * 0.2 * m_dSpace),
                     QPointF(xRight, yOuter - dSign * 0.45 * m_dSpace), QPointF(xLeft, yOuter - dSign * 0.45 * m_dSpace));
        hook.closeSubpath();
        path.addPath(hook);
    }
    // Unlabelled ink, as the brace is.
    SampleElement bracket;
    bracket.path = path;
    bracket.dThinnest = 0.1 * m_dSpace;
    m_page.elements.append(bracket);
}

void Composer::QuartetHairpins(const QVector<StaffFrame>& staves, double xStart, SampleRandom& random)
{
    const double dThick = std::max(2.0, 0.12 * m_dSpace);
    for (const StaffFrame& staff : staves) {
        const bool bCrescendo = random.Unit() < 0.5;
        // Below the staff, clear of its ledger lines and of the next staff's.
        const double yc = Y(staff, 0) + random.Uniform(3.5, 4.5) * m_dSpace;
        const double dOpen = random.Uniform(0.4, 0.7) * m_dSpace;
        const double dRoom = staff.dRight - xStart;
        const double x0 = SnapX(xStart + random.Uniform(0.1, 0.5) * dRoom);
        const double x1 = SnapX(std::min(staff.dRight - m_dSpace, x0 + random.Uniform(4.0, 12.0) * m_dSpace));
        if (x1 - x0 < 3 * m_dSpace)
            continue;
        const double xApex = bCrescendo ? x0 : x1;
        const double xMouth = bCrescendo ? x1 : x0;
        QPainterPath hairpin;
        hairpin.moveTo(xMouth, yc - dOpen);
        hairpin.lineTo(xApex, yc);
        hairpin.lineTo(xMouth, yc + dOpen);
        Add(bCrescendo ? "hairpin.cresc" : "hairpin.dim", QStringLiteral("HairpinSegment"),
            Stroke(hairpin, dThick), QStringLiteral("%1:%2").arg(x1 - x0).arg(dOpen, 0, 'f', 2), dThick);
    }
}

void Composer::PianoLines(const QVector<StaffFrame>& staves, double xStart, SampleRandom& random)
{
    const double dThick = std::max(2.0, 0.12 * m_dSpace);
    // The hairpin: from the music's start to the staff's end, halfway between the staves.
    const bool bCrescendo = random.Unit() < 0.5;
    const double yc = (Y(staves[0], 0) + Y(staves[1], 8)) / 2.0;
    const double dOpen = random.Uniform(0.5, 0.8) * m_dSpace;
    const double x0 = SnapX(xStart + random.Uniform(0.5, 2.0) * m_dSpace);
    const double x1 = SnapX(staves[0].dRight - random.Uniform(0.5, 2.0) * m_dSpace);
    const double xApex = bCrescendo ? x0 : x1;
    const double xMouth = bCrescendo ? x1 : x0;
    QPainterPath hairpin;
    hairpin.moveTo(xMouth, yc - dOpen);
    hairpin.lineTo(xApex, yc);
    hairpin.lineTo(xMouth, yc + dOpen);
    Add(bCrescendo ? "hairpin.cresc" : "hairpin.dim", QStringLiteral("HairpinSegment"),
        Stroke(hairpin, dThick), QStringLiteral("%1:%2").arg(x1 - x0).arg(dOpen, 0, 'f', 2), dThick);
    // The pedal line: a bracket under the lower staff, clear of its notes' ledger lines and stems, with a
    // notch where the pedal is changed.
    const double yp = Y(staves[1], 0) + random.Uniform(5.0, 6.0) * m_dSpace;
    const double p0 = SnapX(xStart + random.Uniform(0.0, 1.5) * m_dSpace);
    const double p1 = SnapX(staves[1].dRight - random.Uniform(0.5, 2.0) * m_dSpace);
    const double pm = SnapX((p0 + p1) / 2.0);
    QPainterPath pedal;
    pedal.moveTo(p0, yp - m_dSpace);
    pedal.lineTo(p0, yp);
    pedal.lineTo(pm - 0.5 * m_dSpace, yp);
    pedal.lineTo(pm, yp - m_dSpace);
    pedal.lineTo(pm + 0.5 * m_dSpace, yp);
    pedal.lineTo(p1, yp);
    pedal.lineTo(p1, yp - m_dSpace);
    Add("pedal.ped", QStringLiteral("PedalSegment"), Stroke(pedal, dThick),
        QStringLiteral("line:%1").arg(p1 - p0, 0, 'f', 1), dThick);
}

ComposedPage Composer::RunMusic(int nDpi, int nWidth, int nHeight, double dSpace, SampleMusicScore* pScore)
{
    SetUpPage(nDpi, nWidth, nHeight, dSpace);
    // Another engraver's hand, drawn from a stream of its own so that the music and layout stay the seed's.
    SampleRandom engraver(SampleRandom::Derive(m_nSeed, 0x656E67726176ULL));
    if (m_bHeavy) {
        SampleStyle& style = m_page.style;
        style.dDigitStroke = engraver.Uniform(0.07, 0.13);
        style.dDigitScaleX = engraver.Uniform(1.12, 1.32);
        style.dClefStroke = engraver.Uniform(0.04, 0.09);
        style.dClefScaleX = engraver.Uniform(1.0, 1.18);
    }
    // The clefs after a bracket stand close to the system line, as printed quartets set them.
    const double dClefGap = m_bBrackets && m_bQuartet ? engraver.Uniform(0.25, 0.5) : 0.6;
    SampleMusicScore& score = *pScore;
    const int nStaves = score.clefs.size();
    const SampleMetre& metre = kMusicMetres[score.nMetre];
    const int nBarTicks = metre.BarTicks();
    const double dMarginX = std::round(0.07 * nWidth);
    const double dTopMargin = std::round(0.05 * nHeight);
    // Staff tops a piano's staves apart, and the room between systems: three ledger lines and a stem beyond
    // a staff stay clear of the next one.
    const double dStaffDistance = 14 * dSpace;
    const double dSystemGap = 11 * dSpace;
    const double dSystemHeight = 4 * dSpace + (nStaves - 1) * dStaffDistance;
    double y = dTopMargin + 5 * dSpace;
    int nBar = 0;
    int nSystem = 0;
    QVector<QVector<int>> barClefs;
    for (int k = 0; k < nStaves; ++k)
        barClefs << SampleMusic::ClefsAtBarStarts(score, k);
    auto fits = [&](double yTop) { return yTop + dSystemHeight + 5 * dSpace <= nHeight - dTopMargin; };
    // Draws the system of the bars from nBar with its top line at yTop, the page's last if bLast, if it ends
    // the piece or if no system fits after it; returns the bars it holds.
    auto drawSystem = [&](double yTop, bool bLast) -> int {
        QVector<StaffFrame> staves(nStaves);
        for (int k = 0; k < nStaves; ++k) {
            StaffFrame& staff = staves[k];
            staff.nIndex = m_page.staves.size() + k;
            staff.dBottom = m_dFraction + std::round(yTop + k * dStaffDistance + 4 * dSpace);
            staff.dLeft = std::round(dMarginX);
            staff.dRight = std::round(nWidth - dMarginX);
            staff.dAboveFree = staff.dLeft;
            staff.dBelowFree = staff.dLeft;
        }
        // Each system starts with its clefs and key, the first also with the time; the music starts at one
        // place on every staff.
        double xStart = 0;
        for (int k = 0; k < nStaves; ++k) {
            const int nClef = kMusicClefForms[barClefs[k][nBar]];
            double x = Clef(staves[k], staves[k].dLeft + dClefGap * dSpace, nClef) + 0.8 * dSpace;
            if (score.nKey != 0)
                x = KeySignature(staves[k], x, std::abs(score.nKey), score.nKey > 0,
                                 kClefs[nClef].nKeyShift) +
                    0.8 * dSpace;
            xStart = std::max(xStart, x);
        }
        if (nSystem == 0) {
            double xTime = xStart;
            for (int k = 0; k < nStaves; ++k)
                xTime =
                    std::max(xTime, TimeSignature(staves[k], xStart, MusicTimeForm(metre)) + 0.6 * dSpace);
            xStart = xTime;
        }
        const double dRoom = staves[0].dRight - xStart;
        // The bars that fit, at least one.
        QVector<double> widths;
        double dUsed = 0;
        while (nBar + widths.size() < score.bars.size()) {
            const double dWidth = MusicBarWidth(score.bars[nBar + widths.size()], nBarTicks);
            if (!widths.isEmpty() && dUsed + dWidth > dRoom)
                break;
            widths << dWidth;
            dUsed += dWidth;
        }
        const bool bLastSystem =
            bLast || nBar + widths.size() == score.bars.size() || !fits(yTop + dSystemHeight + dSystemGap);
        // The bar line ending a system stands inside the staff's right end, at the last bar's end room; the
        // final bar line, wider than the thin one, keeps that room before its thin stroke too.
        const double dFinalExtra =
            bLastSystem ? GlyphBox(kBars[2].nCode).right() - GlyphBox(kBars[0].nCode).right() : 0.0;
        // Justified, except a last system far from full, which ends where its music does.
        double dStretch = (dRoom - dFinalExtra) / dUsed;
        if (bLastSystem && dUsed < 0.7 * dRoom) {
            dStretch = 1.0;
            for (StaffFrame& staff : staves)
                staff.dRight = std::round(xStart + dUsed + dFinalExtra);
        }
        double x = xStart;
        SampleRandom noteMarks(
            SampleRandom::Derive(m_nSeed, 0x6D61726B73ULL + static_cast<uint64_t>(nSystem)));
        m_pNoteMarks = m_bMusicLines && m_bQuartet ? &noteMarks : nullptr;
        for (int n = 0; n < widths.size(); ++n) {
            const double dWidth = widths[n] * dStretch;
            DrawMusicBar(staves, score.bars[nBar + n], nBarTicks, x, dWidth);
            x += dWidth;
            const bool bEnd = n + 1 == widths.size();
            const int nForm = bEnd && bLastSystem ? 2 : 0;
            const double xBar = bEnd ? staves[0].dRight - GlyphBox(kBars[nForm].nCode).right() : x;
            if (nStaves > 1)
                JoinedBarLine(staves.first(), staves.last(), xBar, nForm);
            else
                BarLine(staves[0], xBar, nForm);
        }
        for (int k = 0; k < nStaves; ++k) {
            const StaffFrame& staff = staves[k];
            ComposedStaff composed;
            composed.nSystem = nSystem;
            for (int nPosition : {8, 6, 4, 2, 0}) {
                const double yc = Y(staff, nPosition);
                composed.lines << QLineF(staff.dLeft, yc, staff.dRight, yc);
                SampleElement line;
                line.path = Rect(staff.dLeft, yc - m_dLineWidth / 2.0, staff.dRight, yc + m_dLineWidth / 2.0);
                line.bGrowable = false;
                m_page.elements.append(line);
            }
            composed.dSpace = (Y(staff, 0) - Y(staff, 8)) / 4.0;
            composed.dLineWidth = m_dLineWidth;
            m_page.staves.append(composed);
        }
        if (m_bMusicLines && (nStaves == 2 || m_bSong)) {
            SampleRandom lines(
                SampleRandom::Derive(m_nSeed, 0x6C696E6573ULL + static_cast<uint64_t>(nSystem)));
            PianoLines(staves.mid(nStaves - 2), xStart, lines);
        } else if (m_bMusicLines && m_bQuartet) {
            SampleRandom lines(
                SampleRandom::Derive(m_nSeed, 0x6C696E6573ULL + static_cast<uint64_t>(nSystem)));
            QuartetHairpins(staves, xStart, lines);
        }
        m_pNoteMarks = nullptr;
        if (nStaves > 1) {
            // The line that joins the piano's staves at the left.
            const double dWidth = std::max(2.0, std::round(0.16 * dSpace));
            const double xs = staves[0].dLeft;
            const double yTop = Y(staves.first(), 8) - m_dLineWidth / 2.0;
            const double yBottom = Y(staves.last(), 0) + m_dLineWidth / 2.0;
            Add("bar.system", QStringLiteral("BarLine"), Rect(xs, yTop, xs + dWidth, yBottom),
                QStringLiteral("%1x%2").arg(dWidth).arg(yBottom - yTop, 0, 'f', 2), dWidth);
            // A piano's staves are braced; a quartet's are joined by the line alone, a voice's stands outside
            // the piano's brace.
            if (nStaves == 2)
                Brace(xs - 0.3 * dSpace, yTop, yBottom);
            else if (m_bBrackets && m_bQuartet)
                SystemBracket(xs, yTop, yBottom);
            else if (m_bSong)
                Brace(xs - 0.3 * dSpace, Y(staves[1], 8) - m_dLineWidth / 2.0, yBottom);
        }
        return static_cast<int>(widths.size());
    };
    // How far, in whole pixels, the system drawn from element nFirst on must move down for its ink to stand a
    // space clear of the system above it (elements nAboveFirst to nFirst) wherever the two share columns: the
    // gap fits most pages, but notes far below one system meet those far above the next.
    auto clearDepth = [&](int nAboveFirst, int nFirst, double yAboveBottom, double yTop) {
        QVector<QRectF> above, below;
        for (int i = nAboveFirst; i < nFirst; ++i) {
            const QRectF box = m_page.elements[i].path.boundingRect();
            if (box.bottom() > yAboveBottom)
                above << box;
        }
        for (int i = nFirst; i < m_page.elements.size(); ++i) {
            const QRectF box = m_page.elements[i].path.boundingRect();
            if (box.top() < yTop)
                below << box;
        }
        double dDepth = 0;
        for (const QRectF& a : above)
            for (const QRectF& b : below)
                if (b.left() < a.right() + dSpace && a.left() < b.right() + dSpace)
                    dDepth = std::max(dDepth, a.bottom() + dSpace - b.top());
        return std::ceil(dDepth);
    };
    // What drawing a system changes, to draw it again lower, or the one before it again as the last.
    struct Drawn
    {
        ComposedPage page;
        SampleRandom random;
        QVector<OutsideMark> outside;
    };
    auto keep = [&] { return Drawn{m_page, m_random, m_outside}; };
    auto restore = [&](const Drawn& drawn) {
        m_page = drawn.page;
        m_random = drawn.random;
        m_outside = drawn.outside;
    };
    Drawn beforeAbove = keep();
    double yAbove = 0;
    int nAboveBars = 0;
    int nAboveFirst = 0;
    while (nBar < score.bars.size() && fits(y)) {
        const Drawn before = keep();
        const int nFirst = m_page.elements.size();
        int nBars = drawSystem(y, false);
        if (nSystem > 0) {
            const int nTopStaff = m_page.staves.size() - nStaves;
            const double dDepth =
                clearDepth(nAboveFirst, nFirst, m_page.staves[nTopStaff - 1].lines.last().y1(),
                           m_page.staves[nTopStaff].lines.first().y1());
            if (dDepth > 0) {
                if (fits(y + dDepth)) {
                    restore(before);
                    y += dDepth;
                    nBars = drawSystem(y, false);
                } else {
                    // Moved down it leaves the page: the system above ends the page with the final bar line.
                    restore(beforeAbove);
                    nBar -= nAboveBars;
                    --nSystem;
                    drawSystem(yAbove, true);
                    nBar += nAboveBars;
                    ++nSystem;
                    break;
                }
            }
        }
        beforeAbove = before;
        yAbove = y;
        nAboveBars = nBars;
        nAboveFirst = nFirst;
        nBar += nBars;
        y += dSystemHeight + dSystemGap;
        ++nSystem;
    }
    score.bars.resize(nBar);
    m_page.nSystems = nSystem;
    return m_page;
}

} // namespace

ComposedPage SamplePageComposer::Compose(const SampleGlyphs& glyphs, uint64_t nSeed, int nDpi, int nWidth,
                                         int nHeight, double dSpace, SampleHandChoice hand, bool bEngraved)
{
    Composer composer(glyphs, nSeed, hand, bEngraved);
    return composer.Run(nDpi, nWidth, nHeight, dSpace);
}

ComposedMusic SamplePageComposer::ComposeMusic(const SampleGlyphs& glyphs, uint64_t nSeed, int nDpi,
                                               int nWidth, int nHeight, double dSpace, bool bLines,
                                               SampleMusicLayout layout, const SampleMusicExtras& extras)
{
    ComposedMusic music;
    // Pieces of 20 to 100 bars: most fill the page, and the composer keeps the bars it prints; the others end
    // on it, often in a short last system.
    SampleRandom length(SampleRandom::Derive(nSeed, 0x6C656E677468ULL));
    const uint64_t nMusicSeed = SampleRandom::Derive(nSeed, 0x6D75736963ULL);
    const int nBars = length.Int(20, 100);
    music.score = layout == SampleMusicLayout::Quartet ? SampleMusic::ComposeQuartet(nMusicSeed, nBars)
                  : layout == SampleMusicLayout::Song  ? SampleMusic::ComposeSong(nMusicSeed, nBars)
                                                       : SampleMusic::Compose(nMusicSeed, nBars, extras);
    Composer composer(glyphs, nSeed, SampleHandChoice::Engraved, true);
    composer.m_bMusicLines = bLines;
    composer.m_bSong = layout == SampleMusicLayout::Song;
    composer.m_bQuartet = layout == SampleMusicLayout::Quartet;
    composer.m_bBrackets = extras.bBrackets;
    composer.m_bHeavy = extras.bHeavy;
    music.page = composer.RunMusic(nDpi, nWidth, nHeight, dSpace, &music.score);
    return music;
}
