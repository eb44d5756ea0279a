// The diagram library the program ships: every root of its chord kinds is there with a whole six-string
// diagram, the common shapes read as a guitarist plays them, a first start puts it where the chord dialogs
// look without ever overwriting the user's own file, and the chord editor then shows its diagrams.
#include "dialogs/symbols/CDlgEditChordSymbol.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/chordsymbols/CScChordSymbolDefInfo.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/fretboard/CFretBoardData.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>

#include <cstring>

namespace {

const QString kShipped = kit::SourcePath(QStringLiteral("resources/library/FretBoard.ini"));
const char* const kRoots[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Diagram
{
    bool found = false;
    signed char frets = 0;
    signed char strings = 0;
    char fingers[CFretBoardData::kTextSize] = {};
    char arcs[CFretBoardData::kTextSize] = {};
    unsigned char base = 0;
};

Diagram Lookup(const CFretBoardData& data, const char* suffix, const char* root)
{
    Diagram d;
    d.found = data.GetChordFrets(suffix, root, " ", 0, &d.frets, &d.strings, d.fingers, d.arcs, &d.base);
    return d;
}

bool AllDigitsIn(const char* text, char low, char high)
{
    for (const char* c = text; *c; ++c) {
        if (*c < low || *c > high)
            return false;
    }
    return true;
}

class ShippedFretboardLibraryTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        QFile::remove(CFretBoardData::GetFilePath());
        const QByteArray text = ReadAll(kShipped);
        ASSERT_FALSE(text.isEmpty()) << kShipped.toStdString();
        ASSERT_TRUE(library.ParseText(text.constData(), text.size()));
    }
    void TearDown() override { QFile::remove(CFretBoardData::GetFilePath()); }

    CFretBoardData library;
};

TEST_F(ShippedFretboardLibraryTest, EveryRootOfEachChordKindHasAWholeDiagram)
{
    // The kinds the editor's grid writes for a plain, a minor and the three common seventh chords.
    for (int id : {0, 26, 3, 33, 40}) {
        const QByteArray kind = QString(CScChordSymbolDefInfo::GetDefChordName(id)).remove(QLatin1Char('~')).toLatin1();
        for (const char* root : kRoots) {
            const Diagram d = Lookup(library, kind.constData(), root);
            ASSERT_TRUE(d.found) << kind.constData() << " " << root;
            EXPECT_EQ(d.strings, 6) << kind.constData() << " " << root;
            EXPECT_EQ(d.frets, 4) << kind.constData() << " " << root;
            EXPECT_EQ(std::strlen(d.fingers), 6u) << kind.constData() << " " << root;
            // 1 a muted string, 2 an open one, 3 to 6 a dot on one of the four rows.
            EXPECT_TRUE(AllDigitsIn(d.fingers, '1', '6')) << kind.constData() << " " << root << " " << d.fingers;
            EXPECT_EQ(std::strlen(d.arcs), 8u) << kind.constData() << " " << root;
            EXPECT_TRUE(AllDigitsIn(d.arcs, '0', '5')) << kind.constData() << " " << root << " " << d.arcs;
            EXPECT_TRUE(d.base >= '0' && d.base <= '9') << kind.constData() << " " << root;
        }
    }
}

TEST_F(ShippedFretboardLibraryTest, CommonShapesReadAsTheyArePlayed)
{
    struct Case
    {
        const char* kind;
        const char* root;
        const char* fingers; // from the lowest string
        const char* arcs;
        char base;
    };
    // x32010, 022000, 320001, x02210; F as the barre at the first fret, C# as the A shape barred at the fourth.
    for (const Case& c : {Case{"(major)", "C", "154232", "00000000", '0'}, Case{"m", "E", "244222", "00000000", '0'},
                          Case{"7", "G", "542223", "00000000", '0'}, Case{"m", "A", "124432", "00000000", '0'},
                          Case{"(major)", "F", "355433", "05000000", '0'},
                          Case{"(major)", "C#", "135553", "15000000", '3'}}) {
        const Diagram d = Lookup(library, c.kind, c.root);
        ASSERT_TRUE(d.found) << c.kind << " " << c.root;
        EXPECT_STREQ(d.fingers, c.fingers) << c.kind << " " << c.root;
        EXPECT_STREQ(d.arcs, c.arcs) << c.kind << " " << c.root;
        EXPECT_EQ(d.base, static_cast<unsigned char>(c.base)) << c.kind << " " << c.root;
    }
}

TEST_F(ShippedFretboardLibraryTest, AFirstStartInstallsItAndNeverOverwritesTheUsersFile)
{
    const QString target = CFretBoardData::GetFilePath();
    EXPECT_FALSE(CFretBoardData::InstallDefaultFile(kShipped + QStringLiteral(".missing")));
    EXPECT_FALSE(QFileInfo::exists(target));

    ASSERT_TRUE(CFretBoardData::InstallDefaultFile(kShipped));
    EXPECT_EQ(ReadAll(target), ReadAll(kShipped));

    const QByteArray own("[m]\r\nA=124432,00000000,0\r\n");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(own);
    }
    EXPECT_TRUE(CFretBoardData::InstallDefaultFile(kShipped));
    EXPECT_EQ(ReadAll(target), own) << "the user's library stays as the user left it";
}

TEST_F(ShippedFretboardLibraryTest, TheChordEditorShowsTheInstalledDiagrams)
{
    ASSERT_TRUE(CFretBoardData::InstallDefaultFile(kShipped));
    auto score = kit::MakeNewScore({QStringLiteral("Guitar")}, 1);
    CScChordSymbolMsg chord(score->GetStaffAt(0)->GetBarAt(0));
    chord.SetChordText(CMString("G7"));
    chord.SetFlag8(true);
    CDlgEditChordSymbol dialog;
    dialog.SetChordSymbol(&chord);
    dialog.GetShowFretboardCheck()->setChecked(true);
    const CScChordSymbolMsg* working = dialog.GetChordSymbol();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(working->GetFingerPos()), working->GetFingerPosCount()),
              QByteArray("\x05\x04\x02\x02\x02\x03", 6));
    emit dialog.GetSuffixTable()->cellClicked(0, 3); // "m": G minor, barred at the third fret
    EXPECT_EQ(working->GetFretBaseLineNo(), 2);
    EXPECT_EQ(working->GetArcPos()[0], 0);
    EXPECT_EQ(working->GetArcPos()[1], 5);
}

} // namespace
