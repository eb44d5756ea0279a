// Passes that clean a freshly recognised score: hyphens read as syllables of their own, texts made of stems
// and bar-line strokes, texts read under rehearsal marks, chord symbols without a time, unset staff names,
// stale voice tables and the long rests of the scan layout that stand for several bars. None of them opens a
// transaction: what they change is recorded in the caller's, when one is open.
#include "score/root/CScScore.h"

#include "foundation/containers/CMWordArray.h"

#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/chordsymbols/ChordNames.h"
#include "score/core/KindCode.h"
#include "score/core/ScoreLog.h"
#include "score/parts/CScPartList.h"
#include "score/placement/MarkPlacement.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScTextsCorrector.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Every bar each system staff of every system shows, page by page; visibleOnly skips hidden system staves.
template <typename Visit>
void ForEachShownBar(CScScore* score, bool visibleOnly, Visit visit)
{
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            for (int i = 0; system && i < system->GetSystemStaffCount(); ++i) {
                CScSystemStaff* staff = system->GetSystemStaffAt(i);
                if (!staff || (visibleOnly && !staff->IsVisible()))
                    continue;
                for (int b = 0; b < staff->GetBarCount(); ++b) {
                    if (CScBar* bar = staff->GetBarAt(b))
                        visit(bar);
                }
            }
        }
    }
}

bool IsLoneHyphen(const QString& text)
{
    return text.size() == 1 &&
           (text[0] == QChar(0x002D) || text[0] == QChar(0xFF0D) || text[0] == QChar(0x207B));
}

// One dash of any of the kinds a page, a reader or a keyboard gives for the hyphen between two syllables.
bool IsLoneDash(const QString& text)
{
    static const char16_t kDashes[] = {0x002D, 0x00AD, 0x2010, 0x2011, 0x2012,
                                       0x2013, 0x2212, 0x207B, 0xFE63, 0xFF0D};
    return text.size() == 1 &&
           std::find(std::begin(kDashes), std::end(kDashes), text[0].unicode()) != std::end(kDashes);
}

// The syllable of the hyphen's own verse before it in its bar. The bar holds the verses' syllables mixed
// by time: the lyric just before a hyphen is often the other verse's syllable under the same note.
CScLyricMsg* SyllableBeforeHyphen(CScLyricMsg* hyphen)
{
    for (CScObject* sub = hyphen->GetPrevObject(); sub; sub = sub->GetPrevObject()) {
        auto* lyric = qobject_cast<CScLyricMsg*>(sub);
        if (lyric && !lyric->IsDeleted() && lyric->GetVerse() == hyphen->GetVerse() &&
            !IsLoneHyphen(lyric->GetText()))
            return lyric;
    }
    return nullptr;
}

int BarLineSpace(CScScore* score, CScBar* bar)
{
    CScSystemStaff* staff = bar->GetSuperSystemStaff();
    const int space = staff ? staff->GetStaffHeightPt() : 0;
    if (space >= 1)
        return space;
    return score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt() : 0;
}

// The plain text of a text object or lyric; false for any other object.
bool ReadTextOf(CScObject* object, QString* text)
{
    if (auto* message = qobject_cast<CScTextMsg*>(object)) {
        *text = message->GetText();
        return true;
    }
    if (auto* lyric = qobject_cast<CScLyricMsg*>(object)) {
        *text = lyric->GetText();
        return true;
    }
    return false;
}

CScBar* BarOf(CScObject* object)
{
    return qobject_cast<CScBar*>(object ? object->GetSuperObjectOfKind(ScKind::kBar) : nullptr);
}

} // namespace

void CScScore::CleanUpRecognisedScore(bool bNewScore)
{
    if (bNewScore)
        AdjustRecognisedPageMargins(false);
    JoinHyphenLyrics();
    RemoveEmptyTexts();
    SnapChordSymbolsToNotes();
    FixRecognisedStaffNames();
    UpdateAllVoiceInfo();
    CleanUpVoices();
    if (bNewScore) {
        // The steps below read where texts and syllables stand, which is where the marks' placement puts
        // them: placed here, they are read alike whether or not a view drew the pages before.
        MarkPlacement::PlaceScore(this);
        ConvertLyricsAboveStaves();
        RemoveTextsUnderRehearsalMarks();
        RemoveStrayTexts();
    }
}

