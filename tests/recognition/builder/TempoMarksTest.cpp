#include "BuilderFixture.h"
#include "TextPassKit.h"

#include "recognition/builder/TextPassWords.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QImage>
#include <QPainter>

namespace {

using TempoMarksTest = BuilderTest;

CScTempoMsg* TempoOf(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    return column ? qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo)) : nullptr;
}

int TempoCount(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    int count = 0;
    for (int i = 0; column && i < column->GetSubObjectCount(); ++i)
        count += column->GetSubObjectAt(i)->GetObjectKind() == ScKind::kTempo;
    return count;
}

TEST(TempoTexts, ValueLabelAndBracketsAreParsed)
{
    struct Case
    {
        const char* text;
        int value;
        const char* label;
        bool brackets;
    };
    const Case cases[] = {
        {"Allegro (d = 120)", 120, "Allegro", true},
        {"d = 96", 96, "", false},
        {"120", 120, "", false},
        {"12", -1, "", false},
        {"400", -1, "", false},
        {"Andante = 400", 400, "Andante", false},
        {"Tempo =", -1, "Tempo", false},
        {"Allegr0 = 100", 100, "Allegro", false}, // one letter in seven differs: the table word
        {"= 120", 120, "", false},                // no name before "=": digits alone
        // Without "=", a number printed among words is a title's or a catalogue's, not a metronome's.
        {"A Pastoral Song, Hob.XXVIa:27", -1, "", false},
        {"Op. 72", -1, "", false},
        {"No. 120", -1, "", false},
        {"(d 120)", 120, "", true}, // the note read as a letter beside its number
        {"M.M. 92", 92, "", false},
        // After a heading's words, in brackets with the note read as a letter and the "=" lost; a slur's end
        // read after the bracket is none of it.
        {"Andante con moto (j 120)", 120, "Andante con moto", true},
        {"Andante con moto (j 120) t", 120, "Andante con moto", true},
        {"Sechs Lieder (Op. 72)", -1, "", true},
        {"Lied (72)", -1, "", true},
    };
    for (const Case& c : cases) {
        QString label;
        bool brackets = false;
        EXPECT_EQ(CLoadSem::ParseTempoText(QString::fromUtf8(c.text), &label, &brackets), c.value) << c.text;
        EXPECT_EQ(label, QString::fromUtf8(c.label)) << c.text;
        EXPECT_EQ(brackets, c.brackets) << c.text;
    }
}

TEST_F(TempoMarksTest, EachLineMarksTheColumnOfItsOwnBarAndClearsTextsOnlyWhereItMadeAMark)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100}, {{semkit::Barline(150)}, {semkit::Barline(400)}});
    Build(tree);
    CScBar* first = Bar(0, 0);
    CScBar* second = Bar(0, 1);
    ASSERT_TRUE(first && second);
    const CMPoint firstOrigin = CLoadSem::GetBarOrigin(first);
    const CMPoint secondOrigin = CLoadSem::GetBarOrigin(second);
    auto line = [](const char* text, CMPoint origin) {
        CLoadSem::GroupLine g;
        g.text = QString::fromUtf8(text);
        g.left = origin.x() + 20;
        g.right = origin.x() + 300;
        g.top = origin.y() - 250;
        g.bottom = origin.y() - 180;
        return g;
    };
    const CLoadSem::GroupLine allegro = line("Allegro (d = 120)", firstOrigin);
    const CLoadSem::GroupLine andante = line("Andante = 400", secondOrigin);
    CLoadSem::GroupLine plain = line("dolce", secondOrigin);
    plain.top += 100;
    plain.bottom += 100;
    // Texts another pass made of the same words, and one under a line that is no tempo mark.
    CMTE_FontInfo font;
    for (const CLoadSem::GroupLine* g :
         std::initializer_list<const CLoadSem::GroupLine*>{&allegro, &andante, &plain}) {
        CScTextMsg* text = CScTextMsg::MakeTextMsg(builder->GetPage(), {g->text}, font, 0);
        ASSERT_TRUE(text);
        text->SetPosX(g->left + 5);
        text->SetPosY(g->top + 5);
    }
    builder->CreateTempoMarks({{allegro}, {andante}, {plain}});

    CScTempoMsg* mark = TempoOf(first);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->GetPlayValue(), 120);
    EXPECT_EQ(mark->GetLabel(), QStringLiteral("Allegro"));
    EXPECT_TRUE(mark->IsBraceVisible());
    EXPECT_EQ(TempoCount(first), 1);
    CScTempoMsg* other = TempoOf(second);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetPlayValue(), 120); // 400 is out of range
    EXPECT_EQ(other->GetLabel(), QStringLiteral("Andante"));
    EXPECT_FALSE(other->IsBraceVisible());

    QStringList left;
    for (CScObject* sub = builder->GetPage()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (text && !text->IsDeleted())
            left += text->GetLines();
    }
    EXPECT_EQ(left, QStringList{"dolce"});
}

