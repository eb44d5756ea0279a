// A document prepared for a notation program writes the parts that program reads in other octaves where
// it expects them, and nowhere else.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxReader.h"
#include "score/root/CScScore.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace mxtest;
using MusicXmlTargetOctaves = kit::ScoreTest;

// Parts of one whole C5 each, named as given.
QByteArray PartsNamed(const QStringList& names)
{
    // The part list and the parts grow side by side in one loop, so the id of a score-part and of
    // its part come from the same p: the first name gets P1 in both. The list is closed only in
    // the return, after the last name has been added.
    QByteArray list = "<part-list>";
    QByteArray parts;
    for (int p = 0; p < names.size(); ++p) {
        const QByteArray id = "P" + QByteArray::number(p + 1);
        list += "<score-part id=\"" + id + "\"><part-name>" + names[p].toUtf8() + "</part-name></score-part>";
        parts += "<part id=\"" + id +
                 "\"><measure number=\"1\"><attributes><divisions>1</divisions><time>"
                 "<beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef>"
                 "</attributes><note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration>"
                 "<type>whole</type></note></measure></part>";
    }
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\">" + list + "</part-list>" + parts +
           "</score-partwise>";
}

TEST_F(MusicXmlTargetOctaves, AGlockenspielForSibeliusAndATubaForMuseScoreAreWrittenInTheirOctaves)
{
    // The last name differs from the first only in its small g and is expected at octave 5 for
    // every target, so the match on the part name has to respect case.
    const QStringList names = {QStringLiteral("Glockenspiel"), QStringLiteral("Tuba"),
                               QStringLiteral("Flute"), QStringLiteral("glockenspiel")};
    // Each string lists the written octaves in part order. All notes are C5, so "7 5 5 5" means
    // that only the first part moved, two octaves up, and "5 3 5 5" that only the second moved,
    // two down.
    const struct
    {
        int target;
        const char* octaves; // of each part's note
    } cases[] = {
        {1, "7 5 5 5"}, // Sibelius
        {0, "5 3 5 5"}, // MuseScore
        {3, "5 5 5 5"}, // Finale
        {7, "5 5 5 5"}, // no priority
    };
    // One score serves all rows. A writer that shifted the score's own notes would show in the
    // next row, where the Glockenspiel has to be back at 5.
    auto score = ImportedXml(PartsNamed(names));
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const QString path = folder.filePath(QStringLiteral("target.musicxml"));
        CMusicXML3 writer(score.get());
        ASSERT_TRUE(writer.WriteFile(path, c.target)) << writer.GetErrorText().toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(IsSchemaValid(file.readAll()));
        QString error;
        // The file is read as a bare element tree and not imported as a score, so the octaves
        // compared are the ones that stand in the file.
        std::unique_ptr<MxElement> root = MxReader::ReadFile(path, &error);
        ASSERT_NE(root, nullptr) << error.toStdString();
        QStringList octaves;
        for (const auto& part : root->GetChildren()) {
            // The root also holds the part-list, which has no notes. Each part has a single note,
            // so one octave per part is enough.
            if (part->GetKind() == MxKind::kPart)
                octaves << part->FindText(MxKind::kOctave);
        }
        EXPECT_EQ(octaves.join(' ').toStdString(), c.octaves);
    }
}

} // namespace
