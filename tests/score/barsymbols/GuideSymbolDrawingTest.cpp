#include "../barattributes/SignatureDrawing.h"
#include "GuideSymbolsFixture.h"

#include "foundation/core/Colors.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScRepeatMsg.h"
#include "score/barsymbols/CScSerialTempoMsg.h"
#include "score/services/ScPreferenceStates.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/selection/CScSelect.h"
#include "score/fonts/CScKayFontCode.h"
#include "foundation/draw/CMFont.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"

#include <QDir>

#include <functional>
#include <memory>

namespace {

class GuideSymbolDrawingTest : public GuideSymbolsTest
{
protected:
    void SetUp() override
    {
        GuideSymbolsTest::SetUp();
        PrepareMusicDrawing();
    }

    // One model unit to a pixel, the alias's origin at device (200, 300).
    struct Drawn
    {
        QImage image;
        int ink = 0;
        int selectionInk = 0;
    };
    Drawn DrawAlias(CScObject* alias, bool printing)
    {
        kit::Canvas canvas(900, 420);
        canvas.dc.SetZoom(400);
        canvas.dc.SetViewportOrg(200, 300);
        canvas.dc.SetPrintingState(printing);
        alias->Draw(&canvas.dc, &score);
        Drawn drawn;
        drawn.image = canvas.Finish();
        drawn.ink = kit::InkCount(drawn.image);
        drawn.selectionInk = kit::ColourCount(drawn.image, gColorSelection.rgb());
        return drawn;
    }
};

struct KindRow
{
    const char* name;
    std::function<CScGuideMsg*()> make;
};

TEST_F(GuideSymbolDrawingTest, EveryKindDrawsItsAliasAndASelectedOneInTheSelectionColourOnlyOnTheScreen)
{
    score.GetHeadView()->SetViewFlag0(true);
    CScTempoMsg tempoPattern;
    tempoPattern.SetLabel(CMString("Allegro"));
    tempoPattern.SetLabelVisible(true);
    tempoPattern.SetPlayValue(132);
    tempoPattern.SetTempoValueString(CMString("132"));
    CScCodaMsg codaPattern;
    codaPattern.SetCodaKind(CScCodaMsg::kDalSegno);
    codaPattern.SetLabelStr(CMString("D.S. al Coda"));
    CScRehearsalMark markPattern;
    markPattern.SetText(QStringLiteral("B"), false);
    const KindRow rows[] = {
        {"tempo", [&]() {
             tempoPattern.AddToColumn(Bar(0, 1), nullptr, &score);
             return qobject_cast<CScGuideMsg*>(Column(1)->FindSubObject(ScKind::kTempo));
         }},
        {"jump", [&]() { return codaPattern.AddToColumn(Bar(0, 2)); }},
        {"rehearsal", [&]() { return markPattern.AddToColumn(Bar(0, 3)); }},
        {"bar number", [&]() {
             score.GetHeadView()->SetViewValue(4);
             score.UpdateBarNumberMsgs();
             return qobject_cast<CScGuideMsg*>(Column(4)->FindSubObject(ScKind::kBarNumber));
         }},
        {"multi-bar rest", [&]() {
             Column(8)->MakeLongRest(3, true);
             return static_cast<CScGuideMsg*>(Column(8)->GetLongRest());
         }},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.name);
        CScGuideMsg* symbol = row.make();
        ASSERT_NE(symbol, nullptr);
        CScGuideMsgAlias* alias = symbol->FindAliasIn(Bar(0, symbol->GetColumn()->GetBarIndex()));
        ASSERT_NE(alias, nullptr);
        const Drawn plain = DrawAlias(alias, false);
        kit::SaveTestImage(plain.image, QString::fromLatin1(row.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        EXPECT_GT(plain.ink, 30);
        EXPECT_EQ(plain.selectionInk, 0);
        EXPECT_FALSE(alias->GetBoundRect().IsRectEmpty());
        alias->SetSelected(true);
        const Drawn selected = DrawAlias(alias, false);
        EXPECT_GT(selected.selectionInk, 0);
        const Drawn printed = DrawAlias(alias, true);
        EXPECT_EQ(printed.selectionInk, 0);
        EXPECT_GT(printed.ink, 30);
        alias->SetSelected(false);
        symbol->SetUnDrawed(true);
        EXPECT_EQ(DrawAlias(alias, false).ink, 0) << "an undrawn symbol acts but shows nothing";
    }
}

// A jump mark's symbol kinds 1, 2 and 3 are the coda sign, its second form and the segno: the font table's jump
// signs 0, 1 and 2. Each is compared with its glyph written straight into the same font at the same size.
TEST_F(GuideSymbolDrawingTest, AJumpMarkDrawsTheSignOfItsSymbolKind)
{
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const struct
    {
        short symbolKind;
        int sign;
    } rows[] = {{1, 0}, {2, 1}, {3, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.symbolKind);
        const int column = 4 + row.symbolKind;
        auto* mark = Add<CScCodaMsg>(column);
        mark->SetCodaKind(row.symbolKind == 3 ? CScCodaMsg::kSegno : CScCodaMsg::kCoda);
        mark->SetSymbolKind(row.symbolKind);
        mark->SetSymbolBased(true);
        CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, column));
        ASSERT_NE(alias, nullptr);
        const QRect drawn = kit::InkBounds(DrawAlias(alias, true).image);

        kit::Canvas canvas(900, 420);
        canvas.dc.SetZoom(400);
        canvas.dc.SetViewportOrg(200, 300);
        CMFont music;
        music.SetFontForDC(table->GetMusicFontName(), 4 * 24, &canvas.dc, 0);
        canvas.dc.SelectFont(&music);
        canvas.dc.TextOut(0, 0, CMString(QString(table->GetJumpSign(row.sign))));
        const QRect expected = kit::InkBounds(canvas.Finish());
        ASSERT_FALSE(expected.isNull());
        EXPECT_NEAR(drawn.width(), expected.width(), 2);
        EXPECT_NEAR(drawn.height(), expected.height(), 2);
    }
}

