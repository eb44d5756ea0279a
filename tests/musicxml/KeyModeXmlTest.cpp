// Keys carry their mode both ways, and hidden key and time signatures stay hidden: written with
// print-object="no" and read back as the bars' "always hide" display mode.
#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace mxtest;
using KeyModeXmlTest = kit::ScoreTest;

QString SuiteFile(const char* name)
{
    // An environment variable that is set but empty counts as unset, and the corpus beside the
    // source tree is used.
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root =
        env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("musicxml-suite/") + QLatin1String(name));
}

// The key of every bar of the first staff as "fifths mode": "2 major".
QStringList KeysOf(CScScore* score)
{
    // A score without a first staff gives an empty list, which then fails the comparison with the
    // expected keys.
    QStringList keys;
    CScStaff* staff = score->GetStaffAt(0);
    for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
        CScBar* bar = staff->GetBarAt(b);
        const int count = bar->GetKeyAcciCount();
        // Accidental kind 1 counts as sharps and kind 2 as flats, so three accidentals of kind 2
        // read as -3. With other kinds the count is ignored and the result is 0.
        const int fifths = bar->GetKeyAcciKind() == 1 ? count : bar->GetKeyAcciKind() == 2 ? -count : 0;
        // A bar whose key signature is missing or of another type reads as major.
        auto* key = qobject_cast<CScKeySignMsg*>(bar->GetKeySign());
        keys << QStringLiteral("%1 %2").arg(fifths).arg(key && !key->IsMajor() ? "minor" : "major");
    }
    return keys;
}

// The key and time elements of the first part's measures as "measure:key fifths mode [hidden]" and
// "measure:time beats/type [hidden]".
QStringList SignaturesWritten(const MxElement& root)
{
    QStringList found;
    const MxElement* part = root.GetChild(MxKind::kPart);
    int index = 0;
    for (const auto& measure : part ? part->GetChildren() : decltype(part->GetChildren()){}) {
        if (measure->GetKind() != MxKind::kMeasure)
            continue;
        // Only measure elements advance the index, and they do so even without attributes, so the
        // numbers stay those of the bars.
        ++index;
        const MxElement* attributes = measure->GetChild(MxKind::kAttributes);
        for (const auto& child : attributes ? attributes->GetChildren() : decltype(attributes->GetChildren()){}) {
            // The suffix brings its own leading space, so a visible signature ends without a
            // trailing blank and the mode remains the third word either way.
            const QString hidden =
                child->GetAttribute("print-object") == QLatin1String("no") ? QStringLiteral(" hidden") : QString();
            // Each key must have both a fifths and a mode child, as both are read without a check.
            // This suits the writer under test, which is expected to name the mode in every key it
            // writes.
            if (child->GetKind() == MxKind::kKey)
                found << QStringLiteral("%1:key %2 %3%4")
                             .arg(index)
                             .arg(child->GetChild(MxKind::kFifths)->GetText(),
                                  child->GetChild(MxKind::kMode)->GetText(), hidden);
            else if (child->GetKind() == MxKind::kTime)
                found << QStringLiteral("%1:time %2/%3%4")
                             .arg(index)
                             .arg(child->GetChild(MxKind::kBeats)->GetText(),
                                  child->GetChild(MxKind::kBeatType)->GetText(), hidden);
        }
    }
    return found;
}

// Reads each suite file, checks the modes, exports, checks that keys are written only at changes,
// and reads the export back. The expected changes are derived from the imported keys, so the table
// needs to hold only the modes per measure.
TEST_F(KeyModeXmlTest, SuiteKeysKeepTheirModeThroughExportAndImport)
{
    struct Case
    {
        const char* pszFile;
        // The mode of each measure (one bar each) as the score holds it: church modes by their third.
        QStringList modes;
    };
    const QString major = QStringLiteral("major");
    const QString minor = QStringLiteral("minor");
    // Fifteen pairs of major and minor make thirty entries, one for each measure of the first
    // file.
    QStringList alternating;
    for (int i = 0; i < 15; ++i)
        alternating << major << minor;
    const Case cases[] = {
        {"13a-KeySignatures.xml", alternating},
        {"13b-KeySignatures-ChurchModes.xml", {major, minor, major, minor, minor, major, major, minor, minor}},
    };
    for (const Case& c : cases) {
        CScScore first;
        CMusicXML3 reader(&first);
        ASSERT_TRUE(reader.ReadFile(SuiteFile(c.pszFile))) << reader.GetErrorText().toStdString();
        const QStringList keys = KeysOf(&first);
        QStringList modesRead;
        // Drops the fifths: "-3 minor" leaves "minor".
        for (const QString& key : keys)
            modesRead << key.section(QLatin1Char(' '), 1);
        EXPECT_EQ(modesRead.join(' ').toStdString(), c.modes.join(' ').toStdString()) << c.pszFile;
        // A key is written where it changes: a measure in the mode of the one before (same fifths) has none.
        QStringList changes;
        // Starts empty, which no key string equals, so the first bar always counts as a change.
        QString previous;
        for (const QString& key : keys) {
            // Compares fifths and mode together. "0 major" followed by "0 minor" is a change, and
            // so is "1 major" followed by "2 major", though the mode word is the same.
            if (key != previous)
                changes << key.section(QLatin1Char(' '), 1);
            previous = key;
        }

        CMusicXML3 writer(&first);
        std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
        ASSERT_NE(root, nullptr);
        const QByteArray bytes = MxWriter::ToBytes(*root);
        EXPECT_TRUE(IsSchemaValid(bytes)) << c.pszFile;
        QStringList modesWritten;
        // The third word is the mode: "4:key 1 minor" gives "minor". Time entries are filtered out
        // first, since they have no such word.
        for (const QString& written : SignaturesWritten(*root))
            if (written.contains(QLatin1String(":key ")))
                modesWritten << written.section(QLatin1Char(' '), 2, 2);
        EXPECT_EQ(modesWritten.join(' ').toStdString(), changes.join(' ').toStdString()) << c.pszFile;

        CScScore back;
        CMusicXML3 again(&back);
        ASSERT_TRUE(again.ReadBytes(bytes, QStringLiteral("keys.xml"))) << again.GetErrorText().toStdString();
        // Whole keys are compared bar by bar, so a bar whose key was left out of the export must
        // get it back from the bar before.
        EXPECT_EQ(KeysOf(&back).join('|').toStdString(), keys.join('|').toStdString()) << c.pszFile;
    }
}

