// What a score needs after its chunk has been read: links between objects that only exist once every staff
// is there, the bar aliases of spanners, and the values older files or the recognition editor left out.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/draw/CMFont.h"
#include "foundation/util/PaletteColor.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/chordsymbols/ChordNames.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/ScoreLog.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/services/ScTextsCorrector.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "settings/fretboard/CFretBoardData.h"

#include <QSet>

#include <cstdlib>

namespace {

// Staff channels count from 0, as the parts' automatic channels, the mixer and the MIDI file do.
constexpr int kLastChannel = 15;
constexpr unsigned char kDrumChannel = 9;
// Bars whose left edges lie this close stand collapsed on one another.
constexpr int kCollapsedBarDistance = 10;

bool IsDrumStaffType(unsigned char type)
{
    return type == 1 || type == 2 || type == 7;
}

QVector<CScPart*> PartsOf(CScPartList* partList)
{
    QVector<CScPart*> parts;
    for (int i = 0; partList && i < partList->GetPartCount(); ++i) {
        if (CScPart* part = partList->GetPartAt(i))
            parts.append(part);
    }
    return parts;
}

// Every system of every page, in page order.
QVector<CScSystem*> AllSystems(CScScore* score)
{
    QVector<CScSystem*> systems;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        for (CScObject* sub = page ? page->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* system = qobject_cast<CScSystem*>(sub))
                systems.append(system);
        }
    }
    return systems;
}

} // namespace

void CScScore::PostLoad(void* context)
{
    const auto* stream = static_cast<const CScStreamContext*>(context);
    const int version = stream ? stream->nVersion : CScStreamContext::kWriteVersion;
    // The recognition editor's mark as the file had it: the layout conversion below clears it.
    const bool editedInOCR = IsEditedInOCR();

    CScNoteHead::ResolveViewBarsAfterRead(this, version);
    CScRest::ResolveViewBarsAfterRead(this);
    CScPartList* partList = GetPartList();
    for (CScPart* part : PartsOf(partList))
        part->ApplyPostLoadFixups(version);
    if (partList)
        partList->RebuildBarArrays();
    // Before anything measures where the notes stand: a converted recognition layout keeps each note where
    // it is drawn from here.
    PlaceNoteStartsBehindBarHeads();

    SetPagesReset(true);
    MoveCaretToFirstBar();
    GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(ScPreferenceStates::Get()->GetState_Edit_NoteSpaceSetDefVal() !=
                                              0);
    if (editedInOCR && !IsScanAppMode()) {
        ConvertRecognitionLayout();
        SetEditedInOCR(false);
    }

    // Spanner aliases are stored with their spanners' bar and id. An alias that found no spanner (its bar
    // is missing, or the spanner never came) shows nothing and could never be written again: it goes. A
    // spanner of an older stream, written without aliases, gets them now, visible as its spanner is.
    for (CScPart* part : PartsOf(partList)) {
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                QVector<CScObject*> orphans;
                for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                    auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub);
                    if (alias && !alias->GetOriginalMsg())
                        orphans.append(alias);
                }
                for (CScObject* orphan : orphans)
                    bar->RemoveSubObject(orphan, true);
            }
        }
    }
    for (CScPart* part : PartsOf(partList)) {
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub;
                     sub = sub->GetNextObject()) {
                    auto* spanner = qobject_cast<CScMultiBarMsg*>(sub);
                    if (!spanner)
                        continue;
                    spanner->ResolveLegacyEnd();
                    if (spanner->GetAliasCount() == 0) {
                        const bool quiet = spanner->IsNoUndoable();
                        spanner->SetNoUndoable(true);
                        spanner->CreateAliases(false);
                        spanner->SetNoUndoable(quiet);
                    }
                }
            }
        }
    }

    RepairStaffChannels(partList);
    RepairChordHeadOrder();
    RepairCollapsedBars();
    FillMissingGlobalFonts();
    RepairTextFonts();
    ReclassifyLoadedTexts();
    if (editedInOCR)
        ConvertChordLyrics();
    AssignMissingPartIDs();
    LinkSystemStavesToParts();
    RepairSystemStaffNumbers();
    AssignMissingPartColors();
    if (GetAbbreviationNames().isEmpty())
        SetAbbreviationNames(CollectStaffAbbreviations());
    if (partList)
        partList->RegisterObjectID();
    ApplyFretboardLibrary();
    DeleteTempArrays();
}

