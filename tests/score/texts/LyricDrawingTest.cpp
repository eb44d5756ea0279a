#include "foundation/core/Colors.h"
#include "kit/HeadlessHost.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/notes/CScRest.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/texts/CScLyricMsg.h"
#include "foundation/shortkeys/CShortKeyPress.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <memory>

namespace {

class LyricDrawingTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Voice")}, 2);
        ASSERT_TRUE(m_score);
        m_bar = m_score->GetStaffAt(0)->GetBarAt(0);
        ASSERT_TRUE(m_bar && m_bar->GetSuperSystemStaff());
    }

    CScLyricMsg* AddSyllable(CScBar* bar, const QString& text, short verse, int x, int y)
    {
        auto* lyric = new CScLyricMsg(bar);
        lyric->SetTextRun(QStringLiteral("Liberation Sans"), 12, 0, CMColorRef(0, 0, 0), text);
        lyric->SetVerse(verse);
        lyric->SetPosX(x);
        lyric->SetPosY(y);
        bar->AddSubObject(lyric);
        return lyric;
    }

    CScStem* AddChord(CScBar* bar, int time)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(4, 0);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(30);
        head->SetMIDIKey(60);
        chord->InsertNoteHead(head);
        return chord;
    }

    std::unique_ptr<CScScore> m_score;
    CScBar* m_bar = nullptr;
};

// Drawn at its anchor (the canvas middle), a syllable's ink is centred on it and sits on the baseline.
QImage DrawCentred(CScLyricMsg* lyric, int zoom, CScScore* score, int size)
{
    kit::Canvas canvas(size, size);
    canvas.DC()->SetZoom(zoom);
    const int middle = size / 2 * 4 * 100 / zoom;
    canvas.DC()->OffsetWindowOrg(CMPoint(middle, middle));
    lyric->Draw(canvas.DC(), score);
    return canvas.Finish();
}

} // namespace

// A verse's line is the y of its first syllable in the system staff; a verse without one has none.
TEST_F(LyricDrawingTest, AVersesLineIsItsFirstSyllables)
{
    AddSyllable(m_bar, QStringLiteral("Hal"), 0, 100, 150);
    AddSyllable(m_bar, QStringLiteral("lo"), 0, 300, 320);
    AddSyllable(m_bar, QStringLiteral("Hey"), 1, 100, 250);
    CScSystemStaff* shown = m_bar->GetSuperSystemStaff();
    EXPECT_EQ(shown->GetVerseLineY(0), 150);
    EXPECT_EQ(shown->GetVerseLineY(1), 250);
    EXPECT_EQ(shown->GetVerseLineY(5), CScSystemStaff::kNoVerseLine);
}

// A syllable is inked centred on its anchor, on its baseline, in its colour, and in the selection colour
// when selected; at 400 % it is four times as wide. A character range lies inside the text.
TEST_F(LyricDrawingTest, ASyllableIsDrawnCentredOnItsAnchor)
{
    CScLyricMsg* lyric = AddSyllable(m_bar, QStringLiteral("Hallelujah"), 0, 100, 150);
    const CMRect bound = lyric->GetBoundRect();
    ASSERT_GT(bound.Width(), 0);
    EXPECT_NEAR(bound.left() + bound.right(), 0, 2);
    EXPECT_LT(bound.top(), 0);
    const CMRect range = lyric->GetCharRangeRect(0, 2);
    EXPECT_EQ(range.left(), bound.left());
    EXPECT_GT(range.right(), range.left());
    EXPECT_LT(range.right(), bound.right() - bound.Width() / 2);

    QRect small;
    for (const int zoom : {100, 400}) {
        const int size = zoom == 100 ? 300 : 1000;
        const QImage image = DrawCentred(lyric, zoom, nullptr, size);
        kit::SaveTestImage(image, QStringLiteral("%1").arg(zoom));
        const QRect ink = kit::InkBounds(image);
        ASSERT_FALSE(ink.isNull()) << zoom;
        EXPECT_NEAR(ink.center().x(), size / 2, 2 * zoom / 100) << zoom;
        EXPECT_LE(ink.bottom(), size / 2 + 4 * zoom / 100) << zoom;
        EXPECT_LT(ink.top(), size / 2) << zoom;
        if (zoom == 100)
            small = ink;
        else
            EXPECT_NEAR(ink.width(), small.width() * 4, small.width() / 4 + 4);
    }
    lyric->SetSelected(true);
    // At 200 % the strokes are wide enough to hold pixels of the full colour, not only its antialiased edge.
    const QImage marked = DrawCentred(lyric, 200, m_score.get(), 600);
    kit::SaveTestImage(marked, QStringLiteral("selected"));
    EXPECT_GT(kit::ColourCount(marked, gColorSelection.GetRGB()), 10);
    EXPECT_EQ(kit::ColourCount(marked, qRgb(0, 0, 0)), 0);
    lyric->SetSelected(false);
    lyric->SetUnDrawed(true);
    EXPECT_EQ(kit::InkCount(DrawCentred(lyric, 100, m_score.get(), 300)), 0);
}

