/*
 * Writes a plain-text diagnostic log about the instrument groups found in recognition and about a
 * score's parts, systems and abbreviations. One state per process holds the file, its stream, the
 * path and the clock; DiagLogOpen sets up a log and DiagLogClose ends it. The report functions lay
 * out their rows with Field and DiagFormat and hand them to WriteLine, which drops the text when
 * no log is open or the calling thread is silenced. A group report is made of a begin call, one
 * call per group and an end call, while the score dump stands alone.
 */
#include "recognition/diag/DiagLog.h"
#include "recognition/diag/RecognitionLog.h"

#include "foundation/io/CMFile.h"
#include "foundation/util/LocalTime.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/InstrumentDefinition.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTextCodec>
#include <QTextStream>
#include <memory>

namespace {

// The one log of the process (see the header for who uses it when).
struct DiagLogState
{
    // Set before the file is opened and kept by DiagLogClose, so it can name a log that is already
    // closed or could not be opened.
    QString path;
    std::unique_ptr<QFile> file;
    // Declared after the file so that it is destroyed first: the stream writes its remaining
    // buffer into the file when it goes.
    std::unique_ptr<QTextStream> stream;
    // Null means the current local time, see Now().
    DiagClock clock = nullptr;
};

// The state is built on first use, so it is ready even for a call made during static
// initialisation.
DiagLogState& gDiagLog()
{
    static DiagLogState state;
    return state;
}

// How many silences the thread holds.
thread_local int tnSilences = 0;

QDateTime Now()
{
    return gDiagLog().clock ? gDiagLog().clock() : CurrentLocalDateTime();
}

void WriteLine(const QString& line)
{
    QTextStream* stream = gDiagLog().stream.get();
    // Every line of the log passes this check, so callers may write without asking whether a log
    // is open.
    if (!stream || tnSilences > 0)
        return;
    *stream << line << '\n';
    // Flushing after each line keeps the lines written so far out of the stream's buffer, where a
    // crash would lose them.
    stream->flush();
}

// A field of width w: right-aligned for w > 0, left-aligned for w < 0; a longer value is never cut.
QString Field(const QString& value, int width)
{
    // Width 3 turns "7" into two blanks and "7", width -3 into "7" and two blanks; width 0 leaves
    // the value as it is.
    if (width > 0)
        return value.rightJustified(width, QLatin1Char(' '));
    if (width < 0)
        return value.leftJustified(-width, QLatin1Char(' '));
    return value;
}

QString Field(long long value, int width = 0)
{
    return Field(QString::number(value), width);
}

QString Rule(QChar c, int count)
{
    return QString(count, c);
}

// Makes the source's name usable as part of a file name: "a?b.v2.pdf" becomes "a_b.v2", as only
// the last suffix is dropped. An empty path, or a name that is nothing but a suffix, gives
// "unknown".
QString SourceBaseName(const QString& sourcePath)
{
    QString base = QFileInfo(sourcePath).completeBaseName().trimmed();
    if (base.isEmpty())
        base = QStringLiteral("unknown");
    // Path separators and the characters that Windows does not allow in file names.
    static const QString kUnsafe = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : base) {
        if (kUnsafe.contains(c))
            c = QLatin1Char('_');
    }
    return base;
}

// The part is found by pointer, not by name, so parts with equal names keep distinct indices. A
// null argument or a part outside the list gives -1.
int PartIndexOf(CScScore* score, CScPart* part)
{
    CScPartList* partList = score ? score->GetPartList() : nullptr;
    if (!partList || !part)
        return -1;
    for (int i = 0; i < partList->GetPartCount(); ++i) {
        if (partList->GetPartAt(i) == part)
            return i;
    }
    return -1;
}

int ScoreStaffCount(CScScore* score)
{
    return score ? score->GetStaffCount() : 0;
}

// An empty list shows as "-", which sets it apart from a list holding one empty line.
QString QuotedLines(const QStringList& lines)
{
    return lines.isEmpty() ? QStringLiteral("-") : lines.join(QStringLiteral(" | "));
}

