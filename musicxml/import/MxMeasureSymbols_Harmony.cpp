// Harmonies of a measure: chord symbols with their roots, suffixes, degrees and chord frames.

#include "musicxml/import/MxMeasureSymbols.h"

#include "musicxml/common/MxHarmonyKinds.h"
#include "musicxml/import/MxDirectionTables.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"

#include <algorithm>
#include <vector>

using namespace MxImport;

namespace {

// Frets beyond this are on no fretted instrument.
constexpr int kMaxFret = 36;
// Strings beyond this are on no fretted instrument either.
constexpr int kMaxStrings = 12;

int BoundedInt(long value, int low, int high)
{
    return static_cast<int>(std::clamp<long>(value, low, high));
}

void ImportRoot(const MxElement& root, CScChordSymbolMsg* symbol)
{
    // Only a letter the chord model spells; another keeps the symbol's root.
    const QString step = root.FindText(MxKind::kRootStep);
    const char letter = step.isEmpty() ? '\0' : step.at(0).toLatin1();
    if (letter >= 'A' && letter <= 'G')
        symbol->SetRootKeyChar(letter);
    const int alter = root.FindInt(MxKind::kRootAlter, 0);
    symbol->SetRootAcci(alter == -1 ? 2 : alter == 1 ? 1 : 0);
}

void ImportBass(const MxElement& bass, CScChordSymbolMsg* symbol)
{
    const QString step = bass.FindText(MxKind::kBassStep);
    const char letter = step.isEmpty() ? '\0' : step.at(0).toLatin1();
    if (letter < 'A' || letter > 'G')
        return;
    symbol->SetBaseKeyChar(letter);
    const int alter = bass.FindInt(MxKind::kBassAlter, 0);
    symbol->SetBaseAcci(alter == -1 ? 2 : alter == 1 ? 1 : 0);
}

// A degree as an item of the alteration list: "b9", "#11", "13". A subtracted degree and an alteration that
// is no semitone either way add nothing.
QString DegreeItem(const MxElement& degree)
{
    const long value = degree.FindInt(MxKind::kDegreeValue, 0);
    const int alter = degree.FindInt(MxKind::kDegreeAlter, 0);
    if (value < 1 || value > 99 || alter < -1 || alter > 1 ||
        degree.FindText(MxKind::kDegreeType) == QLatin1String("subtract"))
        return QString();
    return (alter == -1 ? QStringLiteral("b") : alter == 1 ? QStringLiteral("#") : QString()) + QString::number(value);
}

} // namespace