int CScScore::AdjustRecognisedPageMargins(bool doubleShift)
{
    const int tenMm = CScPage::GetDefaultMargin10mmB(false);
    for (int i = 0; i < GetPageCount(); ++i) {
        CScPage* page = GetPage(i);
        if (!page)
            continue;
        if (page->GetRightMargin() < tenMm)
            page->SetWidth(page->GetWidth() + tenMm);
        if (page->GetFirstSystemY() < CScPage::GetDefaultMargin10mm(false)) {
            const int shift = doubleShift ? 2 * tenMm : tenMm;
            for (int k = 0; k < page->GetSystemCount(); ++k) {
                CScSystem* system = page->GetSystemAt(k);
                for (int n = 0; system && n < system->GetSystemStaffCount(); ++n)
                    if (CScSystemStaff* staff = system->GetSystemStaffAt(n))
                        staff->SetPosY(staff->GetPosY() + shift);
            }
        }
    }
    return GetPageCount();
}

void CScScore::JoinHyphenLyrics()
{
    ForEachShownBar(this, false, [](CScBar* bar) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub;) {
            CScObject* next = sub->GetNextObject();
            auto* lyric = qobject_cast<CScLyricMsg*>(sub);
            if (!lyric) {
                sub = next;
                continue;
            }
            QString text = lyric->GetText();
            if (IsLoneHyphen(text) && text != QLatin1String("-")) {
                lyric->SetText(QStringLiteral("-"));
                text = lyric->GetText();
            }
            if (text != QLatin1String("-")) {
                if (CScObject* note = bar->FindNoteAtPosX(lyric->GetPosX()))
                    lyric->SetTimePosition(note->GetTimePosition());
                sub = next;
                continue;
            }
            // A hyphen carries the syllable before it on into the next one, wherever the reader put the next
            // a little higher or lower: joined to the next, it split the word there ("ge-fal" "len-in"). One
            // with no syllable of its verse before it in the bar stays, to join the bars' syllables around
            // it.
            // A run of hyphens (a word carried across a long note) joins it once: "Sleep, - - -" was written
            // as one syllable of that text, where the words go on in the next one.
            if (CScLyricMsg* chosen = SyllableBeforeHyphen(lyric)) {
                if (!chosen->GetText().endsWith(QLatin1String(" -"))) {
                    chosen->SetText(chosen->GetText() + QStringLiteral(" -"));
                    chosen->Invalidate();
                }
                lyric->Delete(false);
            }
            sub = next;
        }
    });
}

void CScScore::PrepareLyricsForExport()
{
    ForEachShownBar(this, false, [](CScBar* bar) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* lyric = qobject_cast<CScLyricMsg*>(sub);
            if (lyric && !lyric->IsDeleted() && lyric->GetText() != QLatin1String("-") &&
                IsLoneDash(lyric->GetText()))
                lyric->SetText(QStringLiteral("-"));
        }
    });
}

void CScScore::RemoveEmptyTexts()
{
    QList<CScObject*> texts;
    for (int textKind : {3, 4, 5, 6, 7, 8, 0, 10})
        CollectObjectsOfKind(ScKind::kText, textKind, &texts);
    for (CScObject* object : texts) {
        auto* text = qobject_cast<CScTextMsg*>(object);
        if (!text)
            continue;
        if (text->GetText().isEmpty())
            text->Delete(false);
        else
            qCDebug(lcScore) << "Validate String:" << QString(text->GetText());
    }
}

void CScScore::SnapChordSymbolsToNotes()
{
    ForEachShownBar(this, false, [](CScBar* bar) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (!sub->IsKindOf(ScKind::kChordSymbol))
                continue;
            if (CScObject* note = bar->FindNoteAtPosX(sub->GetPosX()))
                sub->SetTimePosition(note->GetTimePosition());
        }
    });
}

