/*
 * Keeps one process-wide table with the default placement of each note-mark kind and answers
 * lookups from it. The table starts from the built-in rules and is created on first use;
 * LoadNoteMarkPositions then lays the user's position file over it, mark by mark. A mark with a
 * bad or missing number falls back to its built-in record, which is also put back into the file.
 * The lookups by kind go through Find, so a kind outside the table gets a default answer instead
 * of an out-of-range read.
 */
#include "score/notemarks/NoteMarkPositions.h"

#include "score/core/ScEditThread.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "settings/env/CIniFile_NoteMarkPos.h"

#include <QDateTime>
#include <QFileInfo>

#include <array>

namespace {

// Kinds that keep outside the staff and kinds centred in a staff space when they fall inside it: the
// fermatas and accents stand clear of the lines, dots and short strokes sit in a space.
bool BuiltInOutsideStaff(int kind)
{
    if (kind == 14 || kind == 15)
        return true;
    if (kind == 12 || kind == 13 || (kind >= 24 && kind <= 27) || kind == 31 || kind == 47)
        return false;
    // These kinds get neither flag: they may fall inside the staff, and BuiltInInSpace does not
    // centre them there.
    if (kind == 16 || kind == 17 || (kind >= 40 && kind <= 43) || (kind >= 48 && kind <= 55))
        return false;
    return kind >= 0 && kind < kNoteMarkPositionCount;
}

// Kinds 14 and 15 answer true here and in BuiltInOutsideStaff, so the two flags are independent
// and not alternatives.
bool BuiltInInSpace(int kind)
{
    return kind == 12 || kind == 13 || kind == 14 || kind == 15 || (kind >= 24 && kind <= 27) || kind == 31 ||
           kind == 47;
}

// The path, time and size belong to the file the positions were read from; all three are compared
// before it is parsed again.
struct PositionTable
{
    std::array<NoteMarkPosition, kNoteMarkPositionCount> positions;
    QString loadedPath;
    QDateTime loadedTime;
    qint64 nLoadedSize = -1;
};

// Leaves nLoadedSize at -1, which no existing file matches, so the next load parses the file.
PositionTable MakeBuiltInTable()
{
    PositionTable table;
    for (int kind = 0; kind < kNoteMarkPositionCount; ++kind)
        table.positions[kind] = BuiltInNoteMarkPosition(kind);
    return table;
}

// Process-wide, written on the score edit thread only.
PositionTable& Table()
{
    static PositionTable gNoteMarkPositions = MakeBuiltInTable();
    return gNoteMarkPositions;
}

bool IsSide(int value)
{
    return value >= 0 && value <= 3;
}

bool IsGap(int value)
{
    return value >= 0 && value <= kMaxNoteMarkGap;
}

// Stores all nine values of one mark under keys such as NoteMarkPos12_NoteUpPos. The names must
// stay the ones the file's getters look for, or a repaired mark would be found missing at the next
// load.
void WriteMark(CIniFile_NoteMarkPos* file, int mark, const NoteMarkPosition& p)
{
    // A key that is there with a bad value is replaced, not listed twice: the first one would be read again.
    auto put = [&](const char* name, int value) {
        const QString key = QString::asprintf("NoteMarkPos%d_", mark) + QLatin1String(name);
        const QString section = QStringLiteral("NoteMarkPos");
        if (!file->ReplaceInt(section, key, value))
            file->AddInt(section, key, value);
    };
    put("MarkDirectAuto", p.nSideOneVoice);
    put("MarkDirectUp", p.nSideUpper);
    put("MarkDirectDown", p.nSideLower);
    put("NotOverlap5Line", p.bInSpace ? 1 : 0);
    put("AlwaysOut5Line", p.bOutsideStaff ? 1 : 0);
    put("5LineUpPos", p.nStaffGapAbove);
    put("5LineDownPos", p.nStaffGapBelow);
    put("NoteUpPos", p.nGapAbove);
    put("NoteDownPos", p.nGapBelow);
}

// The one upper bound is enough: a negative kind given to an unsigned short lookup arrives as a
// large number, -1 as 65535, and is refused.
const NoteMarkPosition* Find(unsigned short kind)
{
    return kind < kNoteMarkPositionCount ? &Table().positions[kind] : nullptr;
}

} // namespace

NoteMarkPosition BuiltInNoteMarkPosition(int kind)
{
    NoteMarkPosition p;
    if (kind < 0 || kind >= kNoteMarkPositionCount)
        return p;
    // Context 0 is a single voice, 1 the upper and 2 the lower of two. The gaps are not set here
    // and keep the struct's default of 3.
    const auto side = [kind](int context) {
        return static_cast<unsigned char>(CScNoteMarkMsg::SideCode(static_cast<short>(kind), context));
    };
    p.nSideOneVoice = side(0);
    p.nSideUpper = side(1);
    p.nSideLower = side(2);
    p.bInSpace = BuiltInInSpace(kind);
    p.bOutsideStaff = BuiltInOutsideStaff(kind);
    return p;
}