// What the property window sends to a selected jump mark's alias changes what the mark paints.
TEST_F(GuideSymbolDrawingTest, AJumpMarksSizeLetterSpacingAndShiftChangeWhatItPaints)
{
    struct Spacing
    {
        qint32 mode;
        double value;
    };
    struct Row
    {
        const char* name;
        std::function<void(CScGuideMsgAlias*)> send;
        std::function<void(const QRect& plain, const QRect& changed)> check;
    };
    const Row rows[] = {
        {"size 50 %",
         [](CScGuideMsgAlias* alias) {
             qint32 percent = 50;
             alias->SetAttribute(MakeActionCode("SymZ"), 0, &percent);
         },
         [](const QRect& plain, const QRect& changed) {
             EXPECT_NEAR(changed.width(), plain.width() / 2, plain.width() / 8);
             EXPECT_NEAR(changed.height(), plain.height() / 2, plain.height() / 5);
         }},
        {"letter spacing 2",
         [](CScGuideMsgAlias* alias) {
             int space = 2;
             alias->SetAttribute(MakeActionCode("HSpc"), 0, &space);
         },
         // Three gaps of twice the label's 16 points.
         [](const QRect& plain, const QRect& changed) { EXPECT_NEAR(changed.width() - plain.width(), 96, 8); }},
        {"shift 0.5 stepped",
         [](CScGuideMsgAlias* alias) {
             Spacing spacing{1, 0.5};
             alias->SetAttribute(MakeActionCode("VSpc"), 0, &spacing);
         },
         // Stepped, a half becomes three times the size: 48 units lower, as wide as before.
         [](const QRect& plain, const QRect& changed) {
             EXPECT_NEAR(changed.top() - plain.top(), 48, 2);
             EXPECT_EQ(changed.width(), plain.width());
         }},
    };
    int column = 2;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* mark = Add<CScCodaMsg>(column);
        mark->SetCodaKind(CScCodaMsg::kDaCapo);
        mark->SetLabelStr(CMString("Fine"));
        mark->SetSymbolKind(0);
        mark->SetFontSize(16);
        CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, column));
        ASSERT_NE(alias, nullptr);
        const QRect plain = kit::InkBounds(DrawAlias(alias, true).image);
        ASSERT_FALSE(plain.isNull());
        row.send(alias);
        const QRect changed = kit::InkBounds(DrawAlias(alias, true).image);
        ASSERT_FALSE(changed.isNull());
        row.check(plain, changed);
        column += 2;
    }
}

TEST_F(GuideSymbolDrawingTest, ATempoMarkTakesTheSizeThePropertyWindowSendsItsAlias)
{
    auto* tempo = Add<CScTempoMsg>(4);
    tempo->SetLabel(CMString("Allegro"));
    tempo->SetLabelVisible(true);
    CScGuideMsgAlias* alias = tempo->FindAliasIn(Bar(0, 4));
    ASSERT_NE(alias, nullptr);
    const QRect plain = kit::InkBounds(DrawAlias(alias, true).image);
    ASSERT_FALSE(plain.isNull());
    qint32 percent = 50;
    alias->SetAttribute(MakeActionCode("SymZ"), 0, &percent);
    EXPECT_EQ(tempo->GetSizePercent(), 50);
    const QRect changed = kit::InkBounds(DrawAlias(alias, true).image);
    EXPECT_NEAR(changed.width(), plain.width() / 2, plain.width() / 6);
    // The other text codes are kept for the page, each a plain store.
    int space = -3;
    alias->SetAttribute(MakeActionCode("HSpc"), 0, &space);
    qint32 adjust = 2;
    alias->SetAttribute(MakeActionCode("Alig"), 0, &adjust);
    struct
    {
        qint32 mode;
        double value;
    } shift{1, 1.5};
    alias->SetAttribute(MakeActionCode("VSpc"), 0, &shift);
    EXPECT_EQ(tempo->GetHSpace(), -3);
    EXPECT_EQ(tempo->GetLineAdjust(), 2);
    EXPECT_TRUE(tempo->GetVSpaceMode());
    EXPECT_DOUBLE_EQ(tempo->GetVSpace(), 1.5);
}

