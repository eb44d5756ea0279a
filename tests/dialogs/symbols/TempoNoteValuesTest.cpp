// The note values a tempo is counted in and the tempo words: a tempo shown in another unit is the same
// speed, the way back truncates as whole beats do, and the lists hold the fifty words once.
#include "dialogs/symbols/TempoNoteValues.h"
#include "dialogs/symbols/TempoWords.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QVector>

namespace {

struct ConversionCase
{
    int quarterTempo;
    int unit;
    int shown;
    int backInQuarters;
};

// Index order is the tempo mark's: whole, half, quarter, eighth, sixteenth, then the dotted half, quarter,
// eighth and sixteenth.
const ConversionCase kConversions[] = {
    {120, 2, 120, 120}, // the quarter is the stored unit
    {120, 3, 240, 120}, // eighth notes count twice as many beats
    {120, 4, 480, 120},  {120, 0, 30, 120},  {120, 1, 60, 120},  {120, 5, 40, 120}, {120, 6, 80, 120},
    {120, 7, 160, 120},  {120, 8, 320, 120}, {100, 6, 66, 99}, // 100 quarters are 66.7 dotted quarters: whole
                                                               // beats lose a quarter on the way back
    {100, 0, 25, 100},   {101, 1, 50, 100},  {120, 9, 120, 120}, // outside the table counts as the quarter
    {120, -1, 120, 120},
};

TEST(TempoNoteValuesTest, ATempoShownInAnotherUnitIsTheSameSpeedTruncatedToWholeBeats)
{
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE(testing::Message() << c.quarterTempo << " in unit " << c.unit);
        EXPECT_EQ(TempoNoteValues::ToUnit(c.quarterTempo, c.unit), c.shown);
        EXPECT_EQ(TempoNoteValues::ToQuarters(c.shown, c.unit), c.backInQuarters);
        // From the quarter to the unit directly gives what the stored tempo shows in it.
        EXPECT_EQ(TempoNoteValues::ChangeUnit(c.quarterTempo, TempoNoteValues::kQuarter, c.unit), c.shown);
    }
    EXPECT_EQ(TempoNoteValues::ChangeUnit(240, TempoNoteValues::kEighth, TempoNoteValues::kQuarter), 120);
}

TEST(TempoNoteValuesTest, ATempoIsHeldTo20Through350)
{
    const int cases[][2] = {{19, 20}, {20, 20}, {350, 350}, {351, 350}, {999, 350}, {0, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(TempoNoteValues::ClampTempo(c[0]), c[1]) << c[0];
        EXPECT_EQ(TempoNoteValues::IsValidTempo(c[0]), c[0] == c[1]) << c[0];
    }
}

TEST(TempoNoteValuesTest, EveryListItemIsAPictureOrAName)
{
    QComboBox box;
    box.addItem(QStringLiteral("left over"));
    TempoNoteValues::FillCombo(&box, TempoNoteValues::Pictures::kPage);
    ASSERT_EQ(box.count(), TempoNoteValues::kCount);
    for (int i = 0; i < box.count(); ++i) {
        EXPECT_TRUE(!box.itemIcon(i).isNull() || !box.itemText(i).isEmpty()) << i;
        EXPECT_EQ(box.itemData(i, Qt::ToolTipRole).toString(), TempoNoteValues::Name(i));
    }
    // Without picture files the notes are drawn from the music font: ink in each, and a dotted value is
    // not its plain one.
    QVector<QImage> drawn;
    for (int i = 0; i < TempoNoteValues::kCount; ++i) {
        const QImage image = TempoNoteValues::DrawnPicture(i, QSize(24, 22)).toImage();
        ASSERT_EQ(image.size(), QSize(24, 22)) << i;
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(inked, 8) << i;
        drawn << image;
    }
    for (int plain = 1; plain <= 4; ++plain)
        EXPECT_NE(drawn[plain], drawn[plain + 4]) << plain;
    EXPECT_TRUE(TempoNoteValues::DrawnPicture(9, QSize(24, 22)).isNull());
    // Drawn in the colour of the box's text: white notes in a box the style sheet writes white on grey.
    QComboBox dark;
    dark.setStyleSheet(QStringLiteral("QComboBox { color: white; background-color: rgb(79, 79, 79); }"));
    dark.setIconSize(QSize(24, 22));
    TempoNoteValues::FillCombo(&dark, TempoNoteValues::Pictures::kPage);
    const QImage quarter =
        dark.itemIcon(TempoNoteValues::kQuarter).pixmap(QSize(24, 22)).toImage().convertToFormat(QImage::Format_ARGB32);
    int light = 0;
    int inked = 0;
    for (int y = 0; y < quarter.height(); ++y) {
        for (int x = 0; x < quarter.width(); ++x) {
            if (qAlpha(quarter.pixel(x, y)) > 128) {
                ++inked;
                light += qGray(quarter.pixel(x, y)) > 200 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(inked, 8);
    EXPECT_EQ(light, inked);
    EXPECT_EQ(TempoNoteValues::PicturePath(6, TempoNoteValues::Pictures::kDialog),
              QStringLiteral(":/Image/Resources/images/51650_2.PNG"));
    EXPECT_EQ(TempoNoteValues::PicturePath(6, TempoNoteValues::Pictures::kPage),
              QStringLiteral(":/Image/Resources/images/tempo_7.png"));
}

TEST(TempoWordsTest, TheListHoldsFiftyDistinctWordsInTheirOrder)
{
    const QStringList& words = TempoWords::Words();
    ASSERT_EQ(words.size(), 50);
    EXPECT_EQ(QSet<QString>(words.begin(), words.end()).size(), 50);
    EXPECT_EQ(words.first(), QStringLiteral("a tempo"));
    EXPECT_EQ(words.at(7), QStringLiteral("Allegro"));
    EXPECT_EQ(words.at(29), QStringLiteral("presto agitato"));
    EXPECT_EQ(words.last(), QStringLiteral("With movement"));

    QComboBox box;
    int changes = 0;
    QObject::connect(&box, QOverload<int>::of(&QComboBox::currentIndexChanged), [&changes] { ++changes; });
    TempoWords::AppendTo(&box);
    EXPECT_EQ(box.count(), 50);
    EXPECT_EQ(changes, 0) << "filling the list is no choice of the user's";
}

} // namespace