// Shown anchors point a syllable to its chord. A chord or a hyphen deleted from the bar stays there only for
// an undo: the syllable is sung on the chords that are left, the word no longer goes on over the deleted
// hyphen, and the syllable still draws.
TEST_F(LyricDrawingTest, AnchorsPointToTheChordsLeftInTheBar)
{
    QVector<CScStem*> chords;
    for (int i = 0; i < 2; ++i) {
        auto* chord = new CScStem(m_bar);
        chord->SetTimePosition(i * 480);
        chord->SetNoteDuration(4, 0);
        m_bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(30);
        head->SetMIDIKey(60);
        chord->InsertNoteHead(head);
        chords.append(chord);
    }
    ASSERT_NE(chords[0]->GetPosX(), chords[1]->GetPosX());
    CScLyricMsg* lyric = AddSyllable(m_bar, QStringLiteral("Hal"), 0, chords[0]->GetPosX(), 150);
    CScLyricMsg* hyphen =
        AddSyllable(m_bar, QStringLiteral("-"), 0, (chords[0]->GetPosX() + chords[1]->GetPosX()) / 2, 150);
    ASSERT_EQ(lyric->GetNoteList(), QVector<CScBaseNote*>({chords[0]}));
    ASSERT_EQ(lyric->GetFollowingHyphen(), hyphen);

    // Shown anchors point from the syllable up to its chord: ink above the text, none without them.
    const auto inkAbove = [&](CScLyricMsg* drawn) {
        const QImage image = DrawCentred(drawn, 100, m_score.get(), 300);
        return kit::InkCount(image, QRect(0, 0, 300, 150 - 12));
    };
    const bool shown = CScScore::IsLyricAnchorsVisible();
    CScScore::SetLyricAnchorsVisible(false);
    EXPECT_EQ(inkAbove(lyric), 0);
    CScScore::SetLyricAnchorsVisible(true);
    EXPECT_GT(inkAbove(lyric), 5);
    // A lone hyphen is sung on nothing.
    EXPECT_EQ(inkAbove(hyphen), 0);
    CScScore::SetLyricAnchorsVisible(shown);

    chords[0]->Delete(false);
    hyphen->Delete(false);
    EXPECT_EQ(lyric->GetNoteList(), QVector<CScBaseNote*>({chords[1]}));
    EXPECT_EQ(lyric->GetFollowingHyphen(), nullptr);
    EXPECT_GT(kit::InkCount(DrawCentred(lyric, 100, m_score.get(), 300)), 0);
}

// Every syllable of a verse stands on the verse's line, the y of its first syllable in the system staff;
// moving the line moves them all, and another verse keeps its own.
TEST_F(LyricDrawingTest, ASyllableStandsOnItsVersesLine)
{
    CScLyricMsg* first = AddSyllable(m_bar, QStringLiteral("Hal"), 0, 100, 150);
    CScLyricMsg* later = AddSyllable(m_bar, QStringLiteral("lo"), 0, 300, 320);
    CScLyricMsg* other = AddSyllable(m_bar, QStringLiteral("Hey"), 1, 100, 250);
    EXPECT_EQ(later->GetPosY(), 150);
    EXPECT_EQ(later->GetAbsolutePos().y(), first->GetAbsolutePos().y());
    EXPECT_EQ(other->GetPosY(), 250);
    m_bar->GetSuperSystemStaff()->SetLyricVersePos(0, 400);
    EXPECT_EQ(first->GetPosY(), 400);
    EXPECT_EQ(later->GetPosY(), 400);
    EXPECT_EQ(other->GetPosY(), 250);
    // Out of a system staff a syllable keeps its own y.
    CScLyricMsg loose;
    loose.SetPosY(77);
    EXPECT_EQ(loose.GetPosY(), 77);
}

