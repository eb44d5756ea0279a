// Directions of a measure: words, tempo marks, jump marks, pedal signs, octave lines, hairpins, trill lines and
// rehearsal marks.

#include "musicxml/import/MxMeasureSymbols.h"

#include "score/core/VRObjectClassTable.h"
#include "score/graphics/CScImageMsg.h"

#include "musicxml/import/MxDirectionTables.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/notes/CScBaseNote.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/notes/CScStem.h"
#include "score/notes/CScNoteHead.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/spanners/CScTrillMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScTextMsg.h"

#include <algorithm>
#include <cmath>
#include <climits>

using namespace MxImport;

namespace {

// Times a file can give stay within what a bar can hold.
constexpr int kMaxTimeQuarters = 1024;
// Font sizes beyond this are no text sizes; a file asking for them gets the largest.
constexpr int kMaxFontSize = 500;
// Positions in tenths beyond this lie far off any page.
constexpr long kMaxTenths = 100000;

long Tenths(long value)
{
    return std::clamp(value, -kMaxTenths, kMaxTenths);
}

CMString FontFace(CMFont* font, const QString& family)
{
    if (!family.isEmpty())
        return CMString(family);
    return font ? font->GetFaceName() : CScTempoMsg::DefaultFontName();
}

} // namespace

MxMeasureSymbols::MxMeasureSymbols(CScScore* score) : m_pScore(score)
{
    m_nQuarter = std::max(1, score->GetQuarterTicks());
}

void MxMeasureSymbols::SetScaling(double mmPerTenth, double staffSizeMM)
{
    if (mmPerTenth > 0.0)
        m_fMMPerTenth = mmPerTenth;
    if (staffSizeMM > 0.0)
        m_fStaffSizeMM = staffSizeMM;
}

void MxMeasureSymbols::StartPart(CScPart* part, int firstStaff)
{
    m_pPart = part;
    m_nFirstStaff = firstStaff;
    m_nBar = -1;
    m_nEndingFirstBar = -1;
    m_openShifts.clear();
    m_openWedges.clear();
    m_earlyWedgeStops.clear();
    m_openBrackets.clear();
    m_openWavyLines.clear();
    m_openGlissandi.clear();
    m_earlyGlissandoStops.clear();
}

void MxMeasureSymbols::StartMeasure(int measure)
{
    m_nBar = measure;
    // A stop read before its start belongs to a start later in its own measure.
    m_earlyGlissandoStops.clear();
    m_bCodaAllowed = true;
}

CScBar* MxMeasureSymbols::BarOfStaff(int partStaff, int measure) const
{
    if (!m_pPart || m_pPart->GetStaffCount() <= 0)
        return nullptr;
    CScStaff* staff = m_pPart->GetStaffAt(std::clamp(partStaff, 0, m_pPart->GetStaffCount() - 1));
    return staff ? staff->GetBarAt(measure) : nullptr;
}

// The staff of the part the direction names (1-based in the file), kept within the part.
int MxMeasureSymbols::DirectionStaff() const
{
    return std::max(getStaffNo() - 1, 0);
}

int MxMeasureSymbols::OffsetTicks(long divisionsOffset) const
{
    if (m_nDivisions <= 0)
        return 0;
    const double ticks = static_cast<double>(divisionsOffset) * m_nQuarter / m_nDivisions;
    const double bound = static_cast<double>(kMaxTimeQuarters) * m_nQuarter;
    return static_cast<int>(std::clamp(ticks, -bound, bound));
}

int MxMeasureSymbols::Units(double mm) const
{
    return m_pScore->ConvertMMToUnits(mm);
}

short MxMeasureSymbols::OffsetXUnits(long tenths) const
{
    const double unitsPerMM = Units(1000.0) / 1000.0;
    const long units = std::lround(static_cast<double>(Tenths(tenths)) * m_fMMPerTenth * unitsPerMM);
    return static_cast<short>(std::clamp(units, -32767L, 32767L));
}

short MxMeasureSymbols::RelativeXUnits(const MxElement& element) const
{
    return OffsetXUnits(element.GetAttributeLong("relative-x", 0));
}

int MxMeasureSymbols::FontSizeOf(int points, int fallback) const
{
    return FontSizeOf(static_cast<double>(points), fallback);
}

int MxMeasureSymbols::FontSizeOf(double points, int fallback) const
{
    if (!std::isfinite(points))
        return fallback;
    const double size = std::clamp(points, 0.0, static_cast<double>(kMaxFontSize)) * 8.54 / m_fStaffSizeMM;
    // A size the writer gave to the hundredth is a whole model size, however the division rounds.
    const int converted = static_cast<int>(std::min(size + 1e-6, static_cast<double>(kMaxFontSize)));
    return converted >= 1 ? converted : fallback;
}

void MxMeasureSymbols::ReadDirection(const MxElement& direction, int time, int divisions)
{
    m_nTime = std::max(time, 0);
    m_nDivisions = divisions;
    m_strDirectionWords.clear();
    m_bDirectionCoda = false;
    m_bDirectionSegno = false;
    // The sound stands after the direction's types, but a coda read with them needs its jump already.
    m_nSoundJump = kNoJump;
    if (const MxElement* sound = direction.GetChild(MxKind::kSound)) {
        MxDirectionVisitor reader;
        MxBrowse(*sound, reader);
        m_nSoundJump = reader.getCodaType();
    }
    MxBrowse(direction, *this);
}

void MxMeasureSymbols::Enter(const MxElement& element)
{
    MxDirectionVisitor::Enter(element);
    switch (element.GetKind()) {
    case MxKind::kPedal:
        ImportPedal(element);
        break;
    case MxKind::kDynamics:
        if (inDirection())
            ImportDynamics(element);
        break;
    case MxKind::kOctaveShift:
        ImportOctaveShift(element);
        break;
    case MxKind::kWedge:
        ImportWedge(element);
        break;
    case MxKind::kBracket:
        ImportBracket(element);
        break;
    case MxKind::kDashes:
        ImportDashes(element);
        break;
    case MxKind::kRehearsal:
        ImportRehearsal(element);
        break;
    default:
        break;
    }
}

