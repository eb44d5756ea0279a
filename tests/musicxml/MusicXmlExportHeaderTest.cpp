// The head of an exported document: the work and movement titles, the creators, and the defaults a reader
// lays the score out by (lyric font, staff distances), each as the score holds it and as a file read back
// gives it again; and the view of the pitches it is written from.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/export/MusicXmlExportTarget.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScTextMsg.h"

#include <QMap>

#include <memory>

namespace {

using namespace mxtest;

class MusicXmlExportHeader : public kit::ScoreTest
{
protected:
    void TearDown() override
    {
        MusicXmlExportTarget::Reset();
        kit::ScoreTest::TearDown();
    }
};

QStringList CreatorsOf(const MxElement& root)
{
    QStringList creators;
    const MxElement* identification = root.GetChild(MxKind::kIdentification);
    if (!identification)
        return creators;
    for (const auto& child : identification->GetChildren()) {
        if (child->GetKind() == MxKind::kCreator)
            creators << child->GetAttribute("type") + QLatin1Char('=') + child->GetText();
    }
    return creators;
}

QStringList StaffDistancesOf(const MxElement& root)
{
    QStringList distances;
    const MxElement* defaults = root.GetChild(MxKind::kDefaults);
    if (!defaults)
        return distances;
    for (const auto& child : defaults->GetChildren()) {
        if (child->GetKind() == MxKind::kStaffLayout && child->GetChild(MxKind::kStaffDistance))
            distances << child->GetChild(MxKind::kStaffDistance)->GetText();
    }
    return distances;
}

void AddPageText(CScPage* page, const char* words, unsigned char kind)
{
    CMTE_FontInfo font;
    font.faceName = QStringLiteral("Liberation Serif");
    font.nSize = 24;
    ASSERT_NE(CScTextMsg::MakeTextMsg(page->GetAuxiSystemFirstBar(), words, font, kind), nullptr) << words;
}

TEST_F(MusicXmlExportHeader, TheWorkAndComposersAreThoseTheFirstPageNamesAndTheMovementTheInformationsTitle)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    AddPageText(page, " ", CScTextMsg::kKindCommon);
    AddPageText(page, "Serenade", CScTextMsg::kKindTitle);
    AddPageText(page, "A. Writer", CScTextMsg::kKindComposer);
    AddPageText(page, "Second Title", CScTextMsg::kKindTitle);
    AddPageText(page, "B. Writer", CScTextMsg::kKindComposer);
    CScScoreHeadInfo* info = score->GetHeadInfo();
    info->SetTitle(QStringLiteral("First movement"));
    info->SetComposer(QStringLiteral("Not on the page"));
    info->SetWriter(QStringLiteral("C. Poet"));
    info->SetArranger(QStringLiteral("D. Setter"));
    info->SetMadeYear(QStringLiteral("1901"));

    auto root = Exported(score.get());
    const MxElement* work = root->GetChild(MxKind::kWork);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->GetChild(MxKind::kWorkTitle)->GetText(), QStringLiteral("Serenade"));
    ASSERT_NE(root->GetChild(MxKind::kMovementTitle), nullptr);
    EXPECT_EQ(root->GetChild(MxKind::kMovementTitle)->GetText(), QStringLiteral("First movement"));
    EXPECT_EQ(CreatorsOf(*root), QStringList({"composer=A. Writer", "composer=B. Writer", "writer=C. Poet",
                                              "arranger=D. Setter", "madeYear=1901"}));

    // Read back, the writer is the writer again.
    auto again = ImportedXml(MxWriter::ToBytes(*root));
    EXPECT_EQ(QString(again->GetHeadInfo()->GetWriter()), QStringLiteral("C. Poet"));
    EXPECT_EQ(QString(again->GetHeadInfo()->GetTitle()), QStringLiteral("Serenade"));
}

