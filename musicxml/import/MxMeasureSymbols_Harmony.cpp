// Harmonies of a measure: chord symbols with their roots, suffixes, degrees and chord frames.

#include "musicxml/import/MxMeasureSymbols.h"

#include "musicxml/import/MxDirectionTables.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/structure/CScBar.h"

#include <algorithm>

using namespace MxImport;

namespace {

// Frets beyond this are on no fretted instrument.
constexpr int kMaxFret = 36;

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

void ImportDegree(const MxElement& degree, const QString& kind, CScChordSymbolMsg* symbol)
{
    const long value = degree.FindInt(MxKind::kDegreeValue, 0);
    const int alter = degree.FindInt(MxKind::kDegreeAlter, 0);
    const QString type = degree.FindText(MxKind::kDegreeType);
    // An altered dominant reads as the altered-seventh symbol, whatever its alterations are.
    if (type == QLatin1String("alter") && kind == QLatin1String("dominant")) {
        symbol->SetSuffixString(CMString(QStringLiteral("&7")));
        return;
    }
    if (value == 11 && kind == QLatin1String("minor-seventh")) {
        symbol->SetSuffixString(CMString(QStringLiteral("m11")));
        return;
    }
    const QString suffix = symbol->GetSuffixString() + DegreeOpening(alter) + QString::number(value) + QLatin1Char(')');
    symbol->SetSuffixString(CMString(suffix));
}

} // namespace

void MxMeasureSymbols::ReadHarmony(const MxElement& harmony, int time)
{
    CScBar* bar = BarOfStaff(0, m_nBar);
    if (!bar)
        return;
    const QString kind = harmony.GetChild(MxKind::kKind) ? harmony.GetChild(MxKind::kKind)->GetText() : QString();
    auto* symbol = new CScChordSymbolMsg(bar);
    symbol->SetSuffixString(CMString(HarmonyKindToSuffix(kind)));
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
        case MxKind::kDegree:
            ImportDegree(*child, kind, symbol);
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
    const int strings = BoundedInt(frame.FindInt(MxKind::kFrameStrings, 0), 0, CScChordSymbolMsg::kMaxFrameStrings);
    const int frets = BoundedInt(frame.FindInt(MxKind::kFrameFrets, 0), 0, kMaxFret);
    const int firstFret = BoundedInt(frame.FindInt(MxKind::kFirstFret, 1), 1, kMaxFret);
    symbol->SetStringOfFrets(static_cast<unsigned char>(strings));
    symbol->SetNumOfFrets(static_cast<unsigned char>(frets));
    symbol->SetFretBaseLineNo(static_cast<unsigned char>(firstFret - 1));
    unsigned char fingers[CScChordSymbolMsg::kMaxFrameStrings] = {};
    for (const auto& child : frame.GetChildren()) {
        if (child->GetKind() != MxKind::kFrameNote)
            continue;
        // The file counts strings from the highest (1); the diagram from the lowest.
        const long string = child->FindInt(MxKind::kString, 0);
        const int fret = BoundedInt(child->FindInt(MxKind::kFret, 1), 0, kMaxFret);
        if (string < 1 || string > strings)
            continue;
        const int finger = symbol->GetFretBaseLineNo() != 0 ? fret - 1 : fret + 2;
        fingers[strings - string] = static_cast<unsigned char>(std::max(finger, 0));
    }
    symbol->SetFingerPos(fingers, strings);
    symbol->SetFlag9(true);
}
