/*
 * Checks which archive entry names pass as a plain file name and which as a path that stays below
 * its folder, where single forward slashes between names are accepted.
 */
#include "foundation/io/ZipEntries.h"

#include <gtest/gtest.h>

namespace {

TEST(ZipEntries, EntryNamesStayInsideTheirFolder)
{
    const struct
    {
        const char* name;
        bool plain;
        bool inner;
    } cases[] = {
        {"1.png", true, true},
        {"META-INF/container.xml", false, true},
        {"../evil", false, false},
        {"a/../../evil", false, false},
        {"/etc/passwd", false, false},
        {"a\\b", false, false},
        {"c:x", false, false},
        {"a//b", false, false},
        {"", false, false},
        {".", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZipEntries::IsPlainEntryName(QString::fromLatin1(c.name)), c.plain) << c.name;
        EXPECT_EQ(ZipEntries::IsInnerEntryPath(QString::fromLatin1(c.name)), c.inner) << c.name;
    }
    // 256 letters in a row are refused as a plain name, so length counts as well as characters.
    EXPECT_FALSE(ZipEntries::IsPlainEntryName(QString(256, QLatin1Char('a'))));
}

} // namespace
