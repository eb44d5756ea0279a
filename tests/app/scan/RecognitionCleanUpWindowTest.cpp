// The window cleans the score a recognition run built before it shows and logs it.
#include "ScanFixture.h"

#include "editor/CFrameView.h"
#include "musicxml/CMusicXML3.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "settings/fretboard/CFretBoardData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

using scantest::ScanTest;

namespace {

// The lyric is created for the bar and handed to it by AddSubObject once its text and place are
// set. The returned pointer lets a caller set more on it afterwards, as the hyphenation test does
// with the verse.
CScLyricMsg* AddLyric(CScBar* bar, const QString& text, int x, int y)
{
    auto* lyric = new CScLyricMsg(bar);
    lyric->SetText(text);
    lyric->SetPosX(x);
    lyric->SetPosY(y);
    bar->AddSubObject(lyric);
    return lyric;
}

// Texts come back in the order of the bar's chain of sub-objects, not by x. A null bar gives an
// empty list. Objects marked deleted are not filtered out, so a text that the clean-up removes
// must have left the chain for the tests to pass.
QStringList TextsOf(CScBar* bar, int kind)
{
    QStringList texts;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(kind))
            continue;
        // The two classes hand out their text in different types, so each needs its own branch. An
        // object of the right kind that is neither class adds nothing.
        if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
            texts << lyric->GetText();
        else if (auto* text = qobject_cast<CScTextMsg*>(sub))
            texts << QString(text->GetText());
    }
    return texts;
}

// Bar 1 covers the joining of a hyphen and bar 2 the removal of a stroke. The builder plants both
// cases raw, so any difference at the end comes from what the window does with the score after it
// was built.
TEST_F(ScanTest, ARecognisedHyphenJoinsItsSyllableAndAStrokeBesideABarOfLineKindTwoGoes)
{
    COCRMusic& project = Window().GetScanProject();
    project.SetPageRecognizer(
        [](std::unique_ptr<CxImage> pImage, const RecognizePageRequest&) { return scantest::RecognisedPage(*pImage); });
    // The builder leaves its page input unnamed and unused: whatever the stub recogniser returns,
    // the bars hold exactly what is added here.
    project.SetPageBuilder([](CScScore* pScore, const OcrPageBuildInput&, std::vector<int>* pWidths,
                              std::vector<int>* pHeights) {
        // Parts are built only while the score has none, so a call for a further page would append
        // to the same parts.
        if (pScore->GetPartList()->GetPartCount() == 0)
            kit::BuildParts(pScore, {1}, 80);
        CScPage* pPage = kit::AppendPage(pScore);
        kit::AppendSystem(pPage, 4);
        CScStaff* pStaff = pScore->GetStaffAt(0);
        // "Hal" and "-" share y 120 and must become one lyric. "lo" lies 30 lower and must stay a
        // lyric of its own.
        AddLyric(pStaff->GetBarAt(1), QStringLiteral("Hal"), 20, 120);
        AddLyric(pStaff->GetBarAt(1), QStringLiteral("-"), 60, 120);
        AddLyric(pStaff->GetBarAt(1), QStringLiteral("lo"), 100, 150);
        CScBar* pDrumBar = pStaff->GetBarAt(2);
        // Both words get the same kind and the same x, so only their letters tell them apart: "I"
        // has to go and "mf" has to stay.
        pDrumBar->SetStaffLineKind(2);
        for (const char* word : {"I", "mf"}) {
            auto* pText = new CScTextMsg(pDrumBar);
            pText->SetKind(1);
            pText->SetText(CMString(QString::fromUtf8(word)));
            pText->SetPosX(10);
            pDrumBar->AddSubObject(pText);
        }
        pWidths->push_back(pPage->GetWidth());
        pHeights->push_back(pPage->GetHeight());
        return true;
    });
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("song.png")))});
    // The run goes on after AddImageFiles returns. The score is fetched only after its end,
    // because the frame view may have no current score while pages are being built.
    ASSERT_TRUE(WaitForRunEnd());
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    CScStaff* pStaff = pScore->GetStaffAt(0);
    // Three lyrics have become two: the hyphen is appended to its syllable after a space and no
    // longer stands as an object.
    EXPECT_EQ(TextsOf(pStaff->GetBarAt(1), ScKind::kLyric), (QStringList{QStringLiteral("Hal -"), QStringLiteral("lo")}));
    EXPECT_EQ(TextsOf(pStaff->GetBarAt(2), ScKind::kText), QStringList{QStringLiteral("mf")});
}

