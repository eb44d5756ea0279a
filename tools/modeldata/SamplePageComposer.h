#pragma once

#include "SampleGlyphs.h"
#include "SampleMusic.h"

#include <QHash>
#include <QLineF>
#include <QPainterPath>
#include <QString>
#include <QVector>

#include <cstdint>

// The engraving style of one composed page, drawn from its seed. Widths are in staff spaces unless named
// otherwise.
struct SampleStyle
{
    double dLineWidth = 0.11; // staff and ledger lines
    double dStemWidth = 0.12;
    double dHeadScale = 1.0;  // horizontal scale of note heads
    double dStrokeSpaces = 0; // glyph outlines grown (> 0) or shrunk (< 0) by this much on every side
    double dSpacing = 1.0;    // distance between items
    double dBeamWidth = 0.5;  // thickness of one beam
    int nTextFamily = 0;      // index into SampleGlyphs::TextFamilies()
    // Printed music draws its symbols in many designs; each page varies the proportions and weight of its
    // rests, clefs and accidentals, and draws its digits and dynamic letters in one of several faces, so the
    // models learn the shapes rather than one font. Weights are added to dStrokeSpaces for those symbols.
    int nDigitDesign = 0;        // index into SampleGlyphs' digit designs (0: the music font's)
    int nLetterDesign = 0;       // index into SampleGlyphs' dynamic-letter designs
    double dDigitScaleX = 1.0;   // horizontal scale of time-signature digits
    double dDigitStroke = 0;     // weight added to time-signature digits
    double dLetterScale = 1.0;   // size of dynamic letters
    double dLetterAngle = 0;     // degrees the dynamic letters lean, counter-clockwise
    double dLetterStroke = 0;
    double dRestScaleX = 1.0;
    double dRestSlant = 0; // horizontal shift per unit of height, about the rest's origin
    double dRestStroke = 0;
    double dClefScaleX = 1.0;
    double dClefStroke = 0;
    double dAccidentalScaleX = 1.0;
    double dAccidentalStroke = 0;
    // Hand-copied pages draw accidentals, the commonest rests and the dynamic letters with a brush
    // (SampleHand), in a hand of their own seed.
    bool bHand = false;
    uint64_t nHandSeed = 0;
};

// One drawn element: its filled outline in page pixels (before any page rotation) and its truth. Staff lines
// are elements too, so that the page image is exactly the union of its elements; they carry no label.
struct SampleElement
{
    QString label; // empty for staff lines
    QString cls;   // the corpus class of its role
    QString shape; // key equal for equal outlines at equal size
    QPainterPath path;
    bool bGrowable = true; // the stroke weight of the style and of the degradations applies
    double dThinnest = 0;  // its narrowest stroke, pixels: thinning never takes it below a pixel and a half
    double dOwnStrokeSpaces = 0; // grown (> 0) or shrunk by this much beyond the page's weight (growable only)
    bool bHand = false;          // drawn in the page's hand rather than the music font
    int nMark = -1;              // the mark of several glyphs it is one of (ComposedPage::marks), or -1
};

// A mark printed as several glyphs, each an element of its own (the letters of a dynamic's "sfz"): scores'
// truth boxes it once, so the page's truth does too, under the mark's label and shape key.
struct SampleMark
{
    QString label;
    QString shape;
};

struct ComposedStaff
{
    int nSystem = 0;
    QVector<QLineF> lines; // along the middle of each drawn line, top first
    double dSpace = 0;     // mean distance of neighbouring lines (for a one-line staff: the drawing space)
    double dLineWidth = 0; // drawn thickness of its lines, pixels
};

// A page in page pixels: its size and resolution, its staves and everything drawn on it.
struct ComposedPage
{
    int nDpi = 0;
    int nWidth = 0;
    int nHeight = 0;
    double dSpace = 0;
    SampleStyle style;
    int nSystems = 0;
    QVector<ComposedStaff> staves;
    QVector<SampleElement> elements;
    QVector<SampleMark> marks;
};

// Composes pages of staves filled with every symbol the recognition's templates and classifier must know: at
// the start of each staff a clef, a key and a time signature; then notes of every head kind at every height
// (ledger lines included) with stems, flags, accidentals, dots and articulations, beamed groups of one to
// four levels with tuplet numbers and slurs, chords, ties, grace notes, rests of every value, dynamics,
// hairpins, signs and words of text, with bar lines of every kind. Each page works through a list that holds
// every form at least once before it fills up with chance items, so even a single page covers the label set.
//
// Glyph origins sit on whole pixels (and staff positions on one fraction of a pixel), so the same glyph at
// the same size rasterises to the same pixels wherever it stands: equal shape keys have equal boxes on an
// upright page.
// Whether a page is copied by hand: as its seed decides (a share of the pages), or always one way.
enum class SampleHandChoice
{
    BySeed,
    Engraved,
    Hand,
};

// A page of metered music and the music it prints.
struct ComposedMusic
{
    ComposedPage page;
    SampleMusicScore score; // the bars drawn, no more
};

// The ensembles of metered music: a melody or a piano (as the seed gives), a string quartet (treble, treble,
// alto, tenor or bass), or a song (a voice over a piano).
enum class SampleMusicLayout
{
    MelodyOrPiano,
    Quartet,
    Song,
};

class SamplePageComposer
{
public:
    // A page of nWidth x nHeight pixels at nDpi with a staff space of dSpace pixels, from nSeed. Engraved,
    // the music keeps to how scores are printed (bar lines at the same places on every staff of a system,
    // time signatures at bar starts on all its staves, clef changes before notes on five-line staves)
    // rather than mixing its forms freely as training pages do.
    static ComposedPage Compose(const SampleGlyphs& glyphs, uint64_t nSeed, int nDpi, int nWidth, int nHeight,
                                double dSpace, SampleHandChoice hand = SampleHandChoice::BySeed,
                                bool bEngraved = false);
    // A page of metered music from nSeed in the engraved look: systems of one staff or of a piano's two, each
    // starting with clef and key (the first also with the time), bars filling the metre and spaced by
    // duration, as many as the page holds; nothing is printed but the notes, rests and their signs.
    // With bLines, a piano's systems also carry a hairpin as long as the system between the two staves and a
    // pedal line under them, and a quartet's notes marks (staccato, staccatissimo, accent, tenuto) and its
    // staves a hairpin under each, drawn from random streams of their own (the music stays that of nSeed);
    // the layout chooses the ensemble, extras what the melodies and the piano music hold besides (a changed
    // clef is printed small before its note, and each system starts with the clef in force).
    static ComposedMusic ComposeMusic(const SampleGlyphs& glyphs, uint64_t nSeed, int nDpi, int nWidth,
                                      int nHeight, double dSpace, bool bLines = false,
                                      SampleMusicLayout layout = SampleMusicLayout::MelodyOrPiano,
                                      const SampleMusicExtras& extras = SampleMusicExtras());
};
