#pragma once

#include <QString>

#include <memory>

class CMusicXML3;
class CScArpeggioMsg;
class CScBaseTieSlur;
class CScChordSymbolMsg;
class CScCodaMsg;
class CScDynamicMsg;
class CScGuitarMsg;
class CSc8VABMsg;
class CScOtherLineMsg;
class CScNoteHead;
class CScNoteMarkMsg;
class CScRehearsalMark;
class CScSingleMarkMsg;
class CScStem;
class CScTempoMsg;
class CScTextMsg;
class MxElement;

// The marks of a bar and its column as MusicXML elements: each gives the element the measure takes (a
// direction or a harmony), or null when the mark has nothing a file can say. Where in the measure it stands
// is the measure writer's business.
namespace MxExport {

// Whether a mark at posY in its bar (model units, from the bar's bottom line) stands above its staff.
bool StandsAboveStaff(int posY, int lineSpace);
// A dynamic as a direction above or below the staff: the mark's own element where MusicXML has one, else its
// text as other-dynamics.
std::unique_ptr<MxElement> WriteDynamic(const CScDynamicMsg& dynamic, bool above = false);
// A jump mark: its words or sign, with the sound that makes a player jump; barIndex is the bar it stands in.
// A coda sign is named by its bar's number, and a "To Coda" names the coda it jumps to, the sign in bar
// codaBarIndex (none when negative).
std::unique_ptr<MxElement> WriteCodaDirection(CScCodaMsg& mark, int barIndex, int codaBarIndex = -1);
// A rehearsal mark above the staff, framed; null for an empty text.
std::unique_ptr<MxElement> WriteRehearsalDirection(const CScRehearsalMark& mark);
// A tempo mark as a metronome of its beat unit; a mark that only plays is written unprinted.
std::unique_ptr<MxElement> WriteMetronome(CScTempoMsg& mark);
// Pedal down and release marks, defaultX tenths right of the place of their time; null for every other
// single mark.
std::unique_ptr<MxElement> PedalDirection(const CScSingleMarkMsg& mark, int defaultX = 0);
// A text's model font size as the points of the printed staff of staffMM millimetres (as a reader takes it
// from the file's scaling), to the hundredth, rounded up: the reader drops what is left below a whole model
// size, so the text reads back at its size. Empty when either is not positive.
QString PointsOfModelSize(int size, double staffMM);

// How a bar's text is measured in the file: the reader turns its point size back by the same staff, so a
// text written and read again keeps its size and place.
struct BarTextScale
{
    // File tenths per model unit; 0 when the score has no layout (no height is written then).
    double tenthsPerUnit = 0.0;
    // The staff height a reader takes from the file's scaling, in millimetres (0: no size is written).
    double staffMM = 0.0;
};
// A bar's text as words in its font, above or below the staff as it stands, relativeX tenths right of the
// place of its time. Null for a text with no words, a bar number and a highlighted comment, which is the
// user's note and never printed.
std::unique_ptr<MxElement> BarTextDirection(CScTextMsg& text, const BarTextScale& scale, int relativeX = 0);
// A chord symbol as a harmony: root, kind, bass and the degrees its suffix adds. With German names a root
// or bass B is B flat (H being B).
std::unique_ptr<MxElement> WriteChordSymbol(const CScChordSymbolMsg& symbol, const CMusicXML3& tables,
                                            bool germanNames);

// A note mark (articulation, fermata, tremolo, bowing, ornament, fingering, accidental mark) as the
// notations of a note; null for a kind MusicXML has no form for.
std::unique_ptr<MxElement> WriteNoteMark(const CScNoteMarkMsg& mark);

// A line's line-type for its pen style code: 0 solid, 2 dotted, any other dashed.
QString LineTypeOfPenStyle(int style);
// Whether a tie or slur is written dashed: wholly or partly dashed curves are.
bool IsDashedCurve(const CScBaseTieSlur& curve);
// The start or the stop of a hairpin, above or below the staff, relativeX tenths right of the place of its
// time; lineStyle is its pen style code, written at the start when it is not solid.
std::unique_ptr<MxElement> WriteWedge(bool start, bool diminuendo, int lineStyle, bool above = false,
                                      int relativeX = 0);
// The start of an octave line by its kind, up or down; null for a kind without a shift.
std::unique_ptr<MxElement> WriteOctaveShiftStart(const CSc8VABMsg& line);
// The stop of an octave line, relativeX tenths right of the place of its time; null for a kind without a
// shift.
std::unique_ptr<MxElement> WriteOctaveShiftStop(const CSc8VABMsg& line, int relativeX = 0);
// The start or the stop of an other line as a bracket: its stick at that end up or down (none where the
// kind has no stick there, or its sticks have no length), its pen as solid, dashed or dotted, above or
// below the staff as it stands (staffSpace: the staff's line space in model units).
std::unique_ptr<MxElement> BracketDirection(CScOtherLineMsg& line, bool start, int staffSpace);
// The notations of a trill line's first chord (the trill sign and the wavy line's start) or its last.
std::unique_ptr<MxElement> WriteTrillLine(bool start);
// The notations of a glissando's start or stop note: a slide for one that plays in semitones, else a
// glissando; solid or wavy as it is drawn; the start carries the label.
std::unique_ptr<MxElement> GlissandoNotations(bool start, bool slide, bool solid, const QString& label = QString());
// A breath mark or caesura as the notations of the chord it follows; null for other single marks.
std::unique_ptr<MxElement> BreathNotations(const CScSingleMarkMsg& mark);
// A hammer-on or a pull-off as the start of one in the technical notations of the chord it stands at; null for
// the other guitar marks, which a file has no place for.
std::unique_ptr<MxElement> WriteGuitarTechnique(const CScGuitarMsg& mark);
// The roll of a chord: "arpeggiate", "down" from the top, else "up".
std::unique_ptr<MxElement> WriteArpeggio(const CScArpeggioMsg& arpeggio);
// The end of a chord's bracket that a head is: "top" for its highest head, "bottom" for its lowest, null
// for the heads between.
const char* NonArpeggioEnd(const CScStem& chord, const CScNoteHead* head);
// "non-arpeggiate" of one end of the bracket.
std::unique_ptr<MxElement> NonArpeggioNotations(const QString& end);
// A deep copy of an element, for what several notes of one chord carry alike.
std::unique_ptr<MxElement> Copy(const MxElement& element);

// The harmony kind of a chord suffix: the table's kind of the part before a "(" (with the tilde that joins
// it dropped), the import's own spellings "+", "-7" and "&7" read back; "major" for anything else.
QString GetHarmonyKind(const QString& suffix, const CMusicXML3& tables);

} // namespace MxExport