TEST_F(TempoMarksTest, RenderedTempoAboveTheFirstStaffBecomesATempoMark)
{
    semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
    const int system = tree.AddSystem(250, 40, 500, 64);
    tree.AddBar(system, tree.AddStaff(system, 250, kStaffSize), {});
    MakeBuilder();
    builder->SetPagePieces(
        {textkit::MakePiece(textkit::DrawText(QStringLiteral("Allegro (d = 120)"), 50), 250, 800)});
    builder->Load(tree.Finish(), &widths, &heights);
    CScTempoMsg* mark = TempoOf(Bar(0, 0));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->GetPlayValue(), 120);
    EXPECT_EQ(mark->GetLabel(), QStringLiteral("Allegro"));
    EXPECT_TRUE(mark->IsLabelVisible());
    EXPECT_TRUE(mark->IsBraceVisible());
}

// A metronome mark's note as printed, open or filled, or a letter in its place, a space of 20 pixels high,
// its head on the row of the number after it; then, if asked, its equals sign. The number's box is given.
QRect DrawMetronome(QImage* page, const char* before, bool bEquals)
{
    page->fill(Qt::white);
    QPainter painter(page);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 3));
    const QString what = QString::fromLatin1(before);
    if (what == QLatin1String("open") || what == QLatin1String("filled")) {
        // A head a space tall, tilted, with its stem up on the right three spaces high.
        painter.save();
        painter.translate(112, 150);
        painter.rotate(-20);
        if (what == QLatin1String("filled"))
            painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(0, 0), 13, 9);
        painter.restore();
        painter.drawLine(124, 146, 124, 90);
    } else {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(64);
        painter.setFont(font);
        painter.drawText(92, 158, what);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    if (bEquals) {
        painter.drawRect(140, 122, 30, 4);
        painter.drawRect(140, 134, 30, 4);
    }
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(56);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect number(180, 100, 70, 60);
    painter.drawText(number, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("60"));
    return number;
}

// The engine takes a metronome mark's note and leaves its number: the page's ink right before the equals
// sign tells an open half-note head from a quarter's; a letter's bowl elsewhere on the row tells nothing.
TEST(TempoTexts, AnOpenHeadBeforeTheEqualsSignOfAMetronomeMarkIsAHalfNote)
{
    const struct
    {
        const char* before;
        bool bEquals;
        int type;
    } cases[] = {
        {"open", true, 1},
        {"filled", true, -1},
        {"open", false, -1},
        {"o", true, -1},
    };
    for (const auto& c : cases) {
        QImage page(400, 240, QImage::Format_Grayscale8);
        const QRect number = DrawMetronome(&page, c.before, c.bEquals);
        EXPECT_EQ(CLoadSem::MetronomeNoteTypeBefore(page, number, 20), c.type)
            << c.before << " " << c.bEquals;
    }
}

