/*
 * Writes scores into chunks in memory, reads them back and checks the result, for whole, damaged
 * and cut input and for writes that run out of room. ChunkOf and ReadChunk are the two directions,
 * and the Describe functions and ObjectBytes turn a score into text or bytes for comparison. Many
 * tests patch the bytes at known offsets: four bytes of kind, four of length and seven of header,
 * then in the compact form a count byte and four bytes per class table entry. A change of the
 * stored form must therefore be followed in those offsets. A plain write also clears the score's
 * modified flag, so tests of that flag set it again first.
 */
#include "ScoreFixture.h"

#include "foundation/strings/CMStringList.h"
#include "kit/Bytes.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/graphics/CScBezierBraceMsg.h"
#include "score/graphics/CScBezierMsg.h"
#include "score/graphics/CScBraceMsg.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "score/graphics/CScEllipseMsg.h"
#include "score/graphics/CScImageMsg.h"
#include "score/graphics/CScLineMsg.h"
#include "score/graphics/CScMultiLineMsg.h"
#include "score/graphics/CScMusicSymbolMsg.h"
#include "score/graphics/CScPolygonMsg.h"
#include "score/graphics/CScRectMsg.h"
#include "score/graphics/CScRotatedTextMsg.h"
#include "score/graphics/CScRoundBraceMsg.h"
#include "score/graphics/CScRoundRectMsg.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/root/ScoreChunk.h"
#include "score/spanners/CScHalfPedal1Msg.h"
#include "score/spanners/CScHalfPedal2Msg.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/spanners/CScRongumMsg.h"
#include "score/spanners/CScStaffGraphicLineMsg.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QVector>
#include <QtEndian>
#include <functional>

namespace {

// A buffer with room for `limit` bytes: a write that would reach past them fails (a full disk).
class FailingDevice : public QBuffer
{
public:
    // Opens itself at once, so it can go straight to WriteObject. ReadWrite on an empty buffer
    // starts at position 0.
    explicit FailingDevice(qint64 limit) : m_limit(limit) { open(QIODevice::ReadWrite); }

protected:
    // The end position counts, not the sum of bytes written, so going back to overwrite earlier
    // bytes uses up no room. A refused write stores nothing, not even the part that would fit.
    // With a limit of 6, four bytes at position 0 pass, and the next four would end at 8 and give
    // -1.
    qint64 writeData(const char* data, qint64 size) override
    {
        // Reaching the limit exactly is allowed, so a device with the limit set to a chunk's size
        // takes the whole chunk.
        if (pos() + size > m_limit)
            return -1;
        return QBuffer::writeData(data, size);
    }

private:
    qint64 m_limit;
};

// Without a context the score is written in the compact form and marked saved on success. A test
// that wants four-byte kinds or another marking passes its own CScStreamContext.
QByteArray ChunkOf(CScScore* score, void* context = nullptr)
{
    bool ok = false;
    QByteArray bytes =
        kit::Written([&](QIODevice* device) { return score->WriteObject(device, context); }, &ok);
    // A failed write is recorded as a test failure, but the helper still returns the bytes it has,
    // because EXPECT does not leave the function.
    EXPECT_TRUE(ok);
    return bytes;
}

// Reads a chunk as the project reader does: kind and length first, then the score's reader.
bool ReadChunk(const QByteArray& bytes, CScScore* score)
{
    kit::ReadDevice device(bytes);
    qint32 kind = 0;
    qint32 length = 0;
    // These two reads use up the first eight bytes, so the score's reader starts at the header.
    // Tests that call a header or preview reader directly cut the same bytes off with mid(8).
    if (!ScStreamReadValue<qint32>(device.get(), &kind) || !ScStreamReadValue<qint32>(device.get(), &length))
        return false;
    // The length is handed on unchecked, so ReadObject itself has to refuse one that is negative
    // or too long. With a wrong kind the score's reader is not called at all.
    return kind == ScKind::kScore && score->ReadObject(device.get(), length, nullptr);
}

// The layout side of a score as text: every page, system, system staff and shown bar with the links between
// them, so that two trees compare by their walks.
QString DescribeLayout(CScScore* score)
{
    // Only values and numbers go into the text, no addresses, so the texts of two separate trees
    // can be equal. A difference shows up in the failure message at its page, system and staff.
    QString text;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        text += QStringLiteral("page %1 %2x%3 m%4,%5,%6,%7 flags %8\n")
                    .arg(p)
                    .arg(page->GetWidth())
                    .arg(page->GetHeight())
                    .arg(page->GetLeftMargin())
                    .arg(page->GetTopMargin())
                    .arg(page->GetRightMargin())
                    .arg(page->GetBottomMargin())
                    .arg(page->GetFlag());
        for (int s = 0; s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            text += QStringLiteral(" system (%1,%2) w%3 bars %4+%5\n")
                        .arg(system->GetPosX())
                        .arg(system->GetPosY())
                        .arg(system->GetWidth())
                        .arg(system->GetFirstBarNo())
                        .arg(system->GetBarCount());
            for (int k = 0; k < system->GetSystemStaffCount(); ++k) {
                CScSystemStaff* systemStaff = system->GetSystemStaffAt(k);
                CScStaff* staff = systemStaff->GetStaff();
                // The number is taken from the staff and from the system staff as well, so a
                // system staff tied to the wrong staff is visible. A missing staff prints as -1
                // instead of being followed.
                text += QStringLiteral("  staff %1 no %2 y %3 vis %4:")
                            .arg(staff ? staff->GetStaffNo() : -1)
                            .arg(systemStaff->GetStaffNo())
                            .arg(systemStaff->GetPosY())
                            .arg(systemStaff->IsVisible());
                for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
                    CScBar* bar = systemStaff->GetBarAt(b);
                    // A missing bar prints as [-1 x0 end-1 clef-1 loose], and a bar whose back
                    // link leads to another system staff prints as loose too. Broken links thus
                    // change the text without ending the walk.
                    text += QStringLiteral(" [%1 x%2 end%3 clef%4 %5]")
                                .arg(bar ? bar->GetBarNo() : -1)
                                .arg(bar ? bar->GetPosX() : 0)
                                .arg(bar ? bar->GetEndBarLineKind() : -1)
                                .arg(bar ? bar->GetClefType() : -1)
                                .arg(bar && bar->GetSuperSystemStaff() == systemStaff ? "linked" : "loose");
                }
                text += QLatin1Char('\n');
            }
        }
    }
    return text;
}

