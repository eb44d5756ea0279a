// The marks of the corpus scores on their engraved pages: every score is imported, laid out and drawn as the
// view draws it, and then the inked boxes of its texts, dynamics, tempo and rehearsal marks, volta labels,
// chord symbols and syllables are taken from the drawing itself and compared pairwise, and with the note
// heads. Two boxes that share area are marks drawn over each other.
#include "kit/InkCanvas.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTuplet.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <iostream>
#include <vector>

namespace {

enum class Ink
{
    kText,
    kDynamic,
    kTempo,
    kRehearsal,
    kVoltaLabel,
    kChordSymbol,
    kLyric,
    kNoteHead,
    kTuplet,
    kHairpin,
    kSlur,
};

const char* InkName(Ink ink)
{
    switch (ink) {
    case Ink::kText:
        return "text";
    case Ink::kDynamic:
        return "dynamic";
    case Ink::kTempo:
        return "tempo";
    case Ink::kRehearsal:
        return "rehearsal";
    case Ink::kVoltaLabel:
        return "volta label";
    case Ink::kChordSymbol:
        return "chord symbol";
    case Ink::kLyric:
        return "lyric";
    case Ink::kNoteHead:
        return "note head";
    case Ink::kTuplet:
        return "tuplet";
    case Ink::kHairpin:
        return "hairpin";
    case Ink::kSlur:
        return "slur";
    }
    return "?";
}

struct InkBox
{
    Ink ink;
    CMRect rect; // model units on the page
    int bar;
    int staff; // the staff's index in the score
};

// The box an object inked in its own frame, moved onto the page by its place in its bar and the bar's origin.
void AddBox(std::vector<InkBox>* boxes, Ink ink, CMRect rect, CMPoint inBar, CScBar* bar)
{
    rect.NormalizeRect();
    if (rect.IsRectEmpty())
        return;
    rect.OffsetRect(inBar);
    rect.OffsetRect(CScPage::GetBarOriginOnPage(bar));
    boxes->push_back({ink, rect, bar->GetBarNo(),
                      bar->GetSuperSystemStaff() ? bar->GetSuperSystemStaff()->GetIndexInSuper() : -1});
}

// Words among the music; titles and composers stand in the page's head, wherever their bar is.
bool IsWordsAmongTheMusic(CScTextMsg* text)
{
    return (text->GetKind() == CScTextMsg::kKindCommon || text->GetKind() == CScTextMsg::kKindExpression) &&
           !QString(text->GetText()).trimmed().isEmpty();
}

void CollectBar(std::vector<InkBox>* boxes, CScBar* bar)
{
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsDeleted() || !sub->IsVisible())
            continue;
        const CMPoint at(sub->GetPosX(), sub->GetPosY());
        if (auto* text = qobject_cast<CScTextMsg*>(sub)) {
            if (IsWordsAmongTheMusic(text))
                AddBox(boxes, Ink::kText, text->GetInkRect(), at, bar);
        } else if (qobject_cast<CScDynamicMsg*>(sub)) {
            AddBox(boxes, Ink::kDynamic, sub->GetBoundRect(), at, bar);
        } else if (auto* chordSymbol = qobject_cast<CScChordSymbolMsg*>(sub)) {
            AddBox(boxes, Ink::kChordSymbol, chordSymbol->GetBoundRect(), at, bar);
        } else if (auto* lyric = qobject_cast<CScLyricMsg*>(sub)) {
            // A hyphen left out for want of room inks nothing; the first hyphen of a run inks its own
            // character, not the run its rectangle covers.
            if (!lyric->IsCrowdedOut())
                AddBox(boxes, Ink::kLyric, lyric->GetTextRect(), at, bar);
        } else if (auto* alias = qobject_cast<CScGuideMsgAlias*>(sub)) {
            CScGuideMsg* symbol = alias->GetOriginalMsg();
            auto* tempo = qobject_cast<CScTempoMsg*>(symbol);
            // A tempo that is only played shows neither its label nor its note, and inks nothing.
            if (tempo && !tempo->IsUnDrawed() && (tempo->IsLabelVisible() || tempo->IsSymbolVisible()))
                AddBox(boxes, Ink::kTempo, tempo->GetLayoutRect(tempo->GetScore()), at, bar);
            else if (qobject_cast<CScRehearsalMark*>(symbol) && !symbol->IsUnDrawed())
                AddBox(boxes, Ink::kRehearsal, alias->GetBoundRect(), at, bar);
        } else if (auto* span = qobject_cast<CScMultiBarMsgAlias*>(sub)) {
            auto* ending = qobject_cast<CScEndingMsg*>(span->GetOriginalMsg());
            // The label stands in the bracket's first segment only, which its own bar draws.
            if (ending && ending->GetStartBar() == bar)
                AddBox(boxes, Ink::kVoltaLabel, ending->GetLabelRect(), at, bar);
            else if (qobject_cast<CScCrescendoMsg*>(span->GetOriginalMsg()))
                AddBox(boxes, Ink::kHairpin, span->GetBoundRect(), at, bar);
        } else if (auto* chord = qobject_cast<CScStem*>(sub)) {
            for (CScObject* head = chord->GetFirstSubObject(); head; head = head->GetNextObject()) {
                if (qobject_cast<CScNoteHead*>(head) && !head->IsDeleted() && head->IsVisible())
                    AddBox(boxes, Ink::kNoteHead, head->GetBoundRect(),
                           at + CMPoint(head->GetPosX(), head->GetPosY()), bar);
            }
            // Tuplets and slurs measure themselves on the page; each is taken once, at its first chord. The
            // box of a slur that goes on in the next system reaches over both and says nothing of its ink; a
            // hidden tuplet (neither bracket nor number) inks nothing.
            const CMPoint chordOnPage = chord->GetAbsolutePos();
            for (int i = 0; i < chord->GetTupletCount(); ++i) {
                CScTuplet* tuplet = chord->GetTuplet(static_cast<short>(i));
                if (tuplet && tuplet->GetFirstNote() == chord && tuplet->IsVisible())
                    AddBox(boxes, Ink::kTuplet, tuplet->GetBoundRect(), at - chordOnPage, bar);
            }
            for (int i = 0; i < chord->GetSlurCount(); ++i) {
                CScSlur* slur = chord->GetSlur(static_cast<short>(i));
                if (slur && slur->GetStartStem() == chord && !slur->IsCrossSystem())
                    AddBox(boxes, Ink::kSlur, slur->GetBoundRect(), at - chordOnPage, bar);
            }
        }
    }
}