// The recognition reads a chord symbol's name only: a new project's symbols take their diagrams from the
// user's fretboard library when the run ends, as an opened score's do.
TEST_F(ScanTest, ARecognisedChordSymbolTakesItsDiagramFromTheFretboardLibrary)
{
    // The library has to be in place before the run starts, since the symbols look up their
    // diagrams when it ends. Opening with WriteOnly empties an existing file, so the entry written
    // below is the only one.
    const QString library = CFretBoardData::GetFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(library).path()));
    QFile file(library);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[m]\r\nA=% ,4,6,x02210,00,1\r\n");
    // Closing flushes the buffered bytes, so the run finds the whole entry on disk.
    file.close();
    COCRMusic& project = Window().GetScanProject();
    project.SetPageRecognizer(
        [](std::unique_ptr<CxImage> pImage, const RecognizePageRequest&) { return scantest::RecognisedPage(*pImage); });
    project.SetPageBuilder([](CScScore* pScore, const OcrPageBuildInput&, std::vector<int>* pWidths,
                              std::vector<int>* pHeights) {
        if (pScore->GetPartList()->GetPartCount() == 0)
            kit::BuildParts(pScore, {1}, 80);
        CScPage* pPage = kit::AppendPage(pScore);
        kit::AppendSystem(pPage, 4);
        CScBar* pBar = pScore->GetStaffAt(0)->GetBarAt(1);
        // Only the name is set, no finger positions, so the diagram checked at the end can't come
        // from the builder.
        auto* pChord = new CScChordSymbolMsg(pBar);
        pChord->SetChordText(QStringLiteral("Am"));
        pBar->AddSubObject(pChord);
        pWidths->push_back(pPage->GetWidth());
        pHeights->push_back(pPage->GetHeight());
        return true;
    });
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("chords.png")))});
    ASSERT_TRUE(WaitForRunEnd());
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    CScChordSymbolMsg* pChord = nullptr;
    for (CScObject* sub = pScore->GetStaffAt(0)->GetBarAt(1)->GetFirstSubObject(); sub && !pChord;
         sub = sub->GetNextObject())
        pChord = qobject_cast<CScChordSymbolMsg*>(sub);
    ASSERT_NE(pChord, nullptr);
    // Copying the positions into a vector compares their count as well as their values. The
    // entry's x02210 is read as 0, 0, 2, 2, 1, 0: the x and the 0 both give 0.
    EXPECT_EQ(std::vector<int>(pChord->GetFingerPos(), pChord->GetFingerPos() + pChord->GetFingerPosCount()),
              (std::vector<int>{0, 0, 2, 2, 1, 0}));
    EXPECT_EQ(pChord->GetFretBaseLineNo(), 1);
}

// The lyrics of the window's MusicXML of a recognised page: each syllable's syllabic and text, in order.
QStringList WrittenSyllables(CScScore* pScore, const QString& path)
{
    CMusicXML3 writer(pScore);
    // EXPECT is used here because the ASSERT macros need a function that returns void. After a
    // failure the function goes on and returns whatever it could read.
    EXPECT_TRUE(writer.WriteFile(path, 7));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList syllables;
    QXmlStreamReader xml(&file);
    // Kept between elements, because a syllabic precedes the text it belongs to. A text without
    // one of its own would be listed with the previous one.
    QString syllabic;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("syllabic"))
            syllabic = xml.readElementText();
        else if (xml.name() == QLatin1String("text"))
            syllables << syllabic + QLatin1Char(' ') + xml.readElementText();
    }
    return syllables;
}