void MxMeasureSymbols::Leave(const MxElement& element)
{
    MxDirectionVisitor::Leave(element);
    if (element.GetKind() == MxKind::kDirectionType) {
        if (!getDirectionWords().isEmpty())
            m_strDirectionWords = getDirectionWords();
        ImportJumpMarks(element);
    } else if (element.GetKind() == MxKind::kDirection) {
        // Words that became a jump mark's label are not printed a second time as a text.
        const bool wordsTaken = ImportDirectionJump();
        if (CScBar* bar = BarOfStaff(DirectionStaff(), m_nBar)) {
            if (!wordsTaken)
                ImportWords(bar);
            ImportMetronome(bar);
            ImportImages(bar, element);
        }
    }
}

void MxMeasureSymbols::ImportImages(CScBar* bar, const MxElement& direction)
{
    for (const auto& type : direction.GetChildren()) {
        if (type->GetKind() != MxKind::kDirectionType)
            continue;
        for (const auto& child : type->GetChildren()) {
            QByteArray bytes;
            // A picture that cannot be read, or does not decode, leaves nothing behind.
            if (child->GetKind() != MxKind::kImage || !m_readResource ||
                !m_readResource(child->GetAttribute("source"), &bytes))
                continue;
            auto* image = qobject_cast<CScImageMsg*>(CreateScObject(&CScImageMsg::staticMetaObject, bar));
            if (!image)
                continue;
            if (!image->LoadImageBytes(bytes)) {
                delete image;
                continue;
            }
            const long wide = Tenths(child->GetAttributeLong("width", 0));
            const long high = Tenths(child->GetAttributeLong("height", 0));
            if (wide > 0 && high > 0) {
                image->SetWidth(static_cast<short>(std::clamp(Units(wide * m_fMMPerTenth), 1, 32767)));
                image->SetHeight(static_cast<short>(std::clamp(Units(high * m_fMMPerTenth), 1, 32767)));
            }
            image->SetTimePosition(m_nTime);
            // Its top, counted up from the staff's top line.
            image->SetPosY(-Units(Tenths(child->GetAttributeLong("default-y", 0)) * m_fMMPerTenth));
            image->SetTimeSliceOffsetX(static_cast<short>(Units(Tenths(child->GetAttributeLong("relative-x", 0)) * m_fMMPerTenth)));
            bar->AddSubObject(image);
        }
    }
}

void MxMeasureSymbols::ImportWords(CScBar* bar)
{
    const QString words = WordsWithoutMusicFontCharacters(m_strDirectionWords);
    if (words.isEmpty())
        return;
    CScScoreHeadFont* fonts = m_pScore->GetHeadFont();
    CMFont* textFont = fonts ? fonts->GetFontText() : nullptr;
    CMTE_FontInfo font;
    font.faceName = FontFace(textFont, getFontName());
    font.nSize = static_cast<short>(FontSizeOf(getFontPoints(), textFont ? textFont->GetSize() : font.nSize));
    CScTextMsg* text = CScTextMsg::MakeTextMsg(bar, words.split(QLatin1Char('\n')), font, 0);
    if (!text)
        return;
    // A text placed by its own x stands at the next note; one without is moved by the direction's offset.
    int time = m_nTime;
    if (getDefaultX() == 0)
        time += OffsetTicks(getDirectionOffset());
    text->SetTimePosition(std::max(time, 0));

    const double mmPerTenth = m_fMMPerTenth;
    double staffMM = m_fStaffSizeMM;
    if (bar->GetStaffLineKind() == 2)
        staffMM /= 2.0;
    const int height = text->GetHeight();
    const long defaultY = Tenths(getDefaultY());
    // A file's height is measured from the top line of its own layout: a words direction it sets far above
    // (beside a title, say) would land in the page header here. It stays within three staff heights.
    const int lift = std::min(Units(defaultY * mmPerTenth + staffMM), Units(4.0 * staffMM));
    int y = 0;
    if (getVAlign() == QLatin1String("top")) {
        // The text's top is default-y above the top line, as the page shows it (and as this program writes
        // it): a text read back stands where it stood, within the same reach above the staff.
        const double unitsPerMM = Units(1000.0) / 1000.0;
        y = static_cast<int>(std::lround(-std::min(defaultY * mmPerTenth, 4.0 * staffMM) * unitsPerMM));
    } else if (getDirectionPlacement() == QLatin1String("above") || defaultY > 0) {
        y = -height - lift;
    } else {
        y = static_cast<int>(-height * m_fStaffSizeMM / 8.54 - lift);
    }
    text->SetTimeSliceOffsetX(OffsetXUnits(getRelativeX()));
    text->SetPosY(y);
    // Made at the bar's start, the text takes its place by its time only now, after the marks read before it
    // at that time: left where it was made, each text at a later time went before the one read ahead of it.
    bar->RemoveSubObject(text, false);
    bar->AddSubObject(text);
}