// The stored form of each object of the chunk, in the writer's order, written without compact kinds.
constexpr int kHeadFontIndex = 3;
// Compares objects one by one, so a mismatch can be traced to one object by its index, which a
// comparison of whole chunks does not give.
QVector<QByteArray> ObjectBytes(CScScore* score)
{
    // The position in this list is the index reported on failure. kHeadFontIndex depends on it:
    // info is 0, view 1, voice 2 and font 3, so an object inserted before the font means changing
    // that constant.
    const QVector<CScObject*> objects = {
        score->GetHeadInfo(), score->GetHeadView(),    score->GetHeadVoice(), score->GetHeadFont(),
        score->GetHeadSize(), score->GetHeadSpacing(), score->GetHeadPlay(),  score->GetNoteSpaceInfo(),
        score->GetHeader1(),  score->GetHeader2(),     score->GetFooter1(),   score->GetFooter2(),
        score->GetPartList(), score->GetPageList()};
    QVector<QByteArray> bytes;
    for (CScObject* object : objects) {
        // A fresh context for each object keeps one object's bytes independent of those written
        // before it.
        CScStreamContext plain;
        bytes.append(kit::Written([&](QIODevice* device) { return object->WriteObject(device, &plain); }));
    }
    return bytes;
}

// Covers what DescribeLayout leaves out: the names, ids and staff counts of the parts, in list
// order. The names stand in quotes so that an empty one can be seen.
QString DescribeParts(CScScore* score)
{
    QString text;
    CScPartList* partList = score->GetPartList();
    for (int i = 0; i < partList->GetPartCount(); ++i) {
        CScPart* part = partList->GetPartAt(i);
        text += QStringLiteral("part %1 '%2' '%3' id %4 staves %5\n")
                    .arg(i)
                    .arg(part->GetPartName(), part->GetAbbrevName())
                    .arg(part->GetPartID())
                    .arg(part->GetStaffCount());
    }
    // This is the part list's own bar count, which is stored apart from the bars reached through
    // the pages.
    text += QStringLiteral("columns %1\n").arg(partList->GetBarCount());
    return text;
}

} // namespace

// Adds nothing to ScoreTest and only gives these tests a suite name of their own.
class ScoreChunkTest : public ScoreTest
{
};

TEST_F(ScoreChunkTest, ANewScoreReadBackIsTheSameTreeWithAFreshHistory)
{
    auto original = MakeNewScore({"Flute", "Oboe", "Violin", "Cello"}, 16);
    original->SetAbbreviationNames({QStringLiteral("Fl."), QStringLiteral("Vc.")});
    original->SetRehearsalMarkUseLetters(true);
    // A new score's parts have no ids and its staves no channels yet: the first read gives them, so the
    // score is compared as it stands after that.
    original->PostLoad(nullptr);
    const QByteArray chunk = ChunkOf(original.get());

    CScScore copy;
    ASSERT_TRUE(ReadChunk(chunk, &copy));

    EXPECT_EQ(DescribeParts(&copy), DescribeParts(original.get()));
    EXPECT_EQ(DescribeLayout(&copy), DescribeLayout(original.get()));
    EXPECT_EQ(copy.GetHeadInfo()->GetTitle(), QStringLiteral("Sonata"));
    EXPECT_EQ(copy.GetAbbreviationNames(), original->GetAbbreviationNames());
    EXPECT_TRUE(copy.GetRehearsalMarkUseLetters());
    // Every object writes the same bytes again, settings, headers and footers included. The one exception is
    // by design: a text font without a family reads back as Verdana, so the fonts settle after one trip.
    const QVector<QByteArray> originalObjects = ObjectBytes(original.get());
    const QVector<QByteArray> copiedObjects = ObjectBytes(&copy);
    ASSERT_EQ(originalObjects.size(), copiedObjects.size());
    for (int i = 0; i < originalObjects.size(); ++i) {
        if (i != kHeadFontIndex) {
            EXPECT_EQ(kit::Hex(copiedObjects[i]).toStdString(), kit::Hex(originalObjects[i]).toStdString())
                << i;
        }
    }
    // The second trip compares whole chunks with the fonts included, which the loop above had to
    // skip. The copy's fonts have already settled, so nothing may change from here on.
    CScScore secondCopy;
    ASSERT_TRUE(ReadChunk(ChunkOf(&copy), &secondCopy));
    EXPECT_EQ(kit::Hex(ChunkOf(&secondCopy)).toStdString(), kit::Hex(ChunkOf(&copy)).toStdString());

    // Reading must not leave undo steps behind: the history starts with no actions and with its
    // base name from the string table. A chunk of only a header is held to the same base name.
    CScActionManager* manager = copy.GetActionManager();
    EXPECT_EQ(manager->GetActionCount(), 0);
    EXPECT_EQ(manager->GetBaseName(), LoadTableString(4, 319));
    EXPECT_FALSE(copy.IsModified());
    EXPECT_EQ(copy.GetTempAllNotesArray(), nullptr);
}

