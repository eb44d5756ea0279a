#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class CScPart;
class CScScore;
class CScStaff;
class CScSystem;
struct InstrumentDefinition;

// The recognition diagnostic log: one plain-text UTF-8 file per recognition run in the folder "CantivoDiag"
// of the private temporary folder. It records how the result-to-score builder mapped printed staves to the
// score's staff slots and staff-name texts to parts, and ends with a dump of the recognised score.
//
// The log is process-wide with one open file at a time and no lock: the recognition worker opens it and
// writes during the run, the GUI thread writes the dump and closes it after the worker has finished. Every
// line is flushed at once, so a file is complete up to its last line even when the process ends abruptly.
// Every writer does nothing while no log is open and reports nothing.

// Outcome of matching one recognised staff-name group to a part and an instrument definition.
enum DiagGroupVerdict
{
    kDiagEmptyGroup = 0,
    kDiagNoPart = 1,
    kDiagGarbageName = 2,
    kDiagAlreadyScanned = 3,
    kDiagNotFound = 4,
    kDiagRecognized = 5,
};

// What the builder hands over for one recognised staff-name group.
struct DiagInstrumentGroupEntry
{
    // Index of the system staff (slot) of the first system the group belongs to.
    int nSystemStaffIndex = 0;
    int nVerdict = kDiagEmptyGroup;
    // The text lines joined with single blanks.
    QString strText;
    QStringList textLines;
    CScPart* pPart = nullptr;
    const InstrumentDefinition* pDefinition = nullptr;
};

bool DiagLogOpen(const QString& sourcePath);
void DiagLogClose();
// The log folder, created when missing.
QString DiagLogGetFolder();
bool DiagLogIsOpen();
// Path of the current or last log (also of one that failed to open); empty before the first open.
QString DiagLogGetPath();
void DiagLogWrite(const QString& line);
void DiagLogSection(const QString& title);

// While one lives, its thread writes nothing to the log and finds it closed. A page built ahead of the run
// on a page thread of its own holds one: the build into the score writes the page's lines again, in page
// order, and the log's stream is the run's thread's alone.
class DiagLogSilence
{
public:
    DiagLogSilence();
    ~DiagLogSilence();
    DiagLogSilence(const DiagLogSilence&) = delete;
    DiagLogSilence& operator=(const DiagLogSilence&) = delete;
};

void DiagLogInstrumentGroupsBegin(CScScore* score, CScSystem* firstSystem, int groupCount);
// nextGroupLines: the number of text lines of the next group, -1 for the last group.
void DiagLogInstrumentGroup(const DiagInstrumentGroupEntry& entry, CScSystem* firstSystem,
                            int nextGroupLines);
void DiagLogInstrumentGroupsEnd();
// An empty title gives "SCORE DUMP".
void DiagLogScoreDump(CScScore* score, const QString& title);

QString DiagGroupVerdictName(int verdict);
// Word of a staff connection byte (the low 8 bits of the value count).
QString DiagConnectionName(int value);
// Clef type of the staff's first bar, -1 when the staff or the bar is missing.
int DiagFirstBarClef(CScStaff* staff);

// Fills the placeholders "%1", "%2" ... of a format in one pass, so that a value that itself contains a
// placeholder is never filled again.
QString DiagFormat(const QString& format, const QStringList& values);

// The clock of the file name and the header; null restores the local time. Tests pin it.
using DiagClock = QDateTime (*)();
void DiagLogSetClock(DiagClock clock);
