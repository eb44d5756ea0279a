/*
 * Checks the registered string tables against skeletons, which hold the characters an entry must
 * keep and leave its wording open. An included list supplies the skeleton rows, and SkeletonFault
 * turns form and text into a fault message or an empty string. The fixture registers the tables
 * before each of its tests, since lookups give empty text without a registry. Further tests cover
 * what readers of particular entries rely on: the file dialog's filter syntax, words used for
 * matching, printf-style arguments, and action names joined from several entries.
 */
#include "settings/strings/StringTables.h"

#include "foundation/strings/CMStringList.h"
#include "settings/strings/EditActionNames.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The included list is expanded through the SKELETON macro into aggregate initialisers, so the
// field order must stay the same as the macro's argument order.
struct Skeleton
{
    int nTable;
    int nId;
    // When true the text must equal the form character for character; when false the form goes
    // through SkeletonFault.
    bool bExact;
    // UTF-8, so it has to be read with fromUtf8 for the wording mark to come out as one character.
    const char* pszForm;
};

const Skeleton kSkeletons[] = {
#define SKELETON(table, id, exact, form) {table, id, exact, form},
#include "StringTableSkeletons.inc"
#undef SKELETON
};

// Indexed by table number, 0 to 11.
const int kEntryCounts[] = {1, 44, 5, 91, 366, 133, 57, 534, 411, 87, 25, 134};

// The picture dialog of image objects hands this entry to the file dialog as its name filter.
constexpr int kImageFilterTable = 7;
constexpr int kImageFilterId = 368;

// The middle dot stands for free wording. Several in a row mean the same as one, because the empty
// pieces between them are dropped when a form is split.
const QChar kWording(0x00B7);

// Collects the printf conversions from left to right, with flags, width and precision kept, so
// comparing two lists also compares order and format: "%5.2f" differs from "%f". A doubled percent
// sign counts as an entry too.
QStringList Placeholders(const QString& text)
{
    // A blank is a valid flag, so a bare percent sign in running text can match: "50% done" yields
    // "% d". Such a sign has to be written as "%%".
    static const QRegularExpression placeholder(
        QStringLiteral("%(?:%|[-+ 0#]*\\d*(?:\\.\\d+)?(?:ll|l|h)?[diouxXfFeEgGsc])"));
    QStringList found;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(0);
    return found;
}

// Empty when the text keeps the fixed characters of the form, else what is wrong: every run of fixed
// characters in order, anchored where the form begins or ends with one, the same placeholders (readers pass
// arguments for them) and the same line-break markers.
QString SkeletonFault(const QString& form, const QString& text)
{
    // The form "··%d··(··)··." splits into the runs "%d", "(", ")" and ".".
    const QStringList runs = form.split(kWording, Qt::SkipEmptyParts);
    // A form with no fixed run puts no other demand on the wording than that it is not blank.
    if (runs.isEmpty() && text.trimmed().isEmpty())
        return QStringLiteral("no wording for a blank entry");
    int pos = 0;
    for (int k = 0; k < runs.size(); ++k) {
        const int found = text.indexOf(runs[k], pos);
        if (found < 0)
            return QStringLiteral("\"%1\" missing or out of order").arg(runs[k]);
        // indexOf gives the earliest occurrence, so any position other than 0 proves that the text
        // does not start with this run.
        if (k == 0 && !form.startsWith(kWording) && found != 0)
            return QStringLiteral("does not begin with \"%1\"").arg(runs[k]);
        // Searching on from the end of the run enforces the order and keeps one stretch of text
        // from serving two runs.
        pos = found + runs[k].size();
    }
    // The loop may have matched the last run somewhere in the middle, so the end of the text is
    // looked at separately.
    if (!runs.isEmpty() && !form.endsWith(kWording) && !text.endsWith(runs.last()))
        return QStringLiteral("does not end with \"%1\"").arg(runs.last());
    // The run search does not notice additions: for the form "··%d··" the text "Bar %d of %d"
    // passes the loop, but its second placeholder would have no argument.
    if (Placeholders(form) != Placeholders(text))
        return QStringLiteral("placeholders differ");
    // Surplus markers also get past the run search, hence the comparison of counts.
    if (form.count(QLatin1String("@@")) != text.count(QLatin1String("@@")))
        return QStringLiteral("line-break markers differ");
    return QString();
}