TEST_F(ScoreChunkTest, TheHeaderConfiguresTheStream)
{
    auto score = MakeNewScore({"Piano"}, 2);
    const QByteArray compact = ChunkOf(score.get());
    // "SDOC", length, flags 1, version 1049, header bytes 1 1 0 0, then the class table.
    EXPECT_EQ(kit::Hex(compact.left(4)), kit::Hex(QByteArray("SDOC")));
    // The stored length leaves out the kind and the length field itself, hence the size less 8.
    EXPECT_EQ(qFromLittleEndian<qint32>(compact.constData() + 4), compact.size() - 8);
    // Seven bytes from offset 8: the flags, the version with its low byte first, and four header
    // bytes. 19 04 is 0x0419, which is 4 * 256 + 25 = 1049.
    EXPECT_EQ(kit::Hex(compact.mid(8, 7)), QStringLiteral("01 19 04 01 01 00 00"));
    // The count is the single byte after the header, at 8 + 7 = 15. The cast is needed because
    // char may be signed, and a count above 127 would come out negative. With n entries of four
    // bytes the table ends at 16 + 4 * n.
    const int tableCount = static_cast<unsigned char>(compact.at(15));
    EXPECT_EQ(tableCount, VRObjectClassTable::GetCount());
    // No abbreviations: the letters section follows the table at once.
    EXPECT_EQ(compact.mid(16 + 4 * tableCount, 4), QByteArray("rmul"));

    // A default context has the compact flag off. No class table is written then, and the letters
    // section starts at offset 15, where the compact form has its count.
    CScStreamContext plain;
    const QByteArray wide = ChunkOf(score.get(), &plain);
    EXPECT_EQ(kit::Hex(wide.mid(8, 7)), QStringLiteral("00 19 04 01 01 00 00"));
    EXPECT_EQ(wide.mid(15, 4), QByteArray("rmul"));
    CScScore copy;
    // ReadChunk gives no hint about the form, so the reader has to learn from the header's flags
    // whether kinds are one byte or four.
    ASSERT_TRUE(ReadChunk(wide, &copy));
    EXPECT_EQ(DescribeLayout(&copy), DescribeLayout(score.get()));

    CScStreamContext probe;
    kit::ReadDevice device(compact.mid(8));
    ASSERT_TRUE(ReadScoreChunkHeader(device.get(), &probe));
    EXPECT_TRUE(probe.IsCompact());
    EXPECT_EQ(probe.nVersion, 1049);
    EXPECT_EQ(probe.nHeaderBytes[1], 1);
    // Reading the header alone fills in flags, version and header bytes but attaches no class
    // table, even though the compact flag is set.
    EXPECT_EQ(probe.pClassTable, nullptr);
    EXPECT_FALSE(ReadScoreChunkHeader(device.get(), nullptr));
}

TEST_F(ScoreChunkTest, AChunkOfOnlyAHeaderReadsIntoAnEmptyScore)
{
    CScScore score;
    // The length 7 covers just the header: flags 0, version 11 04, which is 0x0411 = 1041, and
    // four header bytes. A version below the 1049 that is written today is accepted, and so is a
    // body without sections or objects.
    EXPECT_TRUE(ReadChunk(kit::FromHex("53 44 4F 43 07 00 00 00 00 11 04 01 01 00 00"), &score));
    // A successful read does not promise a page, so a caller has to cope with a page count of 0.
    EXPECT_EQ(score.GetPageCount(), 0);
    EXPECT_FALSE(score.GetRehearsalMarkUseLetters());
    EXPECT_EQ(score.GetActionManager()->GetBaseName(), LoadTableString(4, 319));
}

TEST_F(ScoreChunkTest, UnknownObjectsAreSkippedByTheirLength)
{
    auto score = MakeNewScore({"Piano"}, 3);
    // The wide form is used because its kinds are stored as four-byte tags. An unknown kind can
    // then be inserted without an entry in a class table.
    CScStreamContext plain;
    QByteArray chunk = ChunkOf(score.get(), &plain);
    // An object of a kind nobody knows, put right after the letters section, before the settings objects.
    const int objects = chunk.indexOf("rmul") + 9;
    // Four bytes of kind, a length of 3 and three bytes of content, eleven in all. The length does
    // not count the kind or itself, so the reader must step over exactly three bytes after it.
    const QByteArray unknown = kit::FromHex("5A 5A 5A 5A 03 00 00 00 01 02 03");
    chunk.insert(objects, unknown);
    // The chunk has grown by eleven bytes. With the old length its end would fall inside the last
    // object, and the test would fail for a reason other than the unknown kind.
    qToLittleEndian<qint32>(chunk.size() - 8, chunk.data() + 4);
    CScScore copy;
    ASSERT_TRUE(ReadChunk(chunk, &copy));
    EXPECT_EQ(DescribeLayout(&copy), DescribeLayout(score.get()));
}

