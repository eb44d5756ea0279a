// The staves of an exported part as they are shown: a staff hidden in some systems is hidden there in the
// file too, and a staff of one line is written with its one line.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <memory>

namespace {

using namespace mxtest;
using MusicXmlStaffDetails = kit::ScoreTest;

// Per measure of the part: its staff details as "number:print-object:lines", "-" for none.
QStringList DetailsOf(const MxElement& root, int partIndex)
{
    QStringList measures;
    int p = 0;
    for (const auto& part : root.GetChildren()) {
        if (part->GetKind() != MxKind::kPart || p++ != partIndex)
            continue;
        for (const auto& measure : part->GetChildren()) {
            QStringList details;
            const MxElement* attributes = measure->GetChild(MxKind::kAttributes);
            for (int i = 0; attributes && i < static_cast<int>(attributes->GetChildren().size()); ++i) {
                const MxElement* child = attributes->GetChildren()[i].get();
                if (child->GetKind() == MxKind::kStaffDetails)
                    details << child->GetAttribute("number") + QLatin1Char(':') +
                                   child->GetAttribute("print-object") + QLatin1Char(':') +
                                   child->FindText(MxKind::kStaffLines);
            }
            measures << (details.isEmpty() ? QStringLiteral("-") : details.join(QLatin1Char(',')));
        }
    }
    return measures;
}

TEST_F(MusicXmlStaffDetails, AStaffHiddenInASystemIsHiddenThereOnly)
{
    QByteArray measures;
    for (int m = 1; m <= 3; ++m) {
        measures += "<measure number=\"" + QByteArray::number(m) + "\">";
        if (m > 1)
            measures += "<print new-system=\"yes\"/>";
        if (m == 1)
            measures +=
                "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                "</attributes>";
        measures += "<note><rest measure=\"yes\"/><duration>4</duration></note></measure>";
    }
    auto score =
        ImportedXml("<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\">"
                 "<part-name>A</part-name></score-part><score-part id=\"P2\"><part-name>B</part-name>"
                 "</score-part></part-list><part id=\"P1\">" +
                 measures + "</part><part id=\"P2\">" + measures + "</part></score-partwise>");
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetSystemCount(), 3);
    page->GetSystemAt(1)->GetSystemStaffAt(1)->SetVisible(false);
    auto root = Exported(score.get());
    EXPECT_EQ(DetailsOf(*root, 0).join(' '), QStringLiteral("- - -"));
    EXPECT_EQ(DetailsOf(*root, 1).join(' '), QStringLiteral("- 1:no: 1:yes:"));
}

TEST_F(MusicXmlStaffDetails, AOneLineStaffIsWrittenWithItsLineWhereItBeginsAndEnds)
{
    auto score = kit::MakeNewScore({QStringLiteral("Drums")}, 4);
    CScStaff* staff = score->GetStaffAt(0);
    for (int b = 0; b < 3; ++b)
        staff->GetBarAt(b)->SetStaffLineKind(2);
    auto root = Exported(score.get());
    EXPECT_EQ(DetailsOf(*root, 0).join(' '), QStringLiteral("1::1 - - 1::5"));
}

QString ShownNamesOf(const MxElement& root)
{
    QStringList parts;
    for (const auto& child : root.GetChild(MxKind::kPartList)->GetChildren()) {
        if (child->GetKind() != MxKind::kScorePart)
            continue;
        const MxElement* display = child->GetChild(MxKind::kPartNameDisplay);
        const MxElement* shortDisplay = child->GetChild(MxKind::kPartAbbreviationDisplay);
        parts << (display ? display->FindText(MxKind::kDisplayText) : QStringLiteral("-")) +
                     QLatin1Char('|') +
                     (shortDisplay ? shortDisplay->FindText(MxKind::kDisplayText) : QStringLiteral("-"));
    }
    return parts.join(QStringLiteral(" / "));
}

TEST_F(MusicXmlStaffDetails, APartShowsTheNamesItsFirstStaffShows)
{
    CScScore score;
    kit::BuildParts(&score, {1, 1}, 2);
    kit::AppendSystem(kit::AppendPage(&score), 2);
    CScStaff* clarinet = score.GetStaffAt(0);
    ASSERT_NE(clarinet->AddStaffName(QStringLiteral("Clarinet"), QStringLiteral("in A"), QString(), QString(),
                                     0, 0, QString(), 0),
              nullptr);
    ASSERT_NE(
        clarinet->AddStaffName(QStringLiteral("Cl. A"), QString(), QString(), QString(), 0, 0, QString(), 0),
        nullptr);
    // A staff without names of its own shows the instrument's name, and no short one.
    ASSERT_EQ(score.GetStaffAt(1)->GetStaffNameCount(), 0);
    score.GetPartList()->GetPartAt(1)->SetInstrumentName(QStringLiteral("French Horn"));
    EXPECT_EQ(ShownNamesOf(*Exported(&score)), QStringLiteral("Clarinet\nin A|Cl. A / French Horn|-"));
}

} // namespace