void CScScore::ConvertRecognitionLayout()
{
    CScStaff* first = GetStaffAt(0);
    if (!first)
        return;
    // The recognition editor stores every object at its x on the page; the notation layout places notes by
    // time. Each chord and rest keeps its place as an offset from its time's slice, the other objects keep
    // their x, and the column's slices are derived from the notes again. The pages are drawn once on a
    // context without a device first: drawing lays every object out where it stands, which the offsets
    // below are measured from.
    DrawOffscreen();
    for (CScBar* bar = first->GetBarAt(0); bar; bar = bar->GetNextBar()) {
        CScGuideBar* column = bar->GetSuperGuideBar();
        if (!column)
            continue;
        QVector<CScBar*> bars;
        for (CScBar* each = bar; each; each = each->GetBarInNextStaff())
            bars.append(each);
        for (CScBar* each : bars) {
            if (each->GetMaxVoiceInfo() == 3)
                column->SetFreeTimeBar(true);
        }
        QVector<CScObject*> slices;
        for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(ScKind::kTimeSlice))
                slices.append(sub);
        }
        for (CScObject* slice : slices)
            slice->Delete(false);
        for (CScBar* each : bars) {
            if (each != bar) {
                each->SetStartBarLineKind(bar->GetStartBarLineKind());
                each->SetEndBarLineKind(bar->GetEndBarLineKind());
            }
            // A bar of a staff its system hides has no clef of its own to show: it takes the clef in force.
            CScSystemStaff* systemStaff = each->GetSuperSystemStaff();
            CScBar* previous = each->GetPrevBar();
            if (systemStaff && !systemStaff->IsVisible() && previous) {
                unsigned char clef = previous->GetClefType();
                for (CScObject* sub = each->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    if (auto* mark = qobject_cast<CScClefMsg*>(sub))
                        clef = mark->GetClefType();
                }
                each->SetClefType(clef);
            }
            for (CScObject* sub = each->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* note = qobject_cast<CScBaseNote*>(sub);
                if (!note || note->IsGrace())
                    continue;
                const int offset = note->GetBasePosX() - column->GetPosXAtTime(note->GetTimePosition(), 2);
                note->SetTimeSliceOffsetX(static_cast<short>(offset));
            }
        }
        for (CScBar* each : bars) {
            for (CScObject* sub = each->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                const int x = sub->GetBasePosX();
                auto* note = qobject_cast<CScBaseNote*>(sub);
                if (note && !note->IsGrace())
                    continue;
                if (note && (note->GetTimePosition() <= 0 || column->GetNoteStart() < x)) {
                    // A grace note before the first beat hangs at time 0, offset to where it stood.
                    note->SetTimePosition(0);
                    note->SetTimeSliceOffsetX(static_cast<short>(x - column->GetPosXAtTime(0, 0)));
                } else {
                    sub->SetPosX(x);
                }
            }
            each->SortNotesByTime();
        }
        column->UpdateTimeSlicesFromBar(bar);
    }
}

void CScScore::RepairChordHeadOrder()
{
    // Earlier builds kept an imported chord's heads in the file's order, mostly from the bottom; a chord
    // reads its first head as its highest (stem, head offsets, "Top Note"), so its heads are put in order.
    for (CScPart* part : PartsOf(GetPartList())) {
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                    auto* chord = qobject_cast<CScStem*>(sub);
                    if (!chord)
                        continue;
                    bool ordered = true;
                    CScNoteHead* head = chord->GetFirstNoteHead();
                    for (CScNoteHead* next = head ? head->GetNextNoteHead() : nullptr; next && ordered;
                         head = next, next = next->GetNextNoteHead()) {
                        const int y = head->GetHeadPosY();
                        const int nextY = next->GetHeadPosY();
                        ordered = nextY > y || (nextY == y && next->GetPosX() >= head->GetPosX());
                    }
                    if (!ordered)
                        chord->RemoveAllSubObjects();
                }
            }
        }
    }
}