std::vector<InkBox> CollectPage(CScPage* page)
{
    std::vector<InkBox> boxes;
    for (CScSystem* system = page->GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
        for (int s = 0; s < system->GetSystemStaffCount(); ++s) {
            CScSystemStaff* staff = system->GetSystemStaffAt(s);
            if (!staff || !staff->IsVisible())
                continue;
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                if (CScBar* bar = staff->GetBarAt(b))
                    CollectBar(&boxes, bar);
            }
        }
        // Texts that hang in a column stand over the column's first shown bar.
        for (int b = 0; b < system->GetBarCount(); ++b) {
            CScGuideBar* column = system->GetBarColumn(b);
            CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
            if (!bar)
                continue;
            for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* text = qobject_cast<CScTextMsg*>(sub);
                if (text && !text->IsDeleted() && text->IsVisible() && IsWordsAmongTheMusic(text))
                    AddBox(&boxes, Ink::kText, text->GetInkRect(), CMPoint(text->GetPosX(), text->GetPosY()),
                           bar);
            }
        }
    }
    return boxes;
}

struct Meeting
{
    InkBox a;
    InkBox b;
};

// Tuplets and slurs belong to the notes: their boxes hold the heads they span.
bool OfTheNotes(Ink ink)
{
    return ink == Ink::kNoteHead || ink == Ink::kTuplet || ink == Ink::kSlur;
}

// Pairs that share area: a mark with another mark or with the notes (the notes among themselves, with their
// tuplets and slurs, are the chord layout's business).
std::vector<Meeting> Meetings(const std::vector<InkBox>& boxes)
{
    std::vector<Meeting> found;
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t k = i + 1; k < boxes.size(); ++k) {
            if (OfTheNotes(boxes[i].ink) && OfTheNotes(boxes[k].ink))
                continue;
            const CMRect& a = boxes[i].rect;
            const CMRect& b = boxes[k].rect;
            if (a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom())
                found.push_back({boxes[i], boxes[k]});
        }
    }
    return found;
}