// Hides the meter of the first bar and the key change at the third, on two staves of separate
// parts, then checks the written elements and the display modes read back.
TEST_F(KeyModeXmlTest, HiddenKeysAndMetersAreWrittenHiddenAndReadBackHidden)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 4);
    for (int s = 0; s < 2; ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        // Mode 3 is the "always hide" value for meters, and for keys further down.
        staff->GetBarAt(0)->SetTimeSignMode(3);
        // From bar 3 on: b minor, its signature hidden where it changes.
        for (int b = 2; b < 4; ++b) {
            // Kind 1 with a count of 2 is two sharps. The bar's key object is fetched only after
            // this call, because the mode is set on the signature the bar then holds.
            staff->GetBarAt(b)->SetKeySign(1, 2);
            qobject_cast<CScKeySignMsg*>(staff->GetBarAt(b)->GetKeySign())->SetMajor(false);
        }
        // Only the bar where the key changes is hidden. The fourth bar has the same key, so no
        // signature is written there and it has no mode to carry.
        staff->GetBarAt(2)->SetKeySignMode(3);
    }
    CMusicXML3 writer(score.get());
    std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
    ASSERT_NE(root, nullptr);
    // Bar index 2 is measure 3. The first key stays visible beside its hidden meter, which shows
    // that the two flags are written independently.
    EXPECT_EQ(SignaturesWritten(*root).join(' ').toStdString(),
              "1:key 0 major 1:time 4/4 hidden 3:key 2 minor hidden");
    const QByteArray bytes = MxWriter::ToBytes(*root);
    EXPECT_TRUE(IsSchemaValid(bytes));

    CScScore back;
    CMusicXML3 reader(&back);
    ASSERT_TRUE(reader.ReadBytes(bytes, QStringLiteral("hidden.xml"))) << reader.GetErrorText().toStdString();
    // Guards the loop below, which fetches both staves by index without checking them.
    ASSERT_EQ(back.GetStaffCount(), 2);
    for (int s = 0; s < 2; ++s) {
        QStringList modes;
        for (int b = 0; b < 4; ++b) {
            CScBar* bar = back.GetStaffAt(s)->GetBarAt(b);
            // Each bar becomes two characters, K for a hidden key and T for a hidden meter, with a
            // dash where the mode is anything else.
            modes << QStringLiteral("%1%2").arg(bar->GetKeySignMode() == 3 ? "K" : "-").arg(
                         bar->GetTimeSignMode() == 3 ? "T" : "-");
        }
        // Reads as: meter hidden in bar 1, key hidden in bar 3, and bars 2 and 4 untouched, so
        // hiding does not carry on to later bars.
        EXPECT_EQ(modes.join(' ').toStdString(), "-T -- K- --") << "staff " << s;
    }
    // Hiding must not lose the key itself: both last bars still read as two sharps, minor.
    EXPECT_EQ(KeysOf(&back).join('|').toStdString(), "0 major|0 major|2 minor|2 minor");
}

// A key that names no mode changes the accidentals and keeps the mode in force: a minor piece that moves to
// another key stays minor until a key names its mode.
TEST_F(KeyModeXmlTest, AKeyWithoutAModeKeepsTheModeInForce)
{
    // Covers a named mode, a missing one, the word "none", a change to major, and a missing one
    // again, so that both minor and major are inherited once.
    const char* const keys[] = {"<fifths>0</fifths><mode>minor</mode>", "<fifths>1</fifths>",
                                "<fifths>2</fifths><mode>none</mode>", "<fifths>0</fifths><mode>major</mode>",
                                "<fifths>-1</fifths>"};
    QByteArray measures;
    for (int m = 0; m < 5; ++m)
        measures += "<measure number=\"" + QByteArray::number(m + 1) + "\"><attributes>" +
                    (m == 0 ? "<divisions>1</divisions>" : "") + "<key>" + keys[m] + "</key>" +
                    (m == 0 ? "<time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line>"
                              "</clef>"
                            : "") +
                    "</attributes><note><pitch><step>A</step><octave>4</octave></pitch><duration>4</duration>"
                    "<type>whole</type></note></measure>";
    auto score = ImportedXml("<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part "
                             "id=\"P1\"><part-name>Flute</part-name></score-part></part-list><part id=\"P1\">" +
                             measures + "</part></score-partwise>");
    ASSERT_TRUE(score);
    // The second key has no mode and the third says "none"; both keep the minor of the first. The
    // fourth names major, which the fifth then inherits.
    EXPECT_EQ(KeysOf(score.get()).join('|').toStdString(), "0 minor|1 minor|2 minor|0 major|-1 major");
    auto root = Exported(score.get());
    ASSERT_TRUE(root);
    // The export spells out the inherited modes, so every key names its own. The filter drops the
    // meter of the first measure.
    EXPECT_EQ(SignaturesWritten(*root).filter(QStringLiteral(":key")).join(' ').toStdString(),
              "1:key 0 minor 2:key 1 minor 3:key 2 minor 4:key 0 major 5:key -1 major");
}

} // namespace
