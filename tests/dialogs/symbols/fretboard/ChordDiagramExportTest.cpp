// A fret diagram drawn through the chord dialogs goes out in MusicXML as the harmony's frame, valid against
// the schema, and comes back as the same diagram.
#include "ChordEditorSteps.h"

#include "dialogs/symbols/CDlgEditChordSymbol.h"
#include "dialogs/symbols/SymbolDialogs.h"
#include "dialogs/symbols/fretboard/CDlgEditFretboard.h"
#include "dialogs/symbols/fretboard/CDlgFret_Preview.h"
#include "dialogs/symbols/fretboard/CDlgSelectFretboard.h"
#include "kit/ModalDriver.h"
#include "kit/MusicXmlSchema.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/root/CScScore.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Takes a diagram from mouse clicks in the nested chord dialogs through MusicXML and back into a
// second score. A modal driver answers the dialogs as they appear, with visit counters choosing
// the step when a dialog comes to the front again. The drawn finger bytes are kept as the
// reference, and the exported text and the re-read chord are both compared with them. FirstChord
// finds the chord in the first bar of the first staff, skipping deleted ones, and returns null if
// there is none.
CScChordSymbolMsg* FirstChord(CScScore* score)
{
    for (CScObject* sub = score->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* chord = qobject_cast<CScChordSymbolMsg*>(sub); chord && !chord->IsDeleted())
            return chord;
    }
    return nullptr;
}

class ChordDiagramExportTest : public kit::ScoreTest
{
protected:
    // Runs even when an ASSERT leaves the test early, so the registration of the test's local
    // dialogs object does not carry over into the next test.
    void TearDown() override { ScSymbolDialogs::Reset(); }
};

TEST_F(ChordDiagramExportTest, ADiagramDrawnInTheDialogsIsExportedAsAValidFrameAndReadBack)
{
    auto score = kit::MakeNewScore({QStringLiteral("Guitar")}, 1);
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    CScChordSymbolMsg* chord = CScChordSymbolMsg::PlaceInBar(bar, CMString("G"), 0, CMPoint(0, -300));
    ASSERT_NE(chord, nullptr);
    SymbolDialogs dialogs([] { return nullptr; });
    ScSymbolDialogs::Register(&dialogs);

    int editorVisits = 0;
    int chooserVisits = 0;
    // The sequence is chord editor, chooser, fretboard editor, chooser again, chord editor again.
    // The same handler serves them all and tells them apart by type.
    uitest::ModalDriver driver([&](QWidget* modal) {
        if (auto* editor = qobject_cast<CDlgEditChordSymbol*>(modal)) {
            chordtest::StepChordEditor(editor, editorVisits++, QDialogButtonBox::Ok);
        } else if (auto* chooser = qobject_cast<CDlgSelectFretboard*>(modal)) {
            if (chooserVisits++ == 0) {
                // Deferred because the click opens another modal dialog and would not return until
                // that closes; this way the handler finishes first.
                QTimer::singleShot(0, chooser->GetAddButton(), &QPushButton::click);
            } else {
                // An added diagram is listed last, whatever rows come before it.
                chooser->GetListWidget()->setCurrentRow(chooser->GetListWidget()->count() - 1);
                chooser->GetOkButton()->click();
            }
        } else if (auto* fretboard = qobject_cast<CDlgEditFretboard*>(modal)) {
            // G at the third fret: 3 2 0 0 0 3 from the lowest string, drawn from the first fret row.
            auto press = [fretboard](int x, int y) {
                QTest::mouseClick(fretboard->GetPreview(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
            };
            fretboard->GetUpButton()->click(); // base fret 1: the rows are frets 2 to 5
            press(17, 100);                    // string 0, row 0: fret 2
            press(28, 100);                    // string 1, row 0: fret 2
            press(39, 80);                     // string 2 toggled open
            // Row (116 - 93) / 16 = 1 is stored as 4. A dot's fret is base + byte - 2, here 1 + 4
            // - 2 = 3.
            press(70, 116);                    // string 5, row 1: fret 3
            fretboard->accept();
        } else {
            modal->close();
        }
    });
    ASSERT_TRUE(chord->EditWithDialog());
    EXPECT_FALSE(driver.TimedOut());
    ASSERT_TRUE(chord->GetFlag9());
    const QByteArray drawn(reinterpret_cast<const char*>(chord->GetFingerPos()), chord->GetFingerPosCount());
    ASSERT_EQ(drawn, QByteArray("\x03\x03\x02\x01\x01\x04", 6));
    ASSERT_EQ(chord->GetFretBaseLineNo(), 1);

    CMusicXML3 writer(score.get());
    const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("diagram.musicxml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the data before the schema check opens the file by its path.
    file.close();
    EXPECT_EQ(kit::MusicXmlSchemaProblems(path), QString());
    // Spaces and line breaks are removed so that the searches do not depend on indentation. This
    // text is for searching only; the reader below gets the untouched bytes.
    const QByteArray compact = QByteArray(bytes).replace(' ', "").replace('\n', "");
    EXPECT_GE(compact.indexOf("<first-fret>2</first-fret>"), 0);
    // MusicXML counts strings from the highest, so byte 0 is string 6 and byte 5 is string 1.
    EXPECT_GE(compact.indexOf("<frame-note><string>6</string><fret>2</fret></frame-note>"), 0) << compact.constData();
    EXPECT_GE(compact.indexOf("<frame-note><string>1</string><fret>3</fret></frame-note>"), 0);

    CScScore again;
    CMusicXML3 reader(&again);
    ASSERT_TRUE(reader.ReadBytes(bytes, QStringLiteral("diagram.musicxml"))) << reader.GetErrorText().toStdString();
    CScChordSymbolMsg* back = FirstChord(&again);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetFlag9());
    // The first fret was written as base + 1 = 2, so reading has to subtract 1 again.
    EXPECT_EQ(back->GetFretBaseLineNo(), 1);
    EXPECT_EQ(back->GetStringOfFrets(), 6);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back->GetFingerPos()), back->GetFingerPosCount()), drawn);
}

} // namespace