class EngravedMarks : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        ASSERT_TRUE(RegisterMusicFonts());
        CMDCUtils::CreateCMDCUtils();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
    void TearDown() override
    {
        ApplicationMode::Reset();
        CMDCUtils::DeleteCMDCUtils();
    }

    // Draws every page once, as print does: the marks measure their ink while they are drawn.
    static void DrawPages(CScScore* score, const QString& pictureName = QString())
    {
        for (int p = 0; p < score->GetPageCount(); ++p) {
            CScPage* page = score->GetPage(p);
            QImage image(page->GetWidth() / 4 + 1, page->GetHeight() / 4 + 1, QImage::Format_RGB32);
            image.fill(Qt::white);
            CMDC dc;
            dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
            dc.SetZoom(100);
            dc.SetPrintingState(true);
            score->SetClipRects(nullptr, nullptr);
            page->Draw(&dc, score);
            dc.EndPaint();
            if (!pictureName.isEmpty()) {
                // For a look: the same page three times larger.
                QImage picture(image.width() * 3, image.height() * 3, QImage::Format_RGB32);
                picture.fill(Qt::white);
                CMDC large;
                large.BeginPaint(&picture, CMRect(0, 0, picture.width(), picture.height()));
                large.SetZoom(300);
                large.SetPrintingState(true);
                score->SetClipRects(nullptr, nullptr);
                page->Draw(&large, score);
                large.EndPaint();
                picture.save(kit::OutputImagePath(QStringLiteral("%1-page%2.png").arg(pictureName).arg(p + 1)));
            }
        }
    }
};

QString ScoresFolder()
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root =
        env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("scores"));
}

TEST_F(EngravedMarks, NoMarkOfACorpusScoreInksOverAnotherOrOverANoteHead)
{
    const QStringList names =
        QDir(ScoresFolder()).entryList({QStringLiteral("*.musicxml")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << ScoresFolder().toStdString();
    int total = 0;
    for (const QString& name : names) {
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadFile(QDir(ScoresFolder()).filePath(name))) << name.toStdString();
        DrawPages(&score);
        int count = 0;
        for (int p = 0; p < score.GetPageCount(); ++p) {
            const std::vector<InkBox> boxes = CollectPage(score.GetPage(p));
            // Marks stay on the paper: one pushed over the page's top edge is cut off in print.
            for (const InkBox& box : boxes) {
                if (box.rect.top() < 0) {
                    ++count;
                    ADD_FAILURE() << name.toStdString() << " page " << p + 1 << ": " << InkName(box.ink)
                                  << " of bar " << box.bar + 1 << " stands above the paper";
                }
            }
            const std::vector<Meeting> meetings = Meetings(boxes);
            count += static_cast<int>(meetings.size());
            for (const Meeting& m : meetings) {
                ADD_FAILURE() << name.toStdString() << " page " << p + 1 << ": " << InkName(m.a.ink)
                              << " of bar " << m.a.bar + 1 << " meets " << InkName(m.b.ink) << " of bar "
                              << m.b.bar + 1 << " (staves " << m.a.staff << ", " << m.b.staff << "; "
                              << m.a.rect.left() << ',' << m.a.rect.top() << ' ' << m.a.rect.right() << ','
                              << m.a.rect.bottom() << " / " << m.b.rect.left() << ',' << m.b.rect.top() << ' '
                              << m.b.rect.right() << ',' << m.b.rect.bottom() << ")";
            }
        }
        std::cout << "[ overlaps ] " << name.toStdString() << ' ' << count << '\n';
        total += count;
    }
    std::cout << "[ overlaps ] total " << total << '\n';
}

// Small scores that each show one way marks ran into each other: the two kinds named must not meet anywhere
// on the engraved pages.
struct Fixture
{
    const char* file;
    Ink first;
    Ink second;
};

QString FixtureFile(const char* name)
{
    const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
    const QString root =
        env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
    return root + QStringLiteral("/musicxml/") + QLatin1String(name);
}

TEST_F(EngravedMarks, MarksThatMetOnAFixtureStandApart)
{
    const Fixture fixtures[] = {
        {"tempo-over-chords.musicxml", Ink::kTempo, Ink::kChordSymbol},
        {"tempo-over-fret-diagram.musicxml", Ink::kTempo, Ink::kChordSymbol},
        {"volta-over-chords.musicxml", Ink::kVoltaLabel, Ink::kChordSymbol},
        {"rehearsal-over-chord.musicxml", Ink::kRehearsal, Ink::kChordSymbol},
        {"tensions-under-lyrics.musicxml", Ink::kChordSymbol, Ink::kLyric},
        {"words-under-volta.musicxml", Ink::kVoltaLabel, Ink::kText},
        {"rehearsal-over-hairpin.musicxml", Ink::kRehearsal, Ink::kHairpin},
        {"slur-under-chord-symbols.musicxml", Ink::kSlur, Ink::kChordSymbol},
        {"dynamic-on-tempo-word.musicxml", Ink::kDynamic, Ink::kTempo},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.file);
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadFile(FixtureFile(fixture.file))) << reader.GetErrorText().toStdString();
        DrawPages(&score, QStringLiteral("EngravedMarks-") + QLatin1String(fixture.file));
        int firsts = 0;
        int seconds = 0;
        for (int p = 0; p < score.GetPageCount(); ++p) {
            const std::vector<InkBox> boxes = CollectPage(score.GetPage(p));
            for (const InkBox& box : boxes) {
                firsts += box.ink == fixture.first;
                seconds += box.ink == fixture.second;
            }
            for (const Meeting& m : Meetings(boxes)) {
                const bool named = (m.a.ink == fixture.first && m.b.ink == fixture.second) ||
                                   (m.a.ink == fixture.second && m.b.ink == fixture.first);
                EXPECT_FALSE(named) << InkName(m.a.ink) << " of bar " << m.a.bar + 1 << " meets "
                                    << InkName(m.b.ink) << " of bar " << m.b.bar + 1;
            }
        }
        // The fixture holds both kinds, or there is nothing to keep apart.
        EXPECT_GT(firsts, 0);
        EXPECT_GT(seconds, 0);
    }
}