void MxMeasureSymbols::ImportMetronome(CScBar* bar)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column)
        return;
    CScScoreHeadFont* fonts = m_pScore->GetHeadFont();
    CMFont* tempoFont = fonts ? fonts->GetFontTempo() : nullptr;
    const MxMetronomeVisitor& metronome = *this;
    const int perMinute = metronome.GetPerMinute();
    if (!fBeats.empty() && perMinute > 0 && !fBeats.front().unit.isEmpty()) {
        const TempoUnit unit = BeatUnitToNoteType(fBeats.front().unit, fBeats.front().dots);
        // The play value counts quarter notes per minute, whatever note the file counts in.
        const short playValue = static_cast<short>(QuarterTempoOf(perMinute, unit.thirtySeconds));
        const int time = std::max(m_nTime + OffsetTicks(getDirectionOffset()), 0);
        const QString label = metronome.GetLabel();
        if (MadeByAnotherPart(column, [&](CScObject* object) {
                auto* other = qobject_cast<CScTempoMsg*>(object);
                return other && other->GetPlayNoteType() == unit.noteType && other->GetPlayValue() == playValue &&
                       other->GetTimePosition() == time && QString(other->GetLabel()) == label;
            }))
            return;
        auto* mark = new CScTempoMsg(column);
        mark->SetPlayNoteType(static_cast<short>(unit.noteType));
        mark->SetPlayValue(playValue);
        mark->SetTimePosition(time);
        const CMString face = FontFace(tempoFont, metronome.getFontName());
        const int size = FontSizeOf(metronome.getFontSize(), tempoFont ? tempoFont->GetSize() : CScTempoMsg::kDefaultFontSize);
        const unsigned char style = FontStyleBits(metronome.getFontStyle());
        if (!metronome.GetLabel().isEmpty()) {
            mark->SetLabel(CMString(metronome.GetLabel()));
            mark->SetFontStyle(style);
            mark->SetFontName(face);
            mark->SetFontSize(size);
        }
        const long defaultY = Tenths(metronome.getDefaultY());
        // A tempo mark stands above the staff, whatever placement or height the file gives it: below, it
        // would stand in the lyric line.
        const int lift = std::clamp(Units(defaultY * m_fMMPerTenth + m_fStaffSizeMM), Units(m_fStaffSizeMM),
                                    Units(4.0 * m_fStaffSizeMM));
        int y = -lift;
        const short offsetX = OffsetXUnits(metronome.getRelativeX());
        mark->SetTimeSliceOffsetX(offsetX);
        y = static_cast<int>(static_cast<float>(y) - 1.5f * static_cast<float>(bar->GetBoundRect().height()));
        mark->SetPosY(y);
        mark->SetBraceVisible(metronome.GetParentheses() == QLatin1String("yes"));
        mark->SetTempoValueString(CMString(QString::number(perMinute)));
        mark->SetTempoValueFontStyle(style);
        mark->SetTempoValueFontName(face);
        mark->SetTempoValueFontSize(size);
        column->AddSubObject(mark);
        m_columnMarkParts.insert(mark, m_pPart);
        mark->CreateAliases();
        if (CScObject* alias = mark->FindAliasIn(bar)) {
            alias->SetPosY(y);
            alias->SetTimePosition(time);
            alias->SetTimeSliceOffsetX(offsetX);
            // The file's height may put the mark into the clef or onto a rehearsal mark.
            mark->KeepAliasClear(alias);
        }
    }
    // A tempo the file only plays: a mark that shows no label and no symbol, unless the column has one.
    const int tempo = getTempo();
    if (tempo > 0 && !column->FindSubObject(ScKind::kTempo)) {
        auto* mark = new CScTempoMsg(column);
        mark->SetLabelVisible(false);
        mark->SetSymbolVisible(false);
        mark->SetTempoValueString(CMString(QString::number(tempo)));
        mark->SetTimePosition(m_nTime);
        column->AddSubObject(mark);
        mark->CreateAliases();
        mark->SetPlayNoteType(2);
        mark->SetPlayValue(static_cast<short>(std::min(tempo, 32767)));
    }
}

void MxMeasureSymbols::ImportJumpMarks(const MxElement& directionType)
{
    CScBar* bar = BarOfStaff(0, std::max(m_nBar, 0));
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return;
    if (directionType.HasChild(MxKind::kSegno)) {
        AddJumpMark(column, 3, CScCodaMsg::kSegno, QString());
        m_bDirectionSegno = true;
    }
    // The coda waits for the direction's end: its words may stand in a direction-type of their own, before
    // or after it, as the schema has them.
    if (directionType.HasChild(MxKind::kCoda))
        m_bDirectionCoda = true;
}

bool MxMeasureSymbols::ImportDirectionJump()
{
    CScBar* bar = BarOfStaff(0, std::max(m_nBar, 0));
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return false;
    const QString words = m_strDirectionWords;
    if (m_bDirectionCoda) {
        if (!m_bCodaAllowed)
            return false;
        m_bCodaAllowed = false;
        int kind = words.isEmpty() ? -1 : JumpKindOfWords(words);
        if (kind < 0 && !words.isEmpty())
            kind = m_nSoundJump;
        // Words that name no jump, in a direction whose sound names none, leave the coda sign itself.
        if (kind < 0) {
            AddJumpMark(column, 2, CScCodaMsg::kCoda, QStringLiteral("Coda"));
            return false;
        }
        AddJumpMark(column, 0, kind, words);
        return true;
    }
    // Words whose sound jumps (a da capo, a dal segno, a fine, a to coda) are the jump's mark, as the export
    // writes one: without its mark the jump would not be played. Words alone stay a text.
    const bool jumps = m_nSoundJump == kSoundDaCapo || m_nSoundJump == kSoundDalSegno ||
                       m_nSoundJump == kSoundFine || m_nSoundJump == kSoundToCoda;
    if (m_bDirectionSegno || words.trimmed().isEmpty() || !jumps)
        return false;
    int kind = JumpKindOfWords(words);
    if (kind < 0 || kind == CScCodaMsg::kCoda)
        kind = m_nSoundJump;
    AddJumpMark(column, 0, kind, words);
    return true;
}

