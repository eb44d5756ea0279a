#pragma once

#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>

#include <memory>

class CScObjectList;
class CScPage;
class CScPartScore;
class CScSelect;
class CScScore;
class CScStaff;
class CScSystem;

namespace kit {

// Tests of scores start from the standard class registry with the string tables registered and no transaction
// open; the process reset after every test leaves nothing behind.
class ScoreTest : public ::testing::Test
{
protected:
    void SetUp() override;
};

// A new score as the document's new-score command makes it: the given parts (one staff each, named after the
// entries, abbreviated to their first three letters and a full stop), header information with a title and
// credits, A4 paper and barCount bars. MakeNewScore({"Flute", "Oboe"}, 4) is a 4-bar score with 2 staves.
std::unique_ptr<CScScore> MakeNewScore(const QStringList& partNames, int barCount);

// Fills the part list of a score with one part per entry of staffCounts (part ids 1, 2, ...), each with that
// many staves, and barCount columns of width 300 with a bar in every staff. Nothing is recorded.
void BuildParts(CScScore* score, const QVector<int>& staffCounts, int barCount);

// A page after the score's last one.
CScPage* AppendPage(CScScore* score);

// A normal system after the page's last one, showing the next count bars of every staff.
CScSystem* AppendSystem(CScPage* page, int count);

// Appends count columns and a bar per staff for each, leaving the systems as they are (appending bars through
// the part list flows them into the systems), for a layout the test builds itself.
void AppendColumns(CScScore* score, int count);

// A part score at the end of a main score's part-score list (default or user), holding one part of that name
// and barCount bars.
CScPartScore* AddPartScore(CScObjectList* list, const QString& partName, int barCount = 3);

// Empties the selection (nothing recorded) and, for an item kind ("SELA", "SELP", "SELR", "SELO", "SERE"),
// puts one empty item of that kind first, so the selection is in that mode without covering anything. Kind 0
// leaves it empty.
void PutSelectionInMode(CScSelect* selection, int itemKind);

// Every staff of every part, in order.
QVector<CScStaff*> AllStaves(CScScore* score);

// A rising scale in quarters, voice 1, in the first four bars of the first staff: notes for the note
// commands to act on. Nothing is recorded.
void FillWithQuarters(CScScore* score);

} // namespace kit