// A word over the staff in the bar a volta opens keeps the bracket at the height its letters need, however
// much room its frame keeps around them: a song saved by an earlier build has frames three times its words,
// and the bracket went as far up as the frame reached (on the song's page, above the system's top).
TEST_F(EngravedMarks, AVoltaOverAWordClearsItsLettersWhateverRoomItsFrameKeeps)
{
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadFile(FixtureFile("words-under-volta.musicxml")))
        << reader.GetErrorText().toStdString();
    DrawPages(&score);
    CScBar* bar = score.GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(0)->GetBarAt(2);
    ASSERT_NE(bar, nullptr);
    CScTextMsg* word = nullptr;
    CScMultiBarMsgAlias* volta = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub); text && IsWordsAmongTheMusic(text))
            word = text;
        if (auto* piece = qobject_cast<CScMultiBarMsgAlias*>(sub);
            piece && qobject_cast<CScEndingMsg*>(piece->GetOriginalMsg()))
            volta = piece;
    }
    ASSERT_TRUE(word && volta);
    const CMRect letters = word->GetInkRect();
    ASSERT_FALSE(letters.IsRectEmpty());
    ASSERT_LT(letters.Height(), word->GetFrameRect().Height());
    const int wordShift = word->GetPlacementShiftY();
    const int voltaShift = volta->GetPlacementShiftY();

    // The frame of an earlier build: three times the word, its letters where they were.
    word->SetWidth(3 * word->GetWidth());
    word->SetHeight(3 * word->GetHeight());
    EXPECT_EQ(word->GetInkRect(), letters);
    DrawPages(&score);
    EXPECT_EQ(word->GetPlacementShiftY(), wordShift);
    EXPECT_EQ(volta->GetPlacementShiftY(), voltaShift);
    for (const Meeting& m : Meetings(CollectPage(score.GetPage(0))))
        EXPECT_FALSE(m.a.ink == Ink::kText || m.b.ink == Ink::kText)
            << InkName(m.a.ink) << " of bar " << m.a.bar + 1 << " meets " << InkName(m.b.ink);
}

// A file written from a score holds its marks where its pages show them, whether or not the pages were drawn
// before: a word stored on high heads gives way up to clear them on the page, and a score no view drew (the
// converter's) wrote it where it was stored, through the heads.
TEST_F(EngravedMarks, AScoresFileIsTheSameWhetherOrNotItsPagesWereDrawn)
{
    CScScore score;
    CMusicXML3 file(&score);
    ASSERT_TRUE(file.ReadFile(FixtureFile("words-over-high-notes.musicxml")))
        << file.GetErrorText().toStdString();
    CScBar* bar = score.GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(0)->GetBarAt(0);
    ASSERT_NE(bar, nullptr);
    CScTextMsg* word = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub && !word; sub = sub->GetNextObject())
        word = qobject_cast<CScTextMsg*>(sub);
    ASSERT_NE(word, nullptr);
    // Stored where a page read by the recognition can set it: its letters on the high heads.
    word->SetPosY(-100);
    auto written = [&file] {
        std::unique_ptr<MxElement> root = file.BuildScorePartwise();
        return root ? MxWriter::ToBytes(*root) : QByteArray();
    };
    const QByteArray undrawn = written();
    DrawPages(&score);
    const QByteArray drawn = written();
    ASSERT_LT(word->GetPlacementShiftY(), 0) << "the fixture's word gives way up, over the heads";
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(QString::fromUtf8(undrawn).toStdString(), QString::fromUtf8(drawn).toStdString());
}

