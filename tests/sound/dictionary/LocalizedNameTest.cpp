#include "kit/Bytes.h"
#include "sound/dictionary/CSDLanguageWords.h"
#include "sound/dictionary/CSDSynthesizer.h"

#include <gtest/gtest.h>

namespace {

QByteArray Text(const char* text)
{
    const QByteArray bytes(text);
    return char(bytes.size()) + bytes;
}

// A record that names a language word, as the instrument definitions do.
class NamedRecord : public CSDSynthName
{
public:
    NamedRecord(const char* name, int word) : CSDSynthName(nullptr)
    {
        m_strName = name;
        m_nLanguageWord = word;
    }
};

class LocalizedNameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QByteArray file = kit::FromHex("09 53 59 4E 54 48 20 44 49 43 0B 56 65 72 73 69 6F 6E 3D 31 2E 30");
        file += kit::FromHex("02 00 00 00"); // two words
        // Word 0: Japanese first; an Italian entry at position 1, which the Italian search (from 2) passes over,
        // and one at position 2 without a staff name.
        file += Text("language.flute") + Text("Flute") + kit::FromHex("03 00 00 00");
        file += Text("Japanese") + Text("Furuto") + Text("Fur.") + Text("Fu.") + Text("Furuto (long)");
        file += Text("Italian") + Text("Wrong") + Text("Wrong") + Text("Wrong") + Text("Wrong");
        file += Text("Italian") + Text("Flauto") + Text("") + Text("Fl.") + Text("");
        // Word 1: no entries at all.
        file += Text("language.empty") + Text("Empty") + kit::FromHex("00 00 00 00");
        kit::ReadDevice device(file);
        ASSERT_TRUE(db.AddDictionary(CSDSynthesizer::kLanguageWords, device.get()));
    }

    CSDSynthesizer db;
};

TEST_F(LocalizedNameTest, ChosenLanguageEntry)
{
    const NamedRecord flute("Flute", 0);
    EXPECT_EQ(db.GetLocalizedStaffName(&flute, 0), QString("Fur."));
    EXPECT_EQ(db.GetLocalizedShortName(&flute, 0), QString("Fu."));
    EXPECT_EQ(db.GetLocalizedLongName(&flute, 0), QString("Furuto (long)"));
    EXPECT_EQ(db.GetLocalizedName(&flute, 2), QString("Flauto"));
    // An empty stored form falls back to the entry's plain name.
    EXPECT_EQ(db.GetLocalizedStaffName(&flute, 2), QString("Flauto"));
    EXPECT_EQ(db.GetLocalizedShortName(&flute, 2), QString("Fl."));
    // The stored names, and languages the lookups do not know.
    EXPECT_EQ(db.GetLocalizedStaffName(&flute, 1), QString("Flute"));
    EXPECT_EQ(db.GetLocalizedStaffName(&flute, 3), QString("Flute"));
    // The database's language position (0) picks the first entry whatever its language.
    EXPECT_EQ(db.GetLanguageStaffName(&flute), QString("Fur."));
}

TEST_F(LocalizedNameTest, RecordsWithoutEntriesAnswerTheirOwnName)
{
    const NamedRecord none("Harp", -1);
    const NamedRecord empty("Oboe", 1);
    const NamedRecord outside("Tuba", 7);
    for (int language : {0, 1, 2}) {
        EXPECT_EQ(db.GetLocalizedStaffName(&none, language), QString("Harp"));
        EXPECT_EQ(db.GetLocalizedStaffName(&empty, language), QString("Oboe"));
        EXPECT_EQ(db.GetLocalizedStaffName(&outside, language), QString("Tuba"));
    }
    EXPECT_EQ(db.GetLanguageName(&empty), QString("Oboe"));
    EXPECT_EQ(db.GetLanguageName(&outside), QString("Tuba"));
    EXPECT_EQ(db.GetLocalizedName(nullptr, 0), QString());
}

} // namespace