CScCodaMsg* MxMeasureSymbols::AddJumpMark(CScGuideBar* column, short symbolKind, int jumpKind, const QString& label)
{
    if (MadeByAnotherPart(column, [&](CScObject* object) {
            auto* other = qobject_cast<CScCodaMsg*>(object);
            return other && other->GetSymbolKind() == symbolKind &&
                   other->GetCodaKind() == static_cast<unsigned char>(jumpKind) && QString(other->GetLabelStr()) == label;
        }))
        return nullptr;
    auto* mark = new CScCodaMsg(column);
    if (!getFontName().isEmpty())
        mark->SetFontName(CMString(getFontName()));
    // The words' size as the file gives it; a file without one keeps the mark's own.
    if (getFontSize() > 0)
        mark->SetFontSize(std::min(getFontSize(), kMaxFontSize));
    mark->SetSymbolKind(symbolKind);
    mark->SetCodaKind(static_cast<unsigned char>(jumpKind));
    mark->SetLeft(0);
    mark->SetTop(0);
    mark->SetLabelStr(CMString(label));
    column->AddSubObject(mark);
    m_columnMarkParts.insert(mark, m_pPart);
    mark->CreateAliases();
    // Signs mark the place they stand at, the direction's offset counted in: a sign the export wrote after
    // a bar's last note stands at the note before it, set off by the time between.
    const bool sign = jumpKind == CScCodaMsg::kSegno || jumpKind == CScCodaMsg::kCoda;
    const int time = std::max(m_nTime + OffsetTicks(getDirectionOffset()), 0);
    m_jumpMarks.push_back({mark, sign && time == 0, sign ? time : -1});
    return mark;
}

void MxMeasureSymbols::PlaceJumpMarks()
{
    for (const JumpMark& jump : m_jumpMarks) {
        auto* column = qobject_cast<CScGuideBar*>(jump.mark->GetSuperObject());
        if (!column)
            continue;
        // A sign inside the bar stands at its time; instructions, and a sign at the bar line, at the bar's end.
        if (!jump.atStart && jump.time > 0 && jump.time < column->GetBarDuration()) {
            jump.mark->SetOffsetPoint(column->GetPosXAtTime(jump.time, 0), -100);
            jump.mark->SetTimePosition(jump.time);
            jump.mark->SetTimeSliceOffsetX(0);
            jump.mark->PlaceAliases();
            jump.mark->Invalidate();
            continue;
        }
        const int x = jump.atStart ? 0 : std::max(column->GetViewWidth() - 50, 0);
        jump.mark->SetOffsetPoint(x, -100);
        jump.mark->Invalidate();
    }
}

void MxMeasureSymbols::ImportPedal(const MxElement& pedal)
{
    // The staff the direction names within its own part: a one-staff part's pedal stays in that staff.
    CScBar* bar = BarOfStaff(DirectionStaff(), m_nBar);
    const QString type = pedal.GetAttribute("type");
    // A change lifts the pedal and takes it again, as a pedal mark does where the pedal is down already: it
    // stays down after the change. A line's continuation after a break only draws on: it neither lifts nor
    // presses, and a release there would cut off the notes the pedal holds.
    const bool down = type == QLatin1String("start") || type == QLatin1String("change") ||
                      type == QLatin1String("resume");
    if (!bar || type == QLatin1String("continue"))
        return;
    auto* mark = new CScSingleMarkMsg(bar);
    mark->SetTimePosition(std::max(m_nTime + OffsetTicks(getDirectionOffset()), 0));
    mark->SetPosY(100);
    mark->SetVisible(true);
    mark->SetKind(down ? CScSingleMarkMsg::kPedalStart : CScSingleMarkMsg::kPedalRelease);
    // The sign's default-x counts from the place of the direction's time, as the writer gives it.
    mark->SetTimeSliceOffsetX(OffsetXUnits(pedal.GetAttributeLong("default-x", 0)));
    bar->AddSubObject(mark);
}

void MxMeasureSymbols::ImportDynamics(const MxElement& dynamics)
{
    CScBar* bar = BarOfStaff(DirectionStaff(), m_nBar);
    if (!bar)
        return;
    QString letters;
    for (const auto& child : dynamics.GetChildren()) {
        // A music font's private letters would be drawn as nothing by ours: they read as the letters they are.
        if (child->GetKind() == MxKind::kOtherDynamics)
            letters += WordsWithoutMusicFontCharacters(child->GetText().trimmed());
        else if (child->GetKind() != MxKind::kUnknown)
            letters += QLatin1String(MxKind::NameOf(child->GetKind()));
    }
    if (letters.isEmpty())
        return;
    short kind = 0;
    for (short k = 1; k <= CScDynamicMsg::kMaxKind && kind == 0; ++k) {
        CScDynamicMsg probe;
        probe.SetDynamicKind(k);
        if (QString(probe.GetDynamicText()) == letters)
            kind = k;
    }
    auto* dynamic = new CScDynamicMsg(bar);
    dynamic->SetTimePosition(std::max(m_nTime + OffsetTicks(getDirectionOffset()), 0));
    dynamic->SetPosY(3 * bar->GetLineSpace());
    bar->AddSubObject(dynamic);
    if (kind == 0)
        dynamic->SetDynamicString(CMString(letters));
    // Set once the mark is in the score, so that it takes the score's velocity of its kind.
    dynamic->SetDynamicKind(kind);
    // A dynamic the file places above stands half a line space over the top line, as one placed above in
    // the window does (a voice's dynamics go above, clear of its verse).
    if (getDirectionPlacement() == QLatin1String("above")) {
        CMRect box = dynamic->GetBoundRect();
        box.NormalizeRect();
        const int lineSpace = bar->GetLineSpace();
        dynamic->SetPosY(-4 * lineSpace - lineSpace / 2 - box.bottom());
    }
}

