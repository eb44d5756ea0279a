/*
 * Checks the tagged binary body that CScScoreHeadInfo writes and reads back, either as exact hex
 * bytes or through the getters of a second object. Written turns an object into bytes, and
 * ReadBody from the fixture feeds bytes, written or made by hand, into another object. The tests
 * of the current page and of undo attach the object to the fixture's m_score; the others pass
 * nullptr and work without a score.
 */
#include "score/settings/CScScoreHeadInfo.h"

#include "SettingsFixture.h"
#include "score/core/CScObjectList.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"

namespace {

class CScScoreHeadInfoTest : public SettingsTest
{
protected:
    // Makes a fresh default context for each write, so nothing carries over between two calls.
    // Writing can change the object: it also refreshes the saved page index, which the current
    // page test relies on.
    static QByteArray Written(CScScoreHeadInfo* info)
    {
        CScStreamContext context = Context();
        return Body(info, &context);
    }
};

TEST_F(CScScoreHeadInfoTest, NewInformationWritesVersionPageIndexAndFlags)
{
    // The bytes are little-endian records: tag 32 with the version 0x0300 (768), tag 3D with a
    // four-byte page index of 0, and tag 07 with the four-byte flag word 1.
    CScScoreHeadInfo info(nullptr);
    // No texts, no part-score name, no print count of 1.
    EXPECT_EQ(kit::Hex(Written(&info)), "32 00 03 3D 00 00 00 00 07 01 00 00 00");

    CScScoreHeadInfo read(nullptr);
    ASSERT_TRUE(ReadBody(&read, Written(&info), nullptr));
    // The print count has no record in this body, so the 1 is the value the new object already
    // had.
    EXPECT_EQ(read.GetPrintCount(), 1);
    EXPECT_TRUE(read.GetTitle().isEmpty());
    EXPECT_EQ(read.GetVersion(), 768);

    // A flag word of 0 is written as well: the flags of new information are not 0.
    info.SetFlag(CScObject::kFlagVisible, false, false);
    ASSERT_EQ(info.GetFlag(), 0u);
    EXPECT_EQ(kit::Hex(Written(&info)), "32 00 03 3D 00 00 00 00 07 00 00 00 00");
    // A new object starts with the flag word 1. If a word of 0 were left out of the body, this
    // object would keep its 1 and the hidden state would be lost.
    CScScoreHeadInfo hidden(nullptr);
    ASSERT_TRUE(ReadBody(&hidden, Written(&info), nullptr));
    EXPECT_EQ(hidden.GetFlag(), 0u);
}

TEST_F(CScScoreHeadInfoTest, EveryTextAndTheLockSurviveARoundTrip)
{
    CScScoreHeadInfo written(nullptr);
    written.SetVersion(770);
    written.SetTitle(CMString("Sonate"));
    written.SetWriter(CMString("W. Schreiber"));
    written.SetComposer(CMString("Clara Wieck"));
    // A letter outside ASCII shows that the text encoding survives both directions.
    written.SetArranger(CMString("Arr. \u00c9mile"));
    written.SetMadeYear(CMString("1839"));
    written.SetCopyright(CMString("(c) 2026"));
    written.SetComment(CMString("Zweite Fassung"));
    written.SetPartScoreName(CMString("Violine I"));
    // Has to differ from 1, because a count of 1 gets no record and would not test the reading.
    written.SetPrintCount(3);
    written.SetLocked(true);
    const QByteArray body = Written(&written);

    CScScoreHeadInfo read(nullptr);
    CScStreamContext context = Context();
    ASSERT_TRUE(ReadBody(&read, body, &context));
    EXPECT_EQ(read.GetVersion(), 770);
    EXPECT_EQ(read.GetTitle(), CMString("Sonate"));
    EXPECT_EQ(read.GetWriter(), CMString("W. Schreiber"));
    EXPECT_EQ(read.GetComposer(), CMString("Clara Wieck"));
    EXPECT_EQ(read.GetArranger(), CMString("Arr. \u00c9mile"));
    EXPECT_EQ(read.GetMadeYear(), CMString("1839"));
    EXPECT_EQ(read.GetCopyright(), CMString("(c) 2026"));
    EXPECT_EQ(read.GetComment(), CMString("Zweite Fassung"));
    EXPECT_EQ(read.GetPartScoreName(), CMString("Violine I"));
    EXPECT_EQ(read.GetPrintCount(), 3);
    EXPECT_TRUE(read.IsLocked());
    // Writing the copy again compares the whole body, so it also catches a difference that no
    // getter above looks at.
    EXPECT_EQ(Written(&read), body);
}

TEST_F(CScScoreHeadInfoTest, SavedPageIndexIsTheCurrentPageUnlessLocked)
{
    CScObjectList pages(m_score.get());
    CScPage* third = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* page = new CScPage(&pages);
        pages.AddSubObject(page);
        // Ends up as the last page added, which has index 2.
        third = page;
    }
    m_score->SetCurrentPage(third);
    auto* info = new CScScoreHeadInfo(m_score.get());
    std::unique_ptr<CScScoreHeadInfo> owner(info);
    // Called for its side effect: the write stores the index of the score's current page in the
    // object. With the lock set, the second write below stores 0 instead, although the current
    // page is still the third.
    Written(info);
    EXPECT_EQ(info->GetSavedPageIndex(), 2);
    info->SetLocked(true);
    Written(info);
    EXPECT_EQ(info->GetSavedPageIndex(), 0);
    // The score belongs to the fixture and outlives the local page list, so it must not keep a
    // pointer to one of these pages.
    m_score->SetCurrentPage(nullptr);
}