// The letter spacing and the shift the text page gives a tempo mark were stored and changed nothing on the
// screen: the label is set letter by letter, the value text too, and the shift moves the label and the
// metronome symbol down together.
TEST_F(GuideSymbolDrawingTest, ATempoMarkDrawsItsLetterSpacingAndShift)
{
    auto* tempo = Add<CScTempoMsg>(4);
    tempo->SetLabel(CMString("Allegro"));
    tempo->SetLabelVisible(true);
    tempo->SetTempoValueString(CMString("120"));
    CScGuideMsgAlias* alias = tempo->FindAliasIn(Bar(0, 4));
    ASSERT_NE(alias, nullptr);
    auto measure = [&](int hspace, double vspace, bool stepped, CMRect* label, CMRect* symbol) {
        tempo->SetHSpace(hspace);
        tempo->SetVSpace(vspace);
        tempo->SetVSpaceMode(stepped);
        tempo->ResetCachedRect();
        ASSERT_FALSE(tempo->GetAliasRect(alias).IsRectEmpty());
        *label = tempo->GetLabelRect();
        *symbol = tempo->GetSymbolRect();
        ASSERT_FALSE(label->IsRectEmpty());
        ASSERT_FALSE(symbol->IsRectEmpty());
    };
    CMRect label0, symbol0;
    measure(0, 0, false, &label0, &symbol0);
    const int size = tempo->GetFontSize();

    // Seven letters, six gaps of the label size × 3 more; the value's three letters two gaps of 30 more.
    CMRect label, symbol;
    measure(3, 0, false, &label, &symbol);
    EXPECT_GE(label.Width() - label0.Width(), 6 * 3 * size);
    EXPECT_GE(symbol.Width() - symbol0.Width(), 2 * 30);
    EXPECT_EQ(label.top(), label0.top());
    measure(-2, 0, false, &label, &symbol);
    EXPECT_LT(label.Width(), label0.Width());
    EXPECT_LT(symbol.Width(), symbol0.Width());

    const struct
    {
        double value;
        bool stepped;
        int factor;
    } shifts[] = {{1, false, 1}, {1.2, true, 7}, {0.4, true, 0}, {2, false, 2}};
    for (const auto& row : shifts) {
        SCOPED_TRACE(row.value);
        measure(0, row.value, row.stepped, &label, &symbol);
        EXPECT_EQ(label.top() - label0.top(), row.factor * size);
        EXPECT_EQ(symbol.top() - symbol0.top(), row.factor * size) << "the symbol follows the label down";
        EXPECT_FLOAT_EQ(static_cast<float>(tempo->GetVSpace()), static_cast<float>(row.value))
            << "the stored shift stays";
    }
}

TEST_F(GuideSymbolDrawingTest, TheShiftOfAJumpMarkStepsWhenItsModeIsSet)
{
    const struct
    {
        bool mode;
        double value;
        double factor;
    } rows[] = {{true, 0.4, 0}, {true, 0.5, 3}, {true, 1.2, 7}, {true, 2, 10}, {true, -1, -1}, {false, 1.2, 1.2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        CScCodaMsg mark;
        mark.SetVSpaceMode(row.mode);
        mark.SetVSpace(row.value);
        EXPECT_NEAR(mark.GetShiftFactor(), row.factor, 1e-6);
    }
}

// A "Jump To" steers playback only: it shows while the score is edited on the screen, not on paper nor in a
// picture made outside the editor's layout; a D.C. shows everywhere.
TEST_F(GuideSymbolDrawingTest, AJumpToMarkShowsOnlyOnTheEditingScreen)
{
    struct Row
    {
        const char* name;
        unsigned char kind;
        int mode;
        bool printing;
        bool drawn;
    };
    const Row rows[] = {
        {"jump to, editing on the screen", CScCodaMsg::kNumberedCoda, ApplicationMode::kNotation, false, true},
        {"jump to, scan layout on the screen", CScCodaMsg::kNumberedCoda, ApplicationMode::kScan, false, true},
        {"jump to, printed", CScCodaMsg::kNumberedCoda, ApplicationMode::kNotation, true, false},
        {"jump to, no editor layout", CScCodaMsg::kNumberedCoda, ApplicationMode::kNone, false, false},
        {"D.C., no editor layout", CScCodaMsg::kDaCapo, ApplicationMode::kNone, false, true},
        {"D.C., printed", CScCodaMsg::kDaCapo, ApplicationMode::kNotation, true, true},
    };
    auto* mark = Add<CScCodaMsg>(5);
    mark->SetLabelStr(CMString("Jump To"));
    CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, 5));
    ASSERT_NE(alias, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mark->SetCodaKind(row.kind);
        ApplicationMode::Set(static_cast<ApplicationMode::Mode>(row.mode));
        const Drawn drawn = DrawAlias(alias, row.printing);
        if (row.drawn)
            EXPECT_GT(drawn.ink, 30);
        else
            EXPECT_EQ(drawn.ink, 0);
    }
}