// The score may be null here; the index is then logged as -1 while the part's own data still
// appears.
void WriteGroupPart(CScScore* score, CScPart* part)
{
    if (!part) {
        WriteLine(QStringLiteral("     part              : (null)"));
        return;
    }
    WriteLine(DiagFormat(QStringLiteral("     part              : idx=%1  name=\"%2\"  abbrev=\"%3\""),
                         {Field(PartIndexOf(score, part)), part->GetPartName(), part->GetAbbrevName()}));
    WriteLine(
        DiagFormat(QStringLiteral("                       : scanned=\"%1\"  instrName=\"%2\"  instrID=%3  "
                                  "bracketGrp=%4  staves=%5"),
                   {part->GetScannedName(), part->GetInstrumentName(), Field(part->GetInstrumentID()),
                    Field(part->GetBracketGroupID()), Field(part->GetStaffCount())}));
}

void WriteGroupDefinition(const InstrumentDefinition* definition)
{
    if (!definition) {
        WriteLine(QStringLiteral("     definition        : (none)"));
        return;
    }
    WriteLine(DiagFormat(QStringLiteral("     definition        : title=\"%1\"  short=\"%2\"  type=\"%3\""),
                         {definition->strTitle, definition->strShortName, definition->strType}));
    WriteLine(DiagFormat(
        QStringLiteral("                       : nStaffCount=%1  staffKind=%2  clef1=%3  clef2=%4  "
                       "timbre=%5"),
        {Field(definition->nStaffCount), Field(definition->nStaffKind), Field(definition->nClef1),
         Field(definition->nClef2), Field(definition->nTimbre)}));
}

// Shows the group's staff beside the one below it, so that clefs, braces and barlines can be
// compared. The first system must not be null, which DiagLogInstrumentGroup checks; either slot,
// or its staff, may be missing.
void WriteGroupSlots(const DiagInstrumentGroupEntry& entry, CScSystem* firstSystem, int nextGroupLines)
{
    CScSystemStaff* thisSlot = firstSystem->GetSystemStaffAt(entry.nSystemStaffIndex);
    CScSystemStaff* nextSlot = firstSystem->GetSystemStaffAt(entry.nSystemStaffIndex + 1);
    CScStaff* thisStaff = thisSlot ? thisSlot->GetStaff() : nullptr;
    CScStaff* nextStaff = nextSlot ? nextSlot->GetStaff() : nullptr;
    if (thisStaff) {
        // The channel parameters hold the connection types: 0 the barline, 1 the bracket and 2 the
        // brace. WriteSystemTable reads them by the same numbers.
        WriteLine(DiagFormat(
            QStringLiteral("     this staff        : clef=%1  brace=%2  bar=%3  bracket=%4  "
                           "staffNoInPart=%5"),
            {Field(DiagFirstBarClef(thisStaff)), DiagConnectionName(thisStaff->GetChannelParam(2)),
             DiagConnectionName(thisStaff->GetChannelParam(0)),
             DiagConnectionName(thisStaff->GetChannelParam(1)), Field(thisStaff->GetStaffIndexInPart())}));
    }
    // Past this point nextSlot needs no check of its own, since nextStaff was obtained through it.
    if (!nextStaff) {
        WriteLine(QStringLiteral("     NEXT staff        : (none - last staff in system)"));
        return;
    }
    WriteLine(DiagFormat(
        QStringLiteral("     NEXT staff        : sysStaffID=%1  visible=%2  clef=%3  brace=%4  bar=%5"),
        {Field(nextSlot->GetStaffNo()), Field(nextSlot->IsVisible() ? 1 : 0),
         Field(DiagFirstBarClef(nextStaff)), DiagConnectionName(nextStaff->GetChannelParam(2)),
         DiagConnectionName(nextStaff->GetChannelParam(0))}));
    CScPart* nextPart = nextStaff->GetPart();
    WriteLine(
        DiagFormat(QStringLiteral("                       : part=\"%1\"  partStaves=%2  nextGroupLines=%3"),
                   {nextPart ? QString(nextPart->GetPartName()) : QStringLiteral("(null)"),
                    Field(nextPart ? nextPart->GetStaffCount() : -1), Field(nextGroupLines)}));
    // The distance between the slots needs both of them, but not a staff in this one.
    if (thisSlot) {
        WriteLine(DiagFormat(QStringLiteral("                       : deltaY=%1"),
                             {Field(nextSlot->GetOffsetPoint().y() - thisSlot->GetOffsetPoint().y())}));
    }
}