// A song for voice and piano written as a musician writes one: a tempo mark and chord names over the voice,
// a dynamic and a verse under it, volta brackets; nothing meets anything on its engraved pages.
TEST_F(EngravedMarks, NoMarkOfAWrittenSongMeetsAnother)
{
    CScScore score;
    CMusicXML3 reader(&score);
    const QString file = FixtureFile("../written-song/spring-song.musicxml");
    ASSERT_TRUE(reader.ReadFile(file)) << reader.GetErrorText().toStdString();
    DrawPages(&score);
    int lyrics = 0;
    for (int p = 0; p < score.GetPageCount(); ++p) {
        const std::vector<InkBox> boxes = CollectPage(score.GetPage(p));
        for (const InkBox& box : boxes)
            lyrics += box.ink == Ink::kLyric;
        for (const Meeting& m : Meetings(boxes)) {
            ADD_FAILURE() << InkName(m.a.ink) << " of bar " << m.a.bar + 1 << " meets " << InkName(m.b.ink)
                          << " of bar " << m.b.bar + 1 << " (" << m.a.rect.left() << ',' << m.a.rect.top()
                          << ' ' << m.a.rect.right() << ',' << m.a.rect.bottom() << " / " << m.b.rect.left()
                          << ',' << m.b.rect.top() << ' ' << m.b.rect.right() << ',' << m.b.rect.bottom()
                          << ")";
        }
    }
    EXPECT_GT(lyrics, 0);
}

// Under a voice staff the verse line stands where its syllables were set, close under the staff: a dynamic
// the file places below gives way to the words instead of pushing the whole verse down, and one it places
// above stays above.
TEST_F(EngravedMarks, AVerseLineKeepsItsPlaceUnderADynamicBelowTheStaff)
{
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadFile(FixtureFile("dynamic-over-verse.musicxml")))
        << reader.GetErrorText().toStdString();
    DrawPages(&score);
    CScSystemStaff* staff = score.GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(0);
    ASSERT_NE(staff, nullptr);
    const int staffTop = -4 * staff->GetStaffHeightPt();
    int syllables = 0;
    std::vector<int> dynamicMiddles;
    for (int b = 0; b < staff->GetBarCount(); ++b) {
        for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (qobject_cast<CScLyricMsg*>(sub)) {
                ++syllables;
                EXPECT_EQ(sub->GetPlacementShiftY(), 0)
                    << "a syllable of bar " << b + 1 << " was pushed down";
            } else if (qobject_cast<CScDynamicMsg*>(sub)) {
                CMRect box = sub->GetBoundRect();
                box.NormalizeRect();
                dynamicMiddles.push_back(sub->GetPosY() + (box.top() + box.bottom()) / 2);
            }
        }
    }
    EXPECT_EQ(syllables, 8);
    ASSERT_EQ(dynamicMiddles.size(), 2u);
    EXPECT_GT(dynamicMiddles[0], 0) << "the dynamic the file places below stays below";
    EXPECT_LT(dynamicMiddles[1], staffTop) << "the dynamic the file places above stays above";
    for (const Meeting& m : Meetings(CollectPage(score.GetPage(0))))
        EXPECT_FALSE(m.a.ink == Ink::kDynamic || m.b.ink == Ink::kDynamic)
            << InkName(m.a.ink) << " of bar " << m.a.bar + 1 << " meets " << InkName(m.b.ink);
}