class StringTablesTest : public ::testing::Test
{
protected:
    // Every test registers the tables itself: the process state is reset after each one.
    void SetUp() override { CreateStringTableRegistry(); }
};

TEST(SkeletonFaultTest, CatchesTheFaultsItIsMeantFor)
{
    // The one good text fills every gap; the bad ones below each break a single demand.
    const QString form = QString::fromUtf8("··%d··(··)··.");
    EXPECT_TRUE(SkeletonFault(form, QStringLiteral("Bar %d is (really) full.")).isEmpty());
    EXPECT_FALSE(SkeletonFault(form, QStringLiteral("Bar %d is really full.")).isEmpty());
    // Already fails in the run search, because "%d" is itself a fixed run of the form.
    EXPECT_FALSE(SkeletonFault(form, QStringLiteral("Bar %s is (really) full.")).isEmpty());
    EXPECT_FALSE(SkeletonFault(form, QStringLiteral("Bar %d is (really) full")).isEmpty());
    // "MIDI" is present but at position 4, and this form begins with it.
    EXPECT_FALSE(SkeletonFault(QString::fromUtf8("MIDI··"), QStringLiteral("The MIDI port")).isEmpty());
    EXPECT_FALSE(SkeletonFault(QString(), QStringLiteral(" ")).isEmpty());
    // The fixed run here is ".@@" as a whole, so the full stop alone does not satisfy it.
    EXPECT_FALSE(SkeletonFault(QString::fromUtf8("··.@@··?"), QStringLiteral("Changed. Save?")).isEmpty());
}

TEST_F(StringTablesTest, EveryTableHasItsEntryCount)
{
    const CMStringList* registry = CMStringList::GetGlobal();
    ASSERT_NE(registry, nullptr);
    for (int t = 0; t < 12; ++t)
        EXPECT_EQ(registry->GetTable(t).size(), kEntryCounts[t]) << "table " << t;
    // Tables run from 0 to 11; the first number past them gives an empty table, not a failure.
    EXPECT_TRUE(registry->GetTable(12).isEmpty());
}

TEST_F(StringTablesTest, EveryEntryKeepsItsFixedCharacters)
{
    int nChecked = 0;
    for (const Skeleton& s : kSkeletons) {
        // Counted before the image filter is skipped, so that its row is part of the total below.
        ++nChecked;
        const QString form = QString::fromUtf8(s.pszForm);
        const CMString text = LoadTableString(s.nTable, s.nId);
        if (s.nTable == kImageFilterTable && s.nId == kImageFilterId)
            continue; // written in the file dialog's own form; checked below
        if (s.bExact)
            EXPECT_EQ(text, CMString(form)) << "table " << s.nTable << " entry " << s.nId;
        else
            EXPECT_EQ(SkeletonFault(form, text).toStdString(), "")
                << "table " << s.nTable << " entry " << s.nId << ": \"" << text.toStdString() << "\"";
    }
    // Guards against an include list that has lost rows, which the loop alone would pass without
    // complaint.
    EXPECT_EQ(nChecked, 1887);
}

TEST_F(StringTablesTest, ImageFilterMatchesTheImageFilesItNames)
{
    const CMString filter = LoadTableString(kImageFilterTable, kImageFilterId);
    // Qt's name filter form is a description, one blank and a parenthesised list of patterns
    // separated by blanks. The expression allows no further parentheses, so the captured group is
    // exactly that list.
    const QRegularExpressionMatch qtForm =
        QRegularExpression(QStringLiteral("^[^()]+ \\(([^()]+)\\)$")).match(filter);
    ASSERT_TRUE(qtForm.hasMatch()) << filter.toStdString();
    const QStringList patterns = qtForm.captured(1).split(QLatin1Char(' '));

    // The same extensions as the stored filter lists in angle brackets.
    QString stored;
    // The skeleton row keeps the extensions in their stored notation, which makes it the reference
    // for the rewritten filter.
    for (const Skeleton& s : kSkeletons) {
        if (s.nTable == kImageFilterTable && s.nId == kImageFilterId)
            stored = QString::fromUtf8(s.pszForm);
    }
    QSet<QString> expected;
    // Each "<.png>" in the stored form becomes the pattern "*.png".
    auto it = QRegularExpression(QStringLiteral("<(\\.[a-z]+)>")).globalMatch(stored);
    while (it.hasNext())
        expected.insert(QLatin1Char('*') + it.next().captured(1));
    // Without this, a row that was not found would leave nothing to compare with.
    ASSERT_FALSE(expected.isEmpty());
    // Compared as sets, so neither the order of the patterns nor a repeated one matters.
    EXPECT_EQ(QSet<QString>(patterns.begin(), patterns.end()), expected);

    EXPECT_TRUE(QDir::match(patterns, QStringLiteral("page 1.png")));
    EXPECT_TRUE(QDir::match(patterns, QStringLiteral("scan.tiff")));
    EXPECT_FALSE(QDir::match(patterns, QStringLiteral("score.ctnf")));
    // The dot belongs to the pattern, so a file merely called "png" is no image file.
    EXPECT_FALSE(QDir::match(patterns, QStringLiteral("png")));
}

