#include "BuilderFixture.h"
#include "TextPassKit.h"

#include "foundation/thread/CMThread.h"
#include "recognition/diag/DiagLog.h"
#include "recognition/services/InstrumentQuestion.h"
#include "score/services/InstrumentCatalogue.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/staves/CScStaffNameMsg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QThread>

#include <atomic>

namespace {

using InstrumentNamesTest = BuilderTest;

class StubCatalogue : public HeadlessInstrumentCatalogue
{
public:
    StubCatalogue()
    {
        for (const auto& record :
             {std::make_pair("Violin", 41), std::make_pair("Viola", 42), std::make_pair("Cello", 43)}) {
            InstrumentDefinition definition;
            definition.strTitle = QString::fromLatin1(record.first);
            definition.nTimbre = record.second;
            m_records.append(definition);
        }
    }
    int GetCount() const override { return m_records.size(); }
    const InstrumentDefinition* GetAt(int index) const override
    {
        return index >= 0 && index < m_records.size() ? &m_records[index] : nullptr;
    }

private:
    QVector<InstrumentDefinition> m_records;
};

// Preset n sounds as patch 500 + n.
class StubSounds : public HeadlessScSoundCatalogue
{
public:
    const ScInstrumentDef* GetPresetInstrument(int preset) const override
    {
        m_def.nPatchId = 500 + preset;
        return &m_def;
    }

private:
    mutable ScInstrumentDef m_def;
};

TEST(CatalogueMatch, ExactOrCloseNamesMatchAndWeakOnesDoNot)
{
    StubCatalogue catalogue;
    InstrumentCatalogue::Register(&catalogue);
    struct Case
    {
        const char* text;
        const char* match; // null: none
    };
    const Case cases[] = {
        {"Violin", "Violin"}, {"Violn", "Violin"},  {"Cello", "Cello"},
        {"Vx", nullptr},      {"Trumpet", nullptr}, // far below 60 % to every name
    };
    for (const Case& c : cases) {
        const InstrumentDefinition* record = CLoadSem::FindCatalogueInstrument(QString::fromLatin1(c.text));
        if (c.match) {
            ASSERT_TRUE(record) << c.text;
            EXPECT_EQ(record->strTitle, QString::fromLatin1(c.match)) << c.text;
        } else {
            EXPECT_FALSE(record) << c.text;
        }
    }
}

TEST_F(InstrumentNamesTest, ANamePrintedLeftOfTheFirstSystemNamesThePartAndChoosesItsSound)
{
    StubCatalogue catalogue;
    InstrumentCatalogue::Register(&catalogue);
    StubSounds sounds;
    ScSoundCatalogue::Register(&sounds);
    ASSERT_TRUE(DiagLogOpen(QStringLiteral("page.png")));

    semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
    const int system = tree.AddSystem(250, 200, 400, 64);
    tree.AddBar(system, tree.AddStaff(system, 250, kStaffSize), {});
    SemPageServices services;
    // System left edge at row 985, column 787 of the page image; the name stands left of it.
    services.pageBitmap = QImage(2450, kImageHeight, QImage::Format_Grayscale8);
    services.pageBitmap.fill(255);
    {
        QPainter painter(&services.pageBitmap);
        painter.drawImage(300, 975, textkit::DrawText(QStringLiteral("Violin"), 50));
    }
    MakeBuilder();
    builder->Load(tree.Finish(), &widths, &heights, &services);

    CScPart* part = score->GetStaffAt(0) ? score->GetStaffAt(0)->GetPart() : nullptr;
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetInstrumentName(), QStringLiteral("Violin"));
    EXPECT_EQ(part->GetScannedName(), QStringLiteral("Violin"));
    EXPECT_EQ(part->GetProgramNo(), 540); // program 41 is preset 40
    ASSERT_TRUE(score->GetStaffAt(0)->GetStaffNameAt(0));
    EXPECT_EQ(score->GetStaffAt(0)->GetStaffNameAt(0)->GetStringLine1(), QStringLiteral("Violin"));

