// The check that the abbreviations at the left of the systems tell the parts apart.
#include "ScoreWalksFixture.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

namespace {

// Builds small scores whose staves carry chosen abbreviations and asks three things of them:
// whether two staves count as one instrument, whether the quick test finds a clash, and what the
// full check records. Make fills m_score, and the small accessors then read it, so a test that
// uses them calls Make first. CheckInstrumentAbbreviations leaves its findings in the score; the
// getters for duplicate and conflicting abbreviations are read after it. A duplicate is one
// abbreviation shared by two parts, a conflict is one part showing two abbreviations.
constexpr int kBrace = 2;

class AbbreviationCheckTest : public ScoreWalksTest
{
protected:
    // Parts of one staff each, named and abbreviated as given, laid out on pages.
    void Make(const QStringList& instruments, const QStringList& abbreviations)
    {
        // Assigning frees the score of an earlier call, so pointers got through Part or Staff must
        // not be kept across a second Make.
        m_score = MakeNewScore(instruments, 4);
        for (int i = 0; i < instruments.size(); ++i) {
            Part(i)->SetInstrumentName(instruments[i]);
            // IDs run from 1, part 0 getting 1 and part 1 getting 2, so the parts stay distinct in
            // the expected ID lists even where their names are equal.
            Part(i)->SetPartID(static_cast<short>(i + 1));
            // Where the staff has a name already, its abbreviation is changed in place; adding
            // another would give the staff two names and blur which one is its own.
            if (CScStaffNameMsg* name = Staff(i)->GetStaffNameAt(0))
                name->SetAbbrevName(abbreviations[i]);
            else
                Staff(i)->AddStaffName(instruments[i], "", "", "", 2, 0, abbreviations[i], 0);
        }
    }

    CScPart* Part(int index) { return m_score->GetPartList()->GetPartAt(index); }
    CScStaff* Staff(int index) { return m_score->GetStaffAt(index); }
    short Id(int partIndex) { return Part(partIndex)->GetPartID(); }

    // Marks the two ends only, 1 on the first staff and 3 on the last. That suits neighbours; a
    // brace over three staves needs mark 2 on the middle one, which the next test sets by hand.
    void Brace(int first, int last)
    {
        Staff(first)->SetStaffConnection(kBrace, 1);
        Staff(last)->SetStaffConnection(kBrace, 3);
    }

    // Matches by staff pointer while walking pages and systems in order, so the last entry is the
    // staff's appearance in the last system that has it. A system without the staff adds nothing.
    QVector<CScSystemStaff*> SystemStavesOf(int staffIndex)
    {
        QVector<CScSystemStaff*> found;
        for (int p = 0; p < m_score->GetPageCount(); ++p) {
            CScPage* page = m_score->GetPage(p);
            for (int s = 0; s < page->GetSystemCount(); ++s) {
                CScSystem* system = page->GetSystemAt(s);
                for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
                    if (system->GetSystemStaffAt(i)->GetStaff() == Staff(staffIndex))
                        found.append(system->GetSystemStaffAt(i));
                }
            }
        }
        return found;
    }