void MxMeasureSymbols::ImportOctaveShift(const MxElement& shift)
{
    if (!m_pPart || m_nBar < 0)
        return;
    const QString type = shift.GetAttribute("type");
    // Without a size the shift is one octave, as MusicXML defines it: taking the kind a stop left behind
    // turned an 8vb ("up") into an 8va over heads moved the wrong way.
    const int size = static_cast<int>(std::clamp<long>(shift.GetAttributeLong("size", 8), 0, 1000));
    const int number = static_cast<int>(std::clamp<long>(shift.GetAttributeLong("number", 1), INT_MIN, INT_MAX));
    const int time = std::max(OffsetTicks(getDirectionOffset()) + m_nTime, 0);
    if (type != QLatin1String("stop")) {
        m_nOctaveShiftKind = OctaveShiftKind(type, size, m_nOctaveShiftKind);
        const int staff = m_nFirstStaff + std::min(DirectionStaff(), m_pPart->GetStaffCount() - 1);
        m_openShifts.insert(number, OpenShift{m_nBar, time, staff, m_nOctaveShiftKind});
        return;
    }
    // A stop closes the open shift of its number; one that closes nothing makes no line.
    auto it = m_openShifts.find(number);
    if (it == m_openShifts.end())
        return;
    // A stop pointed back at the start of a note read before it (an offset back to the line's last note)
    // ends the line with that note: the line covers what starts before its end, so it ends where the note does.
    int end = time;
    CScStaff* lineStaff = m_pScore->GetStaffAt(it.value().staff);
    CScBar* endBar = lineStaff ? lineStaff->GetBarAt(m_nBar) : nullptr;
    for (CScObject* sub = endBar && time < m_nTime ? endBar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (chord && !chord->IsGrace() && chord->GetTimePosition() == time)
            end = std::max(end, time + chord->GetDurationWithTuplets());
    }
    m_octaveLines.push_back(OctaveLine{it.value(), m_nBar, end, RelativeXUnits(shift)});
    m_openShifts.erase(it);
    m_nOctaveShiftKind = 0;
}

void MxMeasureSymbols::MakeOctaveLines()
{
    for (const OctaveLine& line : m_octaveLines) {
        CScStaff* staff = m_pScore->GetStaffAt(line.start.staff);
        CScBar* bar = staff ? staff->GetBarAt(line.start.measure) : nullptr;
        CScBar* endBar = staff ? staff->GetBarAt(line.endMeasure) : nullptr;
        if (!bar || !endBar || line.endMeasure < line.start.measure)
            continue;
        CScSystemStaff* systemStaff = endBar->GetSuperSystemStaff();
        const int half = systemStaff ? systemStaff->GetStaffHeightPt() / 2 : 0;
        if (half == 0)
            continue;
        auto* octave = new CSc8VABMsg(bar);
        // Lines that play lower stand below the staff.
        const bool below = line.start.kind == 1 || line.start.kind == 5;
        const int y = below ? 200 : -200;
        const int shift = below ? -4 * half : 0;
        const int stick = below ? -2 * half : 2 * half;
        octave->SetKind(static_cast<unsigned char>(line.start.kind));
        octave->SetAliasLabel(true);
        octave->SetOwnerLabel(true);
        octave->SetBraceDraw(true);
        octave->SetStickHeight(static_cast<short>(stick));
        octave->SetTimePosition(line.start.time);
        // A bar symbol's y is its staff step and offset: the line is level, its end as high as its start.
        octave->SetPosY(y + shift);
        octave->SetInterBarNum(line.endMeasure - line.start.measure);
        octave->SetEndTimeSlice(std::min(line.endTime, 32767));
        octave->SetEndTimeSliceOffsetX(line.endOffsetX);
        octave->SetEndPosYInBar(endBar, y + shift);
        bar->AddSubObject(octave);
        octave->CreateAliases(false);
        LowerToPrintedPitch(staff, line, octave->GetTransposition());
    }
}

void MxMeasureSymbols::LowerToPrintedPitch(CScStaff* staff, const OctaveLine& line, int semitones)
{
    // A file gives the pitch the notes under the line sound at; their heads stand where they are printed, an
    // octave (two) from it, and the line's own effect plays them back at the pitch the file gave.
    const int octaves = semitones / 12;
    if (octaves == 0)
        return;
    for (int m = line.start.measure; m <= line.endMeasure; ++m) {
        CScBar* bar = staff->GetBarAt(m);
        if (!bar)
            continue;
        // The heads printed in this staff: its chords' own, and those its neighbours' chords show here (a
        // beam between a piano's hands); a head of this staff's chord shown in another stands under that one's.
        for (CScBar* holder : {bar, bar->GetBarInPrevStaff(), bar->GetBarInNextStaff()}) {
            for (CScObject* sub = holder ? holder->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                auto* chord = qobject_cast<CScStem*>(sub);
                if (!chord)
                    continue;
                const int time = std::max(0, chord->GetTimePosition());
                if ((m == line.start.measure && time < line.start.time) || (m == line.endMeasure && time >= line.endTime))
                    continue;
                // The heads stand in place already: each takes its new place on the staff with its pitch, and
                // the chord arranges them again (which may reorder them: they are taken first).
                std::vector<CScNoteHead*> heads;
                for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
                    CScNoteHead* head = chord->GetNoteHead(h);
                    CScBar* shown = head->GetViewBarInStaffStep();
                    if ((shown ? shown : holder) == bar)
                        heads.push_back(head);
                }
                for (CScNoteHead* head : heads) {
                    head->SetDiat(static_cast<unsigned char>(std::clamp(head->GetDiat() - 7 * octaves, 0, int(CScNoteHead::kMaxDiat))));
                    head->SetMIDIKey(static_cast<unsigned char>(std::clamp(head->GetMIDIKey() - 12 * octaves, 0, 127)));
                    head->UpdatePosY(false, true, false);
                }
                if (!heads.empty())
                    chord->Invalidate();
            }
        }
    }
}

