/*
 * Checks which kind number a score file gets from its name and its leading bytes, 0 meaning no
 * match. The first test writes real files and passes their paths, so name and content compete; the
 * second passes an in-memory device to the content test and then, without rewinding it, to the
 * Sibelius and Finale tests.
 */
#include "score/root/ScoreFileKind.h"

#include "kit/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct KindCase
{
    const char* pName;
    QByteArray content;
    int nKind;
};

TEST(ScoreFileKindTest, ExtensionDecidesBeforeContent)
{
    kit::TempFolder folder;
    // The explicit length keeps the zero bytes: built from the bare literal, the array would end
    // at the first zero and hold only the four letters.
    const QByteArray midi("MThd\0\0\0\x06", 8);
    const QByteArray score("SDOC\x10\0\0\0", 8);
    const KindCase cases[] = {
        {"x.ctnf", QByteArray("nothing known"), 1},
        {"UPPER.CTNF", QByteArray(), 1},
        {"song.mid", QByteArray(), 3},
        {"song.MID", score, 3},
        {"scan.xml", midi, 7}, // the extension decides before the content
        {"a.enc", QByteArray(), 4},
        {"a.tpl", QByteArray(), 2},
        {"a.wdm", QByteArray(), 5},
        {"a.nif", QByteArray(), 6},
        {"a.mro", QByteArray(), 8},
        {"project.omc", QByteArray(), 9},
        {"a.sib", QByteArray(), 10},
        {"a.mus", QByteArray(), 11},
        {"tnf", QByteArray("nothing"), 0}, // ".ctnf" needs all five characters
        {"xctnf", QByteArray("nothing"), 0},
        {"no-extension-midi", midi, 3},
        {"no-extension-score", score, 1},
        {"no-extension-book", QByteArray("SBOK"), 1},
        {"no-extension-part", QByteArray("PSdo"), 1},
        {"marker-at-eight", QByteArray("abcdefghSYMP"), 1},
        {"enc-content", QByteArray("SCO5rest"), 4},
        {"wdm-content", QByteArray("xx2.6\0", 6), 5},
        {"wdm-five-bytes", QByteArray("xx2.6"), 0}, // six bytes are needed
        {"short-midi", QByteArray("MTh"), 0},
        {"empty", QByteArray(), 0},
    };
    for (const KindCase& c : cases) {
        const QString path = folder.file(QString::fromLatin1(c.pName));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        // Closing flushes the buffered bytes, so the detector, which gets only the path, finds the
        // full content on disk.
        file.close();
        EXPECT_EQ(DetectScoreFileKind(CMString(path)), c.nKind) << c.pName;
    }
    // A path that was never created gives the same 0 as unknown content.
    EXPECT_EQ(DetectScoreFileKind(CMString(folder.file(QStringLiteral("missing")))), 0);
}

TEST(ScoreFileKindTest, ContentTestsRewindAndTellFormatsApart)
{
    // Sibelius and Finale rows expect kind 0, as only their own tests recognise them. Literals are
    // split after \x01 where the next character is a hex digit, which would otherwise join the
    // escape. The first Finale row has 1 + 20 + 1 + 10 = 32 bytes, exactly the minimum.
    const struct
    {
        QByteArray content;
        int nKind;
        bool bSibelius;
        bool bFinale;
    } cases[] = {
        {QByteArray("SDOC\0\0\0\0", 8), 1, false, false},
        {QByteArray("SCOW"), 4, false, false},
        {QByteArray("MThd\0\0\0\x06", 8), 3, false, false},
        {QByteArray("\x00\x01"
                    "2.6\0",
                    6),
         5, false, false},
        {QByteArray("\x0fSIBELIUS\0", 10), 0, true, false},
        {QByteArray("\x01"
                    "ENIGMA BINARY FINALE\0"
                    "0123456789",
                    32),
         0, false, true},
        {QByteArray("\x01"
                    "ENIGMA BINARY FILE\0"
                    "012345678901",
                    32),
         0, false, true},
        {QByteArray("\x01"
                    "ENIGMA BINARY FILE\0",
                    20),
         0, false, false}, // 32 bytes are needed
    };
    for (const auto& c : cases) {
        QByteArray bytes = c.content;
        // QBuffer works on this array through a pointer, so the array is a local copy that
        // outlives it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(DetectContentKind(&buffer), c.nKind) << c.content.toHex().constData();
        if (c.nKind != 0) {
            EXPECT_EQ(buffer.pos(), 0); // a successful test leaves the device at its start
        }
        EXPECT_EQ(IsSibeliusContent(&buffer), c.bSibelius) << c.content.toHex().constData();
        EXPECT_EQ(IsFinaleContent(&buffer), c.bFinale) << c.content.toHex().constData();
    }
}

} // namespace