void MxMeasureSymbols::ReadHarmony(const MxElement& harmony, int time)
{
    CScBar* bar = BarOfStaff(0, m_nBar);
    if (!bar)
        return;
    const MxElement* kindElement = harmony.GetChild(MxKind::kKind);
    const QString kind = kindElement ? kindElement->GetText().trimmed() : QString();
    if (kind == QLatin1String("none")) {
        // No chord: its text where the file has it. A chord symbol would name its root's major chord and play
        // it where the music has none.
        QString text = kindElement->GetAttribute("text").trimmed();
        if (text.isEmpty())
            text = QStringLiteral("N.C.");
        CScScoreHeadFont* fonts = m_pScore->GetHeadFont();
        CMFont* textFont = fonts ? fonts->GetFontText() : nullptr;
        CMTE_FontInfo font;
        if (textFont) {
            font.faceName = textFont->GetFaceName();
            font.nSize = static_cast<short>(textFont->GetSize());
        }
        if (CScTextMsg* noChord = CScTextMsg::MakeTextMsg(bar, QStringList{text}, font, 0)) {
            noChord->SetTimePosition(std::max(time, 0));
            // Over the staff, where the chord symbols stand.
            noChord->SetPosY(-noChord->GetHeight() - Units(m_fStaffSizeMM));
        }
        return;
    }
    const MxHarmonyKinds::KindRow* row = MxHarmonyKinds::FindKind(kind);
    auto* symbol = new CScChordSymbolMsg(bar);
    // The kind's own degrees come first, then those the file adds, in its order: a dominant with 9, #11 and 13
    // is the "7~(9,#11,13)" of the suffix table.
    QString head;
    QStringList items;
    MxHarmonyKinds::SplitAlterations(QString::fromLatin1(row ? row->suffix : "(major)"), &head, &items);
    for (const auto& child : harmony.GetChildren()) {
        if (child->GetKind() != MxKind::kDegree)
            continue;
        const QString item = DegreeItem(*child);
        if (!item.isEmpty() && !items.contains(item))
            items.append(item);
    }
    // A major chord with degrees shows them alone; the major mark would hide them.
    if (head == QLatin1String("(major)") && !items.isEmpty())
        head.clear();
    const QString suffix = MxHarmonyKinds::JoinAlterations(head, items);
    symbol->SetSuffixString(CMString(suffix));
    // A suffix the chord table lacks still plays as the file's kind.
    if (row && !FindSuffixKeyNumbers(CMString(suffix), nullptr))
        symbol->SetKeyNumbers(CMByteArray(QByteArray(row->keys)));
    symbol->SetFlag8(true);
    // A harmony names the chord of the note that follows it.
    symbol->SetTimePosition(std::max(time, 0));
    // A line space above the staff's top line, clear of the notes, where a new chord symbol stands when no
    // other one gives its height; in staff steps, so that it follows the staff's size.
    symbol->SetStaffStep(-10);
    bar->AddSubObject(symbol);
    for (const auto& child : harmony.GetChildren()) {
        switch (child->GetKind()) {
        case MxKind::kRoot:
            ImportRoot(*child, symbol);
            break;
        case MxKind::kBass:
            ImportBass(*child, symbol);
            break;
        case MxKind::kFrame:
            ImportFrame(*child, symbol);
            break;
        default:
            break;
        }
    }
}

void MxMeasureSymbols::ImportFrame(const MxElement& frame, CScChordSymbolMsg* symbol)
{
    const int strings = BoundedInt(frame.FindInt(MxKind::kFrameStrings, 0), 1, kMaxStrings);
    const int frets = BoundedInt(frame.FindInt(MxKind::kFrameFrets, 0), 1, kMaxFret);
    const int firstFret = BoundedInt(frame.FindInt(MxKind::kFirstFret, 1), 1, kMaxFret);
    const int base = firstFret - 1;
    symbol->SetStringOfFrets(static_cast<unsigned char>(strings));
    symbol->SetNumOfFrets(static_cast<unsigned char>(frets));
    symbol->SetFretBaseLineNo(static_cast<unsigned char>(base));
    // Strings the frame does not name are muted.
    std::vector<unsigned char> fingers(static_cast<size_t>(strings), 1);
    for (const auto& child : frame.GetChildren()) {
        if (child->GetKind() != MxKind::kFrameNote)
            continue;
        // The file counts strings from the highest (1); the diagram from the lowest.
        const long string = child->FindInt(MxKind::kString, 0);
        const int fret = BoundedInt(child->FindInt(MxKind::kFret, 0), 0, base + kMaxFret);
        if (string < 1 || string > strings)
            continue;
        // 2 an open string, 3 the diagram's first fret cell: fret base + 1.
        const int finger = fret == 0 ? 2 : std::clamp(fret - base + 2, 3, 255);
        fingers[static_cast<size_t>(strings - string)] = static_cast<unsigned char>(finger);
    }
    symbol->SetFingerPos(fingers.data(), strings);
    std::vector<unsigned char> arcs(static_cast<size_t>(2 * frets), 0);
    symbol->SetArcPos(arcs.data(), 2 * frets);
    // Shown, the diagram lifts the name clear of the staff by itself.
    symbol->SetFlag9(true);
}