void MxMeasureSymbols::ImportWedge(const MxElement& wedge)
{
    if (!m_pPart || m_nBar < 0 || m_pPart->GetStaffCount() <= 0)
        return;
    const QString type = wedge.GetAttribute("type");
    const int number = static_cast<int>(std::clamp<long>(wedge.GetAttributeLong("number", 1), INT_MIN, INT_MAX));
    const int time = std::max(OffsetTicks(getDirectionOffset()) + m_nTime, 0);
    if (type == QLatin1String("crescendo") || type == QLatin1String("diminuendo")) {
        const int staff = m_nFirstStaff + std::min(DirectionStaff(), m_pPart->GetStaffCount() - 1);
        // Hairpins stand below the staff unless the file places them higher.
        const bool above = getDirectionPlacement() == QLatin1String("above");
        // The pen the hairpin page writes for a dashed line, and the dotted pen.
        const QString lineType = wedge.GetAttribute("line-type");
        const unsigned char style = lineType == QLatin1String("dashed") ? 1 : lineType == QLatin1String("dotted") ? 2 : 0;
        const OpenWedge start{m_nBar, time, staff, type == QLatin1String("diminuendo"), above, style,
                              RelativeXUnits(wedge)};
        auto early = m_earlyWedgeStops.find(number);
        if (early != m_earlyWedgeStops.end() && early->measure == m_nBar && early->time >= time) {
            m_wedges.push_back(Wedge{start, m_nBar, early->time, early->endPlaced, early->endOffsetX});
            m_earlyWedgeStops.erase(early);
            return;
        }
        m_openWedges.insert(number, start);
        return;
    }
    if (type != QLatin1String("stop"))
        return;
    // A stop without an open wedge of its number waits for a start later in its measure; neither makes a
    // hairpin that ends before it begins.
    auto it = m_openWedges.find(number);
    if (it == m_openWedges.end()) {
        m_earlyWedgeStops.insert(number, EarlyWedgeStop{m_nBar, time, wedge.HasAttribute("relative-x"), RelativeXUnits(wedge)});
        return;
    }
    const OpenWedge start = it.value();
    m_openWedges.erase(it);
    if (m_nBar < start.measure || (m_nBar == start.measure && time < start.time))
        return;
    m_wedges.push_back(Wedge{start, m_nBar, time, wedge.HasAttribute("relative-x"), RelativeXUnits(wedge)});
}

void MxMeasureSymbols::MakeHairpins()
{
    for (const Wedge& wedge : m_wedges) {
        CScStaff* staff = m_pScore->GetStaffAt(wedge.start.staff);
        CScBar* bar = staff ? staff->GetBarAt(wedge.start.measure) : nullptr;
        CScBar* endBar = staff ? staff->GetBarAt(wedge.endMeasure) : nullptr;
        if (!bar || !endBar)
            continue;
        const int space = std::max(bar->GetLineSpace(), 1);
        // A bar's y counts from its bottom staff line: below the staff three line spaces under it, above it
        // two over the top line, where lines clear the notes by default.
        const int y = wedge.start.above ? -6 * space : 3 * space;
        auto* hairpin = new CScCrescendoMsg(bar);
        hairpin->SetTimePosition(std::min(wedge.start.time, 32767));
        hairpin->SetTimeSliceOffsetX(wedge.start.offsetX);
        hairpin->SetPosY(y);
        hairpin->SetInterBarNum(wedge.endMeasure - wedge.start.measure);
        hairpin->SetGapWidth(CScCrescendoMsg::DefaultGapWidth(space));
        if (wedge.start.diminuendo)
            hairpin->SetInversed(true);
        if (wedge.start.lineStyle != 0)
            hairpin->SetLineStyle(wedge.start.lineStyle);
        bar->AddSubObject(hairpin);
        // The stop stands before the note it precedes: unless the file says how far, the wedge closes half a
        // line space short of it.
        hairpin->SetEndTimeSlice(std::min(wedge.endTime, 32767));
        hairpin->SetEndTimeSliceOffsetX(wedge.endPlaced ? wedge.endOffsetX : static_cast<short>(-space / 2));
        hairpin->SetEndPosYInBar(endBar, y);
        hairpin->CreateAliases(false);
    }
}

namespace {

// Where a bracket's end points its stick: -1 up, 1 down, 0 none (an arrow or nothing).
int StickOfLineEnd(const QString& lineEnd)
{
    if (lineEnd == QLatin1String("up"))
        return -1;
    if (lineEnd == QLatin1String("down") || lineEnd == QLatin1String("both"))
        return 1;
    return 0;
}

// The other line's kind for sticks at its ends; a pair pointing two ways takes the start's way.
unsigned char OtherLineKindOf(int startEnd, int stopEnd, bool* plain)
{
    *plain = startEnd == 0 && stopEnd == 0;
    const bool up = startEnd != 0 ? startEnd < 0 : stopEnd < 0;
    if (startEnd != 0 && stopEnd != 0)
        return up ? 2 : 5;
    if (startEnd != 0)
        return up ? 0 : 3;
    if (stopEnd != 0)
        return up ? 1 : 4;
    return 5;
}

} // namespace

void MxMeasureSymbols::ImportBracket(const MxElement& bracket)
{
    const QString lineType = bracket.GetAttribute("line-type");
    const int style = lineType == QLatin1String("dashed") ? 3 : lineType == QLatin1String("dotted") ? 2 : 0;
    OpenOrCloseBracket(
        bracket.GetAttribute("type"),
        static_cast<int>(std::clamp<long>(bracket.GetAttributeLong("number", 1), INT_MIN, INT_MAX)), style,
        StickOfLineEnd(bracket.GetAttribute("line-end")),
        static_cast<int>(std::clamp<long>(bracket.GetAttributeLong("end-length", 0), 0, 400)));
}

void MxMeasureSymbols::ImportDashes(const MxElement& dashes)
{
    // A number of its own beside the brackets': a bracket and dashes of one number are two lines.
    constexpr int kDashesNumbers = 1 << 20;
    const long number = std::clamp<long>(dashes.GetAttributeLong("number", 1), 0, 1000);
    OpenOrCloseBracket(dashes.GetAttribute("type"), kDashesNumbers + static_cast<int>(number), 3, 0, 0);
}