void CScScore::FixRecognisedStaffNames()
{
    bool someSecondName = false;
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        if (!staff)
            continue;
        if (staff->GetStaffNameCount() == 0) {
            const CMString empty;
            CMString abbreviation;
            staff->AddStaffName(empty, empty, empty, empty, 2, 0, abbreviation, 0);
            continue;
        }
        CScStaffNameMsg* second = staff->GetStaffNameAt(1);
        if (!second)
            continue;
        if (second->GetFullName(0).isEmpty())
            staff->RemoveExtraStaffNames();
        else
            someSecondName = true;
    }
    if (GetHeadView())
        GetHeadView()->SetShowStaffName(someSecondName ? 3 : 1);
    ResetStaffNames(false, false);
}

void CScScore::UpdateAllVoiceInfo()
{
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            for (int i = 0; system && i < system->GetSystemStaffCount(); ++i) {
                CScSystemStaff* staff = system->GetSystemStaffAt(i);
                for (CScBar* bar = staff ? staff->GetFirstBar() : nullptr; bar; bar = bar->GetNextBarInSystem())
                    bar->UpdateVoiceInfo(true);
            }
        }
    }
}

bool CScScore::CleanUpVoices()
{
    bool anyDeleted = false;
    ForEachShownBar(this, false, [&anyDeleted](CScBar* bar) {
        bool changed = false;
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            // The hidden rests recognition holds a voice's silence with give its notes their times: taken from
            // an overfull voice they move its notes early and make more of them wrong. Such a voice stays for
            // the user to see; what goes is rests someone hid.
            if (bar->GetVoiceInfo(v) == 3 && !bar->HoldsSilenceFiller(v))
                changed = bar->DeleteHiddenRests(v) || changed;
        }
        if (changed)
            bar->UpdateVoiceInfo(true);
        anyDeleted = anyDeleted || changed;
        bar->Invalidate();
    });
    return anyDeleted;
}

void CScScore::RemoveTextsUnderRehearsalMarks()
{
    QList<CScObject*> doomed;
    QSet<CScObject*> listed;
    // A text kept in a bar has no measured area until it is drawn, which recognised texts have not been, so
    // the page search does not meet it; such a text counts by its point.
    QList<CScObject*> barTexts;
    ForEachShownBar(this, true, [&](CScBar* bar) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if ((sub->IsKindOf(ScKind::kText) || sub->IsKindOf(ScKind::kLyric) ||
                 sub->IsKindOf(ScKind::kChordSymbol)) && sub->GetAbsoluteRect().IsRectEmpty())
                barTexts.append(sub);
        }
    });
    ForEachShownBar(this, true, [&](CScBar* bar) {
        auto* page = qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage));
        if (!page)
            return;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
            if (!alias || !qobject_cast<CScRehearsalMark*>(alias->GetOriginalMsg()))
                continue;
            CMRect area = alias->GetAbsoluteRect();
            area.InflateRect(2, 2);
            QList<CScObject*> near;
            CollectPageObjectsInRect(page, area, &near);
            for (CScObject* text : barTexts) {
                if (text->GetSuperObjectOfKind(ScKind::kPage) == page && area.PtInRect(text->GetAbsolutePos()))
                    near.append(text);
            }
            for (CScObject* object : near) {
                const bool textual = object->IsKindOf(ScKind::kText) || object->IsKindOf(ScKind::kLyric) ||
                                     object->IsKindOf(ScKind::kChordSymbol);
                if (!textual || listed.contains(object))
                    continue;
                const CMRect own = object->GetAbsoluteRect();
                auto* text = qobject_cast<CScTextMsg*>(object);
                const bool barNumber = text && text->GetKind() == CScTextMsg::kKindBarNumber;
                if (area.PtInRect(own.CenterPoint()) || own.PtInRect(area.CenterPoint()) ||
                    (barNumber && own.IntersectRect(area))) {
                    listed.insert(object);
                    doomed.append(object);
                }
            }
        }
    });
    for (CScObject* object : doomed)
        object->Delete(false);
}

