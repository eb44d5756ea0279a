/*
 * Checks rules that the settings classes share when stored: a new object's records read back to
 * the same bytes, and a damaged body is refused. Objects are created by kind code through the
 * registry that the fixture sets up before each test, so a kind must be registered to be covered
 * here.
 */
#include "SettingsFixture.h"

#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/settings/CScScoreHeadFont.h"

#include <memory>

namespace {

using SettingsObjectStreamTest = SettingsTest;

// The settings objects a score chunk stores, each made through the class registry as a reader makes it.
const int kSettingsKinds[] = {
    ScKind::kScoreHeadInfo, ScKind::kScoreHeadView,     ScKind::kScoreHeadVoice,
    ScKind::kScoreHeadFont, ScKind::kScoreHeadSize,     ScKind::kScoreHeadSpacing,
    ScKind::kScoreHeadPlay, ScKind::kScoreDefNoteSpace, ScKind::kDrumTable,
};

TEST_F(SettingsObjectStreamTest, EveryNewSettingsObjectReadsBackToTheSameBytes)
{
    for (int kind : kSettingsKinds) {
        SCOPED_TRACE(KindCodeText(kind).toStdString());
        std::unique_ptr<CScObject> written(VRObjectClassTable::CreateObject(kind, nullptr));
        std::unique_ptr<CScObject> read(VRObjectClassTable::CreateObject(kind, nullptr));
        // A kind the registry cannot create ends the test here, before either pointer is used; the
        // kinds after it are then not checked.
        ASSERT_TRUE(written && read);
        // Unset global font properties are filled from their fonts when read, as a score fills them; fill
        // them before writing so that the comparison is of stored values only.
        if (auto* fonts = qobject_cast<CScScoreHeadFont*>(written.get()))
            fonts->FillUnsetGlobalFontProperties();
        CScStreamContext context = Context();
        const QByteArray body = Body(written.get(), &context);
        ASSERT_TRUE(ReadBody(read.get(), body, &context));
        // Comparing the rewritten bytes covers each stored value without naming the getters of
        // nine classes. Hex text makes a difference readable in the failure message.
        EXPECT_EQ(kit::Hex(Body(read.get(), &context)).toStdString(), kit::Hex(body).toStdString());
    }
}

TEST_F(SettingsObjectStreamTest, DamagedBodiesFailTheRead)
{
    struct Case
    {
        const char* name;
        int kind;
        const char* body;
    };
    // Tags belong to their class: 67 is refused for fonts although the spacing settings store a
    // record under it. 74 is one past the last spacing tag, 73.
    const Case cases[] = {
        {"fonts: unknown tag", ScKind::kScoreHeadFont, "67 00 00 00 00"},
        {"fonts: short record", ScKind::kScoreHeadFont, "32 0E 00 00"},
        {"information: tag 51 is not stored", ScKind::kScoreHeadInfo, "33 00 00"},
        {"information: tag 52 is not stored", ScKind::kScoreHeadInfo, "34 00"},
        {"information: tag 53 is not stored", ScKind::kScoreHeadInfo, "35 00"},
        {"information: tag 54 is not stored", ScKind::kScoreHeadInfo, "36 05 00 41 00"},
        {"size: short record", ScKind::kScoreHeadSize, "3A 00 00"},
        {"size: unknown tag", ScKind::kScoreHeadSize, "43 00"},
        {"spacing: unknown tag 116", ScKind::kScoreHeadSpacing, "74 01"},
        {"spacing: unknown tag 110", ScKind::kScoreHeadSpacing, "6E 01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reads into a fresh object, so a refused body cannot influence the next case.
        std::unique_ptr<CScObject> read(VRObjectClassTable::CreateObject(c.kind, nullptr));
        ASSERT_TRUE(read);
        CScStreamContext context = Context();
        EXPECT_FALSE(ReadBody(read.get(), kit::FromHex(c.body), &context));
    }
}

} // namespace