// The column widths passed to Field match the heading, with text to the left and numbers to the
// right. A longer name pushes the rest of its row out of line rather than being cut.
void WritePartTable(CScPartList* partList)
{
    WriteLine(QStringLiteral("--- PARTS ---"));
    WriteLine(QStringLiteral(
        "idx | partName             | abbrev     | instrName            | instrID | bracketGrp | "
        "staves | scanned"));
    WriteLine(Rule(QLatin1Char('-'), 120));
    for (int i = 0; i < partList->GetPartCount(); ++i) {
        CScPart* part = partList->GetPartAt(i);
        // A null entry gets no row, but the idx column still shows the real positions, so the
        // numbers may have gaps.
        if (!part)
            continue;
        WriteLine(DiagFormat(QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8"),
                             {Field(i, 3), Field(part->GetPartName(), -20), Field(part->GetAbbrevName(), -10),
                              Field(part->GetInstrumentName(), -20), Field(part->GetInstrumentID(), 7),
                              Field(part->GetBracketGroupID(), 10), Field(part->GetStaffCount(), 6),
                              part->GetScannedName()}));
    }
    WriteLine(QString());
}

// pageNo and systemNo are for the heading only and count from 1, while the slot column counts from
// 0.
void WriteSystemTable(CScScore* score, CScSystem* system, int pageNo, int systemNo)
{
    WriteLine(DiagFormat(QStringLiteral("--- PAGE %1 / SYSTEM %2   (slots: %3) ---"),
                         {Field(pageNo), Field(systemNo), Field(system->GetSystemStaffCount())}));
    WriteLine(
        QStringLiteral("slot | sysStaffID | vis | partIdx | partName             | staffNoInPart | clef | "
                       "brace      | barline    | staffName            | abbrev"));
    WriteLine(Rule(QLatin1Char('-'), 160));
    for (int slot = 0; slot < system->GetSystemStaffCount(); ++slot) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(slot);
        if (!systemStaff)
            continue;
        // A slot without a staff still gets its row, with -1, "(null)" or "-" in the columns that
        // depend on the staff or its part.
        CScStaff* staff = systemStaff->GetStaff();
        CScPart* part = staff ? staff->GetPart() : nullptr;
        WriteLine(DiagFormat(
            QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | %11"),
            {Field(slot, 4), Field(systemStaff->GetStaffNo(), 10), Field(systemStaff->IsVisible() ? 1 : 0, 3),
             Field(PartIndexOf(score, part), 7),
             Field(part ? QString(part->GetPartName()) : QStringLiteral("(null)"), -20),
             Field(staff ? staff->GetStaffIndexInPart() : -1, 13), Field(DiagFirstBarClef(staff), 4),
             Field(staff ? DiagConnectionName(staff->GetChannelParam(2)) : QStringLiteral("-"), -10),
             Field(staff ? DiagConnectionName(staff->GetChannelParam(0)) : QStringLiteral("-"), -10),
             Field(systemStaff->GetDisplayStaffName(), -20), systemStaff->GetStaffNameText()}));
    }
    WriteLine(QString());
}