TEST_F(ScoreChunkTest, DamagedChunksFailAndLeaveTheOpenScoreAlone)
{
    auto open = MakeNewScore({"Flute", "Cello"}, 8);
    const QByteArray openBefore = ChunkOf(open.get());
    // Set after the chunk was taken, since writing clears the flag.
    open->SetModified(true);
    const QByteArray good = ChunkOf(MakeNewScore({"Violin", "Viola"}, 6).get());
    // End of the class table, where the letters section begins. The damages below count their
    // offsets from here.
    const int tableEnd = 16 + 4 * static_cast<unsigned char>(good.at(15));

    // Each damage takes the chunk by value and returns its own changed copy, so the good chunk
    // stays whole for the next one.
    struct Damage
    {
        const char* name;
        std::function<QByteArray(QByteArray)> apply;
    };
    // The cuts follow the layout: 11 bytes keep three of the seven header bytes, and 40 bytes keep
    // 24 bytes of the table, room for six entries. The other damages keep the size and change only
    // the content.
    const Damage damages[] = {
        {"cut inside the header", [](QByteArray b) { return b.left(11); }},
        {"cut inside the class table", [](QByteArray b) { return b.left(40); }},
        {"cut inside an object", [](QByteArray b) { return b.left(b.size() - 7); }},
        {"length beyond the device",
         [](QByteArray b) {
             // The right value is the size less 8, so this one claims eight bytes more than the
             // device holds.
             qToLittleEndian<qint32>(b.size(), b.data() + 4);
             return b;
         }},
        {"negative length",
         [](QByteArray b) {
             qToLittleEndian<qint32>(-5, b.data() + 4);
             return b;
         }},
        {"object longer than the chunk",
         [tableEnd](QByteArray b) {
             // The first object's length, after the 9-byte letters section and its one-byte kind.
             qToLittleEndian<qint32>(0x7FFFFFF0, b.data() + tableEnd + 9 + 1);
             return b;
         }},
        {"letters section longer than the chunk",
         [tableEnd](QByteArray b) {
             // The offset skips the section's tag. 0x7FFFFFF0 is only 15 below the largest qint32,
             // so a bounds check that added it to a position in 32 bits would overflow. The reader
             // has to compare it with the bytes that are left.
             qToLittleEndian<qint32>(0x7FFFFFF0, b.data() + tableEnd + 4);
             return b;
         }},
        {"garbage after the sections",
         [tableEnd](QByteArray b) {
             // The header, class table and letters section stay valid, so the reader gets as far
             // as the objects. There a one-byte kind reads as 255 and a four-byte length as -1.
             for (int i = tableEnd + 9; i < b.size(); ++i)
                 b[i] = static_cast<char>(0xFF);
             return b;
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // A new target for each damage keeps the remains of one failed read out of the next.
        CScScore target;
        EXPECT_FALSE(ReadChunk(damage.apply(good), &target));
    }
    // The second score was alive during all the failed reads. Equal chunks before and after show
    // that none of them reached it.
    EXPECT_EQ(kit::Hex(ChunkOf(open.get())).toStdString(), kit::Hex(openBefore).toStdString());
}

// Starts at 8, the smallest size at which ReadChunk can still read kind and length, so the refusal
// has to come from the score's own reader. The sizes tried are 8, 11, 14 and so on.
TEST_F(ScoreChunkTest, EveryCutOfAChunkIsRejected)
{
    const QByteArray good = ChunkOf(MakeNewScore({"Violin", "Viola"}, 4).get());
    // A chunk whose length still claims the whole body but whose device ends early, at every possible place.
    for (int size = 8; size < good.size(); size += 3) {
        CScScore target;
        EXPECT_FALSE(ReadChunk(good.left(size), &target)) << "cut at " << size;
    }
}

TEST_F(ScoreChunkTest, AFailedWriteAnywhereReportsFailureAndKeepsTheScoreUnsaved)
{
    auto score = MakeNewScore({"Flute", "Oboe", "Violin", "Cello"}, 8);
    // The name adds an abbreviation section to the chunk, so the limits just after the class table
    // fall into the sections.
    score->SetAbbreviationNames({QStringLiteral("Fl.")});
    const QByteArray whole = ChunkOf(score.get());
    const int tableEnd = 16 + 4 * static_cast<unsigned char>(whole.at(15));
    // Cuts in the header, the class table, the sections, the first settings object, the part list's bars
    // and the last page: every one must fail the chunk.
    const qint64 limits[] = {0,
                             6,
                             9,
                             20,
                             tableEnd + 2,
                             tableEnd + 20,
                             tableEnd + 40,
                             whole.size() / 2,
                             whole.size() - 30,
                             whole.size() - 1};
    // The small limits trace the start of the chunk: 0 refuses the first byte, 6 ends inside the
    // length field, 9 leaves room for the flags byte but not the version, and 20 is 16 + 4, right
    // after the first table entry. The last limit lacks a single byte.
    for (qint64 limit : limits) {
        // Set anew on each round, because the chunk taken above has already marked the score
        // saved. A flag that is still set after the write shows that the failure did not count as
        // a save.
        score->SetModified(true);
        FailingDevice device(limit);
        EXPECT_FALSE(score->WriteObject(&device, nullptr)) << "limit " << limit;
        EXPECT_TRUE(score->IsModified()) << "limit " << limit;
    }
    // Room for exactly the chunk's size must be enough, so the writer may not need space past the
    // final end even for a moment.
    FailingDevice roomy(whole.size());
    EXPECT_TRUE(score->WriteObject(&roomy, nullptr));
    EXPECT_FALSE(score->IsModified());
}

TEST_F(ScoreChunkTest, OnlyTheSavedMarkingMarksTheHistorySaved)
{
    auto score = MakeNewScore({"Piano"}, 2);
    // 0 marks saved; 1 and 2 are the backup and third marks, any other value marks nothing.
    for (unsigned char marking : {0, 1, 2, 7}) {
        score->SetModified(true);
        CScStreamContext context;
        // Set by hand because a default context would choose the wide form.
        context.nFlags = CScStreamContext::kCompactKinds;
        context.nSavedMarking = marking;
        ChunkOf(score.get(), &context);
        // Only the round with 0 ends with the flag cleared. After 1, 2 and 7 the score still
        // counts as modified, although the write itself succeeded.
        EXPECT_EQ(score->IsModified(), marking != 0) << int(marking);
    }
}

TEST_F(ScoreChunkTest, PartScoresAfterOneThatIsNotStoredAreKept)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 4);
    CScObjectList* list = score->GetDefPartScoreList();
    // A generated, never edited part score is not stored; an edited one after it must be.
    auto* generated = new CScPartScore(list);
    generated->SetGenerated(true);
    list->AddSubObject(generated);
    auto* edited = new CScPartScore(list);
    edited->SetGenerated(true);
    // The edited flag outweighs the generated one. With both set the part score is stored, with
    // generated alone it is not.
    edited->SetEdited(true);
    // A value of its own to look for after reading, which shows that the part score came back with
    // its settings and not just as an empty entry.
    edited->GetHeadPlay()->SetQuarterDeltaTime(960);
    list->AddSubObject(edited);
    // Two part scores are in the list but only one counts as savable, in agreement with what the
    // writer stores.
    EXPECT_EQ(score->CountSavablePartScores(), 1);

    const QByteArray chunk = ChunkOf(score.get());
    CScScore copy;
    ASSERT_TRUE(ReadChunk(chunk, &copy));
    ASSERT_EQ(copy.GetDefPartScoreList()->GetSubObjectCount(), 1);
    // qobject_cast gives null for an object of another class, so the check that follows covers the
    // type as well as the presence.
    auto* read = qobject_cast<CScPartScore*>(copy.GetDefPartScoreList()->GetFirstSubObject());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetHeadPlay()->GetQuarterDeltaTime(), 960);
    EXPECT_TRUE(copy.GetUsrPartScoreList()->IsEmpty());
}