// A mark that the placement moves is drawn elsewhere than before: the area where it stood and the one where it
// now stands are both handed to the view to paint again, and a placement that moves nothing hands over none.
TEST_F(EngravedMarks, AMarkWhoseShiftChangesMarksItsOldAndNewAreasForRepainting)
{
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadFile(FixtureFile("tempo-over-chords.musicxml"))) << reader.GetErrorText().toStdString();
    DrawPages(&score);
    CScSystem* system = score.GetPage(0)->GetSystemAt(0);
    CScBar* bar = system->GetSystemStaffAt(0)->GetBarAt(0);
    CScGuideMsgAlias* tempo = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub && !tempo; sub = sub->GetNextObject()) {
        if (auto* alias = qobject_cast<CScGuideMsgAlias*>(sub); alias && qobject_cast<CScTempoMsg*>(alias->GetOriginalMsg()))
            tempo = alias;
    }
    ASSERT_NE(tempo, nullptr);
    const int shift = tempo->GetPlacementShiftY();
    ASSERT_NE(shift, 0) << "the fixture's tempo mark gives way to the chord names";
    const auto inkOnPage = [&]() {
        CMRect rect = qobject_cast<CScTempoMsg*>(tempo->GetOriginalMsg())->GetLayoutRect(tempo->GetScore());
        rect.NormalizeRect();
        rect.OffsetRect(tempo->GetPosX(), tempo->GetPosY());
        rect.OffsetRect(CScPage::GetBarOriginOnPage(bar));
        return rect;
    };
    const CMRect placed = inkOnPage();
    // As the last drawing left it before the chord names came: at its stored place.
    tempo->SetPlacementShiftY(0);
    const CMRect stored = inkOnPage();
    score.SetRefreshRect(nullptr);
    MarkPlacement::PlaceSystem(system);
    EXPECT_EQ(tempo->GetPlacementShiftY(), shift);
    const CMRect refresh = score.GetRefreshRect();
    EXPECT_TRUE(refresh.contains(stored)) << "where it stood";
    EXPECT_TRUE(refresh.contains(placed)) << "where it stands";

    score.SetRefreshRect(nullptr);
    MarkPlacement::PlaceSystem(system);
    EXPECT_TRUE(score.GetRefreshRect().IsRectEmpty()) << "nothing moved, nothing to paint";
}

// A tempo mark the user drags down onto a chord symbol stays where it is dropped, and the chord symbol
// gives way around it; the mark placement no longer moves what the user placed.
TEST_F(EngravedMarks, AMarkTheUserPlacedStaysAndTheOthersGiveWay)
{
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadFile(FixtureFile("tempo-over-chords.musicxml"))) << reader.GetErrorText().toStdString();
    DrawPages(&score);
    CScBar* bar = score.GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(0)->GetBarAt(0);
    ASSERT_NE(bar, nullptr);
    CScGuideMsgAlias* tempo = nullptr;
    CScChordSymbolMsg* chord = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* alias = qobject_cast<CScGuideMsgAlias*>(sub); alias && qobject_cast<CScTempoMsg*>(alias->GetOriginalMsg()))
            tempo = alias;
        if (auto* symbol = qobject_cast<CScChordSymbolMsg*>(sub); symbol && !chord)
            chord = symbol;
    }
    ASSERT_TRUE(tempo && chord);
    const int chordBefore = chord->GetPosY();
    // The drag: the mark takes its drawn place into its own hands and lands on the chord symbol's height.
    tempo->TakePlacementIntoHand();
    tempo->SetPosY(chordBefore);
    DrawPages(&score);
    EXPECT_TRUE(tempo->IsPlacedByHand());
    EXPECT_EQ(tempo->GetPosY(), chordBefore) << "the dropped mark stays";
    EXPECT_LT(chord->GetPosY(), chordBefore) << "the chord symbol moves up out of its way";
    for (const Meeting& m : Meetings(CollectPage(score.GetPage(0)))) {
        const bool named = (m.a.ink == Ink::kTempo && m.b.ink == Ink::kChordSymbol) ||
                           (m.a.ink == Ink::kChordSymbol && m.b.ink == Ink::kTempo);
        EXPECT_FALSE(named);
    }
}

// The volta dialog answered with a first ending over one bar.
class FirstEndingDialog : public HeadlessSymbolDialogs
{
public:
    explicit FirstEndingDialog(int bar) : m_bar(bar) {}
    bool EditEnding(CScEndingMsg* working, bool, int, int* from, int* to) override
    {
        *from = *to = m_bar;
        working->SetVerses(1);
        working->SetLabel(QStringLiteral("1."));
        return true;
    }

private:
    int m_bar;
};

// The chords of a bar in their order.
std::vector<CScStem*> ChordsOf(CScBar* bar)
{
    std::vector<CScStem*> chords;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* chord = qobject_cast<CScStem*>(sub); chord && !chord->IsDeleted())
            chords.push_back(chord);
    }
    return chords;
}

