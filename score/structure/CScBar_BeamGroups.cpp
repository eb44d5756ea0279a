// The bar's automatic beaming: the beat groups of a note type and the regrouping of a voice's beams.
#include "score/structure/CScBar.h"

#include "score/barattributes/CScTimeSignMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/structure/CScAutoBeamData.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

// Onsets and ends come from tuplet arithmetic that rounds: a few ticks count as equal.
constexpr int kSlackTicks = 7;

// Rule 0 counts eighths, rule 1 sixteenths (groups under one beam), rule 3 thirty-seconds. Types beyond a
// thirty-second keep the eighth grouping, as their beat unit does.
int RuleForNoteType(unsigned char noteType)
{
    if (noteType == 5)
        return 1;
    if (noteType == 6)
        return 3;
    return 0;
}

QVector<CScAutoBeamData::TimePart> CompoundParts(CScTimeSignMsg* time)
{
    QVector<CScAutoBeamData::TimePart> parts;
    if (!time)
        return parts;
    for (int i = 0; i < 4; ++i) {
        if (time->HasMixedPart(i))
            parts.append({time->GetMixedTimeUpAt(i), time->GetMixedTimeDnAt(i)});
    }
    return parts;
}

// Group sizes of a rule text ("3,3,2"); sizes outside 1..255 are dropped, they cannot be a group.
QVector<unsigned char> ParseRule(const CMString& text)
{
    QVector<unsigned char> groups;
    for (const QString& item : QString(text).split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int size = item.trimmed().toInt(&ok);
        if (ok && size > 0 && size <= 255)
            groups.append(static_cast<unsigned char>(size));
    }
    return groups;
}

bool IsChord(CScObject* object)
{
    return object && object->IsKindOf(ScKind::kStem);
}

} // namespace

int CScBar::GetBeamGroups(unsigned char noteType, int size, void* out)
{
    const int rule = RuleForNoteType(noteType);
    auto* time = qobject_cast<CScTimeSignMsg*>(GetTimeSign());
    QVector<unsigned char> groups;
    if (CScAutoBeamData* data = CScAutoBeamData::FindInForce(this))
        groups = ParseRule(data->GetRule(rule));
    if (groups.isEmpty()) {
        const CMFraction fraction = GetTimeSignFraction();
        groups = ParseRule(CScAutoBeamData::GetDefaultRuleText(
            rule, fraction.GetNumerator(), fraction.GetDenominator(), CompoundParts(time)));
    }
    if (out && size > 0) {
        auto* bytes = static_cast<unsigned char*>(out);
        int written = 0;
        for (int turn = 0; turn < 6 && written < size; ++turn) {
            for (int i = 0; i < groups.size() && written < size; ++i)
                bytes[written++] = groups[i];
        }
        std::fill(bytes + written, bytes + size, 0);
    }
    return groups.size();
}

QVector<int> CScBar::GetBeamGroupBounds(unsigned char noteType)
{
    QVector<int> bounds;
    CScScore* score = GetScore();
    if (!score)
        return bounds;
    const int rule = RuleForNoteType(noteType);
    const int unit = score->GetWholeNoteTicks() / (rule == 0 ? 8 : rule == 1 ? 16 : 32);
    unsigned char groups[kBeamGroupBytes] = {};
    if (unit <= 0 || GetBeamGroups(noteType, kBeamGroupBytes, groups) == 0)
        return bounds;
    int start = 0;
    for (unsigned char size : groups) {
        if (size == 0)
            break;
        start += size * unit;
        bounds.append(start);
    }
    return bounds;
}

void CScBar::UpdateBeamGroups(int voice)
{
    CScScore* score = GetScore();
    if (!score)
        return;
    const auto v = static_cast<unsigned char>(voice < 1 || voice > kVoiceCount ? 1 : voice);
    const bool restsBeamed = score->GetGraceDefInfo() && score->GetGraceDefInfo()->IsRestBeamConnect();
    QList<CScObject*> objects;
    GetVoiceNotes(v, &objects, true);
    QVector<CScBaseNote*> notes;
    for (CScObject* object : objects)
        notes.append(static_cast<CScBaseNote*>(object));
    std::stable_sort(notes.begin(), notes.end(), [](CScBaseNote* a, CScBaseNote* b) {
        return a->GetTimePosition() < b->GetTimePosition();
    });

    // A beam the user grouped (a note with the group mark) or one that reaches into another bar stays as it
    // is; its notes take no part in the regrouping. Every other beam of the voice is taken apart.
    QSet<CScBeam*> kept;
    QSet<CScBeam*> released;
    for (CScBaseNote* note : notes) {
        CScBeam* beam = note->GetBeam();
        if (!beam || kept.contains(beam) || released.contains(beam))
            continue;
        bool keep = false;
        for (CScBaseNote* n = beam->GetFirstNoteInBeam(); n && !keep; n = beam->GetNextNoteInBeam(n))
            keep = n->IsBeamGroupMark() || n->GetSuperBar() != this;
        (keep ? kept : released).insert(beam);
    }
    for (CScBeam* beam : released) {
        beam->UnlinkNotes();
        beam->Delete(true);
    }

    // Neighbouring notes share a beam when both can be beamed, the later one follows on without a gap and
    // carries no break mark, and no group boundary of the shorter of the two values lies between their onsets
    // (so that eighths are grouped by the eighth rule and sixteenths by their own, shorter one).
    auto beamable = [&](CScBaseNote* note) {
        if (note->GetNoteType() < 4 || (note->GetBeam() && kept.contains(note->GetBeam())))
            return false;
        return IsChord(note) || restsBeamed;
    };
    auto crossesBoundary = [&](CScBaseNote* a, CScBaseNote* b) {
        const QVector<int> bounds = GetBeamGroupBounds(std::max(a->GetNoteType(), b->GetNoteType()));
        for (int bound : bounds) {
            if (a->GetTimePosition() + kSlackTicks <= bound && bound <= b->GetTimePosition() + kSlackTicks)
                return true;
        }
        return false;
    };
    QVector<QVector<CScBaseNote*>> runs;
    QVector<CScBaseNote*> run;
    auto closeRun = [&]() {
        while (!run.isEmpty() && !IsChord(run.first()))
            run.removeFirst();
        while (!run.isEmpty() && !IsChord(run.last()))
            run.removeLast();
        if (run.size() >= 2)
            runs.append(run);
        run.clear();
    };
    for (CScBaseNote* note : notes) {
        if (!beamable(note)) {
            closeRun();
            continue;
        }
        if (!run.isEmpty()) {
            CScBaseNote* prev = run.last();
            const int prevEnd = prev->GetTimePosition() + prev->GetDurationWithTuplets();
            if (note->IsBeamBreakMark() || std::abs(prevEnd - note->GetTimePosition()) >= kSlackTicks ||
                crossesBoundary(prev, note))
                closeRun();
        }
        run.append(note);
    }
    closeRun();

    CScPart* part = nullptr;
    for (const QVector<CScBaseNote*>& group : runs) {
        if (!part)
            part = group.first()->GetPart();
        auto* beam = part ? qobject_cast<CScBeam*>(part->CreateMultiNodeObject(ScKind::kBeam)) : nullptr;
        if (!beam)
            return;
        if (!beam->SetBeamNotes(group.first(), group.last(), true)) {
            beam->UnlinkNotes();
            beam->Delete(true);
        }
    }
    Invalidate();
}
