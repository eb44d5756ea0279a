#pragma once

#include "score/core/CScObjectList.h"

#include <QString>
#include <QVector>

class CScGuideBar;

// The columns of a part list (kind "GSTA"): column i is bar i of every staff. Beside the chain it keeps an
// array of the columns for indexed access, rebuilt whenever the chain changes (undo and redo included). It
// is streamed as a complete object inside the part list.
class CScGuideStaff : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScGuideStaff(CScObject* superObject = nullptr);

    int GetGuideBarCount();
    // Null out of range.
    CScGuideBar* GetGuideBarAt(int index);
    int GetGuideBarIndex(CScGuideBar* column);
    // Appends count columns (recorded); the last column's layout mark moves to the new last column. New
    // columns take the bar time of the previous last column.
    void AddGuideBars(int count);
    // Inserts count columns before index (recorded); they take the bar time of the column before them
    // (afterPrevious, or when there is no column after) or after them.
    void InsertGuideBars(int index, int count, bool afterPrevious);
    // Deletes columns [index, index + count) (recorded); the layout mark of the last deleted column moves to
    // the column before the range, or is dropped when there is none.
    void RemoveGuideBars(int index, int count);
    void RebuildColumnArray();
    // Object ids 1 .. n in column order (recorded), and n as the highest sub-object id.
    void RenumberGuideBars();
    // Numbers the rehearsal marks column by column (by x, then higher y, then id): a mark of automatic
    // numbering (flag 16) takes the running label, in letters when the score asks for them, and flag 17; a
    // mark the user named keeps its text, and a number in it sets where counting goes on (recorded).
    void UpdateRehearsalMarks();
    // A rehearsal mark's label for a number (below 1 counts as 1): capital letters counted A .. Z, AA .. ZZ,
    // AAA ..., or the number in decimal.
    static QString GetRehearsalLabel(int number, bool letters);
    // A positive decimal integer after trimming; false for anything else.
    static bool ParseRehearsalNumber(const QString& text, int* number);

protected:
    void OnSubObjectChainChanged() override;

private:
    CScGuideBar* CreateColumn(CScGuideBar* model);
    void EnsureArray();

    QVector<CScGuideBar*> m_arColumns;
    bool m_bArrayValid = true;
};