void CScScore::ConvertLyricsAboveStaves()
{
    CScSelect* select = GetSelect();
    if (!select)
        return;
    ForEachShownBar(this, false, [&](CScBar* bar) {
        const int top = bar->GetAbsolutePos().y();
        for (CScObject* sub = bar->GetFirstSubObject(); sub;) {
            CScObject* next = sub->GetNextObject();
            // Read syllables stand where they were found until their verse lines are fitted: a syllable's
            // own y, not its verse's line.
            if (sub->IsKindOf(ScKind::kLyric) &&
                sub->GetSuperObject()->GetAbsolutePos().y() + sub->CScObject::GetPosY() < top) {
                // A syllable of no letter or digit over the staff is a tenuto or a slur's end the syllable
                // reader took for a hyphen: no text either.
                const QString text = static_cast<CScLyricMsg*>(sub)->GetText();
                if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); })) {
                    sub->Delete(false);
                    sub = next;
                    continue;
                }
                select->SelectObject(sub, 0, true);
                ScTextsCorrector::Get()->ConvertSelection(select, ScKind::kText, 0, false);
                select->ClearSelection(true);
            }
            sub = next;
        }
    });
    Invalidate();
}

bool CScScore::IsDiscardableText(const QString& text)
{
    QString bare = text;
    bare.remove(QLatin1Char(' '));
    bare.remove(QLatin1Char('\t'));
    static const QStringList strokes = {QStringLiteral("I"), QStringLiteral("l"), QStringLiteral("|"),
                                        QStringLiteral("!")};
    if (bare.isEmpty() || strokes.contains(bare))
        return true;
    static const QStringList dynamics = {QStringLiteral("p"),  QStringLiteral("f"),  QStringLiteral("mp"),
                                         QStringLiteral("mf"), QStringLiteral("pp"), QStringLiteral("ff"),
                                         QStringLiteral("sf"), QStringLiteral("fp")};
    return !dynamics.contains(bare) && !IsChordName(bare);
}

bool CScScore::IsTextAtBar(CScObject* text, CScBar* bar)
{
    if (!text || !bar)
        return false;
    const int space = BarLineSpace(this, bar);
    if (space <= 0)
        return false;
    const CMPoint p = text->GetAbsolutePos();
    const CMPoint q = bar->GetAbsolutePos();
    const CMRect r = bar->GetAbsoluteRect();
    if (p.x() < r.left() - 2 * space || p.x() > r.right() + 2 * space)
        return false;
    const int dy = p.y() - q.y();
    return dy >= -8 * space && dy <= 8 * space;
}

CScBar* CScScore::FindBarNearText(CScObject* text)
{
    auto* page = qobject_cast<CScPage*>(text ? text->GetSuperObjectOfKind(ScKind::kPage) : nullptr);
    for (int s = 0; page && s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int i = 0; system && i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
            CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
            for (int b = 0; staff && b < system->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(system->GetFirstBarNo() + b);
                if (bar && bar->GetStaffLineKind() == 2 && IsTextAtBar(text, bar))
                    return bar;
            }
        }
    }
    return nullptr;
}

void CScScore::RemoveStrayTexts()
{
    QList<CScObject*> candidates;
    QList<CScObject*> barTexts;
    CollectObjectsOfKind(ScKind::kText, -1, &barTexts);
    for (CScObject* object : barTexts) {
        if (BarOf(object))
            candidates.append(object);
    }
    CollectObjectsOfKind(ScKind::kText, 0, &candidates);
    QList<CScObject*> lyrics;
    CollectObjectsOfKind(ScKind::kLyric, -1, &lyrics);
    for (CScObject* object : lyrics) {
        if (BarOf(object))
            candidates.append(object);
    }
    for (CScObject* object : candidates) {
        if (object->IsDeleted())
            continue;
        CScBar* bar = BarOf(object);
        if (!bar)
            bar = FindBarNearText(object);
        QString text;
        if (!bar || !ReadTextOf(object, &text))
            continue;
        if (bar->GetStaffLineKind() == 2 && IsTextAtBar(object, bar) && IsDiscardableText(text))
            object->Delete(false);
    }
}