    const QString logPath = DiagLogGetPath();
    DiagLogClose();
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("RECOGNIZED"));
}

TEST_F(InstrumentNamesTest, FirstReadingsNameThePartsAndLaterOnesBecomeAbbreviations)
{
    StubCatalogue catalogue;
    InstrumentCatalogue::Register(&catalogue);
    StubSounds sounds;
    ScSoundCatalogue::Register(&sounds);
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100, 160, 220}, {{}});
    Build(tree);
    auto block = [&](const char* text, int staff) {
        CLoadSem::GroupLine line;
        line.text = QString::fromUtf8(text);
        line.object = Bar(staff, 0);
        return CLoadSem::GroupBlock{line};
    };
    // Two names found, one matching nothing: no worker thread here, so nobody is asked.
    builder->ProcessInstrumentGroups({block("Violin", 0), block("Cello", 1), block("Zither", 2)});
    CScPart* violin = score->GetStaffAt(0)->GetPart();
    CScPart* cello = score->GetStaffAt(1)->GetPart();
    CScPart* third = score->GetStaffAt(2)->GetPart();
    ASSERT_TRUE(violin && cello && third);
    EXPECT_EQ(violin->GetInstrumentName(), QStringLiteral("Violin"));
    EXPECT_EQ(violin->GetProgramNo(), 540);
    EXPECT_EQ(cello->GetInstrumentName(), QStringLiteral("Cello"));
    EXPECT_EQ(cello->GetProgramNo(), 542);
    EXPECT_NE(third->GetInstrumentName(), QStringLiteral("Violin"));
    EXPECT_EQ(third->GetScannedName(), QStringLiteral("Zither"));

    // A later system's short name is the abbreviation of the staff name.
    builder->ProcessInstrumentGroups({block("Vl.", 0)});
    CScStaffNameMsg* name = score->GetStaffAt(0)->GetStaffNameAt(0);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->GetAbbrevName(), QStringLiteral("Vl."));
    EXPECT_EQ(violin->GetInstrumentName(), QStringLiteral("Violin"));
    EXPECT_TRUE(score->GetAbbreviationNames().contains(QStringLiteral("Vl.")));
}

// The catalogue a song's and a string quartet's names are read against, as the program's own holds them.
class SongCatalogue : public HeadlessInstrumentCatalogue
{
public:
    SongCatalogue()
    {
        for (const auto& record :
             {std::make_pair("Violin", 41), std::make_pair("Gesang", 53), std::make_pair("Voice", 53),
              std::make_pair("Piano", 1), std::make_pair("Organ", 0)}) {
            InstrumentDefinition definition;
            definition.strTitle = QString::fromLatin1(record.first);
            definition.nTimbre = record.second;
            m_records.append(definition);
        }
    }
    int GetCount() const override { return m_records.size(); }
    const InstrumentDefinition* GetAt(int index) const override
    {
        return index >= 0 && index < m_records.size() ? &m_records[index] : nullptr;
    }

private:
    QVector<InstrumentDefinition> m_records;
};