TEST_F(CScScoreHeadInfoTest, LockedVersion768FilesOpenOnTheFirstPage)
{
    // Version, saved page index 3, flag word with the lock.
    const QByteArray body = kit::FromHex("32 00 03 3D 03 00 00 00 07 01 01 00 00");
    const struct
    {
        unsigned short version;
        int page;
    } cases[] = {{768, 0}, {1041, 3}};
    for (const auto& c : cases) {
        CScScoreHeadInfo read(nullptr);
        CScStreamContext context = Context(c.version);
        ASSERT_TRUE(ReadBody(&read, body, &context));
        EXPECT_TRUE(read.IsLocked());
        EXPECT_EQ(read.GetSavedPageIndex(), c.page) << c.version;
    }
}

TEST_F(CScScoreHeadInfoTest, UndoOfCopySettingsRestoresEveryValueButNotLockOrPage)
{
    auto* info = new CScScoreHeadInfo(m_score.get());
    std::unique_ptr<CScScoreHeadInfo> owner(info);
    info->SetTitle(CMString("Old"));
    // Set before BeginEdit, so the title and the lock belong to the starting state and not to the
    // undo step.
    info->SetLocked(true);
    CScScoreHeadInfo other(nullptr);
    other.SetVersion(900);
    other.SetTitle(CMString("New"));
    other.SetComposer(CMString("Someone"));
    other.SetPartScoreName(CMString("Flute"));
    other.SetPrintCount(7);
    const QByteArray before = Written(info);

    BeginEdit();
    info->CopySettings(&other);
    EndEdit();
    EXPECT_EQ(info->GetTitle(), CMString("New"));
    EXPECT_EQ(info->GetComposer(), CMString("Someone"));
    EXPECT_EQ(info->GetPrintCount(), 7);
    EXPECT_EQ(info->GetVersion(), 900);
    // The source is not locked, so the lock still being on shows that CopySettings leaves it
    // alone.
    EXPECT_TRUE(info->IsLocked());
    ASSERT_EQ(Manager()->GetActionCount(), 1);
    ASSERT_EQ(Manager()->Undo(), CScActionManager::kDone);
    // Comparing bytes also covers the part-score name, which has no check of its own above.
    EXPECT_EQ(Written(info), before);
}

} // namespace