// At 150 % a syllable is painted half as large again about its anchor; its rectangle (and so what a click
// hits) stays that of 100 %, but what is repainted holds all that was painted.
TEST_F(LyricDrawingTest, ASyllableOverItsFullSizeIsPaintedInsideItsRepaintArea)
{
    CScLyricMsg* lyric = AddSyllable(m_bar, QStringLiteral("Hallelujah"), 0, 100, 150);
    const CMRect atFull = lyric->GetBoundRect();
    const QRect full = kit::InkBounds(DrawCentred(lyric, 100, nullptr, 300));
    lyric->SetSizePercent(150);
    const QImage image = DrawCentred(lyric, 100, m_score.get(), 300);
    kit::SaveTestImage(image, QStringLiteral("150"));
    const QRect large = kit::InkBounds(image);
    ASSERT_FALSE(large.isNull());
    EXPECT_NEAR(large.width(), full.width() * 3 / 2, 6);
    EXPECT_NEAR(large.center().x(), 150, 3);
    EXPECT_EQ(lyric->GetBoundRect(), atFull);
    // Model units are a quarter pixel at 100 %; the anchor is the canvas middle.
    const CMRect cached = lyric->GetCachedRect();
    const QRect repainted(QPoint(150 + cached.left() / 4, 150 + cached.top() / 4),
                          QPoint(150 + cached.right() / 4, 150 + cached.bottom() / 4));
    EXPECT_TRUE(repainted.contains(large)) << repainted.left() << " " << repainted.right() << " ink "
                                           << large.left() << " " << large.right();
}

// Hyphens of one verse on successive chords form a run: its first member's rectangle reaches to the end of
// the last one, and repainting any member repaints the first too. A hyphen of an old file joins no run.
TEST_F(LyricDrawingTest, TheFirstHyphenOfARunCoversTheRunAndIsRepaintedWithIt)
{
    QVector<CScLyricMsg*> hyphens;
    for (int i = 0; i < 3; ++i) {
        AddChord(m_bar, 480 * i);
        CScLyricMsg* hyphen = AddSyllable(m_bar, QStringLiteral("-"), 0, 0, 150);
        hyphen->SetTimePosition(480 * i);
        hyphens.append(hyphen);
    }
    ASSERT_EQ(hyphens[2]->GetFirstHyphen(), hyphens[0]);
    const int span = hyphens[2]->GetAbsolutePos().x() - hyphens[0]->GetAbsolutePos().x();
    ASSERT_GT(span, 0);
    const CMRect own = hyphens[0]->GetTextRect();
    EXPECT_EQ(hyphens[0]->GetBoundRect().left(), own.left());
    EXPECT_EQ(hyphens[0]->GetBoundRect().right(), span + hyphens[2]->GetTextRect().right());
    EXPECT_EQ(hyphens[1]->GetBoundRect(), hyphens[1]->GetTextRect());

    m_score->SetAbleToRefresh(true);
    m_score->SetRefreshRect(nullptr);
    hyphens[2]->Invalidate();
    CMRect firstOnPages = hyphens[0]->GetBoundRect();
    firstOnPages.OffsetRect(GetPositionOnPages(hyphens[0]));
    EXPECT_TRUE(m_score->GetRefreshRect().contains(firstOnPages));

    // A rubber band around the first hyphen alone takes it; the run its rectangle covers does not count.
    CMRect band = own;
    band.InflateRect(2, 2);
    hyphens[0]->IntersectsRect(band);
    EXPECT_TRUE(m_score->GetSelect()->IsObjectSelected(hyphens[0]));
    EXPECT_FALSE(m_score->GetSelect()->IsObjectSelected(hyphens[1]));
    m_score->GetSelect()->ClearSelection(false);

    hyphens[0]->SetOlded(true);
    EXPECT_EQ(hyphens[0]->GetBoundRect(), hyphens[0]->GetTextRect());
}

// The chords a word is sung on: for each syllable the chord nearest the middle of the text not yet taken,
// the last one again when none is left, in the order of the chords. The list is kept until the lyric's kind
// changes; a bar whose only note is a rest gives none.
TEST_F(LyricDrawingTest, AWordTakesTheChordsNearestItsMiddleAndKeepsThemUntilItsKindChanges)
{
    CScStem* left = AddChord(m_bar, 0);
    CScStem* right = AddChord(m_bar, 960);
    CScLyricMsg* word = AddSyllable(m_bar, QStringLiteral("Hal-le-lu"), 0, right->GetPosX() - 20, 150);
    word->SetLyricType(1);
    ASSERT_EQ(word->GetSyllableCount(), 3);
    EXPECT_EQ(word->GetNoteList(), QVector<CScBaseNote*>({left, left, right}));
    word->SetLyricType(0);
    EXPECT_EQ(word->GetNoteList(), QVector<CScBaseNote*>({right}));

    // A piece of blanks between two hyphens is a syllable of its own: the word holds on over one more chord,
    // and that syllable has its centre between its neighbours.
    CScStem* middle = AddChord(m_bar, 480);
    CScLyricMsg* held = AddSyllable(m_bar, QStringLiteral("glo - - ry"), 1, middle->GetPosX(), 150);
    held->SetLyricType(1);
    ASSERT_EQ(held->GetSyllables(), QStringList({"glo", "", "ry"}));
    QVector<CScBaseNote*> sung = held->GetNoteList();
    std::sort(sung.begin(), sung.end());
    QVector<CScBaseNote*> chords({left, middle, right});
    std::sort(chords.begin(), chords.end());
    EXPECT_EQ(sung, chords);
    QVector<int> centres;
    held->GetSyllableCenters(&centres);
    ASSERT_EQ(centres.size(), 3);
    EXPECT_LT(centres[0], centres[1]);
    EXPECT_LT(centres[1], centres[2]);

    CScBar* restOnly = m_score->GetStaffAt(0)->GetBarAt(1);
    auto* rest = new CScRest(restOnly);
    restOnly->AddSubObject(rest);
    CScLyricMsg* ah = AddSyllable(restOnly, QStringLiteral("Ah"), 0, 100, 150);
    EXPECT_TRUE(ah->GetNoteList().isEmpty());
}