// The style of a page's texts is bold, italic and underlined at once where the text is: each part of it is
// its own attribute of the credit, and a file read back gives every text its whole style again.
TEST_F(MusicXmlExportHeader, ACreditKeepsEveryPartOfItsStyleThroughTheFile)
{
    struct Row
    {
        const char* words;
        unsigned char kind;
        unsigned char style;
        const char* weight;
        const char* slant;
        const char* underline;
    };
    const Row rows[] = {
        {"Bold Italic Title", CScTextMsg::kKindTitle, 3, "bold", "italic", ""},
        {"Bold Composer", CScTextMsg::kKindComposer, 1, "bold", "", ""},
        {"Italic Line", CScTextMsg::kKindCommon, 2, "", "italic", ""},
        {"Every Style", CScTextMsg::kKindCommon, 7, "bold", "italic", "1"},
        {"Plain Line", CScTextMsg::kKindCommon, 0, "", "", ""},
    };
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    for (const Row& row : rows) {
        AddPageText(page, row.words, row.kind);
        CScTextMsg* text = nullptr;
        for (CScObject* sub = page->GetAuxiSystemFirstBar()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* t = qobject_cast<CScTextMsg*>(sub); t && QString(t->GetText()) == QLatin1String(row.words))
                text = t;
        }
        ASSERT_NE(text, nullptr) << row.words;
        CMTE_FontInfo font = text->GetFontInfo();
        font.nStyle = row.style;
        text->SetFontInfo(font);
    }

    auto root = Exported(score.get());
    QMap<QString, const MxElement*> credits;
    for (const auto& child : root->GetChildren()) {
        if (const MxElement* words = child->GetKind() == MxKind::kCredit ? child->GetChild(MxKind::kCreditWords) : nullptr)
            credits[words->GetText()] = words;
    }
    auto again = ImportedXml(MxWriter::ToBytes(*root));
    QMap<QString, int> styles;
    for (CScObject* sub = again->GetPage(0)->GetAuxiSystemFirstBar()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            styles[text->GetText()] = text->GetFontInfo().nStyle;
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words);
        ASSERT_TRUE(credits.contains(QLatin1String(row.words)));
        const MxElement* words = credits[QLatin1String(row.words)];
        EXPECT_EQ(words->GetAttribute("font-weight"), QLatin1String(row.weight));
        EXPECT_EQ(words->GetAttribute("font-style"), QLatin1String(row.slant));
        EXPECT_EQ(words->GetAttribute("underline"), QLatin1String(row.underline));
        ASSERT_TRUE(styles.contains(QLatin1String(row.words)));
        EXPECT_EQ(styles[QLatin1String(row.words)], row.style);
    }
}