// The window joins a recognised hyphen to the syllable before it of its verse ("ge -"); its MusicXML writes
// the words as the converter does, before and after the project is saved and opened again.
TEST_F(ScanTest, TheWindowsMusicXmlOfARecognisedPageKeepsItsHyphenatedWords)
{
    COCRMusic& project = Window().GetScanProject();
    project.SetPageRecognizer([](std::unique_ptr<CxImage> pImage, const RecognizePageRequest&) {
        return scantest::RecognisedPage(*pImage);
    });
    project.SetPageBuilder([](CScScore* pScore, const OcrPageBuildInput&, std::vector<int>* pWidths,
                              std::vector<int>* pHeights) {
        if (pScore->GetPartList()->GetPartCount() == 0)
            kit::BuildParts(pScore, {1}, 80);
        CScPage* pPage = kit::AppendPage(pScore);
        kit::AppendSystem(pPage, 4);
        kit::FillWithQuarters(pScore);
        CScBar* pBar = pScore->GetStaffAt(0)->GetBarAt(0);
        // Four quarters 60 apart, a syllable under each.
        int x = 40;
        // The stems land at x 40, 100, 160 and 220, the same places the syllables below use. The
        // hyphens at 70 and 130 fall between two notes.
        for (CScObject* sub = pBar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (qobject_cast<CScStem*>(sub)) {
                sub->SetPosX(x);
                x += 60;
            }
        }
        // Two verses as the reader files them, mixed by place: "ge-fal-len in" over "wo hin doch geht".
        const struct
        {
            const char* pszText;
            short nVerse;
            int x;
            int y;
        } syllables[] = {{"ge", 0, 40, 120},   {"wo", 1, 40, 150},    {"-", 0, 70, 120},
                         {"fal", 0, 100, 120}, {"hin", 1, 100, 150},  {"-", 0, 130, 120},
                         {"len", 0, 160, 121}, {"doch", 1, 160, 150}, {"in", 0, 220, 120},
                         {"geht", 1, 220, 150}};
        // The objects are added in table order, so "wo" comes directly before the first hyphen and
        // "hin" before the second. Joining a hyphen to its neighbour in the chain would pick the
        // wrong verse; the verse set here is what leads it to "ge" and "fal".
        for (const auto& syllable : syllables) {
            AddLyric(pBar, QString::fromUtf8(syllable.pszText), syllable.x, syllable.y)
                ->SetVerse(syllable.nVerse);
        }
        pWidths->push_back(pPage->GetWidth());
        pHeights->push_back(pPage->GetHeight());
        return true;
    });
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("song.png")))});
    ASSERT_TRUE(WaitForRunEnd());
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    // Note by note, the first verse before the second. "ge" has a hyphen after it and begins the
    // word, "fal" has one on either side and is its middle, "len" has one only before it and ends
    // it. No hyphen is written as a syllable itself.
    const QStringList expected{QStringLiteral("begin ge"),   QStringLiteral("single wo"),
                               QStringLiteral("middle fal"), QStringLiteral("single hin"),
                               QStringLiteral("end len"),    QStringLiteral("single doch"),
                               QStringLiteral("single in"),  QStringLiteral("single geht")};
    EXPECT_EQ(
        WrittenSyllables(pScore, m_folder.file(QStringLiteral("song.musicxml"))).join(QLatin1String(", ")),
        expected.join(QLatin1String(", ")));
    // So does the project saved and opened again.
    const QString projectPath = m_folder.file(QStringLiteral("song.ctvo"));
    // The path and the changed mark are set before the save, and the file is checked before the
    // project is closed, as the reopening depends on it.
    Window().SetProjectPath(projectPath);
    VorlisWindow::setChanged();
    Window().SaveProject(false, true);
    ASSERT_TRUE(QFileInfo::exists(projectPath));
    Window().cmd_CloseProject();
    ASSERT_TRUE(Window().OpenScanProject(projectPath));
    // The score is fetched again, since pScore belonged to the project that was closed.
    CScScore* pReopened = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pReopened, nullptr);
    // A second file name keeps the first export from being read in place of this one.
    EXPECT_EQ(WrittenSyllables(pReopened, m_folder.file(QStringLiteral("reopened.musicxml")))
                  .join(QLatin1String(", ")),
              expected.join(QLatin1String(", ")));
}

} // namespace