// A sign with its label beside it: the label is the second part the user drags apart, the sign the mark.
TEST_F(GuideSymbolDrawingTest, ASignBasedJumpMarksLabelTakesThePressOfItsSecondPart)
{
    auto* mark = Add<CScCodaMsg>(6);
    mark->SetCodaKind(CScCodaMsg::kCoda);
    mark->SetSymbolKind(1);
    mark->SetSymbolBased(true);
    mark->SetLabelStr(CMString("Coda"));
    mark->SetLeft(40);
    CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, 6));
    ASSERT_NE(alias, nullptr);
    const QImage image = DrawAlias(alias, true).image;
    const QRect ink = kit::InkBounds(image);
    ASSERT_FALSE(ink.isNull());
    // The sign's ink ends where the gap of 48 units before the label begins.
    int gapStart = -1;
    for (int x = ink.left(); x <= ink.right() && gapStart < 0; ++x) {
        bool blank = true;
        for (int y = ink.top(); y <= ink.bottom() && blank; ++y)
            blank = qGray(image.pixel(x, y)) >= 128;
        if (blank)
            gapStart = x;
    }
    ASSERT_GT(gapStart, ink.left());
    auto hitAt = [&](int deviceX) {
        QPoint at(deviceX - 200, (ink.top() + ink.bottom()) / 2 - 300);
        return alias->HitPart(nullptr, &at);
    };
    EXPECT_EQ(hitAt((ink.left() + gapStart) / 2), 0) << "the sign";
    EXPECT_EQ(hitAt(ink.right() - 4), 1) << "the label";
    QPoint far(ink.left() - 30 - 200, ink.bottom() + 30 - 300);
    EXPECT_EQ(alias->HitPart(nullptr, &far), -1);
}

// The user dragged the sign away from the label; the property window then changes what the mark shows: the
// old distance belonged to the old parts, and the sign comes back beside the label. The jump settings leave it.
TEST_F(GuideSymbolDrawingTest, ChangingWhatAJumpMarkShowsPutsItsSecondPartBackBesideTheMainPart)
{
    const CMString label("To Coda");
    qint32 kind = CScCodaMsg::kToCoda;
    qint32 symbol = 2;
    unsigned char flag = 1;
    qint32 count = 3;
    struct Row
    {
        const char* name;
        int code;
        void* data;
        bool reset;
    };
    const Row rows[] = {{"CoTE", MakeActionCode("CoTE"), const_cast<CMString*>(&label), true},
                        {"CoPM", MakeActionCode("CoPM"), &kind, true},
                        {"CoSy", MakeActionCode("CoSy"), &symbol, true},
                        {"CoSB", MakeActionCode("CoSB"), &flag, true},
                        {"CoCo", MakeActionCode("CoCo"), &count, false},
                        {"CoTB", MakeActionCode("CoTB"), &count, false}};
    int column = 3;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* mark = Add<CScCodaMsg>(column++);
        mark->SetCodaKind(CScCodaMsg::kDaCapo);
        mark->SetLabelStr(CMString("D.C."));
        mark->SetSymbolKind(1);
        mark->SetLeft(40);
        mark->SetTop(-12);
        EXPECT_EQ(mark->SetAttribute(row.code, 0, row.data), 0);
        if (row.reset) {
            EXPECT_EQ(mark->GetLeft(), 0);
            EXPECT_EQ(mark->GetTop(), 0);
        } else {
            EXPECT_EQ(mark->GetLeft(), 40);
            EXPECT_EQ(mark->GetTop(), -12);
        }
    }
}

// A mark selected alone on the screen shows the time it is anchored to: a grey link down to its bar, which
// its drawn area takes in. Printed, in a selection of more than one object, or for a multi-bar rest (whole
// bars, no time), nothing links.
TEST_F(GuideSymbolDrawingTest, AMarkSelectedAloneLinksToItsTimeInTheBar)
{
    CScTempoMsg tempoPattern;
    tempoPattern.SetLabel(CMString("Allegro"));
    tempoPattern.SetLabelVisible(true);
    CScCodaMsg codaPattern;
    codaPattern.SetCodaKind(CScCodaMsg::kDalSegno);
    codaPattern.SetLabelStr(CMString("D.S. al Coda"));
    codaPattern.SetSymbolKind(0);
    CScRehearsalMark markPattern;
    markPattern.SetText(QStringLiteral("B"), false);
    struct Row
    {
        const char* name;
        std::function<CScGuideMsg*()> make;
        bool links;
    };
    const Row rows[] = {
        {"tempo", [&]() {
             tempoPattern.AddToColumn(Bar(0, 1), nullptr, &score);
             return qobject_cast<CScGuideMsg*>(Column(1)->FindSubObject(ScKind::kTempo));
         }, true},
        {"jump", [&]() { return codaPattern.AddToColumn(Bar(0, 2)); }, true},
        {"rehearsal", [&]() { return markPattern.AddToColumn(Bar(0, 3)); }, true},
        {"multi-bar rest", [&]() {
             Column(8)->MakeLongRest(3, true);
             return static_cast<CScGuideMsg*>(Column(8)->GetLongRest());
         }, false},
    };
    CScSelect* select = score.GetSelect();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CScGuideMsg* symbol = row.make();
        ASSERT_NE(symbol, nullptr);
        CScGuideMsgAlias* alias = symbol->FindAliasIn(Bar(0, symbol->GetColumn()->GetBarIndex()));
        ASSERT_NE(alias, nullptr);
        // Ink under the mark as drawn unselected: the alias's origin stands at device (200, 300).
        const Drawn plain = DrawAlias(alias, false);
        const CMRect plainArea = alias->GetCachedRect();
        const QRect under(0, 300 + plainArea.bottom() + 2, 900, 420);
        const auto linkInk = [&](const Drawn& drawn) { return kit::InkCount(drawn.image, under); };
        EXPECT_EQ(linkInk(plain), 0);

        select->AddSelectObject(alias);
        ASSERT_FALSE(select->IsMultiSelected());
        const Drawn alone = DrawAlias(alias, false);
        EXPECT_EQ(linkInk(alone) > 0, row.links);
        EXPECT_EQ(alias->GetCachedRect().bottom() > plainArea.bottom(), row.links)
            << "the area reaches down along the link";
        EXPECT_EQ(linkInk(DrawAlias(alias, true)), 0) << "printed";

        select->AddSelectObject(Bar(1, symbol->GetColumn()->GetBarIndex()));
        ASSERT_TRUE(select->IsMultiSelected());
        EXPECT_EQ(linkInk(DrawAlias(alias, false)), 0) << "one of several";
        EXPECT_EQ(alias->GetCachedRect(), plainArea);
        select->ClearSelection(false);
    }
}