// New marks between the voice and the piano of a song take their room there: a volta placed with the tool
// over the voice shows over the piano as well, between the voice's words and the piano's staff, and a
// crescendo over the voice's notes goes under its words; neither runs through a word or a note.
TEST_F(EngravedMarks, NewMarksBetweenTheVoiceAndThePianoRunThroughNoWordOrNote)
{
    const struct
    {
        const char* mark;
        int staff; // the system staff whose pieces are looked at
    } cases[] = {{"volta", 1}, {"hairpin", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadFile(FixtureFile("voice-and-piano-words.musicxml")))
            << reader.GetErrorText().toStdString();
        DrawPages(&score);
        if (QLatin1String(c.mark) == QLatin1String("volta")) {
            FirstEndingDialog dialog(1);
            ScSymbolDialogs::Register(&dialog);
            CScEndingMsg tool(score.GetPage(0));
            EXPECT_NE(tool.PlaceOverBars(score.GetStaffAt(0), 1, 1), nullptr);
            ScSymbolDialogs::Reset();
        } else {
            const std::vector<CScStem*> chords = ChordsOf(score.GetStaffAt(0)->GetBarAt(1));
            ASSERT_EQ(chords.size(), 2u);
            CScCrescendoMsg hairpin;
            EXPECT_TRUE(score.CreateSpannerBetweenNotes(&hairpin, chords.front(), chords.back()));
        }
        DrawPages(&score, QStringLiteral("EngravedMarks-new-%1-between-voice-and-piano").arg(QLatin1String(c.mark)));

        CScBar* bar = score.GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(c.staff)->GetBarAt(1);
        const CMPoint origin = CScPage::GetBarOriginOnPage(bar);
        std::vector<CMRect> pieces;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* piece = qobject_cast<CScMultiBarMsgAlias*>(sub);
            if (!piece || piece->IsDeleted())
                continue;
            const CMPoint at = origin + CMPoint(piece->GetPosX(), piece->GetPosY());
            CMRect line = piece->GetBoundRect();
            line.OffsetRect(at);
            pieces.push_back(line);
            if (auto* ending = qobject_cast<CScEndingMsg*>(piece->GetOriginalMsg())) {
                CMRect label = ending->GetLabelRect();
                label.OffsetRect(at);
                pieces.push_back(label);
            }
        }
        ASSERT_FALSE(pieces.empty()) << "the staff shows no piece of the mark";
        int words = 0;
        for (const InkBox& box : CollectPage(score.GetPage(0))) {
            if (box.ink != Ink::kLyric && box.ink != Ink::kNoteHead)
                continue;
            words += box.ink == Ink::kLyric;
            for (const CMRect& part : pieces) {
                if (part.IsRectEmpty())
                    continue;
                EXPECT_FALSE(part.left() < box.rect.right() && box.rect.left() < part.right() &&
                             part.top() < box.rect.bottom() && box.rect.top() < part.bottom())
                    << "the piece (" << part.top() << ".." << part.bottom() << ") runs through the "
                    << InkName(box.ink) << " of bar " << box.bar + 1 << " (" << box.rect.top() << ".."
                    << box.rect.bottom() << ")";
            }
        }
        EXPECT_GT(words, 0);
    }
}

} // namespace

// The suite's rehearsal marks over the four notes of one bar: each stands over its own beat, level with the
// others under the page's header, where the file's other marks of its bar let it; none climbs over the one
// before it into the title.
TEST_F(EngravedMarks, RehearsalMarksAtTheBeatsOfOneBarStandLevelUnderTheTitle)
{
    CScScore score;
    CMusicXML3 reader(&score);
    const QString file = QDir(ScoresFolder()).filePath(QStringLiteral("../musicxml-suite/31a-Directions.xml"));
    ASSERT_TRUE(reader.ReadFile(file)) << reader.GetErrorText().toStdString();
    DrawPages(&score);
    CScPage* page = score.GetPage(0);
    std::vector<InkBox> marks;
    for (const InkBox& box : CollectPage(page)) {
        if (box.ink == Ink::kRehearsal)
            marks.push_back(box);
    }
    // The first staff's top line on the page, and its height.
    CScBar* first = page->GetSystemAt(0)->GetSystemStaffAt(0)->GetBarAt(0);
    const int staffHeight = 4 * first->GetLineSpace();
    const int staffTop = CScPage::GetBarOriginOnPage(first).y() - staffHeight;
    {
        QImage image(page->GetWidth() / 4 + 1, page->GetHeight() / 4 + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        dc.SetZoom(100);
        dc.SetPrintingState(true);
        page->Draw(&dc, &score);
        dc.EndPaint();
        kit::SaveTestImage(image);
    }
    ASSERT_EQ(marks.size(), 4u);
    std::sort(marks.begin(), marks.end(), [](const InkBox& a, const InkBox& b) { return a.rect.left() < b.rect.left(); });
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_LT(marks[i].rect.bottom(), staffTop) << "mark " << i + 1 << " stands in the staff";
        EXPECT_GT(marks[i].rect.top(), staffTop - 3 * staffHeight) << "mark " << i + 1 << " reaches into the header";
        EXPECT_LT(std::abs(marks[i].rect.bottom() - marks[0].rect.bottom()), marks[0].rect.Height() / 2)
            << "mark " << i + 1 << " is stacked over the others";
    }
}

