#include "musicxml/import/MxDirectionVisitor.h"

#include <algorithm>
#include <climits>

namespace MxImport {

namespace {

// Numbers of a hostile file stay inside an int.
int ClampedInt(long value)
{
    return static_cast<int>(std::clamp<long>(value, INT_MIN / 2, INT_MAX / 2));
}

int AttributeInt(const MxElement& element, const char* name)
{
    return ClampedInt(element.GetAttributeLong(name, 0));
}

} // namespace

void MxMetronomeVisitor::ResetMetronome()
{
    fBeats.clear();
    fPerMinute = 0;
    fCurrentBeat = MxBeat();
    fParentheses.clear();
    fLabel.clear();
    fDefaultY = 0;
    fRelativeX = 0;
    fFontSize = 0;
    fFontFamily.clear();
    fFontWeight.clear();
}

void MxMetronomeVisitor::EndBeat()
{
    if (!fCurrentBeat.unit.isEmpty())
        fBeats.push_back(fCurrentBeat);
    fCurrentBeat = MxBeat();
}

void MxMetronomeVisitor::Enter(const MxElement& element)
{
    switch (element.GetKind()) {
    case MxKind::kMetronome:
        ResetMetronome();
        fParentheses = element.GetAttribute("parentheses");
        fLabel = element.GetAttribute("label");
        fFontFamily = element.GetAttribute("font-family");
        fFontSize = AttributeInt(element, "font-size");
        fDefaultY = AttributeInt(element, "default-y");
        fRelativeX = AttributeInt(element, "relative-x");
        fFontWeight = element.GetAttribute("font-weight");
        break;
    case MxKind::kBeatUnit:
        EndBeat();
        fCurrentBeat.unit = element.GetText();
        break;
    case MxKind::kBeatUnitDot:
        ++fCurrentBeat.dots;
        break;
    case MxKind::kPerMinute:
        fPerMinute = ClampedInt(element.GetTextLong());
        break;
    default:
        break;
    }
}

void MxMetronomeVisitor::Leave(const MxElement& element)
{
    if (element.GetKind() == MxKind::kMetronome)
        EndBeat();
}

void MxDirectionVisitor::ResetDirection()
{
    fWords.clear();
    fPlacement = QStringLiteral("above");
    fOffset = 0;
    fStaffNo = 1;
    fTempo = 0;
    fCodaType = kNoJump;
    fDefaultX = 0;
    fDirVAlign.clear();
    ResetMetronome();
}

void MxDirectionVisitor::Enter(const MxElement& element)
{
    MxMetronomeVisitor::Enter(element);
    switch (element.GetKind()) {
    case MxKind::kDirection: {
        fInDirection = true;
        ResetDirection();
        fOffset = element.FindInt(MxKind::kOffset, 0);
        // An absent placement is empty, not "above": the words then go below unless placed higher.
        fPlacement = element.GetAttribute("placement");
        fStaffNo = element.FindInt(MxKind::kStaff, 1);
        break;
    }
    case MxKind::kDirectionType:
        // A direction-type without words leaves none of an earlier one's.
        fWords = element.FindText(MxKind::kWords);
        fWordsRuns = 0;
        break;
    case MxKind::kWords:
        if (!fInDirection)
            break;
        // The words of one direction-type are runs of one text (a tempo word in bold, then a note in a
        // music font's text face, then words again): they go on one after the other. The first run, the
        // text's own, gives the font and the place.
        if (fWordsRuns++ > 0) {
            fWords += element.GetText();
            break;
        }
        fWords = element.GetText();
        fDirFontFamily = element.GetAttribute("font-family");
        fDirFontSize = AttributeInt(element, "font-size");
        fDirFontPoints = element.GetAttribute("font-size").toDouble();
        fDirVAlign = element.GetAttribute("valign");
        fFontStyle = element.GetAttribute("font-style");
        fDirDefaultY = AttributeInt(element, "default-y");
        fDirRelativeX = AttributeInt(element, "relative-x");
        fDefaultX = AttributeInt(element, "default-x");
        break;
    case MxKind::kDynamics:
        fDirDefaultY = AttributeInt(element, "default-y");
        fDirRelativeX = AttributeInt(element, "relative-x");
        fDefaultX = AttributeInt(element, "default-x");
        break;
    case MxKind::kWedge:
        fDirDefaultY = AttributeInt(element, "default-y");
        fDefaultX = AttributeInt(element, "default-x");
        break;
    case MxKind::kSound: {
        fCodaType = kNoJump;
        if (fInDirection)
            fTempo = AttributeInt(element, "tempo");
        // The later tests win: a sound that is both da capo and fine is a da capo. Da capo is a yes or no;
        // fine, dal segno, to coda and segno name their place, or say "yes" (an empty to coda is what the
        // export writes for a mark that names none).
        auto yes = [&element](const char* name) { return element.GetAttribute(name) == QLatin1String("yes"); };
        auto named = [&element](const char* name) { return !element.GetAttribute(name).trimmed().isEmpty(); };
        if (named("fine"))
            fCodaType = kSoundFine;
        if (yes("dacapo"))
            fCodaType = kSoundDaCapo;
        if (named("dalsegno"))
            fCodaType = kSoundDalSegno;
        if (element.HasAttribute("tocoda"))
            fCodaType = kSoundToCoda;
        if (named("segno"))
            fCodaType = kSoundSegno;
        if (AttributeInt(element, "coda") != 0)
            fCodaType = kSoundCoda;
        break;
    }
    default:
        break;
    }
}

} // namespace MxImport
