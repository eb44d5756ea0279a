// A MusicXML document's parts reach the mixer under their own names and instruments, as recognised parts do:
// the rows read the first staff's name and the part's catalogue instrument, which the import must fill.
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CMixerTrackItem.h"

#include "foundation/services/ApplicationMode.h"
#include "kit/MusicXmlSchema.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/services/ScSoundCatalogue.h"
#include "sound/dictionary/CSoundDBCatalogue.h"
#include "sound/instruments/InstrumentCatalogue.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ImportedPartsMixerTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        CSoundDBCatalogue::RegisterSoundDatabase();
        // The program builds the catalogue at start-up, before anything is imported.
        InitInstrumentCatalogue();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
    void TearDown() override { CSoundDBCatalogue::UnregisterSoundDatabase(); }
};

struct ImportedPart
{
    const char* partName;
    const char* instrumentName; // of the score-instrument; null: none
    int program;                // midi-program, 1-based; 0: none
    const char* shownName;
    const char* shownInstrument;
    int playedProgram; // the General MIDI program the part plays, 0-based
};

QByteArray Document(const std::vector<ImportedPart>& parts)
{
    QByteArray list;
    QByteArray music;
    for (size_t i = 0; i < parts.size(); ++i) {
        const QByteArray id = "P" + QByteArray::number(static_cast<int>(i) + 1);
        list += "<score-part id=\"" + id + "\"><part-name>" + parts[i].partName + "</part-name>";
        if (parts[i].instrumentName)
            list += "<score-instrument id=\"" + id + "-I1\"><instrument-name>" + parts[i].instrumentName +
                    "</instrument-name></score-instrument>";
        if (parts[i].program > 0)
            list += "<midi-instrument id=\"" + id + "-I1\"><midi-program>" +
                    QByteArray::number(parts[i].program) + "</midi-program></midi-instrument>";
        list += "</score-part>";
        music +=
            "<part id=\"" + id +
            "\"><measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats>"
            "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
            "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type>"
            "</note></measure></part>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"4.0\"><part-list>" + list +
           "</part-list>" + music + "</score-partwise>";
}

TEST_F(ImportedPartsMixerTest, RowsShowTheDocumentsPartNamesAndTheInstrumentsThePartsPlay)
{
    const std::vector<ImportedPart> parts = {
        {"Flute", nullptr, 74, "Flute", "Flute", 73},
        {"Violoncello", nullptr, 0, "Violoncello", "Violoncello", 42},
        // A name the catalogue lacks keeps the row's name; the instrument is the one its program plays.
        {"Flute 1", "Flute", 74, "Flute 1", "Flute", 73},
        {"Oboe", "Oboe", 0, "Oboe", "Oboe", 68},
        // A player's number after the instrument names the instrument all the same.
        {"Flute 2", "Flute 2", 0, "Flute 2", "Flute", 73},
        {"Violin II", nullptr, 0, "Violin II", "Violin", 40},
    };
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadBytes(Document(parts), QStringLiteral("parts.xml")))
        << reader.GetErrorText().toStdString();
    CDlgMixer mixer(&score, nullptr);
    const QList<CMixerTrackItem*> rows = mixer.GetTrackItems();
    ASSERT_EQ(rows.size(), static_cast<int>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i].partName);
        CMixerTrackItem* row = rows[static_cast<int>(i)];
        EXPECT_EQ(row->findChild<QLineEdit*>(QStringLiteral("lineEdit_PartName"))->text(),
                  QLatin1String(parts[i].shownName));
        EXPECT_EQ(row->findChild<QToolButton*>(QStringLiteral("toolButton_Instrument"))->text(),
                  QLatin1String(parts[i].shownInstrument));
        // The row names what the part plays: the catalogue row's program is the part's.
        const CDefaultInstrument_Info* catalogueRow =
            FindDefaultInstrument(row->GetPart()->GetInstrumentName());
        ASSERT_NE(catalogueRow, nullptr);
        EXPECT_EQ(catalogueRow->m_nProgram - 1, parts[i].playedProgram);
        EXPECT_EQ(row->GetProgramNo(),
                  ScSoundCatalogue::Get()->GetCataloguePatchID(parts[i].shownInstrument));
    }
}

TEST_F(ImportedPartsMixerTest, APartNoCatalogueRowNamesIsShownUnderItsOwnNameNotAsThePiano)
{
    // Neither names nor program find a row: the part sounds the piano's program but is no piano.
    const std::vector<ImportedPart> parts = {
        {"Bass Clarinet", "Bass Clarinet", 0, "Bass Clarinet", "Bass Clarinet", 0},
        {"Cello", nullptr, 0, "Cello", "Cello", 0},
        // The piano itself is still found as the piano.
        {"Piano", "Piano", 0, "Piano", "Piano", 0},
    };
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadBytes(Document(parts), QStringLiteral("parts.xml")))
        << reader.GetErrorText().toStdString();
    CDlgMixer mixer(&score, nullptr);
    const QList<CMixerTrackItem*> rows = mixer.GetTrackItems();
    ASSERT_EQ(rows.size(), static_cast<int>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i].partName);
        CMixerTrackItem* row = rows[static_cast<int>(i)];
        auto* button = row->findChild<QToolButton*>(QStringLiteral("toolButton_Instrument"));
        EXPECT_EQ(button->text(), QLatin1String(parts[i].shownInstrument));
        EXPECT_EQ(row->GetPart()->GetProgramNo(), ScSoundCatalogue::Get()->GetCataloguePatchID("Piano"));
        // Only the real piano ticks a row of the menu.
        QStringList ticked;
        for (QAction* action : button->menu()->findChildren<QAction*>())
            if (action->isChecked() && !action->data().toString().isEmpty())
                ticked << action->data().toString();
        EXPECT_EQ(ticked, QString(parts[i].partName) == QLatin1String("Piano") ? QStringList{"Piano"}
                                                                              : QStringList());
    }
}

TEST_F(ImportedPartsMixerTest, AnOrchestraShowsThePianoOnlyOnItsPianoRows)
{
    // Among the orchestra are a contrabassoon whose sound no catalogue row plays, a kit, a bass clarinet and
    // a cello that nothing matches, and a piano of two staves.
    QFile file(kit::CorpusFolder() + QStringLiteral("/musicxml-suite/41c-StaffGroups.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadBytes(file.readAll(), QStringLiteral("41c-StaffGroups.xml")))
        << reader.GetErrorText().toStdString();
    CDlgMixer mixer(&score, nullptr);
    QStringList pianoRows;
    QStringList shown;
    for (CMixerTrackItem* row : mixer.GetTrackItems()) {
        const QString text = row->findChild<QToolButton*>(QStringLiteral("toolButton_Instrument"))->text();
        shown << text;
        if (text == QLatin1String("Piano"))
            pianoRows << QString(row->GetPart()->GetPartName());
    }
    EXPECT_EQ(pianoRows, (QStringList{"Piano", "Piano"})) << shown.join(", ").toStdString();
    for (const char* own : {"Contrabassoon", "Percussion", "Bass Clarinet", "Cello"})
        EXPECT_TRUE(shown.contains(QLatin1String(own))) << own;
}

} // namespace