void CScScore::RepairCollapsedBars()
{
    CScScoreHeadSize* size = GetHeadSize();
    const int staffHeight = size ? size->GetStaffHeightPt() : CScScoreHeadSize::kDefaultStaffHeightPt;
    const int beforeBarLine =
        GetHeadSpacing() ? staffHeight * GetHeadSpacing()->GetSpaceBeforeBarline() / 4 : 0;
    for (CScSystem* system : AllSystems(this)) {
        for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
            CScBar* previous = nullptr;
            for (CScBar* bar = systemStaff ? systemStaff->GetFirstBar() : nullptr; bar;
                 bar = bar->GetNextBar()) {
                CScGuideBar* column = bar->GetSuperGuideBar();
                if (column && !column->IsVisible())
                    break;
                if (previous && previous->GetSuperSystemStaff() &&
                    previous->GetSuperSystemStaff()->GetSystem() == system) {
                    const CMRect before = previous->GetAbsoluteRect();
                    const CMRect here = bar->GetAbsoluteRect();
                    if (std::abs(before.left() - here.left()) <= kCollapsedBarDistance) {
                        if (CScGuideBar* squeezed = previous->GetSuperGuideBar()) {
                            const int index = bar->GetBarIndexInSystem();
                            const int room = bar->GetColumnNoteOffset() - before.left() - beforeBarLine -
                                             system->MeasureMusicText(index);
                            const int needed = previous->GetColumnNeededWidth();
                            // Room that would leave the bars collapsed (or overlapping) is none: giving
                            // it would only move them, and every load would repair them again.
                            if (room > kCollapsedBarDistance && room / 2 < needed) {
                                squeezed->SetViewWidth(room);
                                for (CScBar* each = previous; each; each = each->GetBarInNextStaff())
                                    each->UpdateLayout(0, false);
                                if (column) {
                                    column->SetViewWidth(here.Width() - room);
                                    for (CScBar* each = bar; each; each = each->GetBarInNextStaff()) {
                                        for (CScObject* sub = each->GetFirstSubObject(); sub;
                                             sub = sub->GetNextObject()) {
                                            if (!sub->IsKindOf(ScKind::kStem) && !sub->IsKindOf(ScKind::kRest))
                                                sub->SetPosX(sub->GetBasePosX() - room);
                                        }
                                        each->UpdateLayout(0, false);
                                    }
                                }
                            }
                        }
                        system->UpdateStaffBars(false, true);
                        system->Invalidate();
                    }
                }
                int index = bar->GetBarIndexInSystem();
                if (column && column->IsLongRestBar())
                    index += std::max(1, column->GetLongRestBarCount()) - 1;
                if (index < 0 || index >= system->GetBarCount() - 1)
                    break;
                previous = bar;
            }
        }
    }
}

void CScScore::RepairStaffChannels(CScPartList* partList)
{
    const QVector<CScPart*> parts = PartsOf(partList);
    // A stored 0 cannot tell the first MIDI channel from no channel, so a part on it is numbered again; the
    // numbering starts at that channel, and since no kept part counts as using it, the one part that had it
    // (the first part of a new or recognised score, a part the mixer put there) gets it back at every
    // reopening. Counted from 1, every part would move up a channel on its first reopening, away from the
    // automatic channel playback gives it.
    QSet<int> used;
    QVector<CScPart*> needing;
    for (CScPart* part : parts) {
        CScStaff* firstStaff = part->GetStaffAt(0);
        if (!firstStaff)
            continue;
        const unsigned char channel = firstStaff->GetStaffChannelNo();
        bool fresh = false;
        for (int s = 0; s < part->GetStaffCount() && !fresh; ++s) {
            const unsigned char own = part->GetStaffAt(s)->GetStaffChannelNo();
            fresh = own == 0 || own != channel;
        }
        if (fresh)
            needing.append(part);
        else
            used.insert(channel);
    }
    int j = 0;
    auto skipUsed = [&] {
        while (used.contains(j))
            ++j;
    };
    for (CScPart* part : needing) {
        skipUsed();
        if (j > kLastChannel)
            return;
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            if (IsDrumStaffType(staff->GetStaffType())) {
                staff->SetStaffChannelNo(kDrumChannel, true);
                continue;
            }
            // Channel 9 is the drums' everywhere: melodic staves never get it.
            if (j == kDrumChannel) {
                j = kDrumChannel + 1;
                skipUsed();
                if (j > kLastChannel)
                    break;
            }
            staff->SetStaffChannelNo(static_cast<unsigned char>(j), true);
        }
        ++j;
    }
}

