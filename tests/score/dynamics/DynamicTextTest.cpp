// The letters typed for a dynamic: the seventeen kinds' letters give their kind, any other dynamic letters
// stand as the mark's own text, and only dynamic letters count as a dynamic at all.
#include "../barsymbols/GuideSymbolsFixture.h"

#include "score/dynamics/CScDynamicMsg.h"

namespace {

using DynamicTextTest = GuideSymbolsTest;

TEST_F(DynamicTextTest, TheLettersOfAKindGiveThatKindAndOtherLettersStandAsTheMarksText)
{
    struct Row
    {
        const char* typed;
        short kind;
        const char* freeText;
    } const rows[] = {
        {"mf", 5, ""}, {"ppp", 1, ""}, {"ffz", 17, ""}, {"MF", 0, "MF"}, {"sfzp", 0, "sfzp"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        auto* mark = new CScDynamicMsg(Bar(0, 1));
        Bar(0, 1)->AddSubObject(mark);
        // Typed over a mark that showed its own letters: a kind's letters leave no free text behind.
        mark->SetDynamicKind(0);
        mark->SetDynamicString(CMString(QStringLiteral("rfz")));
        mark->SetDynamicText(CMString(QString::fromLatin1(row.typed)));
        EXPECT_EQ(mark->GetDynamicKind(), row.kind);
        EXPECT_EQ(QString(mark->GetDynamicString()), QString::fromLatin1(row.freeText));
        EXPECT_EQ(QString(mark->GetDynamicText()), QString::fromLatin1(row.typed));
    }
}

TEST(DynamicTextCheck, OnlyDynamicLettersInEitherCaseMakeADynamic)
{
    struct Row
    {
        const char* text;
        bool dynamic;
    } const rows[] = {
        {"mf", true},  {"SFZ", true},   {"rfz", true},   {"", false},
        {"m1", false}, {"sf z", false}, {"pizz", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CScDynamicMsg::IsDynamicText(CMString(QString::fromLatin1(row.text))), row.dynamic)
            << row.text;
}

} // namespace
