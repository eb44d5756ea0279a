// Filling a rhythm pattern from a pattern file: a score whose staves are the accompaniment staves and whose
// bars are the pattern bars.
#include "foundation/core/CMFraction.h"
#include "foundation/io/CMFile.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"
#include "score/midievents/CScMIDIEventMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/rhythm/CScRhythmMsg.h"
#include "score/root/CScBook.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreFileKind.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDir>
#include <QFile>

namespace {

// Positions and lengths of a pattern are in 1/1024 of the bar; a bar of no length puts them at its start
// (a bar of MIDI messages alone has no column duration).
short PatternUnits(int ticks, int barLength)
{
    return static_cast<short>(barLength > 0 ? ticks * 1024 / barLength : 0);
}

// A name inside the pattern folder: no separator and no parent step may take it elsewhere.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String("..")) && name != QLatin1String(".");
}

_MidiMsg* NewMessage(int staff, int bar, int pos, int length, int status, int data1, int data2, int data3)
{
    auto* message = new _MidiMsg;
    message->nStaff = static_cast<short>(staff);
    message->nBar = static_cast<short>(bar);
    message->nPos = static_cast<short>(pos);
    message->nLength = static_cast<short>(length);
    message->byStatus = static_cast<unsigned char>(status);
    message->nData1 = static_cast<short>(data1);
    message->byData2 = static_cast<unsigned char>(data2);
    message->byData3 = static_cast<unsigned char>(data3);
    return message;
}

} // namespace

QString CScRhythmMsg::GetPatternFolder()
{
    return QString(CMFile::GetSystemFolder(4)) + QStringLiteral("/KelEnv/Rhythm/Patterns");
}

bool CScRhythmMsg::LoadPattern(const QString& name, int* tempo, CMFraction* barTime)
{
    // The old pattern goes first, so that a failed load leaves an empty one.
    RemoveAllPatternData();
    if (!IsPlainFileName(name))
        return false;
    const QString path = GetPatternFolder() + QDir::separator() + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Pattern files are score streams of this program; other formats have their readers above the score.
    if (DetectScoreFileKind(CMString(path)) != ScScoreFileKind::kNotationDocument ||
        DetectContentKind(&file) != ScScoreFileKind::kNotationDocument)
        return false;
    CScBook book;
    const bool read = book.ReadDocument(&file, nullptr);
    file.close();
    CScScore* score = book.GetScoreAt(0);
    if (!read || !score)
        return false;
    LoadPatternFromScore(score, tempo, barTime);
    return true;
}

void CScRhythmMsg::LoadPatternFromScore(CScScore* score, int* tempo, CMFraction* barTime)
{
    RemoveAllPatternData();
    if (!score)
        return;
    CScPartList* parts = score->GetPartList();
    CScGuideStaff* guide = parts ? parts->GetGuideStaff() : nullptr;
    if (CScGuideBar* column = guide ? guide->GetGuideBarAt(0) : nullptr) {
        if (barTime)
            *barTime = column->GetBarTime();
        if (auto* mark = qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo)); mark && tempo)
            *tempo = mark->GetPlayValue();
    }
    m_nBarCount = score->GetBarCount();
    const int staffCount = score->GetStaffCount();
    for (int i = 0; i < staffCount; ++i) {
        CScStaff* staff = score->GetStaffAt(i);
        auto* info = new _STAFFINFO;
        if (staff) {
            CScPart* part = staff->GetPart();
            info->byVolume = static_cast<unsigned char>(staff->GetVolume());
            info->byChannel = staff->GetStaffChannelNo();
            info->nProgram = staff->GetStaffChannelNo() % 16 == 9 ? -1 : staff->GetPartProgramNo();
            info->byTranspose = static_cast<unsigned char>(part ? part->GetCurrentTranspose() : 0);
        }
        AddStaffInfo(info);
        // Each staff starts from a known bank and sound.
        AddMidiMsg(NewMessage(i, 0, 0, 0, 0xB0, 0, 0, 0));
        AddMidiMsg(NewMessage(i, 0, 0, 0, 0xB0, 32, 0, 0));
        AddMidiMsg(NewMessage(i, 0, 0, 0, 0xC0, info->nProgram, 0, 0));
    }
    for (int b = 0; b < m_nBarCount; ++b) {
        for (int j = 0; j < staffCount; ++j) {
            CScStaff* staff = score->GetStaffAt(j);
            CScBar* bar = staff ? staff->GetBarAt(b) : nullptr;
            if (!bar)
                continue;
            const int length = static_cast<short>(bar->GetGuideBarMaxDuration());
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (auto* chord = qobject_cast<CScStem*>(sub)) {
                    const short pos = PatternUnits(chord->GetTimePosition(), length);
                    const short duration = PatternUnits(chord->GetDuration(true), length);
                    for (CScObject* h = chord->GetFirstSubObject(); h; h = h->GetNextObject())
                        if (auto* head = qobject_cast<CScNoteHead*>(h))
                            AddMidiMsg(NewMessage(j, b, pos, duration, 0x90, head->GetMIDIKey(), head->GetVelocity(),
                                                  head->GetRelease()));
                } else if (auto* event = qobject_cast<CScMIDIEventMsg*>(sub)) {
                    const int message = event->GetShortMsg();
                    const int status = message & 0xFF;
                    int data1 = (message >> 8) & 0xFF;
                    // The volume belongs to the player's rhythm volume, not to the pattern.
                    if ((status & 0xF0) == 0xB0 && data1 == 7)
                        continue;
                    if ((status & 0xF0) == 0xC0) {
                        data1 = event->GetProgramPatchID();
                        // A preset the catalogue lacks names no sound: the staff keeps the one it has.
                        if (data1 < 0)
                            continue;
                    }
                    AddMidiMsg(NewMessage(j, b, PatternUnits(event->GetTimePosition(), length), 0, status, data1,
                                          (message >> 16) & 0xFF, (message >> 24) & 0xFF));
                }
            }
        }
    }
}
