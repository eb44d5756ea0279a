/*
 * Checks how an "id, copies" answer is parsed into a request and how AskClassAndCopies takes that
 * text from an installed asker callback. The asker is shared state that outlives a test, so the
 * test that installs one removes it at the end.
 */
#include "recognition/services/AskClassAndCopies.h"

#include <gtest/gtest.h>

namespace {

TEST(AskClassAndCopiesTest, AnswerTextIsReadIntoTheRequest)
{
    const struct
    {
        const char* text;
        int id, copies;
    } cases[] = {{"3, 2", 3, 2}, {" 7 ,  1 ", 7, 1}, {"x, 4", 0, 4}, {"1,2,3", 9, 9}, {"5", 9, 9}, {",", 0, 0}};
    for (const auto& c : cases) {
        // The 9s reveal whether parsing wrote anything: "5" and "1,2,3" are not two parts and
        // leave both, while "x, 4" writes 0 for the part that is no number.
        AxRCEInsertRequest request{9, 9};
        ParseClassAndCopies(QString::fromLatin1(c.text), request);
        EXPECT_EQ(request.nOutLayerID, c.id) << c.text;
        EXPECT_EQ(request.nCopies, c.copies) << c.text;
    }
}

TEST(AskClassAndCopiesTest, CancelOrNoAskerGivesMinusOne)
{
    SetClassAndCopiesAsker(nullptr);
    AxRCEInsertRequest answer = AskClassAndCopies(AxRCEInsertRequest{});
    EXPECT_EQ(answer.nOutLayerID, -1);
    EXPECT_EQ(answer.nCopies, -1);
    QString presetSeen;
    SetClassAndCopiesAsker([&](const QString&, const QString&, QString& text) {
        presetSeen = text;
        text = "4, 3";
        return true;
    });
    answer = AskClassAndCopies(AxRCEInsertRequest{});
    EXPECT_EQ(presetSeen, "0, 1");
    EXPECT_EQ(answer.nOutLayerID, 4);
    EXPECT_EQ(answer.nCopies, 3);
    // Replaces the asker holding a reference to presetSeen; accepted but empty text gives -1 too.
    SetClassAndCopiesAsker([](const QString&, const QString&, QString& text) {
        text.clear();
        return true;
    });
    answer = AskClassAndCopies(AxRCEInsertRequest{});
    EXPECT_EQ(answer.nCopies, -1);
    SetClassAndCopiesAsker(nullptr);
}

} // namespace