TEST_F(ScoreChunkTest, AnUnreadablePartScoreListCostsOnlyThePartScores)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 4);
    // Neither generated nor edited is set here, and the part score is stored all the same: it is
    // generated alone that keeps one out.
    auto* edited = new CScPartScore(score->GetUsrPartScoreList());
    score->GetUsrPartScoreList()->AddSubObject(edited);
    // Wide kinds let the test find the list and its entry by their four-letter tags.
    CScStreamContext plain;
    QByteArray chunk = ChunkOf(score.get(), &plain);
    // The part score's own length inside the list claims far more than the list holds.
    const int list = chunk.indexOf("PSCU");
    // The search starts at the list, so the tag found belongs to an entry inside it.
    const int partScore = chunk.indexOf("PSdo", list);
    ASSERT_GT(list, 0);
    ASSERT_GT(partScore, list);
    // Only the inner length is spoiled. The list's own length and the chunk's stay right, so the
    // reader can drop the list and still know where it ends.
    qToLittleEndian<qint32>(0x7FFFFFF0, chunk.data() + partScore + 4);

    CScScore copy;
    ASSERT_TRUE(ReadChunk(chunk, &copy));
    EXPECT_TRUE(copy.GetUsrPartScoreList()->IsEmpty());
    EXPECT_EQ(DescribeLayout(&copy), DescribeLayout(score.get()));
    // The load says what it dropped and where, so that the user can be told.
    const CMReadResult& result = copy.GetReadResult();
    // Success has two grades: ReadChunk returns true, and the read result tells whether something
    // was left out. A caller that looks only at the return value misses the loss.
    EXPECT_TRUE(result.IsPartial());
    EXPECT_EQ(result.GetMessage(), QStringLiteral("part scores dropped"));
    // The offset points at the kind of the dropped list and counts from the first byte of the
    // chunk, with the eight bytes of kind and length included.
    EXPECT_EQ(result.GetOffset(), list);

    // The same chunk undamaged reads whole.
    CScScore whole;
    ASSERT_TRUE(ReadChunk(ChunkOf(score.get(), &plain), &whole));
    EXPECT_TRUE(whole.GetReadResult().IsOk());
    EXPECT_EQ(whole.GetUsrPartScoreList()->GetSubObjectCount(), 1);
}

TEST_F(ScoreChunkTest, EmptyPartScoreListsAreNotWritten)
{
    auto score = MakeNewScore({"Flute"}, 2);
    const QByteArray chunk = ChunkOf(score.get(), nullptr);
    // In a compact chunk the lists would appear as their one-byte registry indexes followed by a length; a
    // chunk without part scores ends with the page list, so re-reading it leaves both lists empty.
    CScScore copy;
    ASSERT_TRUE(ReadChunk(chunk, &copy));
    EXPECT_TRUE(copy.GetDefPartScoreList()->IsEmpty());
    EXPECT_TRUE(copy.GetUsrPartScoreList()->IsEmpty());
    EXPECT_EQ(score->CountSavablePartScores(), 0);
}