TEST_F(StringTablesTest, GivenTextsReadAsTheyStand)
{
    struct Case
    {
        int nTable;
        int nId;
        const char* pszText;
    };
    // The paper size literal is split after \x97 because a hex escape swallows every hex digit
    // that follows it: unsplit, the digits 297 would become part of the escape.
    const Case cases[] = {
        {0, 0, ""},
        {1, 0, ""},
        {1, 25, "/1."},
        {1, 31, "/7."},
        {1, 37, ""},
        {1, 38, "/SoundFont/VorlisGMSynth.sf2"},
        {2, 0, "Arial"},
        {2, 1, "Arial"},
        {2, 2, "NeumalisSc"},
        {2, 3, "NeumalisSce"},
        {2, 4, "Arial"},
        {3, 86, "Unknown"},
        {4, 17, "Staff"},
        {4, 363, "ChangeLanguage"},
        {7, 54, "Staff"},
        {7, 276,
         "A4 (210\xc3\x97"
         "297)"},
        {7, 290, "Other..."},
        {7, 429, "=%d %d]"},
        {7, 454, ""},
        {7, 460, ""},
        {9, 0, "5_2_5_2"},
        {9, 28, "5_2_5_2"},
        {9, 34, ""},
        {9, 73, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadTableString(c.nTable, c.nId), CMString(QString::fromUtf8(c.pszText)))
            << "table " << c.nTable << " entry " << c.nId;
    const CMString paper = LoadTableString(7, 276);
    // Adding 3 steps over "210" to the character right behind it.
    EXPECT_EQ(paper.at(paper.indexOf(QLatin1String("210")) + 3), QChar(0x00D7)); // the sign, not the letter x
    // Character 13 is a carriage return; it belongs to the stored text and must survive loading.
    EXPECT_TRUE(LoadTableString(11, 131).endsWith(QChar(13)));
    EXPECT_TRUE(LoadTableString(11, 132).endsWith(QChar(13)));
}

TEST_F(StringTablesTest, EntriesMatchedAsWordsCanMatch)
{
    // Instrument names are compared (entries 7 to 24) after every blank is removed from the name, and an
    // empty entry would match every blank name.
    for (int id = 0; id < 25; ++id) {
        const CMString name = LoadTableString(10, id);
        EXPECT_FALSE(name.IsEmpty()) << id;
        if (id >= 7) {
            EXPECT_FALSE(name.contains(QLatin1Char(' '))) << id;
        }
    }
    // Sound-effect words are searched in lower-case texts without blanks or dots; an empty word is found in
    // every text. Entries 422 and 423 lose their blanks before the search, the others are used as stored.
    for (int id = 421; id <= 425; ++id) {
        const CMString word = LoadTableString(7, id);
        EXPECT_FALSE(word.IsEmpty()) << id;
        EXPECT_EQ(word, word.toLower()) << id;
        EXPECT_FALSE(word.contains(QLatin1Char('.'))) << id;
        if (id != 422 && id != 423) {
            EXPECT_FALSE(word.contains(QLatin1Char(' '))) << id;
        }
    }
}

TEST_F(StringTablesTest, MessagesTakeTheirArgumentsInOrder)
{
    CMString range;
    range.Format(LoadTableString(5, 50), 1, 99);
    // With the placeholders swapped or the second one missing, 99 would not come after 1.
    EXPECT_LT(range.indexOf(QLatin1String("1")), range.indexOf(QLatin1String("99")));

    CMString reals;
    reals.Format(LoadTableString(5, 51), 0.5, 12.25);
    EXPECT_TRUE(reals.contains(QLatin1String("0.50")) && reals.contains(QLatin1String("12.25")))
        << reals.toStdString();
    CMString oneDecimal;
    oneDecimal.Format(LoadTableString(5, 77), 0.5, 12.25);
    // "0.50" contains "0.5" as well, so the second condition is what tells one decimal from two.
    EXPECT_TRUE(oneDecimal.contains(QLatin1String("0.5")) && !oneDecimal.contains(QLatin1String("0.50")))
        << oneDecimal.toStdString();

    const CMString fileName("Sonata.ctnf");
    for (int id : {44, 45}) {
        CMString question;
        question.Format(LoadTableString(6, id), fileName.GetData());
        EXPECT_TRUE(question.contains(fileName)) << question.toStdString();
        // The file name has no marker of its own, so the one counted comes from the table entry.
        EXPECT_EQ(question.count(QLatin1String("@@")), 1) << id;
        EXPECT_TRUE(question.endsWith(QLatin1Char('?'))) << id;
    }
}

TEST_F(StringTablesTest, ActionNamesAreJoinedWithNothingBetween)
{
    // The expected names are built from the tables themselves, so rewording an entry does not
    // break a case; what is fixed is which entries are joined and in what order.
    const auto T4 = [](int id) { return QString(LoadTableString(4, id)); };
    const auto T7 = [](int id) { return QString(LoadTableString(7, id)); };
    struct Case
    {
        CMString actual;
        QString expected;
    };
    // The value names follow on from entry 64 of table 7: value 0 uses 64, 4 uses 68 and 9 uses
    // 73. Step entry with 10 has no such piece in the middle, and its flag switches the last piece
    // from entry 9 to entry 11. For a released symbol, the third argument 0 picks the first entry
    // number and 2 picks the second.
    const Case cases[] = {
        {ComposeActionName(LoadTableString(4, 17), kActionVerbMove), QStringLiteral("Staff") + T4(3)},
        {ComposeActionName(CMString(), kActionVerbSelect), T4(0)},
        {StepEntryActionName(4, false), T4(8) + T7(68) + T4(9)},
        {StepEntryActionName(4, true), T4(8) + T7(68) + T4(11)},
        {StepEntryActionName(10, false), T4(8) + T4(9)},
        {ValueRestActionName(0), T7(64) + T4(10)},
        {ValueNoteInsertActionName(9), T7(73) + T4(317)},
        {PolygonActionName(true, 0), T4(298) + T4(3)},
        {PolygonActionName(false, 3), T4(297) + T4(2)},
        {ReleasedSymbolActionName(286, 125, 0), T4(286)},
        {ReleasedSymbolActionName(286, 125, 2), T4(125)},
    };
    for (size_t k = 0; k < sizeof(cases) / sizeof(cases[0]); ++k)
        EXPECT_EQ(QString(cases[k].actual), cases[k].expected) << "case " << k;
    // The joined pieces read as one name: no doubled or missing blank at the joints.
    for (const CMString& name :
         {StepEntryActionName(2, false), ValueRestActionName(5),
          ComposeActionName(LoadTableString(3, 27), kActionVerbAdd), PolygonActionName(true, 1)}) {
        // Nothing is inserted at the joints, so the blanks have to be stored in the pieces: two
        // blanks mean both neighbours bring one, and a name without any means that neither does.
        EXPECT_FALSE(name.contains(QLatin1String("  "))) << name.toStdString();
        EXPECT_EQ(name, name.trimmed()) << name.toStdString();
        EXPECT_GE(name.count(QLatin1Char(' ')), 1) << name.toStdString();
    }
}

TEST_F(StringTablesTest, RegistryResetEmptiesAndRestoresLookups)
{
    CMStringList::DeleteGlobal();
    EXPECT_TRUE(LoadTableString(1, 25).IsEmpty());
    EXPECT_TRUE(LoadTableString(2, 0).IsEmpty());
    CreateStringTableRegistry();
    // Registering again over an existing registry must leave the lookups working.
    CreateStringTableRegistry();
    EXPECT_EQ(LoadTableString(1, 25), CMString("/1."));
    EXPECT_EQ(LoadTableString(2, 0), CMString("Arial"));
}

} // namespace