TEST_F(InstrumentNamesTest, TheNamesReadOnThePageNameThePartsAndChooseTheirSounds)
{
    SongCatalogue catalogue;
    InstrumentCatalogue::Register(&catalogue);
    StubSounds sounds;
    ScSoundCatalogue::Register(&sounds);
    struct Case
    {
        std::vector<const char*> lines; // the printed lines of one staff's name
        const char* partName;
        int program; // 500 + the preset the name's record chooses; -1: the builder's own sound stays
    };
    const Case kCases[] = {
        {{"Gesang"}, "Gesang", 552},
        // A name in two languages: its first line that the catalogue knows decides the sound.
        {{"Gesang", "Voice"}, "Gesang Voice", 552},
        {{"Klavier", "Piano"}, "Klavier Piano", 500},
        {{"Violin 1"}, "Violin 1", 540},
        {{"Violin 2"}, "Violin 2", 540},
        // A record without a program chooses the first preset, as program 1 does.
        {{"Organ"}, "Organ", 500},
        // Known to no catalogue: the page's name all the same, and the part keeps its sound.
        {{"Zither"}, "Zither", -1},
        // Two letters are a stroke's reading, not a name: the builder's own name stays.
        {{"Ee"}, "Piano", -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.lines.front());
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100}, {{}});
        builder.reset();
        score = std::make_unique<CScScore>();
        score->GetHeadSize()->SetPrintPaperWidth(210);
        score->GetHeadSize()->SetPrintPaperHeight(297);
        Build(tree);
        CScPart* part = score->GetStaffAt(0)->GetPart();
        const short before = part->GetProgramNo();
        CLoadSem::GroupBlock block;
        for (const char* text : c.lines) {
            CLoadSem::GroupLine line;
            line.text = QString::fromUtf8(text);
            line.object = Bar(0, 0);
            block.append(line);
        }
        builder->ProcessInstrumentGroups({block});
        EXPECT_EQ(part->GetPartName(), QString::fromUtf8(c.partName));
        EXPECT_EQ(part->GetProgramNo(), c.program < 0 ? before : c.program);
        // A name read is shown as the staff's name, printed line by printed line.
        CScStaff* staff = score->GetStaffAt(0);
        bool shown = false;
        for (int n = 0; n < staff->GetStaffNameCount(); ++n)
            shown |= staff->GetStaffNameAt(n)->GetStringLine1() == QString::fromUtf8(c.lines.front());
        EXPECT_EQ(shown, QString::fromUtf8(c.partName) != QStringLiteral("Piano"));
    }
}

TEST_F(InstrumentNamesTest, StrayStrokesAreNoNamesAndTwoLinesOfOneStaffMakeOneBlock)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100, 160}, {{}});
    Build(tree);
    CLoadSem::TextLines lines(1);
    for (const char* text : {"|", "-", "Flute", ";"}) {
        CLoadSem::TextPieceDetails piece;
        piece.text = QString::fromUtf8(text);
        piece.x = static_cast<int>(lines.front().pieces.size()) * 100;
        lines.front().pieces.insert(piece.x, piece);
    }
    CLoadSem::TextLines empty(1);
    CLoadSem::TextPieceDetails stroke;
    stroke.text = QStringLiteral("/");
    empty.front().pieces.insert(0, stroke);
    lines.splice(lines.end(), empty);
    builder->RemoveStrayPieces(&lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().pieces.size(), 1);
    EXPECT_EQ(lines.front().pieces.first().text, QStringLiteral("Flute"));

    auto block = [&](const char* text, CScObject* bar) {
        CLoadSem::GroupLine line;
        line.text = QString::fromUtf8(text);
        line.object = bar;
        return CLoadSem::GroupBlock{line};
    };
    CLoadSem::GroupBlocks blocks = {block("Clarinet", Bar(0, 0)), block("in B", Bar(0, 0)),
                                    block("again", Bar(0, 0)), CLoadSem::GroupBlock(),
                                    block("Horn", Bar(1, 0))};
    CLoadSem::MergeInstrumentGroups(&blocks);
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0].size(), 2); // at most two neighbours join in one step
    EXPECT_EQ(blocks[1].first().text, QStringLiteral("again"));
    EXPECT_EQ(blocks[2].first().text, QStringLiteral("Horn"));
}

// One system of two staves, each its own part, with the stub catalogue and sounds in place.
class TwoStaffNamesTest : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        InstrumentCatalogue::Register(&m_catalogue);
        ScSoundCatalogue::Register(&m_sounds);
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100, 160}, {{}});
        Build(tree);
        first = score->GetStaffAt(0)->GetPart();
        second = score->GetStaffAt(1)->GetPart();
    }
    // A name block read over the first bar of the staff.
    CLoadSem::GroupBlock Block(const char* text, int staff)
    {
        CLoadSem::GroupLine line;
        line.text = QString::fromUtf8(text);
        line.object = Bar(staff, 0);
        return CLoadSem::GroupBlock{line};
    }
    CScPart* first = nullptr;
    CScPart* second = nullptr;

