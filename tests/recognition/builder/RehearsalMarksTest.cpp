#include "BuilderFixture.h"
#include "TextPassKit.h"

#include "score/barsymbols/CScRehearsalMark.h"

namespace {

using RehearsalMarksTest = BuilderTest;

TEST(RehearsalTexts, NumbersOneToTwelveCountAndNothingLegibleMakesNoMark)
{
    struct Case
    {
        const char* read;
        bool made;
        const char* text;
        bool numbered;
    };
    const Case cases[] = {
        {"7", true, "7", true},  {"07", true, "7", true}, {"12", true, "12", true}, {"13", true, "13", false},
        {"B", true, "B", false}, {"", false, "", false},  {"-", false, "", false},
    };
    for (const Case& c : cases) {
        QString text;
        bool numbered = true;
        EXPECT_EQ(CLoadSem::ChooseRehearsalText(QString::fromUtf8(c.read), &text, &numbered), c.made)
            << c.read;
        if (c.made) {
            EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.read;
            EXPECT_EQ(numbered, c.numbered) << c.read;
        }
    }
}

TEST_F(RehearsalMarksTest, FramedPiecesAboveABarBecomeMarksAndEmptyOrSmallFramesDoNot)
{
    semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
    const int system = tree.AddSystem(250, 40, 500, 64);
    tree.AddBar(system, tree.AddStaff(system, 250, kStaffSize), {});
    MakeBuilder();
    QImage small = textkit::DrawText(QStringLiteral("4"), 14, true); // under 40 pixels: no frame
    ASSERT_LT(small.width(), 40);
    builder->SetPagePieces({
        textkit::MakePiece(textkit::DrawText(QStringLiteral("7"), 40, true), 600, 850),
        textkit::MakePiece(textkit::DrawText(QStringLiteral("b"), 40, true), 900, 850),
        textkit::MakePiece(textkit::DrawText(QString(), 40, true), 1200, 850),
        textkit::MakePiece(small, 1500, 900),
    });
    builder->Load(tree.Finish(), &widths, &heights);
    CScGuideBar* column = Bar(0, 0) ? Bar(0, 0)->GetSuperGuideBar() : nullptr;
    ASSERT_TRUE(column);
    QMap<QString, bool> marks;
    for (int i = 0; i < column->GetSubObjectCount(); ++i) {
        if (auto* mark = qobject_cast<CScRehearsalMark*>(column->GetSubObjectAt(i)))
            marks.insert(mark->GetText(), mark->IsNumbered());
    }
    EXPECT_EQ(marks.keys(), (QStringList{"7", "B"}));
    EXPECT_TRUE(marks.value("7"));
    EXPECT_FALSE(marks.value("B"));
}

} // namespace