void CScScore::FillMissingGlobalFonts()
{
    GetHeadFont()->FillUnsetGlobalFontProperties();
}

CMFontProperty* CScScore::GetGlobalFontPropertiesOfTextKind(int textKind)
{
    CScScoreHeadFont::GlobalKind kind = CScScoreHeadFont::kGlobalCommon;
    switch (textKind) {
    case 3:
    case 5:
        kind = CScScoreHeadFont::kGlobalTitle;
        break;
    case 4:
    case 6:
        kind = CScScoreHeadFont::kGlobalSubTitle;
        break;
    case 7:
    case 8:
        kind = CScScoreHeadFont::kGlobalComposer;
        break;
    case 9:
        kind = CScScoreHeadFont::kGlobalLyric;
        break;
    case CScTextMsg::kKindBarNumber:
        kind = CScScoreHeadFont::kGlobalBarNumber;
        break;
    case 11:
        // The rehearsal marks' look: the text preferences set it, and converted texts of that kind take it.
        kind = CScScoreHeadFont::kGlobalRehearsalMark;
        break;
    default:
        break;
    }
    return GetHeadFont()->GetGlobalFontProperties(kind);
}

void CScScore::RepairTextFonts()
{
    CMPtrArray* texts = GetTempTextArray();
    for (int i = 0; texts && i < texts->GetSize(); ++i) {
        auto* text = qobject_cast<CScTextMsg*>(static_cast<CScObject*>(texts->GetAt(i)));
        if (!text)
            continue;
        CMTE_FontInfo font = text->GetFontInfo();
        const bool knownFamily = CScTextMsg::IsKnownFontFamily(font.faceName);
        if (knownFamily && font.nSize != 0)
            continue;
        const CMFontProperty* global = GetGlobalFontPropertiesOfTextKind(text->GetKind());
        if (!knownFamily)
            font.faceName = global->GetFontName();
        if (font.nSize == 0)
            font.nSize = static_cast<short>(global->GetFontSize());
        font.nStyle = static_cast<unsigned char>(global->GetFontStyle() & 0xFF);
        font.color = global->GetColor();
        text->SetFontInfo(font);
        // A text in the current layout is drawn with its block's runs: they take the repaired font and, from
        // the kind's font, the spacing and alignment too, as the font command sets them.
        if (text->IsOlded() || text->GetBuffer().isEmpty())
            continue;
        CMTE_Property repaired = text->GetTextProperty();
        repaired.SetFontName(font.faceName);
        repaired.SetFontSize(font.nSize);
        repaired.SetFontStyle(font.nStyle);
        repaired.SetColor(font.color);
        repaired.SetHSpace(global->GetHSpace());
        repaired.SetVSpaceValue(global->GetVSpaceValue());
        repaired.SetLineAdjust(global->GetLineAdjust());
        repaired.SetVSpaceMode(global->GetVSpaceMode());
        const bool quiet = text->IsNoUndoable();
        text->SetNoUndoable(true);
        text->SetAttribute(MakeActionCode("FtUp"), 0, &repaired);
        text->SetNoUndoable(quiet);
    }
}

void CScScore::ReclassifyText(CScObject* text, int textKind, bool flag)
{
    if (text)
        ScTextsCorrector::Get()->ReclassifyText(text, textKind, flag);
}