TEST_F(GuideSymbolDrawingTest, AMultiBarRestDrawsItsBarAcrossEightyPercentOfTheNoteArea)
{
    Column(3)->MakeLongRest(4, true);
    CScLongRest* rest = Column(3)->GetLongRest();
    ASSERT_NE(rest, nullptr);
    CScGuideMsgAlias* alias = rest->FindAliasIn(Bar(1, 3));
    ASSERT_NE(alias, nullptr);
    const Drawn drawn = DrawAlias(alias, false);
    int left = 0;
    int right = 0;
    CScLongRest::BarExtent(Column(3)->GetPosNoteStart(), Column(3)->GetPakWidth(), 80, &left, &right);
    // The thick bar lies on the middle line, two spaces above the bottom line.
    const int h = staves[1]->GetStaffHeightPt(-1);
    const QRgb black = qRgb(0, 0, 0);
    EXPECT_EQ(drawn.image.pixel(200 + (left + right) / 2, 300 - 2 * h), black);
    EXPECT_NE(drawn.image.pixel(200 + left - 6, 300 - 2 * h), black);
    EXPECT_NE(drawn.image.pixel(200 + right + 6, 300 - 2 * h), black);
}

TEST_F(GuideSymbolDrawingTest, ASelectedMeasureRepeatSignPrintsInItsOwnColour)
{
    auto* sign = new CScRepeatMsg(Bar(0, 2));
    Bar(0, 2)->AddSubObject(sign);
    sign->SetSelected(true);
    const Drawn screen = DrawAlias(sign, false);
    const Drawn printed = DrawAlias(sign, true);
    EXPECT_GT(screen.selectionInk, 0);
    EXPECT_EQ(printed.selectionInk, 0);
    EXPECT_GT(printed.ink, 30);
}

TEST_F(GuideSymbolDrawingTest, AMeasureRepeatSignInBracketsDrawsThemBesideItsGlyphAndIsHitThere)
{
    auto* sign = new CScRepeatMsg(Bar(0, 2));
    Bar(0, 2)->AddSubObject(sign);
    const Drawn bare = DrawAlias(sign, false);
    const CMRect glyph = sign->GetBoundRect();
    ASSERT_FALSE(glyph.IsRectEmpty());
    // The sign covers its glyph's outline, about two line spaces high, not the font's whole line height.
    const int space = sign->GetLineSpace();
    EXPECT_EQ(glyph, sign->GetGlyphRect());
    EXPECT_NEAR(glyph.Height(), 2 * space + 8, 4);
    EXPECT_NEAR(glyph.bottom(), 4, 1) << "the glyph stands on its baseline";
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        int value = kind;
        sign->SetAttribute(MakeActionCode("BRAC"), 0, &value);
        const Drawn bracketed = DrawAlias(sign, false);
        EXPECT_GT(bracketed.ink, bare.ink);
        const CMRect box = sign->GetBoundRect();
        EXPECT_LT(box.left(), glyph.left());
        EXPECT_GT(box.right(), glyph.right());
        EXPECT_LE(box.top(), glyph.top() - 8);
        // A press on the bracket's side, left of the glyph, reaches the sign.
        QPoint side(box.left() + 1, (glyph.top() + glyph.bottom()) / 2);
        EXPECT_EQ(sign->HitPart(nullptr, &side), 0);
        if (kind == 1)
            kit::SaveTestImage(bracketed.image, QStringLiteral("repeat-sign-brackets"));
    }
    int none = 0;
    sign->SetAttribute(MakeActionCode("BRAC"), 0, &none);
    EXPECT_EQ(sign->GetBoundRect(), glyph);
}

