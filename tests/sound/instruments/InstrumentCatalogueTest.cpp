#include "foundation/strings/CMStringList.h"
#include "settings/strings/StringTables.h"
#include "sound/instruments/InstrumentCatalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(InstrumentCatalogue, RowsAndPrograms)
{
    CreateStringTableRegistry();
    InitInstrumentCatalogue();
    const std::vector<CDefaultInstrument_Info>& rows = GetDefaultInstruments();
    ASSERT_EQ(rows.size(), 276u);
    struct Case
    {
        int row;
        const char* name; // null: the row's name is its entry of string table 11
        int program;
    };
    const Case cases[] = {{0, nullptr, 76},         {9, "Piccolo", 73},          {22, "Clarinet in Bb", 72},
                          {43, "Piccoloflöte", 73}, {115, "Timpani (No Key)", 48}, {117, "Drum Set", 36},
                          {124, nullptr, 0},        {128, "Glockenspiel", 10},   {141, "Glockenspiel", 10},
                          {200, "Piano", 1},        {209, "Ped.", 1},            {275, "Gunshot", 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const QString name = c.name ? QString::fromUtf8(c.name) : QString(LoadTableString(11, c.row == 0 ? 50 : 59));
        EXPECT_FALSE(rows[c.row].m_strName.isEmpty());
        EXPECT_EQ(rows[c.row].m_strName, name);
        EXPECT_EQ(rows[c.row].m_nProgram, c.program);
    }
    InitInstrumentCatalogue(); // a second call changes nothing
    EXPECT_EQ(GetDefaultInstruments().size(), 276u);
}

} // namespace
