// Dynamics, jump marks, rehearsal marks, tempo marks, pedal marks, technique words and chord symbols as
// MusicXML directions and harmonies.

#include "musicxml/export/MxExportMarks.h"

#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "musicxml/common/MxHarmonyKinds.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/connectors/CScBaseTieSlur.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScGuitarMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/texts/CScTextMsg.h"

#include <algorithm>
#include <cmath>

namespace MxExport {

namespace {

using namespace MxKind;

// A direction with one direction-type, the type returned for its content.
MxElement* NewDirection(std::unique_ptr<MxElement>& direction, const char* placement)
{
    direction = std::make_unique<MxElement>(kDirection);
    if (placement)
        direction->AddAttribute(QStringLiteral("placement"), QLatin1String(placement));
    return direction->AddChild(kDirectionType);
}

// The element of a dynamic's letters where MusicXML has one, else 0.
int DynamicKindOfText(const QString& text)
{
    static const struct
    {
        const char* text;
        int kind;
    } kMarks[] = {{"p", kDynP},         {"pp", kDynPp},     {"ppp", kDynPpp},       {"pppp", kDynPppp},
                  {"ppppp", kDynPpppp}, {"mp", kDynMp},     {"mf", kDynMf},         {"f", kDynF},
                  {"ff", kDynFf},       {"fff", kDynFff},   {"ffff", kDynFfff},     {"fffff", kDynFffff},
                  {"ffffff", kDynFfffff}, {"sfz", kDynSfz}, {"sffz", kDynSffz},     {"fp", kDynFp},
                  {"fz", kDynFz},       {"sf", kDynSf},     {"sfp", kDynSfp},       {"pppppp", kDynPppppp},
                  {"sfpp", kDynSfpp},   {"rf", kDynRf},     {"rfz", kDynRfz},       {"sfzp", kDynSfzp},
                  {"pf", kDynPf},       {"n", kDynN}};
    for (const auto& mark : kMarks) {
        if (text == QLatin1String(mark.text))
            return mark.kind;
    }
    return 0;
}

// Upper-case step letters; H is the German name of B. Anything else is no step.
QChar StepOf(char letter)
{
    const QChar upper = QChar::fromLatin1(letter).toUpper();
    if (upper == QLatin1Char('H'))
        return QLatin1Char('B');
    return upper >= QLatin1Char('A') && upper <= QLatin1Char('G') ? upper : QChar();
}

int AccidentalToAlter(char accidental)
{
    return accidental == 1 ? 1 : accidental == 2 ? -1 : 0;
}

// A degree of the alteration list: "b9", "#11", "13". A fifth is altered, every other degree added. Items
// without a whole number are no degree.
void AddDegree(MxElement& harmony, QString item)
{
    int alter = 0;
    if (item.startsWith(QLatin1Char('#'))) {
        alter = 1;
        item.remove(0, 1);
    } else if (item.startsWith(QLatin1Char('b'))) {
        alter = -1;
        item.remove(0, 1);
    } else if (item.startsWith(QLatin1Char('\'')) || item.startsWith(QLatin1Char('$'))) {
        item.remove(0, 1);
    }
    bool whole = false;
    const int value = item.toInt(&whole);
    if (!whole || value < 1 || value > 99)
        return;
    MxElement* degree = harmony.AddChild(kDegree);
    degree->AddChild(kDegreeValue, QString::number(value));
    degree->AddChild(kDegreeAlter, QString::number(alter));
    degree->AddChild(kDegreeType, value == 5 && alter != 0 ? QStringLiteral("alter") : QStringLiteral("add"));
}

// The older spelling of degrees, one bracket each: "('9)(#11)".
void AddBracketDegrees(MxElement& harmony, const QString& suffix)
{
    for (int open = suffix.indexOf(QLatin1Char('(')); open >= 0; open = suffix.indexOf(QLatin1Char('('), open + 1)) {
        QString inside = suffix.mid(open + 1);
        const int close = inside.indexOf(QLatin1Char(')'));
        if (close >= 0)
            inside.truncate(close);
        for (const QString& item : inside.split(QLatin1Char(',')))
            AddDegree(harmony, item.trimmed());
    }
}

// The diagram as a frame: strings counted from the highest (1), frets from the nut; muted strings are left
// out. Null when the diagram is damaged or names no string.
std::unique_ptr<MxElement> Frame(const CScChordSymbolMsg& symbol)
{
    const int strings = symbol.GetStringOfFrets();
    const int frets = symbol.GetNumOfFrets();
    if (strings < 1 || frets < 1 || symbol.GetFingerPosCount() != strings)
        return nullptr;
    const int base = symbol.GetFretBaseLineNo();
    auto frame = std::make_unique<MxElement>(kFrame);
    frame->AddChild(kFrameStrings, QString::number(strings));
    frame->AddChild(kFrameFrets, QString::number(frets));
    if (base != 0)
        frame->AddChild(kFirstFret, QString::number(base + 1));
    bool any = false;
    for (int i = 0; i < strings; ++i) {
        const int value = symbol.GetFingerPos()[i];
        if (value <= 1)
            continue;
        MxElement* note = frame->AddChild(kFrameNote);
        note->AddChild(kString, QString::number(strings - i));
        note->AddChild(kFret, QString::number(value == 2 ? 0 : base + value - 2));
        any = true;
    }
    return any ? std::move(frame) : nullptr;
}

} // namespace

bool StandsAboveStaff(int posY, int lineSpace)
{
    // A bar's y origin is its bottom line: its middle line stands two line spaces above it.
    return lineSpace > 0 && posY < -2 * lineSpace;
}

std::unique_ptr<MxElement> WriteDynamic(const CScDynamicMsg& dynamic, bool above)
{
    const QString text = CMusicXML3::SanitizeXmlText(dynamic.GetDynamicText()).trimmed();
    if (text.isEmpty())
        return nullptr;
    std::unique_ptr<MxElement> direction;
    MxElement* dynamics = NewDirection(direction, above ? "above" : "below")->AddChild(kDynamics);
    // Marks MusicXML has no element for (sp, sff, ffz, free texts) keep their letters.
    const int kind = DynamicKindOfText(text);
    if (kind != 0)
        dynamics->AddChild(kind);
    else
        dynamics->AddChild(kOtherDynamics, text);
    return direction;
}

std::unique_ptr<MxElement> WriteCodaDirection(CScCodaMsg& mark, int barIndex, int codaBarIndex)
{
    // The labels a jump kind is printed with when the mark has none of its own.
    static const char* const kLabels[] = {"D.C. al Coda", "D.S. al Coda", "D.C. al Fine", "D.S. al Fine",
                                          "Fine",         "D.C.",         "D.S.",         "Coda",
                                          "To Coda",      "",             ""};
    const int kind = mark.GetCodaKind();
    if (kind > CScCodaMsg::kNumberedCoda)
        return nullptr;
    std::unique_ptr<MxElement> direction;
    MxElement* type = NewDirection(direction, nullptr);
    if (kind == CScCodaMsg::kCoda) {
        type->AddChild(kCoda);
    } else if (kind == CScCodaMsg::kSegno) {
        type->AddChild(kSegno);
    } else {
        // The D.C. al Fine keeps its words whatever label it shows: players read the jump from them.
        QString label = kind == 2 ? QString::fromLatin1(kLabels[2]) : CMusicXML3::SanitizeXmlText(mark.GetLabelStr());
        if (label.trimmed().isEmpty())
            label = QString::fromLatin1(kLabels[kind]);
        if (label.trimmed().isEmpty())
            return nullptr;
        MxElement* words = type->AddChild(kWords, label);
        const QString family = CMusicXML3::SanitizeXmlText(mark.GetFontName()).trimmed();
        if (!family.isEmpty())
            words->AddAttribute(QStringLiteral("font-family"), family);
        if (mark.GetFontSize() > 0)
            words->AddAttribute(QStringLiteral("font-size"), QString::number(mark.GetFontSize()));
        const unsigned char style = mark.GetFontStyle();
        words->AddAttribute(QStringLiteral("font-style"), (style & 2) ? QStringLiteral("italic") : QStringLiteral("normal"));
        words->AddAttribute(QStringLiteral("font-weight"), (style & 1) ? QStringLiteral("bold") : QStringLiteral("normal"));
        words->AddAttribute(QStringLiteral("underline"), (style & 4) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    MxElement* sound = direction->AddChild(kSound);
    switch (kind) {
    case 0:
    case 2:
    case 5: sound->AddAttribute(QStringLiteral("dacapo"), QStringLiteral("yes")); break;
    case 1:
    case 3:
    case 6: sound->AddAttribute(QStringLiteral("dalsegno"), QStringLiteral("yes")); break;
    case 4: sound->AddAttribute(QStringLiteral("fine"), QStringLiteral("yes")); break;
    case CScCodaMsg::kCoda: sound->AddAttribute(QStringLiteral("coda"), QString::number(barIndex + 1)); break;
    // A player jumps to the coda whose name its "To Coda" gives.
    case CScCodaMsg::kToCoda:
        sound->AddAttribute(QStringLiteral("tocoda"),
                            codaBarIndex >= 0 ? QString::number(codaBarIndex + 1) : QString());
        break;
    case CScCodaMsg::kSegno: sound->AddAttribute(QStringLiteral("segno"), QStringLiteral("yes")); break;
    default: break;
    }
    return direction;
}

std::unique_ptr<MxElement> WriteRehearsalDirection(const CScRehearsalMark& mark)
{
    const QString text = CMusicXML3::SanitizeXmlText(mark.GetText()).trimmed();
    if (text.isEmpty())
        return nullptr;
    std::unique_ptr<MxElement> direction;
    MxElement* rehearsal = NewDirection(direction, "above")->AddChild(kRehearsal, text);
    // The frame's shape, and the font the mark is drawn in.
    static const char* const kEnclosures[3] = {"rectangle", "circle", "triangle"};
    const int shape = mark.GetFrameShape();
    rehearsal->AddAttribute(QStringLiteral("enclosure"),
                            QString::fromLatin1(kEnclosures[shape >= 0 && shape <= 2 ? shape : 0]));
    const CMFont font = mark.GetFont();
    if (!font.GetFaceName().IsEmpty())
        rehearsal->AddAttribute(QStringLiteral("font-family"), font.GetFaceName());
    rehearsal->AddAttribute(QStringLiteral("font-size"), QString::number(mark.GetFontSize()));
    // Each style the mark is drawn in is written, a bold italic one with both.
    const int style = font.GetStyle();
    rehearsal->AddAttribute(QStringLiteral("font-weight"),
                            (style & 1) != 0 ? QStringLiteral("bold") : QStringLiteral("normal"));
    if ((style & 2) != 0)
        rehearsal->AddAttribute(QStringLiteral("font-style"), QStringLiteral("italic"));
    if ((style & 4) != 0)
        rehearsal->AddAttribute(QStringLiteral("underline"), QStringLiteral("1"));
    return direction;
}

std::unique_ptr<MxElement> WriteMetronome(CScTempoMsg& mark)
{
    static const struct
    {
        const char* unit;
        bool dotted;
    } kUnits[] = {{"whole", false},  {"half", false},   {"quarter", false}, {"eighth", false}, {"16th", false},
                  {"half", true},    {"quarter", true}, {"eighth", true},   {"16th", true}};
    const int type = mark.GetPlayNoteType();
    // A note type the table does not hold counts in quarters, the unit of the play value.
    const auto& unit = type >= 0 && type < 9 ? kUnits[type] : kUnits[2];
    QString perMinute = CMusicXML3::SanitizeXmlText(mark.GetTempoValueString()).trimmed();
    if (perMinute.isEmpty())
        perMinute = QString::number(std::max<int>(mark.GetPlayValue(), 0));
    std::unique_ptr<MxElement> direction;
    MxElement* directionType = NewDirection(direction, nullptr);
    // The tempo's word ("Allegro") is printed before its metronome, in a direction type of its own.
    const QString label = CMusicXML3::SanitizeXmlText(mark.GetLabel()).trimmed();
    if (!label.isEmpty() && mark.IsLabelVisible()) {
        MxElement* words = directionType->AddChild(kWords, label);
        words->AddAttribute(QStringLiteral("font-weight"),
                            (mark.GetFontStyle() & 1) ? QStringLiteral("bold") : QStringLiteral("normal"));
        if (mark.GetFontStyle() & 2)
            words->AddAttribute(QStringLiteral("font-style"), QStringLiteral("italic"));
        direction->AddAttribute(QStringLiteral("placement"), QStringLiteral("above"));
        // A word printed without its note and number still sets the tempo it plays at.
        if (!mark.IsSymbolVisible()) {
            if (mark.GetPlayValue() > 0)
                direction->AddChild(kSound)->AddAttribute(QStringLiteral("tempo"),
                                                          QString::number(mark.GetPlayValue()));
            return direction;
        }
        directionType = direction->AddChild(kDirectionType);
    }
    MxElement* metronome = directionType->AddChild(kMetronome);
    metronome->AddAttribute(QStringLiteral("parentheses"), mark.IsBraceVisible() ? QStringLiteral("yes") : QStringLiteral("no"));
    metronome->AddAttribute(QStringLiteral("relative-y"), QStringLiteral("18"));
    metronome->AddChild(kBeatUnit, QLatin1String(unit.unit));
    if (unit.dotted)
        metronome->AddChild(kBeatUnitDot);
    metronome->AddChild(kPerMinute, perMinute);
    // The mark's tempo as it plays, in quarter notes a minute whatever note the metronome counts.
    if (mark.GetPlayValue() > 0)
        direction->AddChild(kSound)->AddAttribute(QStringLiteral("tempo"), QString::number(mark.GetPlayValue()));
    return direction;
}

std::unique_ptr<MxElement> PedalDirection(const CScSingleMarkMsg& mark, int defaultX)
{
    const bool down = mark.GetKind() == CScSingleMarkMsg::kPedalStart;
    if (!down && mark.GetKind() != CScSingleMarkMsg::kPedalRelease)
        return nullptr;
    std::unique_ptr<MxElement> direction;
    MxElement* pedal = NewDirection(direction, nullptr)->AddChild(kPedal);
    // A pedal's default-x counts from the place of the note the direction stands before, not from the
    // measure's start: the caller gives the mark's distance from the place of its time. The sign of a
    // pedal going down names its place first, that of its release its type.
    const QString x = QString::number(defaultX);
    if (down)
        pedal->AddAttribute(QStringLiteral("default-x"), x);
    pedal->AddAttribute(QStringLiteral("type"), down ? QStringLiteral("start") : QStringLiteral("stop"));
    if (!down)
        pedal->AddAttribute(QStringLiteral("default-x"), x);
    pedal->AddAttribute(QStringLiteral("default-y"), QStringLiteral("-85"));
    pedal->AddAttribute(QStringLiteral("line"), QStringLiteral("no"));
    return direction;
}

QString PointsOfModelSize(int size, double staffMM)
{
    if (size <= 0 || staffMM <= 0.0)
        return QString();
    return QString::number(std::ceil(size * staffMM / 8.54 * 100.0 - 1e-6) / 100.0, 'f', 2);
}

std::unique_ptr<MxElement> BarTextDirection(CScTextMsg& text, const BarTextScale& scale, int relativeX)
{
    if (text.GetKind() == CScTextMsg::kKindBarNumber || text.GetKind() == CScTextMsg::kKindHilite)
        return nullptr;
    QString plain = text.GetText();
    plain.truncate(plain.indexOf(QChar(0)) < 0 ? plain.size() : plain.indexOf(QChar(0)));
    plain = CMusicXML3::SanitizeXmlText(plain);
    if (plain.trimmed().isEmpty())
        return nullptr;
    // The text's y is its top, measured down from the staff's top line.
    const int y = text.GetPosY();
    std::unique_ptr<MxElement> direction;
    MxElement* words = NewDirection(direction, y < 0 ? "above" : "below")->AddChild(kWords, plain);
    // Every text is written, whatever it says: a "pizz." or "arco" is one text of many a bar may hold.
    if (relativeX != 0)
        words->AddAttribute(QStringLiteral("relative-x"), QString::number(relativeX));
    // The text's top, in tenths above the top line (valign top says the height is its top).
    if (scale.tenthsPerUnit > 0.0)
        words->AddAttribute(QStringLiteral("default-y"), QString::number(std::lround(-y * scale.tenthsPerUnit)));
    words->AddAttribute(QStringLiteral("justify"), QStringLiteral("left"));
    words->AddAttribute(QStringLiteral("valign"), QStringLiteral("top"));
    const CMTE_FontInfo font = text.GetFontInfo();
    const QString family = CMusicXML3::SanitizeXmlText(font.faceName).trimmed();
    if (!family.isEmpty())
        words->AddAttribute(QStringLiteral("font-family"), family);
    words->AddAttribute(QStringLiteral("font-style"), (font.nStyle & 2) ? QStringLiteral("italic") : QStringLiteral("normal"));
    const QString points = PointsOfModelSize(font.nSize, scale.staffMM);
    if (!points.isEmpty())
        words->AddAttribute(QStringLiteral("font-size"), points);
    words->AddAttribute(QStringLiteral("font-weight"), (font.nStyle & 1) ? QStringLiteral("bold") : QStringLiteral("normal"));
    if (font.nStyle & 4)
        words->AddAttribute(QStringLiteral("underline"), QStringLiteral("1"));
    return direction;
}

std::unique_ptr<MxElement> WriteNoteMark(const CScNoteMarkMsg& mark)
{
    // What each kind is made of: the group it stands in (none: directly in the notations), its elements
    // with their placements ("" none, "model" the side the layout gave the mark) and a value.
    struct Piece
    {
        int kind;
        const char* placement;
    };
    struct Form
    {
        int group;
        Piece pieces[2];
    };
    constexpr int kNone = 0;
    const char* const above = "above";
    const char* const below = "below";
    const char* const model = "model";
    auto form = [&](short kind) -> Form {
        switch (kind) {
        case 0: return {kArticulations, {{kStrongAccent, below}}};
        case 1: return {kArticulations, {{kStrongAccent, above}}};
        case 2: return {kArticulations, {{kStrongAccent, below}, {kStaccato, below}}};
        case 3: return {kArticulations, {{kStrongAccent, above}, {kStaccato, above}}};
        case 4: return {kArticulations, {{kStrongAccent, below}, {kTenuto, below}}};
        case 5: return {kArticulations, {{kStrongAccent, above}, {kTenuto, above}}};
        case 6: return {kArticulations, {{kAccent, below}, {kTenuto, below}}};
        case 7: return {kArticulations, {{kAccent, above}, {kTenuto, above}}};
        case 8: return {kArticulations, {{kAccent, below}, {kStaccato, below}}};
        case 9: return {kArticulations, {{kAccent, above}, {kStaccato, above}}};
        case 10: return {kArticulations, {{kAccent, below}, {kStaccatissimo, below}}};
        case 11: return {kArticulations, {{kAccent, above}, {kStaccatissimo, above}}};
        case 12: return {kArticulations, {{kDetachedLegato, above}}};
        case 13: return {kArticulations, {{kDetachedLegato, below}}};
        case 14: return {kArticulations, {{kStaccatissimo, above}}};
        case 15: return {kArticulations, {{kStaccatissimo, below}}};
        case 16: return {kArticulations, {{kTenuto, below}, {kStaccatissimo, below}}};
        case 17: return {kArticulations, {{kTenuto, above}, {kStaccatissimo, above}}};
        case 18:
        case 19: return {kNone, {{kFermata, nullptr}}};
        case 20:
        case 21:
        case 22:
        case 23: return {kOrnaments, {{kTremolo, nullptr}}};
        case 24: return {kTechnical, {{kStopped, model}}};
        case 25: return {kArticulations, {{kTenuto, model}}};
        case 26:
        case 27: return {kTechnical, {{kHarmonic, nullptr}}};
        case 28: return {kTechnical, {{kUpBow, nullptr}}};
        case 29:
        case 56: return {kArticulations, {{kAccent, model}}};
        case 30: return {kTechnical, {{kDownBow, nullptr}}};
        case 31: return {kArticulations, {{kStaccato, model}}};
        case 32:
        case 33:
        case 34:
        case 35: return {kOrnaments, {{kTrillMark, nullptr}, {kind == 32 ? 0 : kAccidentalMark, nullptr}}};
        case 38: return {kOrnaments, {{kTurn, nullptr}}};
        case 39: return {kOrnaments, {{kInvertedTurn, nullptr}}};
        case 40:
        case 41:
        case 42: return {kNone, {{kAccidentalMark, nullptr}}};
        case 44:
        case 46: return {kOrnaments, {{kInvertedMordent, nullptr}}};
        case 45: return {kOrnaments, {{kMordent, nullptr}}};
        case 48:
        case 49:
        case 50:
        case 51:
        case 52:
        case 53: return {kTechnical, {{kFingering, above}}};
        case 57: return {kArticulations, {{kDoit, nullptr}}};
        case 58: return {kArticulations, {{kFalloff, nullptr}}};
        case 63: return {kArticulations, {{kScoop, nullptr}}};
        case 64: return {kArticulations, {{kPlop, nullptr}}};
        default: return {kNone, {}};
        }
    };
    const short kind = mark.GetKind();
    const Form f = form(kind);
    if (f.pieces[0].kind == 0)
        return nullptr;
    auto notations = std::make_unique<MxElement>(kNotations);
    MxElement* group = f.group == kNone ? notations.get() : notations->AddChild(f.group);
    static const char* const kAccidentals[] = {"flat", "sharp", "natural"};
    for (const Piece& piece : f.pieces) {
        if (piece.kind == 0)
            continue;
        MxElement* element = group->AddChild(piece.kind);
        if (kind == 0 || kind == 1)
            element->AddAttribute(QStringLiteral("type"), kind == 0 ? QStringLiteral("down") : QStringLiteral("up"));
        if (piece.placement) {
            const bool up = piece.placement == model ? mark.IsPlacedAbove() : piece.placement == above;
            element->AddAttribute(QStringLiteral("placement"), up ? QStringLiteral("above") : QStringLiteral("below"));
        }
        switch (piece.kind) {
        case kFermata:
            element->AddAttribute(QStringLiteral("type"), kind == 18 ? QStringLiteral("upright") : QStringLiteral("inverted"));
            break;
        case kTremolo:
            element->AddAttribute(QStringLiteral("type"), QStringLiteral("single"));
            element->SetText(QString::number(kind - 19));
            break;
        case kHarmonic:
            if (kind == 26) {
                element->AddChild(kNatural);
            } else {
                element->AddChild(kArtificial);
                element->AddChild(kBasePitch);
            }
            break;
        case kAccidentalMark:
            element->SetText(QLatin1String(kAccidentals[(kind >= 40 ? kind - 40 : kind - 33) % 3]));
            break;
        case kInvertedMordent:
            if (kind == 46)
                element->AddAttribute(QStringLiteral("long"), QStringLiteral("yes"));
            break;
        case kFingering:
            element->SetText(QString::number(kind - 48));
            break;
        default:
            break;
        }
    }
    return notations;
}

QString LineTypeOfPenStyle(int style)
{
    return style == 0 ? QStringLiteral("solid") : style == 2 ? QStringLiteral("dotted") : QStringLiteral("dashed");
}

bool IsDashedCurve(const CScBaseTieSlur& curve)
{
    // Kind 3 is the dashed three-point curve, 5 and 6 are dashed over one part: MusicXML has only the whole.
    const unsigned char kind = curve.GetLineKind();
    return kind == 1 || kind == 3 || kind == 5 || kind == 6;
}

namespace {

// A line's end is written at the place of its time; relative-x, which counts from there, carries how far
// the end is drawn off it. None is what a reader assumes.
void AddRelativeX(MxElement* element, int relativeX)
{
    if (relativeX != 0)
        element->AddAttribute(QStringLiteral("relative-x"), QString::number(relativeX));
}

} // namespace

std::unique_ptr<MxElement> WriteWedge(bool start, bool diminuendo, int lineStyle, bool above, int relativeX)
{
    std::unique_ptr<MxElement> direction;
    MxElement* wedge = NewDirection(direction, above ? "above" : "below")->AddChild(kWedge);
    AddRelativeX(wedge, relativeX);
    wedge->AddAttribute(QStringLiteral("type"), !start ? QStringLiteral("stop")
                                                : diminuendo ? QStringLiteral("diminuendo")
                                                             : QStringLiteral("crescendo"));
    // Solid is what a reader assumes; only another line says so.
    if (start && lineStyle != 0)
        wedge->AddAttribute(QStringLiteral("line-type"), LineTypeOfPenStyle(lineStyle));
    return direction;
}

std::unique_ptr<MxElement> WriteOctaveShiftStart(const CSc8VABMsg& line)
{
    const int kind = line.GetKind();
    if (kind > 5)
        return nullptr;
    // Kinds 2 and 3 go the way the line stands: below the staff's top line up, else down.
    const bool up = kind == 1 || kind == 5 || ((kind == 2 || kind == 3) && line.GetBasePosY() > 0);
    std::unique_ptr<MxElement> direction;
    // The start stands at its time, the line's figure begins there; only the stop's end is placed.
    MxElement* shift = NewDirection(direction, nullptr)->AddChild(kOctaveShift);
    shift->AddAttribute(QStringLiteral("size"), kind >= 3 ? QStringLiteral("15") : QStringLiteral("8"));
    shift->AddAttribute(QStringLiteral("type"), up ? QStringLiteral("up") : QStringLiteral("down"));
    return direction;
}

std::unique_ptr<MxElement> WriteOctaveShiftStop(const CSc8VABMsg& line, int relativeX)
{
    const int kind = line.GetKind();
    if (kind > 5)
        return nullptr;
    std::unique_ptr<MxElement> direction;
    MxElement* shift = NewDirection(direction, nullptr)->AddChild(kOctaveShift);
    AddRelativeX(shift, relativeX);
    shift->AddAttribute(QStringLiteral("size"), kind >= 3 ? QStringLiteral("15") : QStringLiteral("8"));
    shift->AddAttribute(QStringLiteral("type"), QStringLiteral("stop"));
    return direction;
}

std::unique_ptr<MxElement> BracketDirection(CScOtherLineMsg& line, bool start, int staffSpace)
{
    const int kind = line.GetKind() <= 5 ? line.GetKind() : 0;
    const bool stickHere = line.GetStickHeight() > 0 && (start ? kind == 0 || kind == 2 || kind == 3 || kind == 5
                                                               : kind == 1 || kind == 2 || kind == 4 || kind == 5);
    const QString lineEnd = !stickHere ? QStringLiteral("none") : kind <= 2 ? QStringLiteral("up") : QStringLiteral("down");
    // A bar's y counts from the staff's bottom line upwards negative: above the staff's middle is above.
    const bool above = line.GetPosY() < -2 * std::max(staffSpace, 1);
    std::unique_ptr<MxElement> direction;
    MxElement* bracket = NewDirection(direction, above ? "above" : "below")->AddChild(kBracket);
    bracket->AddAttribute(QStringLiteral("type"), start ? QStringLiteral("start") : QStringLiteral("stop"));
    bracket->AddAttribute(QStringLiteral("line-end"), lineEnd);
    // Ten tenths make a line space; a stick of the length a new line has, which a reader gives a bracket
    // without one, is left to the reader.
    if (stickHere && staffSpace > 0 && line.GetStickHeight() != static_cast<int>(1.25 * staffSpace))
        bracket->AddAttribute(QStringLiteral("end-length"), QString::number(line.GetStickHeight() * 10 / staffSpace));
    if (start) {
        bracket->AddAttribute(QStringLiteral("line-type"), LineTypeOfPenStyle(line.GetLineStyle()));
    }
    return direction;
}

std::unique_ptr<MxElement> WriteTrillLine(bool start)
{
    auto notations = std::make_unique<MxElement>(kNotations);
    MxElement* ornaments = notations->AddChild(kOrnaments);
    if (start)
        ornaments->AddChild(kTrillMark);
    ornaments->AddChild(kWavyLine)->AddAttribute(QStringLiteral("type"), start ? QStringLiteral("start") : QStringLiteral("stop"));
    return notations;
}

std::unique_ptr<MxElement> GlissandoNotations(bool start, bool slide, bool solid, const QString& label)
{
    auto notations = std::make_unique<MxElement>(kNotations);
    MxElement* line = notations->AddChild(slide ? kSlide : kGlissando);
    line->AddAttribute(QStringLiteral("line-type"), solid ? QStringLiteral("solid") : QStringLiteral("wavy"));
    line->AddAttribute(QStringLiteral("number"), QStringLiteral("1"));
    line->AddAttribute(QStringLiteral("type"), start ? QStringLiteral("start") : QStringLiteral("stop"));
    if (start && !label.isEmpty())
        line->SetText(label);
    return notations;
}

std::unique_ptr<MxElement> BreathNotations(const CScSingleMarkMsg& mark)
{
    const int kind = mark.GetKind();
    if (kind != 0 && kind != 6)
        return nullptr;
    auto notations = std::make_unique<MxElement>(kNotations);
    notations->AddChild(kArticulations)->AddChild(kind == 6 ? kBreathMark : kCaesura);
    return notations;
}

std::unique_ptr<MxElement> WriteGuitarTechnique(const CScGuitarMsg& mark)
{
    const short kind = mark.GetKind();
    if (kind != CScGuitarMsg::kHammerOn && kind != CScGuitarMsg::kPullOff)
        return nullptr;
    auto notations = std::make_unique<MxElement>(kNotations);
    MxElement* slur = notations->AddChild(kTechnical)
                          ->AddChild(kind == CScGuitarMsg::kHammerOn ? kHammerOn : kPullOff,
                                     QString(CScGuitarMsg::GuitarCharacter(kind)));
    slur->AddAttribute(QStringLiteral("type"), QStringLiteral("start"));
    return notations;
}

std::unique_ptr<MxElement> WriteArpeggio(const CScArpeggioMsg& arpeggio)
{
    auto notations = std::make_unique<MxElement>(kNotations);
    notations->AddChild(kArpeggiate)
        ->AddAttribute(QStringLiteral("direction"),
                       arpeggio.IsPlayToDown() ? QStringLiteral("down") : QStringLiteral("up"));
    return notations;
}

const char* NonArpeggioEnd(const CScStem& chord, const CScNoteHead* head)
{
    // Higher heads stand higher on the page: the smallest y is the top.
    CScNoteHead* top = nullptr;
    CScNoteHead* bottom = nullptr;
    for (CScNoteHead* each = chord.GetFirstNoteHead(); each; each = each->GetNextNoteHead()) {
        if (!top || each->GetPosY() < top->GetPosY())
            top = each;
        if (!bottom || each->GetPosY() >= bottom->GetPosY())
            bottom = each;
    }
    if (top == bottom)
        return nullptr;
    if (head == top)
        return "top";
    if (head == bottom)
        return "bottom";
    return nullptr;
}

std::unique_ptr<MxElement> NonArpeggioNotations(const QString& end)
{
    auto notations = std::make_unique<MxElement>(kNotations);
    notations->AddChild(kNonArpeggiate)->AddAttribute(QStringLiteral("type"), end);
    return notations;
}

std::unique_ptr<MxElement> Copy(const MxElement& element)
{
    auto copy = std::make_unique<MxElement>(element.GetKind());
    copy->SetText(element.GetText());
    for (const auto& attribute : element.GetAttributes())
        copy->AddAttribute(attribute.first, attribute.second);
    for (const auto& child : element.GetChildren())
        copy->AddChild(Copy(*child));
    return copy;
}

QString GetHarmonyKind(const QString& suffix, const CMusicXML3& tables)
{
    if (const MxHarmonyKinds::KindRow* row = MxHarmonyKinds::FindSuffix(suffix))
        return QString::fromLatin1(row->kind);
    QString head;
    QStringList items;
    MxHarmonyKinds::SplitAlterations(suffix, &head, &items);
    if (const MxHarmonyKinds::KindRow* row = MxHarmonyKinds::FindSuffix(head))
        return QString::fromLatin1(row->kind);
    head = suffix.left(suffix.indexOf(QLatin1Char('(')) < 0 ? suffix.size() : suffix.indexOf(QLatin1Char('(')));
    while (head.endsWith(QLatin1Char('~')) || head.endsWith(QLatin1Char(' ')))
        head.chop(1);
    // The spellings of augmented, diminished-seventh and altered chords that older imports made.
    if (head == QLatin1String("+"))
        return QStringLiteral("augmented");
    if (head == QLatin1String("-7"))
        return QStringLiteral("diminished-seventh");
    if (head == QLatin1String("&7"))
        return QStringLiteral("dominant");
    const std::string kind = tables.GetChordKind(head);
    return kind.empty() ? QStringLiteral("major") : QString::fromStdString(kind);
}

std::unique_ptr<MxElement> WriteChordSymbol(const CScChordSymbolMsg& symbol, const CMusicXML3& tables,
                                            bool germanNames)
{
    const QChar root = StepOf(symbol.GetRootKeyChar());
    if (root.isNull())
        return nullptr;
    auto harmony = std::make_unique<MxElement>(kHarmony);
    MxElement* rootElement = harmony->AddChild(kRoot);
    rootElement->AddChild(kRootStep, QString(root));
    const char accidental = germanNames && symbol.GetRootKeyChar() == 'B' ? 2 : symbol.GetRootAcci();
    if (AccidentalToAlter(accidental) != 0)
        rootElement->AddChild(kRootAlter, QString::number(AccidentalToAlter(accidental)));
    const QString suffix = symbol.GetSuffixString();
    MxElement* kind = harmony->AddChild(kKind, GetHarmonyKind(suffix, tables));
    if (suffix.startsWith(QLatin1String("&7")))
        kind->AddAttribute(QStringLiteral("text"), QStringLiteral("7alt"));
    const QChar bass = symbol.GetBaseKeyChar() != 0 ? StepOf(symbol.GetBaseKeyChar()) : QChar();
    if (!bass.isNull()) {
        MxElement* bassElement = harmony->AddChild(kBass);
        bassElement->AddChild(kBassStep, QString(bass));
        // German names call B flat B under the chord's line as above it.
        const char bassAccidental = germanNames && symbol.GetBaseKeyChar() == 'B' ? 2 : symbol.GetBaseAcci();
        if (AccidentalToAlter(bassAccidental) != 0)
            bassElement->AddChild(kBassAlter, QString::number(AccidentalToAlter(bassAccidental)));
    }
    // Degrees beyond those the kind spells: what the alteration list holds past the kind's own list.
    if (!MxHarmonyKinds::FindSuffix(suffix) && !suffix.contains(QLatin1String("major"))) {
        QString head;
        QStringList items;
        MxHarmonyKinds::SplitAlterations(suffix, &head, &items);
        if (MxHarmonyKinds::FindSuffix(head) || head.isEmpty()) {
            for (const QString& item : items)
                AddDegree(*harmony, item);
        } else {
            AddBracketDegrees(*harmony, suffix);
        }
    }
    if (symbol.GetFlag9()) {
        if (std::unique_ptr<MxElement> frame = Frame(symbol))
            harmony->AddChild(std::move(frame));
    }
    return harmony;
}

} // namespace MxExport