void WriteAbbreviationState(CScScore* score)
{
    // The score's own findings, by part id, as the staff-name and system dialogs show them; the tables are
    // those of the score's last abbreviation check.
    WriteLine(QStringLiteral("--- ABBREVIATION STATE ---"));
    WriteLine(
        DiagFormat(QStringLiteral("isScoreHasDuplicateAbbreviations : %1"),
                   {score->FindAbbreviationConflicts() ? QStringLiteral("TRUE") : QStringLiteral("false")}));
    QStringList duplicates = QStringList(score->getDuplicateAbbreviations().toList());
    // Sorted, as are the abbreviations of each id below, so that the order does not depend on the
    // container and two logs can be compared line by line.
    duplicates.sort();
    for (const QString& abbreviation : duplicates)
        WriteLine(DiagFormat(QStringLiteral("   duplicate abbreviation : \"%1\""), {abbreviation}));
    WriteLine(DiagFormat(
        QStringLiteral("isScoreHasAbbreviationConflicts  : %1"),
        {score->isScoreHasAbbreviationConflicts() ? QStringLiteral("TRUE") : QStringLiteral("false")}));
    for (short id : score->getConflictingIDs()) {
        QStringList abbreviations = score->getConflictAbbreviations(id).values();
        abbreviations.sort();
        WriteLine(DiagFormat(QStringLiteral("   instrumentID %1 has abbreviations: %2"),
                             {Field(id), abbreviations.join(QStringLiteral(", "))}));
    }
    WriteLine(QString());
}

} // namespace

// Replaces %1, %2 and so on in a single pass over the format. Inserted values are not scanned
// again, so a part name that itself contains "%2" appears as it is; chained QString::arg calls
// would replace it.
QString DiagFormat(const QString& format, const QStringList& values)
{
    QString result;
    result.reserve(format.size() + 16 * values.size());
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A percent sign at the end of the format or before anything but a digit is ordinary text.
        if (c != QLatin1Char('%') || i + 1 >= format.size() || !format.at(i + 1).isDigit()) {
            result += c;
            continue;
        }
        // The longest number that names a value: "%10" is the tenth value when there are ten, else "%1"
        // followed by the digit 0.
        int number = format.at(i + 1).digitValue();
        int digits = 1;
        // With eleven values "%11" is the eleventh; with five it is the first value followed by
        // "1". A leading zero is accepted as well: "%05" names the fifth.
        if (i + 2 < format.size() && format.at(i + 2).isDigit()) {
            const int twoDigits = number * 10 + format.at(i + 2).digitValue();
            if (twoDigits >= 1 && twoDigits <= values.size()) {
                number = twoDigits;
                digits = 2;
            }
        }
        // Only the percent sign is copied here, and the digits follow as ordinary text in the next
        // rounds: with three values, "%7" stays "%7".
        if (number < 1 || number > values.size()) {
            result += c;
            continue;
        }
        result += values.at(number - 1);
        // Skips the digits just used; the loop's own increment steps over the percent sign.
        i += digits;
    }
    return result;
}

// Replaces the time source for the next log's file name and header; null returns to the local
// time.
void DiagLogSetClock(DiagClock clock)
{
    gDiagLog().clock = clock;
}

QString DiagLogGetFolder()
{
    // Without a temporary folder of our own there is no log: "/CantivoDiag" would put it under the root.
    const QString temporary = CMFile::GetSystemFolder(CMFile::kFolderTemp);
    if (temporary.isEmpty())
        return QString();
    const QString folder = temporary + QStringLiteral("/CantivoDiag");
    // Asking for the folder also creates it, with any missing parents. If that does not work, the
    // path is returned all the same and DiagLogOpen fails when it opens the file.
    QDir().mkpath(folder);
    return folder;
}