TEST_F(GuideSymbolDrawingTest, AMultiBarRestIsHitWhereItInksAndTheMarksOverTheirWholeBox)
{
    Column(3)->MakeLongRest(4, true);
    auto* rest = qobject_cast<CScLongRest*>(Column(3)->GetLongRest());
    ASSERT_NE(rest, nullptr);
    CScGuideMsgAlias* alias = rest->FindAliasIn(Bar(0, 3));
    ASSERT_NE(alias, nullptr);
    alias->SetColor(CMColorRef(255, 255, 255), false); // drawn white, hit all the same
    const CMRect box = alias->GetBoundRect();
    ASSERT_FALSE(box.IsRectEmpty());
    alias->SetColor(CMColorRef(0, 0, 0), false);
    const Drawn drawn = DrawAlias(alias, false);
    alias->SetColor(CMColorRef(255, 255, 255), false);
    // The hit test asks with the drawing's own context as its model, as the view does.
    kit::Canvas model(900, 420);
    model.dc.SetZoom(400);
    int inkedPoints = 0;
    int inkedHits = 0;
    int hits = 0;
    int misses = 0;
    for (int y = box.top(); y <= box.bottom(); y += 3) {
        for (int x = box.left(); x <= box.right(); x += 3) {
            QPoint at(x, y);
            const bool hit = alias->HitPart(&model.dc, &at) == 0;
            const bool inked = drawn.image.valid(200 + x, 300 + y) && qGray(drawn.image.pixel(200 + x, 300 + y)) < 128;
            inkedPoints += inked ? 1 : 0;
            inkedHits += inked && hit ? 1 : 0;
            (hit ? hits : misses) += 1;
        }
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0) << "the blank inside its box takes no press";
    // The hit drawing is a little bolder than the screen's: every inked point is hit, and more around it.
    EXPECT_GT(inkedPoints, 0);
    EXPECT_GE(inkedHits * 100, inkedPoints * 95);

    auto* coda = Add<CScCodaMsg>(8);
    coda->SetCodaKind(CScCodaMsg::kDalSegno);
    coda->SetLabelStr(QStringLiteral("D.S. al Coda"));
    coda->SetSymbolKind(0);
    coda->ResetCachedRect();
    CScGuideMsgAlias* codaAlias = coda->FindAliasIn(Bar(0, 8));
    ASSERT_NE(codaAlias, nullptr);
    const CMRect codaBox = codaAlias->GetBoundRect();
    ASSERT_FALSE(codaBox.IsRectEmpty());
    QPoint corner(codaBox.left(), codaBox.top());
    EXPECT_EQ(codaAlias->HitPart(nullptr, &corner), 0);
}

// Shows hidden objects, as the view option does.
class HiddenShown : public HeadlessScPreferenceStates
{
public:
    bool GetState_HidenObjectVisible() const override { return shown; }
    bool shown = true;
};

TEST_F(GuideSymbolDrawingTest, ATempoChangeShowsInGreyOverItsColumnOnTheScreenOnly)
{
    HiddenShown preferences;
    ScPreferenceStates::Register(&preferences);
    auto* ramp = new CScSerialTempoMsg(Column(3));
    ramp->SetStartTempo(120);
    ramp->SetEndTempo(80);
    Column(3)->AddSubObject(ramp);
    auto drawn = [&](bool printing) {
        kit::Canvas canvas(600, 400);
        canvas.dc.SetZoom(400);
        canvas.dc.SetViewportOrg(100, 300);
        canvas.dc.SetPrintingState(printing);
        CScSerialTempoMsg::DrawColumnMarkers(&canvas.dc, &score, Column(3), Column(3)->GetFirstVisibleBar());
        return canvas.Finish().copy();
    };
    const QImage screen = drawn(false);
    kit::SaveTestImage(screen);
    EXPECT_GT(kit::InkCount(screen), 30);
    EXPECT_GT(kit::ColourCount(screen, gColorHidden.rgb()), 0);
    EXPECT_EQ(kit::ColourCount(screen, qRgb(0, 0, 0)), 0) << "all of it grey";
    // Four and a half line spaces above the top line, and nowhere below it.
    const QRect ink = kit::InkBounds(screen);
    const int space = Bar(0, 3)->GetSuperSystemStaff()->GetStaffHeightPt();
    EXPECT_LT(ink.bottom(), 300 - 4 * space);
    EXPECT_GT(ink.bottom(), 300 - 5 * space);
    EXPECT_EQ(kit::InkCount(drawn(true)), 0);
    preferences.shown = false;
    EXPECT_EQ(kit::InkCount(drawn(false)), 0);
    // Only the column's first shown bar draws it.
    kit::Canvas other(100, 100);
    CScSerialTempoMsg::DrawColumnMarkers(&other.dc, &score, Column(3), Column(4)->GetFirstVisibleBar());
    EXPECT_EQ(kit::InkCount(other.Finish()), 0);
    ScPreferenceStates::Register(nullptr);
}

// The editor's choice of where a rehearsal mark stands by its place.
class MarkPosition : public HeadlessScPreferenceStates
{
public:
    int GetState_RehearsalMarkPos() const override { return position; }
    int position = 0;
};

// The drawn frame of the alias in its bar's frame, without the margin its rectangle keeps round it.
CMRect FrameInBar(CScGuideMsgAlias* alias)
{
    CMRect frame = alias->GetBoundRect();
    frame.InflateRect(-12, -12);
    frame.OffsetRect(alias->GetPosX(), alias->GetPosY());
    return frame;
}