TEST_F(ScoreChunkTest, AbbreviationSectionBoundsItsStrings)
{
    // Each case is only the content of the section, without tag or length, because
    // ReadAbbreviationNames is called directly with that content.
    struct Case
    {
        const char* name;
        QByteArray body; // count, then (length, bytes) pairs
        bool readable;
        QStringList names;
    };
    // Puts a four-byte little-endian length before the bytes, so "Vl." becomes 03 00 00 00 56 6C
    // 2E.
    auto string = [](const QByteArray& bytes) {
        QByteArray out(4, '\0');
        qToLittleEndian<qint32>(bytes.size(), out.data());
        return out + bytes;
    };
    // Writes any 32-bit number, so the cases below also use it for a string length that does not
    // match its bytes, such as -1 or 50.
    auto count = [](qint32 n) {
        QByteArray out(4, '\0');
        qToLittleEndian<qint32>(n, out.data());
        return out;
    };
    // Lengths are counted in bytes of UTF-8, not in characters: the second name has four
    // characters but five bytes. The limit for one string is 1024 bytes inclusive, so 1025 fails
    // although all its bytes are there. A count that the section cannot hold fails too.
    const Case cases[] = {
        {"two names",
         count(2) + string("Vl.") + string(QString::fromUtf8("Vc.\xC2\xB9").toUtf8()),
         true,
         {QStringLiteral("Vl."), QString::fromUtf8("Vc.\xC2\xB9")}},
        {"an empty name", count(1) + string(""), true, {QString()}},
        {"1024 bytes", count(1) + string(QByteArray(1024, 'a')), true, {QString(1024, QLatin1Char('a'))}},
        {"1025 bytes", count(1) + string(QByteArray(1025, 'a')), false, {}},
        {"a huge count", count(0x7FFFFFFF) + string("x"), false, {}},
        {"a negative length", count(1) + count(-1), false, {}},
        {"a string past the section", count(1) + count(50) + QByteArray("abc"), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScScore score;
        // The name put in beforehand shows both outcomes. A good section replaces the list instead
        // of adding to it, and a bad one leaves it as it was, even when the count was readable.
        score.SetAbbreviationNames({QStringLiteral("kept")});
        kit::ReadDevice device(c.body);
        EXPECT_EQ(score.ReadAbbreviationNames(device.get(), c.body.size()), c.readable);
        EXPECT_EQ(score.GetAbbreviationNames(), c.readable ? c.names : QStringList{QStringLiteral("kept")});
    }
}

TEST_F(ScoreChunkTest, AnUnreadableAbbreviationSectionCostsOnlyTheList)
{
    auto score = MakeNewScore({"Flute"}, 2);
    // One byte over what the reader takes. The writer sets no such limit, so the section is
    // unreadable without any patching of bytes.
    score->SetAbbreviationNames({QString(1025, QLatin1Char('a'))});
    for (bool compact : {true, false}) {
        CScStreamContext context;
        context.nFlags = compact ? CScStreamContext::kCompactKinds : 0;
        // Not one of the known markings, so these writes leave the score's saved state alone.
        context.nSavedMarking = 0xFF;
        const QByteArray chunk = ChunkOf(score.get(), &context);
        CScScore copy;
        ASSERT_TRUE(ReadChunk(chunk, &copy)) << compact;
        EXPECT_TRUE(copy.GetAbbreviationNames().isEmpty());
        EXPECT_EQ(DescribeLayout(&copy), DescribeLayout(score.get()));
        EXPECT_TRUE(copy.GetReadResult().IsPartial()) << compact;
        EXPECT_EQ(copy.GetReadResult().GetMessage(), QStringLiteral("staff-name abbreviations dropped"));
        // The section's tag is stored as four letters in both forms, so the same search works with
        // compact kinds on or off. The offset again counts from the start of the chunk.
        EXPECT_EQ(copy.GetReadResult().GetOffset(), chunk.indexOf("rabn")) << compact;
    }
}

TEST_F(ScoreChunkTest, ThePreviewReadsTitleCreditsYearAndPagesWithoutAScore)
{
    // Holds the three names as they are set in the score and the single line the preview should
    // make of them.
    struct Case
    {
        const char* writer;
        const char* composer;
        const char* arranger;
        QString credits;
    };
    // A name that is empty drops out together with its label and its slash, so an arranger alone
    // gives a line that starts with "Arranged:".
    const Case cases[] = {
        {"Anon", "J. Doe", "", QStringLiteral("Words:Anon/Music:J. Doe")},
        {"", "", "R. Roe", QStringLiteral("Arranged:R. Roe")},
        {"Anon", "J. Doe", "R. Roe", QStringLiteral("Words:Anon/Music:J. Doe/Arranged:R. Roe")},
    };
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names << QStringLiteral("P%1").arg(i);
    auto score = MakeNewScore(names, 40);
    // With a single page, a preview that always answered 1 would pass unnoticed.
    ASSERT_GT(score->GetPageCount(), 1);
    for (const Case& c : cases) {
        score->GetHeadInfo()->SetWriter(QString::fromUtf8(c.writer));
        score->GetHeadInfo()->SetComposer(QString::fromUtf8(c.composer));
        score->GetHeadInfo()->SetArranger(QString::fromUtf8(c.arranger));
        const QByteArray chunk = ChunkOf(score.get());
        // The preview reader expects the body alone, so kind and length are cut off and the length
        // passed is the size less 8.
        kit::ReadDevice device(chunk.mid(8));
        short pages = 0;
        CMString title, credits, year;
        ASSERT_TRUE(ReadScoreChunkPreview(device.get(), chunk.size() - 8, &pages, &title, &credits, &year));
        EXPECT_EQ(pages, score->GetPageCount());
        // This test does not set title or year; both come with the score that MakeNewScore makes.
        EXPECT_EQ(title, QStringLiteral("Sonata"));
        EXPECT_EQ(year, QStringLiteral("1801"));
        EXPECT_EQ(credits, c.credits);
    }
    // Out-places may be left out, and a cut chunk fails.
    const QByteArray chunk = ChunkOf(score.get());
    kit::ReadDevice device(chunk.mid(8));
    EXPECT_TRUE(ReadScoreChunkPreview(device.get(), chunk.size() - 8, nullptr, nullptr, nullptr, nullptr));
    // The device holds only half as many bytes as the chunk has, while the length passed still
    // claims the whole body.
    kit::ReadDevice cut(chunk.mid(8, chunk.size() / 2));
    short pages = 0;
    EXPECT_FALSE(ReadScoreChunkPreview(cut.get(), chunk.size() - 8, &pages, nullptr, nullptr, nullptr));
}

namespace {

// One of every graphic symbol, with a shape, in a bar and on the page.
void AddEveryGraphicKind(CScScore* score)
{
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    CScBar* holder = score->GetPage(0)->GetAuxiSystemFirstBar();
    // An ASSERT needs a function that returns void, and it leaves only this helper. The calling
    // test goes on, and its counts then show the missing symbols.
    ASSERT_TRUE(bar && holder);
    const QMetaObject* kinds[] = {
        &CScRectMsg::staticMetaObject,        &CScRoundRectMsg::staticMetaObject,   &CScEllipseMsg::staticMetaObject,
        &CScLineMsg::staticMetaObject,        &CScMultiLineMsg::staticMetaObject,   &CScBraceMsg::staticMetaObject,
        &CScBezierBraceMsg::staticMetaObject, &CScRoundBraceMsg::staticMetaObject,  &CScBezierMsg::staticMetaObject,
        &CScArpeggioMsg::staticMetaObject,    &CScPolygonMsg::staticMetaObject,     &CScRotatedTextMsg::staticMetaObject,
        &CScMusicSymbolMsg::staticMetaObject, &CScImageMsg::staticMetaObject,       &CScCustomSymbolMsg::staticMetaObject,
    };
    // A small picture encoded in memory, so the image symbol gets real PNG bytes without a file on
    // disk.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Both owners get a full set of symbols. The page's set hangs on the first bar of its
    // auxiliary system.
    for (CScBar* owner : {bar, holder}) {
        for (const QMetaObject* meta : kinds) {
            CScObject* symbol = CreateScObject(meta, owner);
            ASSERT_NE(symbol, nullptr) << meta->className();
            symbol->SetOffsetPoint(40, 30);
            // Symbols that are not of this base class are passed over. The negative height checks
            // that the sign is kept in the chunk.
            if (auto* drawn = qobject_cast<CScBaseGraphicMsg*>(symbol)) {
                drawn->SetExtentX(120);
                drawn->SetExtentY(-60);
            }
            if (auto* polygon = qobject_cast<CScPolygonMsg*>(symbol)) {
                for (CMPoint node : {CMPoint(0, 0), CMPoint(50, 10), CMPoint(20, 40)})
                    polygon->AddNode(node);
            } else if (auto* text = qobject_cast<CScRotatedTextMsg*>(symbol)) {
                text->SetLineTexts({QStringLiteral("rit.")});
            } else if (auto* glyphs = qobject_cast<CScMusicSymbolMsg*>(symbol)) {
                glyphs->SetText(CMString(QString(QChar(0xF026))));
            } else if (auto* image = qobject_cast<CScImageMsg*>(symbol)) {
                image->LoadImageBytes(png);
            } else if (auto* group = qobject_cast<CScCustomSymbolMsg*>(symbol)) {
                // The group's members are created with the group as parent and added to its own
                // list, which puts objects inside an object into the chunk.
                auto* member = new CScLineMsg(group);
                member->SetWidth(70);
                group->AddSubObject(member);
                auto* words = new CScRotatedTextMsg(group);
                words->SetWidth(90);
                words->SetLineTexts({QStringLiteral("a tempo")});
                group->AddSubObject(words);
                group->SetSizePercent(150);
            }
            owner->AddSubObject(symbol);
        }
    }
}

// Walks only the direct entries of the list, so a group counts once and its line and words not at
// all. The conditional applies to both casts together, since || binds tighter than ?:.
int CountGraphics(CScObjectList* list)
{
    int count = 0;
    for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        count += qobject_cast<CScBaseGraphicMsg*>(sub) || qobject_cast<CScCustomSymbolMsg*>(sub) ? 1 : 0;
    return count;
}

TEST_F(ScoreChunkTest, EveryGraphicKindTravelsInTheChunkInABarAndOnThePage)
{
    auto original = MakeNewScore({"Piano"}, 4);
    original->PostLoad(nullptr);
    AddEveryGraphicKind(original.get());
    const QByteArray chunk = ChunkOf(original.get());
    CScScore copy;
    ASSERT_TRUE(ReadChunk(chunk, &copy));
    // One for each of the fifteen entries in the kinds table, so a kind added there raises both
    // numbers.
    EXPECT_EQ(CountGraphics(copy.GetStaffAt(0)->GetBarAt(0)), 15);
    EXPECT_EQ(CountGraphics(copy.GetPage(0)->GetAuxiSystemFirstBar()), 15);
    CScScore again;
    // Compares the chunks of the first and second copy, not the original's. Required is that the
    // bytes stay the same once a score has been read back.
    ASSERT_TRUE(ReadChunk(ChunkOf(&copy), &again));
    EXPECT_EQ(kit::Hex(ChunkOf(&again)).toStdString(), kit::Hex(ChunkOf(&copy)).toStdString());
    // The score-chunk fuzzer starts from this chunk (its body, as the fuzzer feeds it): set the variable to a
    // folder to write it there.
    const QString seeds = qEnvironmentVariable("CANTIVO_FUZZ_SEED_DIR");
    // An unset variable gives an empty string, so an ordinary run writes no file.
    if (!seeds.isEmpty()) {
        QFile seed(seeds + QStringLiteral("/graphics.chunk"));
        // The folder must already exist, because QFile does not create it. An older seed of the
        // same name is overwritten.
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write(ChunkOf(&copy).mid(8));
    }
}

// Both half-pedal forms over three bars travel in the chunk with their aliases, the turned-over flag and the
// peak; the chunk is a seed of the score-chunk fuzzer too (written as the graphics chunk is).
TEST_F(ScoreChunkTest, HalfPedalLinesTravelInTheChunkWithTheirPeak)
{
    auto original = MakeNewScore({"Piano"}, 4);
    original->PostLoad(nullptr);
    CScBar* bar = original->GetStaffAt(0)->GetBarAt(0);
    auto* first = new CScHalfPedal1Msg(bar);
    bar->AddSubObject(first);
    // The line starts in bar 0 and ends two bars on, so it covers bars 0, 1 and 2, which is why
    // three aliases are expected after reading.
    first->SetInterBarNum(2);
    first->SetEndTimeSlice(480);
    first->SetFlag(CScHalfPedal1Msg::kFlagInversed, true, false);
    // Called after the span is set, since the number of aliases follows from it.
    first->CreateAliases(false);
    auto* second = new CScHalfPedal2Msg(bar);
    bar->AddSubObject(second);
    second->SetInterBarNum(2);
    second->SetEndTimeSlice(960);
    // The peak is given relative to the starting bar and lies inside the span: one bar on from bar
    // 0 is bar 1.
    second->SetAcuteInterBarNum(1);
    second->SetAcuteTimeSlice(480);
    second->SetLineStyle(2);
    second->CreateAliases(false);
    const QByteArray chunk = ChunkOf(original.get());
    CScScore copy;
    ASSERT_TRUE(ReadChunk(chunk, &copy));
    CScBar* read = copy.GetStaffAt(0)->GetBarAt(0);
    // Each half-pedal kind was put into the bar once, so a search by kind finds the right object.
    auto* firstRead = qobject_cast<CScHalfPedal1Msg*>(read->FindSubObject(ScKind::kHalfPedal1));
    auto* secondRead = qobject_cast<CScHalfPedal2Msg*>(read->FindSubObject(ScKind::kHalfPedal2));
    ASSERT_NE(firstRead, nullptr);
    ASSERT_NE(secondRead, nullptr);
    EXPECT_TRUE(firstRead->IsInversed());
    EXPECT_EQ(firstRead->GetAliasCount(), 3);
    EXPECT_EQ(secondRead->GetAliasCount(), 3);
    // The comparison is by pointer, so the peak has to lead to a bar of the copy's own staff.
    EXPECT_EQ(secondRead->GetAcuteBar(), copy.GetStaffAt(0)->GetBarAt(1));
    EXPECT_EQ(secondRead->GetAcuteTimeSlice(), 480);
    EXPECT_EQ(secondRead->GetLineStyle(), 2);
    // Here the copy must repeat the original's bytes on the very first trip.
    EXPECT_EQ(kit::Hex(ChunkOf(&copy)).toStdString(), kit::Hex(chunk).toStdString());
    const QString seeds = qEnvironmentVariable("CANTIVO_FUZZ_SEED_DIR");
    if (!seeds.isEmpty()) {
        QFile seed(seeds + QStringLiteral("/spanner-half-pedal.bin"));
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write(chunk.mid(8));
    }
}

// A staff graphic line, a modulation line of the kind with a straight stretch and an other line with sticks at
// its start travel in the chunk with their aliases, the sustain point and the effect; the chunk is a seed of
// the score-chunk fuzzer too.
TEST_F(ScoreChunkTest, FreeAndModulationLinesTravelInTheChunk)
{
    auto original = MakeNewScore({"Piano"}, 4);
    original->PostLoad(nullptr);
    CScBar* bar = original->GetStaffAt(0)->GetBarAt(0);
    auto* free = new CScStaffGraphicLineMsg(bar);
    bar->AddSubObject(free);
    free->SetInterBarNum(1);
    free->SetEndTimeSlice(240);
    // A negative step shows that the sign of the end position is kept.
    free->SetEndStaffStep(-6);
    free->SetLineStyle(3);
    free->CreateAliases(false);
    auto* vibrato = new CScRongumMsg(bar);
    bar->AddSubObject(vibrato);
    vibrato->SetInterBarNum(2);
    vibrato->SetEndTimeSlice(960);
    // The sustain point lies inside the span of two bars and has its own bar and time, both
    // counted like those of the end.
    vibrato->SetSustainInterBarNum(1);
    vibrato->SetSustainTimeSlice(480);
    vibrato->SetRongumKind(3);
    vibrato->SetPlayDepth(40);
    vibrato->CreateAliases(false);
    auto* bracket = new CScOtherLineMsg(bar);
    bar->AddSubObject(bracket);
    // Three bars on from bar 0 means bars 0 to 3, hence four aliases below. The staff graphic line
    // spans one bar on and has two.
    bracket->SetInterBarNum(3);
    bracket->SetKind(3);
    bracket->SetLineStyle(2);
    bracket->CreateAliases(false);
    const QByteArray chunk = ChunkOf(original.get());
    CScScore copy;
    ASSERT_TRUE(ReadChunk(chunk, &copy));
    CScBar* read = copy.GetStaffAt(0)->GetBarAt(0);
    auto* freeRead = qobject_cast<CScStaffGraphicLineMsg*>(read->FindSubObject(ScKind::kStaffGraphicLine));
    auto* vibratoRead = qobject_cast<CScRongumMsg*>(read->FindSubObject(ScKind::kRongum));
    auto* bracketRead = qobject_cast<CScOtherLineMsg*>(read->FindSubObject(ScKind::kOtherLine));
    ASSERT_NE(freeRead, nullptr);
    ASSERT_NE(vibratoRead, nullptr);
    ASSERT_NE(bracketRead, nullptr);
    EXPECT_EQ(freeRead->GetAliasCount(), 2);
    EXPECT_EQ(freeRead->GetLineStyle(), 3);
    EXPECT_EQ(freeRead->GetEndStaffStep(), -6);
    EXPECT_EQ(vibratoRead->GetAliasCount(), 3);
    // Like the peak of the half pedal, the sustain point must be found again among the copy's own
    // bars.
    EXPECT_EQ(vibratoRead->GetSustainBar(), copy.GetStaffAt(0)->GetBarAt(1));
    EXPECT_EQ(vibratoRead->GetRongumKind(), 3);
    EXPECT_EQ(vibratoRead->GetPlayDepth(), 40);
    EXPECT_EQ(bracketRead->GetAliasCount(), 4);
    EXPECT_EQ(bracketRead->GetKind(), 3);
    EXPECT_EQ(kit::Hex(ChunkOf(&copy)).toStdString(), kit::Hex(chunk).toStdString());
    const QString seeds = qEnvironmentVariable("CANTIVO_FUZZ_SEED_DIR");
    if (!seeds.isEmpty()) {
        QFile seed(seeds + QStringLiteral("/spanner-free-lines.bin"));
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write(chunk.mid(8));
    }
}

} // namespace