    // Works on its own copy. Both sides of a comparison pass through it, so the tests don't depend
    // on the order in which IDs are reported.
    static QVector<short> Sorted(QVector<short> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::unique_ptr<CScScore> m_score;
};

// The first case meets the conditions for sharing: neighbours, a brace, and one instrument name.
// The others each break one of them, by leaving out the brace, clearing the names, or naming two
// instruments, and "Pno." then counts as a duplicate.
TEST_F(AbbreviationCheckTest, BracedNeighboursOfOneInstrumentShareAnAbbreviationAndOthersDoNot)
{
    struct Case
    {
        const char* what;
        QStringList instruments;
        bool braced;
        bool unnamed; // the instrument names cleared after the score was made
        bool duplicate;
    };
    const Case cases[] = {
        {"braced pianos", {"Piano", "Piano", "Violin"}, true, false, false},
        {"pianos without brace marks", {"Piano", "Piano", "Violin"}, false, false, true},
        {"braced parts without instrument names", {"Piano", "Piano", "Violin"}, true, true, true},
        {"braced parts of two instruments", {"Piano", "Organ", "Violin"}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.instruments, {"Pno.", "Pno.", "Vln."});
        if (c.braced)
            Brace(0, 1);
        if (c.unnamed) {
            // Two empty names are equal as strings, yet the case expects a duplicate: an empty
            // instrument name must not count as the same instrument.
            Part(0)->SetInstrumentName("");
            Part(1)->SetInstrumentName("");
        }
        EXPECT_EQ(m_score->IsSameInstrumentStaves(Staff(0), Staff(1)), !c.duplicate);
        EXPECT_EQ(m_score->FindAbbreviationConflicts(), c.duplicate);
        EXPECT_EQ(m_score->CheckInstrumentAbbreviations(m_score.get()), c.duplicate);
        // Sharing "Pno." between two parts is a duplicate and never a conflict, so this stays
        // false even where the check above returns true.
        EXPECT_FALSE(m_score->isScoreHasAbbreviationConflicts()) << "each part shows one abbreviation";
        if (c.duplicate) {
            EXPECT_EQ(m_score->getDuplicateAbbreviations(), QVector<QString>{QStringLiteral("Pno.")});
            EXPECT_EQ(Sorted(m_score->getDuplicateIDs(QStringLiteral("Pno."))), Sorted({Id(0), Id(1)}));
        } else {
            EXPECT_TRUE(m_score->getDuplicateAbbreviations().isEmpty());
        }
    }
}

TEST_F(AbbreviationCheckTest, BracedPartsOfOneInstrumentThatAreNoNeighboursAreDuplicates)
{
    Make({"Piano", "Violin", "Piano"}, {"Pno.", "Vln.", "Pno."});
    // One brace runs over all three staves, so the two pianos share it; the violin between them is
    // what makes their common abbreviation a duplicate.
    Staff(0)->SetStaffConnection(kBrace, 1);
    Staff(1)->SetStaffConnection(kBrace, 2);
    Staff(2)->SetStaffConnection(kBrace, 3);
    EXPECT_FALSE(m_score->IsSameInstrumentStaves(Staff(0), Staff(2)));
    EXPECT_FALSE(m_score->IsSameInstrumentStaves(Staff(0), Staff(0))) << "a staff is no neighbour of itself";
    EXPECT_TRUE(m_score->FindAbbreviationConflicts());
    EXPECT_TRUE(m_score->CheckInstrumentAbbreviations(m_score.get()));
    EXPECT_EQ(Sorted(m_score->getDuplicateIDs(QStringLiteral("Pno."))), Sorted({Id(0), Id(2)}));
}

TEST_F(AbbreviationCheckTest, TheStavesOfOnePartShareTheirAbbreviation)
{
    CScScore score;
    // The first part gets two staves, the second one. Staves 0 and 1 have no brace marks here:
    // belonging to one part is enough for them to share "Pno.".
    kit::BuildParts(&score, {2, 1}, 2);
    score.GetStaffAt(0)->AddStaffName("Piano", "", "", "", 2, 0, "Pno.", 0);
    score.GetStaffAt(1)->AddStaffName("Piano", "", "", "", 2, 0, "Pno.", 0);
    score.GetStaffAt(2)->AddStaffName("Horn", "", "", "", 2, 0, "", 0);
    EXPECT_TRUE(score.IsSameInstrumentStaves(score.GetStaffAt(0), score.GetStaffAt(1)));
    EXPECT_FALSE(score.FindAbbreviationConflicts());
    EXPECT_FALSE(score.CheckInstrumentAbbreviations(&score));
    EXPECT_TRUE(score.getConflictingIDs().isEmpty());
    EXPECT_TRUE(score.getDuplicateAbbreviations().isEmpty());
}

TEST_F(AbbreviationCheckTest, ASystemShowingAnotherAbbreviationIsAConflictOfThatPart)
{
    Make({"Violin", "Cello"}, {"Vl.", "Vc."});
    QVector<CScSystemStaff*> shown = SystemStavesOf(0);
    ASSERT_FALSE(shown.isEmpty());
    // Added after "Vl.", the new name leaves the staff's first name as it was. Only the last
    // system staff is pointed to it, so the part now has two abbreviations and the systems of the
    // cello are untouched.
    CScStaffNameMsg* other = Staff(0)->AddStaffName("Violin", "", "", "", 2, 0, "Vn.", 0);
    shown.last()->SetStaffNameAlias(other);
    // Makes sure that the alias really shows the new text; otherwise the conflict expected below
    // would be tested on a score that has none.
    ASSERT_EQ(QString(shown.last()->GetStaffNameText()), QStringLiteral("Vn."));

    EXPECT_TRUE(m_score->CheckInstrumentAbbreviations(m_score.get()));
    EXPECT_TRUE(m_score->isScoreHasAbbreviationConflicts());
    EXPECT_EQ(m_score->getConflictingIDs(), QVector<short>{Id(0)});
    EXPECT_EQ(m_score->getConflictAbbreviations(Id(0)),
              (QSet<QString>{QStringLiteral("Vl."), QStringLiteral("Vn.")}));
    EXPECT_TRUE(m_score->getConflictAbbreviations(Id(1)).isEmpty());
    EXPECT_TRUE(m_score->getDuplicateIDs(QStringLiteral("Vc.")).isEmpty());
    EXPECT_FALSE(m_score->FindAbbreviationConflicts()) << "the quick test reads the staves' own names only";

    // Hidden, that system staff shows nothing; a check after the change replaces the findings.
    shown.last()->SetVisible(false);
    EXPECT_FALSE(m_score->CheckInstrumentAbbreviations(m_score.get()));
    EXPECT_FALSE(m_score->isScoreHasAbbreviationConflicts());
    EXPECT_FALSE(m_score->CheckInstrumentAbbreviations(m_score.get()));
}

TEST_F(AbbreviationCheckTest, ANullScoreKeepsTheFindingsOfTheLastCheck)
{
    Make({"Piano", "Piano"}, {"Pno.", "Pno."});
    ASSERT_TRUE(m_score->CheckInstrumentAbbreviations(m_score.get()));
    // Null returns false, which here doesn't mean that no clash was found: the list from the check
    // before is still in place.
    EXPECT_FALSE(m_score->CheckInstrumentAbbreviations(nullptr));
    EXPECT_EQ(m_score->getDuplicateAbbreviations(), QVector<QString>{QStringLiteral("Pno.")});
}

TEST_F(AbbreviationCheckTest, StavesWithoutAbbreviationContributeNothing)
{
    // Both abbreviations are the same empty string, so a plain comparison would report a duplicate
    // of nothing.
    Make({"Flute", "Oboe"}, {"", ""});
    EXPECT_FALSE(m_score->FindAbbreviationConflicts());
    EXPECT_FALSE(m_score->CheckInstrumentAbbreviations(m_score.get()));
    EXPECT_TRUE(m_score->getDuplicateAbbreviations().isEmpty());
    EXPECT_TRUE(m_score->getConflictingIDs().isEmpty());
}

} // namespace