TEST_F(GuideSymbolDrawingTest, ARehearsalMarkStandsAboveTheBarStartBesideOrCentredOnItByThePreference)
{
    MarkPosition preferences;
    ScPreferenceStates::Register(&preferences);
    CScRehearsalMark pattern;
    pattern.SetFlag(CScRehearsalMark::kFlagAutoSequence, false, false);
    const int space = Bar(0, 3)->GetSuperSystemStaff()->GetStaffHeightPt();
    const int S = 4 * pattern.GetFontSize();
    struct Row
    {
        int position;
        const char* text;
    };
    for (const Row& row : {Row{0, "A"}, Row{0, "ABCD"}, Row{1, "A"}, Row{1, "ABCD"}}) {
        SCOPED_TRACE(std::to_string(row.position) + row.text);
        preferences.position = row.position;
        pattern.SetText(QString::fromLatin1(row.text), false);
        CScRehearsalMark* mark = pattern.AddToColumn(Bar(0, 3));
        ASSERT_NE(mark, nullptr);
        CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, 3));
        ASSERT_NE(alias, nullptr);
        // From the bar's start, not from a note; one and a half staff heights up, on the frame's foot.
        EXPECT_EQ(alias->GetStoredTimePosition(), -1);
        EXPECT_EQ(alias->GetPosY(), -6 * space);
        const CMRect frame = FrameInBar(alias);
        EXPECT_NEAR(frame.bottom(), -6 * space, 2);
        if (row.position == 0)
            EXPECT_NEAR(frame.left(), 0, S / 5) << "the frame starts at the bar's start";
        else
            EXPECT_NEAR(frame.left() + frame.right(), 0, 2) << "the frame is centred on the bar's start";
        // A second mark of the column stands a step of 6.4 times the font size higher.
        CScRehearsalMark* second = pattern.AddToColumn(Bar(0, 3));
        CScGuideMsgAlias* above = second->FindAliasIn(Bar(0, 3));
        ASSERT_NE(above, nullptr);
        EXPECT_EQ(above->GetPosY(), alias->GetPosY() - pattern.GetFontSize() * 64 / 10);
        second->Delete(false);
        mark->Delete(false);
    }
    ScPreferenceStates::Register(nullptr);
}