namespace {

class CursorHost : public HeadlessScEditorHost
{
public:
    void SetBusyCursor(int shape) override { cursor = shape; }
    int cursor = -1;
};

} // namespace

// A syllable takes the press anywhere in its words' rectangle, the gap between two words and the air over a
// lone hyphen included, as large as it is painted; nothing hidden under the lyric editor takes it.
TEST_F(LyricDrawingTest, TheWordsAreHitInTheirRectangleAsLargeAsTheyArePainted)
{
    CScLyricMsg* words = AddSyllable(m_bar, QStringLiteral("la   la"), 0, 200, 150);
    CScLyricMsg* hyphen = AddSyllable(m_bar, QStringLiteral("-"), 0, 400, 150);
    const CMRect text = words->GetTextRect();
    ASSERT_FALSE(text.IsRectEmpty());
    const CMRect dash = hyphen->GetTextRect();
    ASSERT_FALSE(dash.IsRectEmpty());
    struct Case
    {
        const char* what;
        CScLyricMsg* lyric;
        int percent;
        QPoint at;
        short part;
    };
    const Case cases[] = {
        {"between the words", words, 100, QPoint(0, text.top() / 2), 0},
        {"on the edge", words, 100, QPoint(text.right(), text.bottom()), 0},
        {"beside the words", words, 100, QPoint(text.right() + 3, 0), -1},
        {"over the hyphen", hyphen, 100, QPoint(0, dash.top() + 1), 0},
        {"out at twice the size", words, 200, QPoint(text.right() * 3 / 2, 0), 0},
        {"out at full size", words, 100, QPoint(text.right() * 3 / 2, 0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.lyric->SetSizePercent(static_cast<short>(c.percent));
        QPoint at = c.at;
        EXPECT_EQ(c.lyric->HitPart(nullptr, &at), c.part);
    }
    words->SetSizePercent(100);
    words->SetUnDrawed(true);
    QPoint middle(0, text.top() / 2);
    EXPECT_EQ(words->HitPart(nullptr, &middle), -1) << "under the lyric editor";
}

// The cursor over a syllable tells what a drag does: along its verse line, with Ctrl onto any line; while
// lyrics are entered it is the text beam.
TEST_F(LyricDrawingTest, TheCursorOverASyllableShowsWhereADragTakesIt)
{
    CursorHost host;
    ScEditorHost::Register(&host);
    CScLyricMsg* lyric = AddSyllable(m_bar, QStringLiteral("lo"), 0, 200, 150);
    QPoint on(0, lyric->GetTextRect().top() / 2);
    EXPECT_TRUE(lyric->SetMouseCursor(nullptr, &on, 0));
    EXPECT_EQ(host.cursor, 6);
    EXPECT_EQ(lyric->GetHitPartID(), 0);
    EXPECT_TRUE(lyric->SetMouseCursor(nullptr, &on, CShortKeyPress::kControl));
    EXPECT_EQ(host.cursor, 9);

    host.cursor = -1;
    QPoint away(lyric->GetTextRect().right() + 200, 0);
    EXPECT_FALSE(lyric->SetMouseCursor(nullptr, &away, 0));
    EXPECT_EQ(host.cursor, -1);
    EXPECT_EQ(lyric->GetHitPartID(), -1);

    m_score->GetEdit()->SetEditObject(lyric);
    EXPECT_TRUE(lyric->SetMouseCursor(nullptr, &away, 0));
    EXPECT_EQ(host.cursor, 4);
    m_score->GetEdit()->SetEditObject(nullptr);
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
}