// The suite's words set after the last note of a bar start at its bar line: in the last bar of the system
// they ran on past the staff's end, over the margin and off the paper. Every text ends where the staff does,
// at the latest.
TEST_F(EngravedMarks, WordsAfterTheLastNoteOfASystemEndWhereItsStaffEnds)
{
    CScScore score;
    CMusicXML3 reader(&score);
    const QString file =
        QDir(ScoresFolder()).filePath(QStringLiteral("../musicxml-suite/32b-Articulations-Texts.xml"));
    ASSERT_TRUE(reader.ReadFile(file)) << reader.GetErrorText().toStdString();
    DrawPages(&score);
    int words = 0;
    for (int p = 0; p < score.GetPageCount(); ++p) {
        CScPage* page = score.GetPage(p);
        for (CScSystem* system = page->GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
            for (int s = 0; s < system->GetSystemStaffCount(); ++s) {
                CScSystemStaff* staff = system->GetSystemStaffAt(s);
                CScBar* last = staff && staff->GetBarCount() > 0 ? staff->GetBarAt(staff->GetBarCount() - 1) : nullptr;
                if (!last)
                    continue;
                const int staffEnd = CScPage::GetBarOriginOnPage(last).x() + last->GetBarRealWidth();
                std::vector<InkBox> boxes;
                for (int b = 0; b < staff->GetBarCount(); ++b)
                    CollectBar(&boxes, staff->GetBarAt(b));
                for (const InkBox& box : boxes) {
                    if (box.ink != Ink::kText)
                        continue;
                    ++words;
                    EXPECT_LE(box.rect.right(), staffEnd) << "a text of bar " << box.bar + 1 << " runs past the staff";
                    EXPECT_GE(box.rect.left(), CScPage::GetBarOriginOnPage(staff->GetBarAt(0)).x())
                        << "a text of bar " << box.bar + 1 << " stands before the staff";
                }
            }
        }
    }
    EXPECT_EQ(words, 7);
}

// The syllables of a word sung on short notes stood so close that the mark placement left their hyphen out
// ("jun ger" for "jun-ger" in the Brahms): a file's columns were spaced before its hyphens stood between the
// syllables. Every hyphen of the corpus's songs is drawn.
TEST_F(EngravedMarks, EveryHyphenOfACorpusSongHasRoomBetweenItsSyllables)
{
    const QStringList names =
        QDir(ScoresFolder()).entryList({QStringLiteral("*.musicxml")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << ScoresFolder().toStdString();
    int hyphens = 0;
    for (const QString& name : names) {
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadFile(QDir(ScoresFolder()).filePath(name))) << name.toStdString();
        DrawPages(&score);
        for (int s = 0; s < score.GetStaffCount(); ++s) {
            for (int b = 0; b < score.GetStaffAt(s)->GetBarCount(); ++b) {
                CScBar* bar = score.GetStaffAt(s)->GetBarAt(b);
                for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    auto* lyric = qobject_cast<CScLyricMsg*>(sub);
                    if (!lyric || lyric->IsDeleted() || !lyric->IsHyphen())
                        continue;
                    ++hyphens;
                    EXPECT_FALSE(lyric->IsCrowdedOut())
                        << name.toStdString() << ": the hyphen of bar " << b + 1 << " (verse " << lyric->GetVerse() + 1
                        << ") is left out";
                }
            }
        }
    }
    EXPECT_GT(hyphens, 100);
}