// A new score's head as the wizard sets it: the composer in the first column, placing itself against the
// right margin, and the lyricist a common text of the same line at the left margin, named in the information.
// Both are credits where the page shows them and creators of the work, and a file read back names both again.
TEST_F(MusicXmlExportHeader, ANewScoresComposerAndLyricistAreCreditedWhereThePageShowsThem)
{
    auto score = kit::MakeNewScore({QStringLiteral("Voice")}, 2);
    CScPage* page = score->GetPage(0);
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    CScGuideBar* column = bar->GetSuperGuideBar();
    ASSERT_TRUE(page && column);
    score->GetHeadInfo()->SetPartScoreName(CMString(QStringLiteral("R. Poet")));
    CMTE_FontInfo font;
    font.faceName = QStringLiteral("Liberation Serif");
    font.nSize = 24;
    CScTextMsg* title = CScTextMsg::MakeTextMsg(column, "Evening Song", font, CScTextMsg::kKindTitle);
    CScTextMsg* composer = CScTextMsg::MakeTextMsg(column, "J. Doe", font, CScTextMsg::kKindComposer);
    CScTextMsg* lyricist = CScTextMsg::MakeTextMsg(column, "R. Poet", font, CScTextMsg::kKindCommon);
    ASSERT_TRUE(title && composer && lyricist);
    const int origin = CScPage::GetBarOriginOnPage(bar).x();
    lyricist->SetPosX(page->GetLeftMargin() - origin);
    // The title on the top line, the composer and the lyricist on the line under it.
    const int line = page->GetTopMargin() + 2 * title->GetFrameRect().Height();
    CScPage::PlaceHeaderTextsAbove(bar, {{title, page->GetTopMargin()}, {composer, line}, {lyricist, line}},
                                   line + 2 * composer->GetFrameRect().Height());

    auto root = Exported(score.get());
    EXPECT_TRUE(CreatorsOf(*root).contains(QStringLiteral("composer=J. Doe")));
    EXPECT_TRUE(CreatorsOf(*root).contains(QStringLiteral("lyricist=R. Poet")));
    const MxElement* defaults = root->GetChild(MxKind::kDefaults);
    const double width = defaults->FindText(MxKind::kPageWidth).toDouble();
    const double right = defaults->FindText(MxKind::kRightMargin).toDouble();
    const double left = defaults->FindText(MxKind::kLeftMargin).toDouble();
    QMap<QString, const MxElement*> credits;
    for (const auto& child : root->GetChildren()) {
        if (child->GetKind() == MxKind::kCredit && child->GetChild(MxKind::kCreditWords))
            credits[child->FindText(MxKind::kCreditType)] = child->GetChild(MxKind::kCreditWords);
    }
    ASSERT_TRUE(credits.contains(QStringLiteral("composer")));
    ASSERT_TRUE(credits.contains(QStringLiteral("lyricist")));
    const MxElement* byComposer = credits[QStringLiteral("composer")];
    EXPECT_EQ(byComposer->GetText(), QStringLiteral("J. Doe"));
    EXPECT_EQ(byComposer->GetAttribute("justify"), QStringLiteral("right"));
    EXPECT_NEAR(byComposer->GetAttribute("default-x").toDouble(), width - right, 1.0);
    // Each credit's top stands where the page shows it: the title's above the line of the names.
    ASSERT_TRUE(credits.contains(QStringLiteral("title")));
    const double titleTop = credits[QStringLiteral("title")]->GetAttribute("default-y").toDouble();
    EXPECT_GT(titleTop, byComposer->GetAttribute("default-y").toDouble() + 10.0);
    const MxElement* byLyricist = credits[QStringLiteral("lyricist")];
    EXPECT_EQ(byLyricist->GetAttribute("default-y"), byComposer->GetAttribute("default-y"));
    EXPECT_EQ(byLyricist->GetText(), QStringLiteral("R. Poet"));
    // Its letters start at the left margin, where the page shows them.
    const double middle = byLyricist->GetAttribute("default-x").toDouble();
    EXPECT_GT(middle, left);
    EXPECT_LT(middle, width / 2);

    // Read back, the composer is the composer again and the lyricist's line a lyricist's text of the page.
    auto again = ImportedXml(MxWriter::ToBytes(*root));
    EXPECT_EQ(QString(again->GetHeadInfo()->GetComposer()), QStringLiteral("J. Doe"));
    int lyricists = 0;
    for (CScObject* sub = again->GetPage(0)->GetAuxiSystemFirstBar()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        lyricists += text && text->GetKind() == CScTextMsg::kKindLyricText && QString(text->GetText()) == QLatin1String("R. Poet");
    }
    EXPECT_EQ(lyricists, 1);
    // Written again, the lyricist's credit keeps its side of the page.
    auto twice = Exported(again.get());
    bool found = false;
    for (const auto& child : twice->GetChildren()) {
        if (child->GetKind() != MxKind::kCredit || child->FindText(MxKind::kCreditType) != QLatin1String("lyricist"))
            continue;
        found = true;
        EXPECT_NEAR(child->GetChild(MxKind::kCreditWords)->GetAttribute("default-x").toDouble(), middle, 2.0);
    }
    EXPECT_TRUE(found);
}

TEST_F(MusicXmlExportHeader, WithoutPageTitlesThereIsNoWorkButTheMovementIsStillWritten)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    score->GetHeadInfo()->SetTitle(QString());
    score->GetHeadInfo()->SetComposer(QStringLiteral("E. Maker"));
    auto root = Exported(score.get());
    EXPECT_EQ(root->GetChild(MxKind::kWork), nullptr);
    ASSERT_NE(root->GetChild(MxKind::kMovementTitle), nullptr);
    EXPECT_EQ(root->GetChild(MxKind::kMovementTitle)->GetText(), QString());
    EXPECT_EQ(CreatorsOf(*root), QStringList({"composer=E. Maker", "writer=Anon", "madeYear=1801"}));
}