// Hands out a copy, so a later reload does not change a record the caller still holds.
NoteMarkPosition GetNoteMarkPosition(int kind)
{
    const NoteMarkPosition* p = kind >= 0 ? Find(static_cast<unsigned short>(kind)) : nullptr;
    return p ? *p : NoteMarkPosition();
}

int GetNoteMarkSideOneVoice(unsigned short kind)
{
    const NoteMarkPosition* p = Find(kind);
    return p ? p->nSideOneVoice : -1;
}

int GetNoteMarkSideUpper(unsigned short kind)
{
    const NoteMarkPosition* p = Find(kind);
    return p ? p->nSideUpper : -1;
}

int GetNoteMarkSideLower(unsigned short kind)
{
    const NoteMarkPosition* p = Find(kind);
    return p ? p->nSideLower : -1;
}

bool IsNoteMarkInSpace(unsigned short kind)
{
    const NoteMarkPosition* p = Find(kind);
    return p && p->bInSpace;
}

bool IsNoteMarkOutsideStaff(unsigned short kind)
{
    const NoteMarkPosition* p = Find(kind);
    return p && p->bOutsideStaff;
}

int GetNoteMarkGapAbove(unsigned short kind)
{
    const NoteMarkPosition* p = Find(kind);
    return p ? p->nGapAbove : NoteMarkPosition().nGapAbove;
}

int GetNoteMarkGapBelow(unsigned short kind)
{
    const NoteMarkPosition* p = Find(kind);
    return p ? p->nGapBelow : NoteMarkPosition().nGapBelow;
}

int GetNoteMarkStaffGapAbove(unsigned short kind)
{
    const NoteMarkPosition* p = Find(kind);
    return p ? p->nStaffGapAbove : NoteMarkPosition().nStaffGapAbove;
}

int GetNoteMarkStaffGapBelow(unsigned short kind)
{
    const NoteMarkPosition* p = Find(kind);
    return p ? p->nStaffGapBelow : NoteMarkPosition().nStaffGapBelow;
}

void LoadNoteMarkPositions()
{
    if (!IsScoreEditThread())
        return;
    PositionTable& table = Table();
    // Scores are made by the hundred (every page of a recognition, every undo of a score swap): the file is
    // looked at, and read only when it is not the one read last.
    const QString path = CIniFile_NoteMarkPos::GetFilePath();
    const QFileInfo info(path);
    // A file that does not exist never passes this test, so it is tried again at each call.
    if (info.exists() && path == table.loadedPath && info.lastModified() == table.loadedTime &&
        info.size() == table.nLoadedSize)
        return;
    CIniFile_NoteMarkPos file;
    for (int mark = 0; mark < kNoteMarkPositionCount; ++mark) {
        NoteMarkPosition p;
        p.nSideOneVoice = static_cast<unsigned char>(file.GetMarkDirectAuto(mark));
        p.nSideUpper = static_cast<unsigned char>(file.GetMarkDirectUp(mark));
        p.nSideLower = static_cast<unsigned char>(file.GetMarkDirectDown(mark));
        p.bInSpace = file.GetNotOverlap5Line(mark);
        p.bOutsideStaff = file.GetAlwaysOut5Line(mark);
        const int gaps[4] = {file.GetNoteUpPos(mark), file.GetNoteDownPos(mark), file.Get5LineUpPos(mark),
                             file.Get5LineDownPos(mark)};
        // The values are checked as read, not as stored in p: a side code of 256 would be cut to 0
        // in an unsigned char and pass for valid.
        const bool valid = IsSide(file.GetMarkDirectAuto(mark)) && IsSide(file.GetMarkDirectUp(mark)) &&
                           IsSide(file.GetMarkDirectDown(mark)) && IsGap(gaps[0]) && IsGap(gaps[1]) &&
                           IsGap(gaps[2]) && IsGap(gaps[3]);
        // One bad number discards the whole record of the mark, its good values and flags
        // included, so a mark is either all from the file or all built in.
        if (valid) {
            p.nGapAbove = static_cast<short>(gaps[0]);
            p.nGapBelow = static_cast<short>(gaps[1]);
            p.nStaffGapAbove = static_cast<short>(gaps[2]);
            p.nStaffGapBelow = static_cast<short>(gaps[3]);
        } else {
            p = BuiltInNoteMarkPosition(mark);
            WriteMark(&file, mark, p);
        }
        table.positions[mark] = p;
    }
    // The repair is best effort: a file that cannot be written leaves the built-in positions in force.
    file.SaveIfModified();
    // The file is looked at again after the save; with the stamp taken before it, the repair
    // itself would look like a change and cause another read.
    const QFileInfo saved(file.GetPath());
    table.loadedPath = file.GetPath();
    table.loadedTime = saved.lastModified();
    table.nLoadedSize = saved.exists() ? saved.size() : -1;
}

void ResetNoteMarkPositions()
{
    // The stamp is replaced along with the positions, so the next load reads the file even if it
    // has not changed.
    Table() = MakeBuiltInTable();
}