void CScScore::ExpandMergedLongRests()
{
    CScPartList* partList = GetPartList();
    if (!partList)
        return;
    for (int index = 0; index < partList->GetBarCount(); ++index) {
        CScGuideBar* column = partList->GetGuideBarAt(index);
        CScLongRest* rest = column ? column->GetLongRest() : nullptr;
        const int merged = rest ? rest->GetMergedBarCount() : 0;
        if (merged <= 0)
            continue;
        // The rest's settings outlive the old rest, which the column gives up below.
        CScLongRest replacement;
        replacement.CopyData(rest);
        replacement.SetBarCount(static_cast<short>(merged));
        replacement.SetMergedBarCount(0);
        qint32 insert[3] = {1, index + 1, merged - 1};
        if (merged > 1)
            CompleteAction(MakeActionCode("ABar"), insert);
        column->RemoveLongRest();
        column->UpdateLongRest(&replacement, true);
        partList->BreakLongRest(column, merged, true);
        DeleteEmptyPages();
        UpdateBarNumberMsgs();
        Invalidate();
        column->UpdateLongRest(&replacement, true);
        partList->MakeLongRest(column, merged, true, true);
    }
}

namespace {

// The space the clean-up keeps above or below a system: its own, else 113 units (10 mm).
int SystemSpace(int own)
{
    return own != -1 ? own : 113;
}

// Every syllable of each verse stands on the line its first syllable gives.
void ReapplyVerseLines(CScSystemStaff* staff)
{
    CMWordArray positions;
    staff->GetLyricVersePositions(&positions);
    for (int v = 0; v < CScSystemStaff::kVerseCount && v < positions.GetSize(); ++v) {
        if (positions.GetAt(v) != CScSystemStaff::kNoVerseLine)
            staff->SetLyricVersePos(v, positions.GetAt(v));
    }
}

} // namespace

void CScScore::FitLyricVersePositions()
{
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            if (!system)
                continue;
            const int top = system->GetAbsolutePos().y() - SystemSpace(system->GetAboveSpaceDeltaY());
            const int height = system->GetHeight() + SystemSpace(system->GetAboveSpaceDeltaY()) +
                               SystemSpace(system->GetBelowSpaceDeltaY());
            // A line beyond this lies off the system and its page's top: the recognition misread it.
            const int limit = height + std::abs(top);
            for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
                CScSystemStaff* staff = system->GetSystemStaffAt(i);
                if (!staff || !staff->IsVisible())
                    break;
                ReapplyVerseLines(staff);
                CMWordArray positions;
                staff->GetLyricVersePositions(&positions);
                // Misread verses stack under the staff keeping the distances they were read with. One that
                // follows a verse left in place goes a staff height below that verse instead: its distance
                // to it was misread too, and would put it off the system again.
                const int staffHeight = staff->GetStaffHeight();
                int line = staffHeight;
                int previous = CScSystemStaff::kNoVerseLine;
                bool previousMoved = false;
                for (int v = 0; v < CScSystemStaff::kVerseCount && v < positions.GetSize(); ++v) {
                    const int position = positions.GetAt(v);
                    if (position == CScSystemStaff::kNoVerseLine)
                        continue;
                    const bool moved = position > limit;
                    if (moved) {
                        if (previousMoved)
                            line += std::abs(position - std::max(previous, 0));
                        else if (previous != CScSystemStaff::kNoVerseLine)
                            line = previous + staffHeight;
                        line = std::min(line, limit);
                        staff->SetLyricVersePos(v, line);
                    } else {
                        line = position;
                    }
                    previous = position;
                    previousMoved = moved;
                }
                ReapplyVerseLines(staff);
            }
        }
    }
}