private:
    StubCatalogue m_catalogue;
    StubSounds m_sounds;
};

TEST_F(TwoStaffNamesTest, ALetterAloneOnlyMarksThePartAsReadAndBlocksBeyondTheStaffCountAreIgnored)
{
    ASSERT_TRUE(first && second && first != second);
    const QString firstName = first->GetInstrumentName();
    // A third block on a page of two staves is no staff's name.
    builder->ProcessInstrumentGroups({Block(" V ", 0), Block("Viola", 1), Block("Cello", 1)});
    EXPECT_EQ(first->GetScannedName(), QStringLiteral("V"));
    EXPECT_EQ(first->GetInstrumentName(), firstName);
    CScStaff* firstStaff = score->GetStaffAt(0);
    for (int n = 0; n < firstStaff->GetStaffNameCount(); ++n)
        EXPECT_NE(firstStaff->GetStaffNameAt(n)->GetStringLine1(), QStringLiteral("V"));
    EXPECT_EQ(second->GetInstrumentName(), QStringLiteral("Viola"));
    ASSERT_TRUE(score->GetStaffAt(1)->GetStaffNameAt(0));
    EXPECT_TRUE(score->GetStaffAt(1)->GetStaffNameAt(0)->GetAbbrevName().isEmpty());

    // The part counts as read: a name read at a later system is no first reading.
    builder->ProcessInstrumentGroups({Block("Violin", 0)});
    EXPECT_EQ(first->GetInstrumentName(), firstName);
    EXPECT_EQ(first->GetScannedName(), QStringLiteral("V"));
}

// The name beside the first system's last staff names the part after the one named before it, even where
// the reader placed its line over an earlier staff's bar (a name centred between a piano's two staves).
TEST_F(TwoStaffNamesTest, TheLastStaffsNameGoesToThePartAfterThePreviousOne)
{
    ASSERT_TRUE(first && second && first != second);
    builder->ProcessInstrumentGroups({Block("Violin", 0), Block("Cello", 0)});
    EXPECT_EQ(first->GetInstrumentName(), QStringLiteral("Violin"));
    EXPECT_EQ(second->GetInstrumentName(), QStringLiteral("Cello"));
    EXPECT_EQ(second->GetProgramNo(), 542);
    ASSERT_TRUE(score->GetStaffAt(0)->GetStaffNameAt(0));
    EXPECT_TRUE(score->GetStaffAt(0)->GetStaffNameAt(0)->GetAbbrevName().isEmpty());
}

class QuestionReceiver : public QObject
{
    Q_OBJECT

public:
    std::atomic<bool> answered{false};
    QThread* slotThread = nullptr;
    size_t count = 0;

public slots:
    void cmd_notifyOCRChangeInstrument(std::vector<CScStaff*>* staves)
    {
        slotThread = QThread::currentThread();
        count = staves ? staves->size() : 0;
        answered = true;
    }
};

TEST(InstrumentQuestionTest, TheWorkerWaitsUntilTheGuiSlotHasAnswered)
{
    QuestionReceiver receiver;
    ASSERT_TRUE(InstrumentQuestion::Connect(&receiver));
    std::vector<CScStaff*> staves(2, nullptr);
    // Asked from the receiver's own thread, the question would wait for itself: refused.
    EXPECT_FALSE(InstrumentQuestion::Get()->Ask(&staves));

    std::atomic<bool> returned{false};
    std::atomic<bool> answeredWhenReturned{false};
    QThread* worker = QThread::create([&] {
        InstrumentQuestion::Get()->Ask(&staves);
        answeredWhenReturned = receiver.answered.load();
        returned = true;
    });
    worker->start();
    QElapsedTimer timer;
    timer.start();
    while (!returned && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    worker->wait();
    delete worker;
    EXPECT_TRUE(returned);
    EXPECT_TRUE(answeredWhenReturned);
    EXPECT_EQ(receiver.slotThread, QThread::currentThread());
    EXPECT_EQ(receiver.count, 2u);
}

} // namespace

#include "InstrumentNamesTest.moc"