TEST_F(MusicXmlExportHeader, TheLyricFontIsTheScoresLyricFont)
{
    auto score = kit::MakeNewScore({QStringLiteral("Voice")}, 2);
    CMFont* font = score->GetHeadFont()->GetFontLyric();
    font->SetFaceName(QStringLiteral("Liberation Serif"));
    font->SetSize(font->GetSize() + 3);
    auto root = Exported(score.get());
    const MxElement* lyricFont = root->GetChild(MxKind::kDefaults)->GetChild(MxKind::kLyricFont);
    ASSERT_NE(lyricFont, nullptr);
    EXPECT_EQ(lyricFont->GetAttribute("font-family"), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(lyricFont->GetAttribute("font-size"), QString::number(font->GetSize()));
}

TEST_F(MusicXmlExportHeader, TheStaffDistanceIsTheRoomBetweenTheStavesWhereTheTargetLetsItBeWritten)
{
    auto score =
        kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe"), QStringLiteral("Horn")}, 2);
    CScSystem* system = score->GetPage(0)->GetSystemAt(0);
    ASSERT_NE(system, nullptr);
    // A new score's staves stand six line spaces apart: the third is moved two more down, so the widest
    // room (that of the second and third staff) is eight line spaces, 80 tenths.
    CScSystemStaff* third = system->GetSystemStaffAt(2);
    ASSERT_NE(third, nullptr);
    third->SetOffsetPoint(0, third->GetOffsetPoint().y() + 2 * third->GetStaffHeightPt());
    const struct
    {
        int target;
        const char* distances;
    } cases[] = {
        {MusicXmlExportTarget::kNoPriority, "80"},
        {1, "80"},
        {0, ""}, // programs that space the staves themselves
        {2, ""},
    };
    for (const auto& c : cases) {
        MusicXmlExportTarget::SetPreference(c.target);
        auto root = Exported(score.get());
        EXPECT_EQ(StaffDistancesOf(*root).join(' '), QLatin1String(c.distances)) << "target " << c.target;
    }
    // A stored target outside the list (a damaged setting) is the list's default, as the dialog shows it.
    for (const int damaged : {-1, 8, 100}) {
        MusicXmlExportTarget::SetPreference(damaged);
        EXPECT_EQ(MusicXmlExportTarget::GetPreference(), MusicXmlExportTarget::kNoPriority) << damaged;
    }
    MusicXmlExportTarget::Reset();
    auto single = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    EXPECT_EQ(StaffDistancesOf(*Exported(single.get())).join(' '), QString()) << "one staff has no distance";
}

QByteArray SungBar(const QByteArray& firstVerses, const QByteArray& secondVerses)
{
    auto lyrics = [](const QByteArray& verses) {
        QByteArray text;
        for (char verse : verses)
            text += QByteArray("<lyric number=\"") + verse + "\"><syllabic>single</syllabic><text>la" +
                    verse + "</text></lyric>";
        return text;
    };
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part "
           "id=\"P1\"><part-name>"
           "A</part-name></score-part></part-list><part id=\"P1\"><measure "
           "number=\"1\"><attributes><divisions>1"
           "</divisions><time><beats>2</beats><beat-type>4</beat-type></time></"
           "attributes><note><pitch><step>C"
           "</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type>" +
           lyrics(firstVerses) +
           "</note><note><pitch><step>D</step><octave>5</octave></pitch><duration>1</duration><type>quarter"
           "</type>" +
           lyrics(secondVerses) + "</note></measure></part></score-partwise>";
}

TEST_F(MusicXmlExportHeader, ThreeVersesInTheFirstBarAskForRoomUnderTheStaff)
{
    // For a program that spaces the staves itself, the lyric room is the only distance written.
    MusicXmlExportTarget::SetPreference(0);
    const struct
    {
        QByteArray first, second;
        bool room;
    } cases[] = {
        {"123", "123", true},
        {"12", "13", false}, // verse 1 comes again before verse 3: two verses are counted
        {"12", "12", false},
    };
    for (const auto& c : cases) {
        auto score = ImportedXml(SungBar(c.first, c.second));
        const QStringList distances = StaffDistancesOf(*Exported(score.get()));
        EXPECT_EQ(distances.size(), c.room ? 1 : 0) << c.first.constData() << " " << c.second.constData();
        if (c.room && !distances.isEmpty()) {
            EXPECT_GT(distances[0].toInt(), 0);
        }
    }
}

// Two staves, as two parts or as one part of two staves, with the file's own staff distances and lyric font.
// Only the lower staff is sung, so that no syllable asks for room between the staves.
QByteArray TwoStaves(bool onePart, const QByteArray& staffLayouts)
{
    auto note = [](const char* octave, const QByteArray& more) {
        return "<note><pitch><step>C</step><octave>" + QByteArray(octave) +
               "</octave></pitch><duration>4</duration><type>whole</type>" + more + "</note>";
    };
    const QByteArray sung = "<lyric><syllabic>single</syllabic><text>la</text></lyric>";
    const QByteArray attributes = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4"
                                  "</beat-type></time>";
    QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><defaults><scaling><millimeters>7"
        "</millimeters><tenths>40</tenths></scaling>" +
        staffLayouts +
        "<lyric-font font-family=\"Liberation Serif\" font-size=\"11\"/></defaults><part-list>"
        "<score-part id=\"P1\"><part-name>A</part-name></score-part>";
    if (onePart)
        return xml + "</part-list><part id=\"P1\"><measure number=\"1\">" + attributes +
               "<staves>2</staves></attributes>" + note("5", "<staff>1</staff>") +
               "<backup><duration>4</duration></backup>" + note("3", "<staff>2</staff>" + sung) +
               "</measure></part></score-partwise>";
    return xml +
           "<score-part id=\"P2\"><part-name>B</part-name></score-part></part-list><part id=\"P1\">"
           "<measure number=\"1\">" +
           attributes + "</attributes>" + note("5", "") +
           "</measure></part><part id=\"P2\"><measure number=\"1\">" + attributes + "</attributes>" +
           note("5", sung) + "</measure></part></score-partwise>";
}

// The document's word font is the score's text font, its points a size of the score's own at the file's
// staff size (7 mm to 40 tenths, a staff of 6.96 mm); without one the score keeps its own text font.
TEST_F(MusicXmlExportHeader, TheFilesWordFontIsTheScoresTextFont)
{
    auto import = [](const QByteArray& wordFont) {
        return mxtest::ImportedXml(
            "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><defaults><scaling><millimeters>7"
            "</millimeters><tenths>40</tenths></scaling>" +
            wordFont +
            "</defaults><part-list><score-part id=\"P1\"><part-name>A</part-name></score-part></part-list>"
            "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions></attributes><note><rest/>"
            "<duration>4</duration></note></measure></part></score-partwise>");
    };
    auto own = import("");
    ASSERT_TRUE(own && own->GetHeadFont() && own->GetHeadFont()->GetFontText());
    const QString ownFace = own->GetHeadFont()->GetFontText()->GetFaceName();
    const int ownSize = own->GetHeadFont()->GetFontText()->GetSize();
    const struct
    {
        QByteArray wordFont;
        QString face;
        int size;
    } cases[] = {
        {"<word-font font-family=\"Liberation Serif\" font-size=\"10\"/>", QStringLiteral("Liberation Serif"), 12},
        {"<word-font font-size=\"10\"/>", ownFace, 12},
        {"<word-font font-family=\"Liberation Sans\"/>", QStringLiteral("Liberation Sans"), ownSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wordFont.toStdString());
        auto score = import(c.wordFont);
        ASSERT_TRUE(score && score->GetHeadFont() && score->GetHeadFont()->GetFontText());
        EXPECT_EQ(QString(score->GetHeadFont()->GetFontText()->GetFaceName()).toStdString(), c.face.toStdString());
        EXPECT_EQ(score->GetHeadFont()->GetFontText()->GetSize(), c.size);
    }
}

TEST_F(MusicXmlExportHeader, TheFilesStaffDistanceAndLyricFontReachTheScoreAndAreWrittenBack)
{
    const struct
    {
        bool onePart;
        QByteArray staffLayouts;
        int tenths;
    } cases[] = {
        {false, "<staff-layout><staff-distance>90</staff-distance></staff-layout>", 90},
        {true, "<staff-layout><staff-distance>90</staff-distance></staff-layout>", 90},
        // Between the staves of one part counts the distance of its second staff.
        {true,
         "<staff-layout number=\"1\"><staff-distance>50</staff-distance></staff-layout><staff-layout "
         "number=\"2\"><staff-distance>75</staff-distance></staff-layout>",
         75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.staffLayouts.constData());
        auto score = ImportedXml(TwoStaves(c.onePart, c.staffLayouts));
        ASSERT_EQ(score->GetStaffCount(), 2);
        CScSystem* system = score->GetPage(0)->GetSystemAt(0);
        ASSERT_NE(system, nullptr);
        ASSERT_EQ(system->GetSystemStaffCount(), 2);
        CScSystemStaff* upper = system->GetSystemStaffAt(0);
        CScSystemStaff* lower = system->GetSystemStaffAt(1);
        // The room from the upper staff's bottom line to the lower staff's top line, in tenths of the staff.
        const double gap =
            40.0 * (lower->GetPosY() - upper->GetPosY() - upper->GetStaffHeight()) / upper->GetStaffHeight();
        EXPECT_NEAR(gap, c.tenths, 1.0);
        const CMFont* font = score->GetHeadFont()->GetFontLyric();
        EXPECT_EQ(QString(font->GetFaceName()), QStringLiteral("Liberation Serif"));
        EXPECT_EQ(font->GetSize(), 11);

        auto root = Exported(score.get());
        EXPECT_EQ(StaffDistancesOf(*root), QStringList({QString::number(c.tenths)}));
        const MxElement* lyricFont = root->GetChild(MxKind::kDefaults)->GetChild(MxKind::kLyricFont);
        ASSERT_NE(lyricFont, nullptr);
        EXPECT_EQ(lyricFont->GetAttribute("font-family"), QStringLiteral("Liberation Serif"));
        EXPECT_EQ(lyricFont->GetAttribute("font-size"), QStringLiteral("11"));
    }
}

} // namespace