void MxMeasureSymbols::OpenOrCloseBracket(const QString& type, int number, int lineStyle, int end,
                                          int endTenths)
{
    if (!m_pPart || m_nBar < 0 || m_pPart->GetStaffCount() <= 0)
        return;
    const int time = std::max(OffsetTicks(getDirectionOffset()) + m_nTime, 0);
    if (type == QLatin1String("start")) {
        const int staff = m_nFirstStaff + std::min(DirectionStaff(), m_pPart->GetStaffCount() - 1);
        m_openBrackets.insert(number, OpenBracket{m_nBar, time, staff,
                                                  getDirectionPlacement() != QLatin1String("below"), end,
                                                  endTenths, lineStyle});
        return;
    }
    if (type != QLatin1String("stop"))
        return;
    // A stop that closes nothing makes no line; neither does one before its start.
    auto it = m_openBrackets.find(number);
    if (it == m_openBrackets.end())
        return;
    const OpenBracket start = it.value();
    m_openBrackets.erase(it);
    if (m_nBar < start.measure || (m_nBar == start.measure && time < start.time))
        return;
    m_brackets.push_back(Bracket{start, m_nBar, time, end});
}

void MxMeasureSymbols::MakeBrackets()
{
    for (const Bracket& bracket : m_brackets) {
        CScStaff* staff = m_pScore->GetStaffAt(bracket.start.staff);
        CScBar* bar = staff ? staff->GetBarAt(bracket.start.measure) : nullptr;
        CScBar* endBar = staff ? staff->GetBarAt(bracket.endMeasure) : nullptr;
        if (!bar || !endBar)
            continue;
        const int space = std::max(bar->GetLineSpace(), 1);
        // Above the staff two line spaces over its top line, below it three under its bottom one.
        const int y = bracket.start.above ? -6 * space : 3 * space;
        bool plain = false;
        const unsigned char kind = OtherLineKindOf(bracket.start.startEnd, bracket.stopEnd, &plain);
        auto* line = new CScOtherLineMsg(bar);
        line->SetTimePosition(std::min(bracket.start.time, 32767));
        line->SetPosY(y);
        line->SetInterBarNum(bracket.endMeasure - bracket.start.measure);
        line->SetKind(kind);
        line->SetLineStyle(static_cast<unsigned char>(bracket.start.lineStyle));
        // Ten tenths make a line space; a line without sticks keeps sticks of no length.
        const int stick = plain ? 0 : bracket.start.stickTenths > 0 ? bracket.start.stickTenths * space / 10
                                                                    : static_cast<int>(1.25 * space);
        line->SetStickHeight(static_cast<short>(std::min(stick, 32767)));
        bar->AddSubObject(line);
        line->SetEndTimeSlice(std::min(bracket.endTime, 32767));
        line->SetEndPosYInBar(endBar, y);
        line->CreateAliases(false);
    }
}

void MxMeasureSymbols::ReadWavyLine(const MxElement& wavy, CScBaseNote* note)
{
    CScBar* bar = note ? note->GetSuperBar() : nullptr;
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!staff)
        return;
    const int number = static_cast<int>(std::clamp<long>(wavy.GetAttributeLong("number", 1), 0, 15));
    const int key = std::clamp(staff->GetStaffIndexInPart(), 0, 1023) * 16 + number;
    const QString type = wavy.GetAttribute("type");
    if (type == QLatin1String("start")) {
        m_openWavyLines.insert(key, note);
    } else if (type == QLatin1String("stop")) {
        // A stop that closes nothing makes no line.
        if (CScBaseNote* from = m_openWavyLines.take(key))
            m_trillLines.push_back(TrillLine{from, note});
    }
}

void MxMeasureSymbols::ReadGlissando(const MxElement& line, CScBaseNote* note)
{
    CScBar* bar = note ? note->GetSuperBar() : nullptr;
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!staff)
        return;
    const bool slide = line.GetKind() == MxKind::kSlide;
    const int number = static_cast<int>(std::clamp<long>(line.GetAttributeLong("number", 1), 0, 15));
    const int staffInPart = std::clamp(staff->GetStaffIndexInPart(), 0, 1023);
    const auto keyOf = [number, slide](int staffIndex) { return (staffIndex * 16 + number) * 2 + (slide ? 1 : 0); };
    const auto sameLine = [number, slide](int key) { return key % 2 == (slide ? 1 : 0) && key / 2 % 16 == number; };
    const auto staffOfKey = [](int key) { return key / 32; };
    const int time = note->GetTimePosition();
    const auto before = [](int measureA, int timeA, int measureB, int timeB) {
        return measureA < measureB || (measureA == measureB && timeA < timeB);
    };
    const QString type = line.GetAttribute("type");
    if (type == QLatin1String("start")) {
        // A glissando is wavy unless it names another line; a slide is straight unless it is wavy.
        const QString lineType = line.GetAttribute("line-type");
        const bool solid = slide ? lineType != QLatin1String("wavy") : !lineType.isEmpty() && lineType != QLatin1String("wavy");
        OpenGlissando open{note, solid, line.GetText().trimmed(), m_nBar, time};
        // A slide up from the left hand to the right hand's note later in the measure: the file gives the
        // upper staff's notes first, so its stop was read before this start.
        for (auto it = m_earlyGlissandoStops.begin(); it != m_earlyGlissandoStops.end(); ++it) {
            if (sameLine(it->key) && staffOfKey(it->key) != staffInPart && before(m_nBar, time, m_nBar, it->time)) {
                m_glissandi.push_back(GlissandoLine{note, it->to, static_cast<unsigned char>(slide ? 1 : 0), open.solid, open.label});
                m_earlyGlissandoStops.erase(it);
                return;
            }
        }
        m_openGlissandi.insert(keyOf(staffInPart), open);
    } else if (type == QLatin1String("stop")) {
        // The line open in the stop's own staff; else one of the same number open in the nearest other staff
        // of the part, where a slide from one hand of a piano to the other starts.
        OpenGlissando open = m_openGlissandi.take(keyOf(staffInPart));
        if (!open.from) {
            int found = -1;
            for (auto it = m_openGlissandi.cbegin(); it != m_openGlissandi.cend(); ++it) {
                if (!sameLine(it.key()) || !before(it->measure, it->time, m_nBar, time))
                    continue;
                if (found < 0 || std::abs(staffOfKey(it.key()) - staffInPart) < std::abs(staffOfKey(found) - staffInPart))
                    found = it.key();
            }
            if (found >= 0)
                open = m_openGlissandi.take(found);
        }
        if (open.from)
            m_glissandi.push_back(GlissandoLine{open.from, note, static_cast<unsigned char>(slide ? 1 : 0), open.solid, open.label});
        else
            m_earlyGlissandoStops.push_back({keyOf(staffInPart), note, time});
    }
}