TEST_F(GuideSymbolDrawingTest, ARehearsalMarkInASystemsFirstBarMovesPastTheClefToTheKeySignature)
{
    score.GetHeadSpacing()->SetSpaceBeforeKey(4);
    Column(0)->SetPosKeySign(200);
    Column(1)->SetPosKeySign(200);
    const int space = Bar(0, 0)->GetSuperSystemStaff()->GetStaffHeightPt();
    CScRehearsalMark pattern;
    CScRehearsalMark* first = pattern.AddToColumn(Bar(0, 0));
    CScRehearsalMark* second = pattern.AddToColumn(Bar(0, 1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CScGuideMsgAlias* opening = first->FindAliasIn(Bar(0, 0));
    CScGuideMsgAlias* inner = second->FindAliasIn(Bar(0, 1));
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(first->GetHorizontalShift(opening), 200 - space);
    EXPECT_EQ(second->GetHorizontalShift(inner), 0);
    EXPECT_EQ(opening->GetPosX(), inner->GetPosX()) << "the alias keeps its place; only the drawing moves";
    // The same texts in frames of the same size, one of them moved right by the shift.
    const CMRect moved = FrameInBar(opening);
    const CMRect kept = FrameInBar(inner);
    EXPECT_EQ(moved.Width(), kept.Width());
    EXPECT_EQ(moved.left() - kept.left(), 200 - space);
    kit::Canvas canvas(900, 420);
    canvas.dc.SetZoom(400);
    canvas.dc.SetViewportOrg(200, 300);
    opening->Draw(&canvas.dc, &score);
    const QRect ink = kit::InkBounds(canvas.Finish());
    // The canvas puts the alias's origin at x 200.
    EXPECT_NEAR(ink.left() - 200 + opening->GetPosX(), moved.left(), 3) << "the ink is where the rectangle says";
    Column(0)->SetPosKeySign(0);
    EXPECT_EQ(first->GetHorizontalShift(opening), 0) << "no key-signature place known: no shift";
}

// Where a tempo mark's alias inks, in its bar's frame: drawn at one model unit to a pixel, its origin at
// device (200, 300).
CMRect TempoBoxInBar(CScTempoMsg*, CScGuideMsgAlias* alias)
{
    kit::Canvas canvas(900, 420);
    canvas.dc.SetZoom(400);
    canvas.dc.SetViewportOrg(200, 300);
    alias->Draw(&canvas.dc, alias->GetScore());
    const QRect ink = kit::InkBounds(canvas.Finish());
    CMRect box;
    box.SetRect(ink.left() - 200, ink.top() - 300, ink.right() + 1 - 200, ink.bottom() + 1 - 300);
    box.OffsetRect(alias->GetPosX(), alias->GetPosY());
    return box;
}

TEST_F(GuideSymbolDrawingTest, ATempoMarkSetLowInASystemsFirstBarRisesClearOfTheClefElsewhereItStays)
{
    const int space = Bar(0, 0)->GetSuperSystemStaff()->GetStaffHeightPt();
    auto* opening = Add<CScTempoMsg>(0);
    auto* inner = Add<CScTempoMsg>(3);
    CScGuideMsgAlias* first = opening->FindAliasIn(Bar(0, 0));
    CScGuideMsgAlias* later = inner->FindAliasIn(Bar(0, 3));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(later, nullptr);
    // Placed by default the mark stands at step -12, high enough over the clef already.
    EXPECT_EQ(first->GetStaffStep(), -12);
    EXPECT_EQ(first->GetStaffStepOffsetY(), 0);
    // A height from a file, one line space above the staff: into the clef's top in the first bar.
    for (CScGuideMsgAlias* alias : {first, later})
        alias->SetPosY(-space);
    EXPECT_TRUE(opening->KeepAliasClear(first));
    // The mark measures its ink at a quarter of this scale: within one of its pixels.
    EXPECT_LE(TempoBoxInBar(opening, first).bottom(), -2 * space + 4);
    EXPECT_FALSE(inner->KeepAliasClear(later));
    EXPECT_EQ(later->GetPosY(), -space) << "no clef column in a bar inside the system";
    // A mark that begins right of the column's first note stands clear of the column already.
    Column(0)->SetPosNoteStart(first->GetPosX() + TempoBoxInBar(opening, first).left() - 10);
    first->SetPosY(-space);
    EXPECT_FALSE(opening->KeepAliasClear(first));
    EXPECT_EQ(first->GetPosY(), -space);
}

TEST_F(GuideSymbolDrawingTest, ATempoAndARehearsalMarkOfOneColumnStandOneAboveTheOtherTheLaterHigher)
{
    struct Order
    {
        bool rehearsalFirst;
    };
    for (const Order order : {Order{true}, Order{false}}) {
        SCOPED_TRACE(order.rehearsalFirst ? "rehearsal mark first" : "tempo mark first");
        CScRehearsalMark pattern;
        pattern.SetFlag(CScRehearsalMark::kFlagAutoSequence, false, false);
        pattern.SetText(QStringLiteral("B"), false);
        CScRehearsalMark* mark = nullptr;
        CScTempoMsg* tempo = nullptr;
        if (order.rehearsalFirst) {
            mark = pattern.AddToColumn(Bar(0, 3));
            tempo = Add<CScTempoMsg>(3);
        } else {
            tempo = Add<CScTempoMsg>(3);
            mark = pattern.AddToColumn(Bar(0, 3));
        }
        ASSERT_NE(mark, nullptr);
        CScGuideMsgAlias* frameAlias = mark->FindAliasIn(Bar(0, 3));
        CScGuideMsgAlias* tempoAlias = tempo->FindAliasIn(Bar(0, 3));
        ASSERT_NE(frameAlias, nullptr);
        ASSERT_NE(tempoAlias, nullptr);
        const CMRect frame = FrameInBar(frameAlias);
        const CMRect metronome = TempoBoxInBar(tempo, tempoAlias);
        EXPECT_FALSE(frame.intersects(metronome)) << "the frame and the metronome symbol overlap";
        // Both in one picture, the bar's origin at device (200, 380), for a person to look at.
        kit::Canvas canvas(900, 420);
        canvas.dc.SetZoom(400);
        for (CScGuideMsgAlias* alias : {frameAlias, tempoAlias}) {
            canvas.dc.SetViewportOrg(200 + alias->GetPosX(), 380 + alias->GetPosY());
            alias->Draw(&canvas.dc, &score);
        }
        QDir().mkpath(QStringLiteral(CANTIVO_TEST_OUTPUT_DIR "/images"));
        canvas.Finish().save(QStringLiteral(CANTIVO_TEST_OUTPUT_DIR "/images/tempo_and_rehearsal_%1.png")
                                 .arg(order.rehearsalFirst ? "rehearsal_first" : "tempo_first"));
        if (order.rehearsalFirst)
            EXPECT_LT(metronome.bottom(), frame.top()) << "the later tempo mark stands above the frame";
        else
            EXPECT_LT(frame.bottom(), metronome.top()) << "the later frame stands above the tempo mark";
        mark->Delete(false);
        tempo->Delete(false);
    }
}

TEST_F(GuideSymbolDrawingTest, ACopiedTempoChangeKeepsBothTempiAndRecordsNothing)
{
    CScSerialTempoMsg ramp(Column(2));
    ramp.SetStartTempo(132);
    ramp.SetEndTempo(66);
    const int actions = score.GetActionManager()->GetActionCount();
    std::unique_ptr<CScObject> clone(ramp.Clone(Column(3)));
    auto* copy = qobject_cast<CScSerialTempoMsg*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetStartTempo(), 132);
    EXPECT_EQ(copy->GetEndTempo(), 66);
    CScSerialTempoMsg other(Column(3));
    other.CopyFrom(&ramp);
    EXPECT_EQ(other.GetStartTempo(), 132);
    EXPECT_EQ(other.GetEndTempo(), 66);
    EXPECT_EQ(score.GetActionManager()->GetActionCount(), actions);
}

} // namespace