namespace {

// A part sounding a minor third below its notes, in written C major.
std::unique_ptr<CScScore> TransposingPart()
{
    const QByteArray note = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>8</duration>"
                            "<type>whole</type></note>";
    return ImportedXml(
        "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\">"
        "<part-name>A</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
        "<attributes><divisions>2</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
        "<beat-type>4</beat-type></time><transpose><diatonic>-2</diatonic><chromatic>-3</chromatic>"
        "</transpose></attributes>" +
        note + "</measure></part></score-partwise>");
}

TEST_F(MusicXmlExportHeader, AScoreShownAtConcertPitchIsWrittenInItsWrittenKeyAndStaysAtConcertPitch)
{
    for (bool concert : {false, true}) {
        SCOPED_TRACE(concert ? "concert view" : "transposed view");
        auto score = TransposingPart();
        if (concert)
            score->ToggleTransposedView(false);
        auto root = Exported(score.get());
        const MxElement* measure = root->Find(MxKind::kMeasure);
        ASSERT_NE(measure, nullptr);
        EXPECT_EQ(measure->FindText(MxKind::kFifths), QStringLiteral("0"));
        EXPECT_EQ(measure->FindText(MxKind::kStep), QStringLiteral("C"));
        EXPECT_EQ(measure->FindText(MxKind::kChromatic), QStringLiteral("-3"));
        EXPECT_EQ(score->GetHeadView()->IsViewTransScore(), !concert) << "the view is left as it was";
    }
}

} // namespace