void CScScore::ReclassifyLoadedTexts()
{
    CMPtrArray* texts = GetTempTextArray();
    if (!texts)
        return;
    for (int i = texts->GetSize() - 1; i >= 0; --i) {
        auto* text = qobject_cast<CScTextMsg*>(static_cast<CScObject*>(texts->GetAt(i)));
        texts->RemoveAt(i);
        if (!text || !text->GetSuperObjectOfKind(ScKind::kBar))
            continue;
        const int kind = text->GetKind();
        if (kind != 0 && (kind < 3 || kind > 8))
            continue;
        if (kind == 0 && text->GetEffect())
            continue;
        ReclassifyText(text, kind, true);
    }
}

void CScScore::ConvertChordLyrics()
{
    QList<CScObject*> lyrics;
    CollectObjectsOfKind(ScKind::kLyric, 9, &lyrics);
    for (CScObject* object : lyrics) {
        auto* lyric = qobject_cast<CScLyricMsg*>(object);
        if (!lyric || !lyric->GetSuperObjectOfKind(ScKind::kBar))
            continue;
        const QString text = lyric->GetText().trimmed();
        if (text.isEmpty() || !IsChordName(text))
            continue;
        if (ScTextsCorrector::Get()->ConvertToChord(lyric, true, false))
            qCDebug(lcScore) << "Convert to chord:" << text;
    }
}

void CScScore::AssignMissingPartIDs()
{
    const QVector<CScPart*> parts = PartsOf(GetPartList());
    QSet<short> held;
    for (CScPart* part : parts) {
        if (part->GetPartID() != -1)
            held.insert(part->GetPartID());
    }
    // Part ids key the staff numbers and the part lookups: a new id must be one no part holds.
    short next = 1;
    for (CScPart* part : parts) {
        if (part->GetPartID() != -1)
            continue;
        while (held.contains(next))
            ++next;
        part->SetPartID(next);
        held.insert(next);
    }
}

void CScScore::LinkSystemStavesToParts()
{
    for (CScSystem* system : AllSystems(this)) {
        for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
            if (!systemStaff || !systemStaff->IsVisible() || systemStaff->GetPart())
                continue;
            CScStaff* staff = systemStaff->GetStaff();
            if (auto* part =
                    staff ? qobject_cast<CScPart*>(staff->GetSuperObjectOfKind(ScKind::kPart)) : nullptr)
                systemStaff->SetPart(part);
        }
    }
}

void CScScore::RepairSystemStaffNumbers()
{
    for (CScSystem* system : AllSystems(this)) {
        for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
            if (!systemStaff || !systemStaff->IsVisible() || systemStaff->GetStaffNo() != -1)
                continue;
            if (CScPart* part = systemStaff->GetPart())
                systemStaff->SetStaffNo(part->GetPartID());
        }
    }
}

void CScScore::AssignMissingPartColors()
{
    const CMColorRef black(0, 0, 0);
    for (CScPart* part : PartsOf(GetPartList())) {
        if (part->GetColor() == black)
            part->SetColor(GetPaletteColorOfPartID(part->GetPartID()), true);
    }
}

QStringList CScScore::CollectStaffAbbreviations()
{
    QStringList names;
    for (CScSystem* system : AllSystems(this)) {
        for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
            const QString name = systemStaff ? QString(systemStaff->GetStaffNameText()) : QString();
            if (!name.isEmpty() && !names.contains(name))
                names.append(name);
        }
    }
    return names;
}

void CScScore::ApplyFretboardLibrary()
{
    QList<CScObject*> symbols;
    CollectObjectsOfKind(ScKind::kChordSymbol, -1, &symbols);
    if (symbols.isEmpty())
        return;
    // A library that breaks off at a malformed line still lends the diagrams read before it.
    CFretBoardData library;
    library.Load();
    for (CScObject* object : symbols) {
        auto* symbol = qobject_cast<CScChordSymbolMsg*>(object);
        if (symbol && !symbol->FretLoadedFromFile())
            symbol->LoadFretDiagram(&library);
    }
}

void CScScore::UpdateFeelBox()
{
    ScEditorHost::Get()->UpdateFeelBox();
}