void MxMeasureSymbols::MakeGlissandi()
{
    for (const GlissandoLine& line : m_glissandi) {
        CScBar* bar = line.from->GetSuperBar();
        CScBar* endBar = line.to->GetSuperBar();
        // The stop may stand in another staff of the part: the line then reaches over to its note.
        if (!bar || !endBar || !bar->GetStaff() || !endBar->GetStaff() || line.from == line.to ||
            bar->GetStaff()->GetPart() != endBar->GetStaff()->GetPart())
            continue;
        if (endBar->GetBarNo() < bar->GetBarNo() ||
            (endBar == bar && line.to->GetTimePosition() < line.from->GetTimePosition()))
            continue;
        // Placed from note to note as the between-notes command places one.
        CScGlissandoMsg pattern;
        pattern.SetNoUndoable(true);
        pattern.SetPlayMode(line.playMode);
        pattern.SetSolid(line.solid);
        pattern.SetLabel(CMString(line.label));
        m_pScore->CreateSpannerBetweenNotes(&pattern, line.from, line.to);
    }
    m_glissandi.clear();
}

void MxMeasureSymbols::MakeTrillLines()
{
    for (const TrillLine& line : m_trillLines) {
        CScBar* bar = line.from->GetSuperBar();
        CScBar* endBar = line.to->GetSuperBar();
        if (!bar || !endBar || bar->GetStaff() != endBar->GetStaff())
            continue;
        const int bars = endBar->GetBarNo() - bar->GetBarNo();
        if (bars < 0 || (bars == 0 && line.to->GetTimePosition() < line.from->GetTimePosition()))
            continue;
        // Three line spaces over the top staff line, clear of the bar numbers (a bar's y counts from its
        // bottom line).
        const int space = std::max(bar->GetLineSpace(), 1);
        const int y = -7 * space;
        auto* trill = new CScTrillMsg(bar);
        trill->SetOwnerLabel(true);
        trill->SetTimePosition(line.from->GetTimePosition());
        trill->SetPosY(y);
        trill->SetInterBarNum(bars);
        bar->AddSubObject(trill);
        // The wave runs past the head of its last note; the end keeps that note's time, so the line ends on
        // it when written again.
        trill->SetEndTimeSlice(line.to->GetTimePosition());
        trill->SetEndTimeSliceOffsetX(static_cast<short>(2 * space));
        trill->SetEndPosYInBar(endBar, y);
        trill->CreateAliases(false);
    }
}

void MxMeasureSymbols::ImportRehearsal(const MxElement& rehearsal)
{
    CScBar* bar = BarOfStaff(0, m_nBar);
    if (!bar)
        return;
    const QString text = rehearsal.GetText().trimmed();
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (text.isEmpty() || !column)
        return;
    if (MadeByAnotherPart(column, [&text](CScObject* object) {
            auto* other = qobject_cast<CScRehearsalMark*>(object);
            return other && other->GetText() == text;
        }))
        return;
    auto* mark = new CScRehearsalMark(column);
    mark->SetFlag(1u << 17, false, true);
    mark->SetFlag(1u << 16, false, true);
    mark->SetText(text, true);
    // A circle or triangle keeps its shape; every other enclosure is drawn as the square frame.
    const QString enclosure = rehearsal.GetAttribute("enclosure");
    mark->SetFrameShape(enclosure == QLatin1String("circle") ? 1 : enclosure == QLatin1String("triangle") ? 2 : 0,
                        true);
    CMFont font = mark->GetFont();
    const QString family = rehearsal.GetAttribute("font-family").section(QLatin1Char(','), 0, 0).trimmed();
    const double size = rehearsal.GetAttribute("font-size").toDouble();
    // Each style the file gives sets its own bit (bold 1, italic 2, underline 4); one it leaves out keeps the
    // mark's standard, as the writer puts an italic or underline only where the mark has it.
    int style = font.GetStyle();
    const auto setStyle = [&style](int bit, bool on) { style = on ? style | bit : style & ~bit; };
    if (rehearsal.HasAttribute("font-weight"))
        setStyle(1, rehearsal.GetAttribute("font-weight") == QLatin1String("bold"));
    if (rehearsal.HasAttribute("font-style"))
        setStyle(2, rehearsal.GetAttribute("font-style") == QLatin1String("italic"));
    if (rehearsal.HasAttribute("underline"))
        setStyle(4, rehearsal.GetAttribute("underline").toInt() > 0);
    font.SetFont(1, family.isEmpty() ? font.GetFaceName() : CMString(family),
                 size >= 1.0 && size <= 200.0 ? static_cast<int>(size + 0.5) : mark->GetFontSize(), style);
    mark->SetFont(font);
    mark->SetTimePosition(m_nTime);
    column->AddSubObject(mark);
    m_columnMarkParts.insert(mark, m_pPart);
    mark->CreateAliases();
    mark->Invalidate();
}

bool MxMeasureSymbols::MadeByAnotherPart(CScGuideBar* column, const std::function<bool(CScObject*)>& same) const
{
    for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        const auto made = m_columnMarkParts.constFind(sub);
        if (made != m_columnMarkParts.constEnd() && made.value() != m_pPart && same(sub))
            return true;
    }
    return false;
}

void MxMeasureSymbols::Finish()
{
    MakeEndings();
    MakeOctaveLines();
    MakeHairpins();
    MakeBrackets();
    MakeTrillLines();
    MakeGlissandi();
    PlaceJumpMarks();
}