TEST(TempoTexts, HeadingPhrasesHoldAHeadingTermAndOpenWithACapital)
{
    struct Case
    {
        const char* text;
        bool heading;
    };
    const Case cases[] = {
        {"Sehr schnell", true},        {"Very fast and light", true}, {"Nicht geschwind", true},
        {"Ruhig", true},               {"Calme, très doux", true},    {"Fast swing", true},
        {"Gaiement", true},            {"Allant", true},
        {"very fast and light", false}, // a lower-case start continues a sentence
        {"Poco rit.", false},          // a change under way, no heading
        {"Sehr innig", false},         {"Words by Anne", false},      {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLoadSem::IsTempoHeadingPhrase(QString::fromUtf8(c.text)), c.heading) << c.text;
}

TEST_F(TempoMarksTest, AHeadingPhraseMarksOnlyTheFirstBarJustAboveItsStaff)
{
    // The line's top and bottom in spaces above the bar's bottom line (the top line is 4 spaces up).
    struct Case
    {
        int bar;
        double top;
        double bottom;
        bool marked;
    };
    const Case cases[] = {
        {0, 7.0, 5.5, true},   // just above the first bar
        {0, 13.0, 11.0, false}, // among the title lines
        {1, 7.0, 5.5, false},   // over a later bar: a remark, not the heading
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100}, {{semkit::Barline(150)}, {semkit::Barline(400)}});
        score = std::make_unique<CScScore>();
        Build(tree);
        CScBar* bar = Bar(0, c.bar);
        ASSERT_TRUE(bar && Bar(0, 1));
        const int space = bar->GetSuperSystemStaff()->GetStaffHeightPt();
        const CMPoint origin = CLoadSem::GetBarOrigin(bar);
        CLoadSem::GroupLine line;
        line.text = QStringLiteral("Sehr schnell");
        line.left = origin.x() + space;
        line.right = origin.x() + 9 * space;
        line.top = origin.y() - static_cast<int>(c.top * space);
        line.bottom = origin.y() - static_cast<int>(c.bottom * space);
        builder->CreateTempoMarks({{line}});
        CScTempoMsg* mark = TempoOf(bar);
        EXPECT_EQ(mark != nullptr, c.marked) << c.top;
        if (mark) {
            EXPECT_EQ(mark->GetLabel(), QStringLiteral("Sehr schnell"));
            EXPECT_EQ(mark->GetPlayValue(), CScTempoMsg::kDefaultPlayValue);
        }
    }
}

TEST(TempoTexts, AHeadingPhrasePlaysAtTheValueOfTheTempoWordItHolds)
{
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"Molto allegro", 124},          // listed as two words
        {"Allegro molto", 124},          // the same words the other way round
        {"Allegro molto vivace", 124},
        {"Allegro vivo", 110},           // no term of two words: the first word's
        {"Allegro moderato assai", 96}, // two words before one
        {"Andante con moto", 56},
        {"Sehr schnell", CScTempoMsg::kDefaultPlayValue}, // a heading term without a value of its own
    };
    for (const auto& c : cases)
        EXPECT_EQ(TempoPhraseWordValue(QString::fromUtf8(c.text), CScTempoMsg::kDefaultPlayValue), c.value)
            << c.text;
}

TEST_F(TempoMarksTest, AHeadingPhraseOverTheFirstBarTakesItsTempoWordsValue)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100}, {{semkit::Barline(150)}, {semkit::Barline(400)}});
    Build(tree);
    CScBar* bar = Bar(0, 0);
    ASSERT_TRUE(bar);
    const int space = bar->GetSuperSystemStaff()->GetStaffHeightPt();
    const CMPoint origin = CLoadSem::GetBarOrigin(bar);
    CLoadSem::GroupLine line;
    line.text = QStringLiteral("Allegro molto");
    line.left = origin.x() + space;
    line.right = origin.x() + 9 * space;
    line.top = origin.y() - 7 * space;
    line.bottom = origin.y() - 11 * space / 2;
    builder->CreateTempoMarks({{line}});
    CScTempoMsg* mark = TempoOf(bar);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->GetLabel(), QStringLiteral("Allegro molto"));
    EXPECT_EQ(mark->GetPlayValue(), 124);
}

} // namespace