// Ends the previous log before anything else, so after a failure no log is open and later writes
// are dropped. Returns true only when the new file is open.
bool DiagLogOpen(const QString& sourcePath)
{
    DiagLogClose();
    DiagLogState& state = gDiagLog();
    const QString folder = DiagLogGetFolder();
    if (folder.isEmpty()) {
        qCDebug(lcRecognition) << "VorlisDiag: no temporary folder for the log";
        return false;
    }
    // Taken once, so that the file name and the "created" line show the same moment. The name is
    // exact to the second: opening a log for the same source again within that second overwrites
    // the first one.
    const QDateTime now = Now();
    state.path =
        DiagFormat(QStringLiteral("%1/%2_%3.log"), {folder, SourceBaseName(sourcePath),
                                                    now.toString(QStringLiteral("yyyyMMdd_HHmmss"))});
    // Held locally until it is open. On failure it is simply discarded, and the state keeps
    // neither file nor stream.
    auto file = std::make_unique<QFile>(state.path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qCDebug(lcRecognition) << "VorlisDiag: cannot open log file" << state.path;
        return false;
    }
    state.file = std::move(file);
    // The stream keeps a plain pointer to the file, so the file has to be in the state first and
    // must outlive the stream.
    state.stream = std::make_unique<QTextStream>(state.file.get());
    // Chosen before the first line is written, so that names in any script are stored as UTF-8
    // whatever the system's locale.
    state.stream->setCodec(QTextCodec::codecForName("UTF-8"));
    state.stream->setGenerateByteOrderMark(false);
    // The header goes through WriteLine too: if the opening thread is silenced, the log starts
    // without it.
    WriteLine(QStringLiteral("Cantivo diagnostic log - task #1145"));
    WriteLine(QStringLiteral("created     : ") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    WriteLine(QStringLiteral("source file : ") +
              (sourcePath.isEmpty() ? QStringLiteral("(unknown)") : sourcePath));
    qCDebug(lcRecognition) << "VorlisDiag: logging to" << state.path;
    return true;
}

// May be called with no log open, as DiagLogOpen does at each start.
void DiagLogClose()
{
    DiagLogState& state = gDiagLog();
    if (state.stream)
        state.stream->flush();
    // The stream goes before the file is closed, because it still refers to the file and flushes
    // into it when destroyed.
    state.stream.reset();
    if (state.file)
        state.file->close();
    state.file.reset();
}

// Also false while the calling thread is silenced. The report functions ask this first, which
// saves them walking through the score for lines that would be dropped.
bool DiagLogIsOpen()
{
    return gDiagLog().stream != nullptr && tnSilences == 0;
}

// Silences nest: with two alive on a thread, the count is 2 and writing resumes only when both are
// gone. Other threads keep writing, as the count is per thread.
DiagLogSilence::DiagLogSilence()
{
    ++tnSilences;
}

DiagLogSilence::~DiagLogSilence()
{
    // Lowers the count of the thread that runs the destructor, so the object has to be destroyed
    // on the thread that created it.
    --tnSilences;
}

QString DiagLogGetPath()
{
    return gDiagLog().path;
}

void DiagLogWrite(const QString& line)
{
    WriteLine(line);
}

void DiagLogSection(const QString& title)
{
    if (!DiagLogIsOpen())
        return;
    WriteLine(QString());
    WriteLine(Rule(QLatin1Char('='), 100));
    WriteLine(QStringLiteral("  ") + title);
    WriteLine(Rule(QLatin1Char('='), 100));
}

QString DiagGroupVerdictName(int verdict)
{
    // The verdict arrives as a plain int, so a value outside the list is possible and is shown as
    // "?".
    switch (verdict) {
    case kDiagEmptyGroup:
        return QStringLiteral("EMPTY-GROUP");
    case kDiagNoPart:
        return QStringLiteral("NO-PART");
    case kDiagGarbageName:
        return QStringLiteral("GARBAGE-NAME");
    case kDiagAlreadyScanned:
        return QStringLiteral("ALREADY-SCANNED");
    case kDiagNotFound:
        return QStringLiteral("NOT-FOUND");
    case kDiagRecognized:
        return QStringLiteral("RECOGNIZED");
    default:
        return QStringLiteral("?");
    }
}

QString DiagConnectionName(int value)
{
    // Only the low byte names the connection: 0x0102 reads as 2, "pass". An unknown byte is shown
    // with its number, so -1 becomes "?255".
    const int byte = value & 0xFF;
    switch (byte) {
    case 0:
        return QStringLiteral("none");
    case 1:
        return QStringLiteral("start");
    case 2:
        return QStringLiteral("pass");
    case 3:
        return QStringLiteral("stop");
    case 4:
        return QStringLiteral("start+stop");
    default:
        return QStringLiteral("?") + QString::number(byte);
    }
}

// Gives -1 for a null staff or one without a first bar, so callers can pass on what they have
// without checking.
int DiagFirstBarClef(CScStaff* staff)
{
    CScBar* bar = staff ? staff->GetBarAt(0) : nullptr;
    return bar ? bar->GetClefType() : -1;
}

void DiagLogInstrumentGroupsBegin(CScScore* score, CScSystem* firstSystem, int groupCount)
{
    if (!DiagLogIsOpen())
        return;
    CScPartList* partList = score ? score->GetPartList() : nullptr;
    DiagLogSection(QStringLiteral("ProcessInstrumentGroups"));
    WriteLine(DiagFormat(QStringLiteral("groups in aGroups      : %1"), {Field(groupCount)}));
    // In these lines -1 stands for a missing object and 0 for a real count of none.
    // ScoreStaffCount alone would give 0 for a null score, hence the check here.
    WriteLine(DiagFormat(QStringLiteral("score staff count      : %1"),
                         {Field(score ? ScoreStaffCount(score) : -1)}));
    WriteLine(DiagFormat(QStringLiteral("first system staves    : %1"),
                         {Field(firstSystem ? firstSystem->GetSystemStaffCount() : -1)}));
    WriteLine(DiagFormat(QStringLiteral("score part count       : %1"),
                         {Field(partList ? partList->GetPartCount() : -1)}));
    WriteLine(QString());
    WriteLine(QStringLiteral("legend: brace/bar/bracket are connection types read from the staff itself"));
    WriteLine(QString());
}

void DiagLogInstrumentGroup(const DiagInstrumentGroupEntry& entry, CScSystem* firstSystem, int nextGroupLines)
{
    if (!DiagLogIsOpen())
        return;
    // The part's own score comes first, then that of the first system. With neither, the score is
    // null, the range check below is skipped and the group is still logged.
    CScScore* score =
        entry.pPart ? entry.pPart->GetScore() : (firstSystem ? firstSystem->GetScore() : nullptr);
    // A group whose slot lies beyond the score's staves has nothing to report.
    if (score && entry.nSystemStaffIndex >= ScoreStaffCount(score))
        return;
    WriteLine(DiagFormat(QStringLiteral("---- systemStaffIndex %1 : %2"),
                         {Field(entry.nSystemStaffIndex, 2), DiagGroupVerdictName(entry.nVerdict)}));
    WriteLine(DiagFormat(QStringLiteral("     recognized text   : \"%1\"  (lines: %2)"),
                         {entry.strText, QuotedLines(entry.textLines)}));
    WriteGroupPart(score, entry.pPart);
    WriteGroupDefinition(entry.pDefinition);
    // Without a first system there are no slots to compare; the verdict, text, part and definition
    // are logged all the same.
    if (firstSystem)
        WriteGroupSlots(entry, firstSystem, nextGroupLines);
    WriteLine(QString());
}

void DiagLogInstrumentGroupsEnd()
{
    // Needs no check of its own, since WriteLine drops the line when nothing may be written.
    WriteLine(QStringLiteral("---- ProcessInstrumentGroups finished ----"));
}

void DiagLogScoreDump(CScScore* score, const QString& title)
{
    if (!DiagLogIsOpen())
        return;
    DiagLogSection(title.isEmpty() ? QStringLiteral("SCORE DUMP") : title);
    // Checked after the section heading, so that a dump of a null score still leaves a trace in
    // the log.
    if (!score) {
        WriteLine(QStringLiteral("score is null"));
        return;
    }
    CScPartList* partList = score->GetPartList();
    WriteLine(DiagFormat(QStringLiteral("pages: %1   parts: %2   staves: %3"),
                         {Field(score->GetPageCount()), Field(partList ? partList->GetPartCount() : -1),
                          Field(ScoreStaffCount(score))}));
    WriteLine(QString());
    if (partList)
        WritePartTable(partList);
    // Null pages and systems are passed over, but the numbers come from the position plus one, so
    // the tables after a gap keep their true page and system numbers.
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        if (!page)
            continue;
        for (int s = 0; s < page->GetSystemCount(); ++s) {
            if (CScSystem* system = page->GetSystemAt(s))
                WriteSystemTable(score, system, p + 1, s + 1);
        }
    }
    WriteAbbreviationState(score);
}
