// The note list: a comma-separated file that ties every note head, rest and marked symbol of a score to its
// place on the scanned page image, so that the recognised score can be checked against the pages.

#include "editor/CFrameView.h"

#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QSaveFile>

namespace {

const char kNoteListHeader[] =
    "Page_no,Measure_no,default_x,note_pitch,note_type,img_BoundingBox[top,left,right,bottom]";

// Texts of the score (text symbols, lyrics) may hold commas, quotes or line breaks, which would split or
// break a row: such a field is quoted and its quotes doubled, as comma-separated readers expect.
QByteArray CsvField(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

QString DynamicName(CScDynamicMsg* dynamic)
{
    static const char* const kNames[] = {"",    "ppp", "pp",   "p",  "mp", "mf", "f",  "ff",
                                         "fff", "sfz", "sffz", "fp", "fz", "sf", "sfp"};
    const short kind = dynamic->GetDynamicKind();
    if (kind == 0) {
        const QString text = dynamic->GetDynamicString();
        for (const char* written : {"pppp", "ppppp", "ffff", "fffff", "ffffff"})
            if (text == QLatin1String(written))
                return text;
        return QString();
    }
    if (kind < 0 || kind > 14)
        return QString();
    return QString::fromLatin1(kNames[kind]);
}

QString ClefName(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("none");
    case 1:
    case 9:
        return QStringLiteral("G2");
    case 2:
    case 12:
        return QStringLiteral("F4");
    case 3:
        return QStringLiteral("C1");
    case 4:
        return QStringLiteral("C2");
    case 5:
        return QStringLiteral("C3");
    case 6:
        return QStringLiteral("C4");
    case 13:
        return QStringLiteral("percussion");
    default:
        return QString();
    }
}

// The pitch class moved to the written step by the accidental the head shows (1 sharp, 2 flat, 3 natural,
// 4 double sharp, 5 double flat), and the octave correction that goes with it.
void WrittenPitchClass(int pitchClass, int accidental, int* written, int* octaveShift)
{
    *written = pitchClass;
    *octaveShift = 0;
    switch (accidental) {
    case 1:
        *written = pitchClass == 0 ? 11 : pitchClass - 1;
        *octaveShift = pitchClass == 0 ? -1 : 0;
        break;
    case 2:
        *written = pitchClass == 11 ? 0 : pitchClass + 1;
        *octaveShift = pitchClass == 11 ? 1 : 0;
        break;
    case 4:
        *written = pitchClass >= 2 ? pitchClass - 2 : 11;
        *octaveShift = pitchClass < 2 ? -1 : 0;
        break;
    case 5:
        *written = pitchClass <= 9 ? pitchClass + 2 : 0;
        *octaveShift = pitchClass > 9 ? 1 : 0;
        break;
    default:
        break;
    }
}

int ShownAccidental(CScNoteHead* head)
{
    const short kind = head->CalcVarietyKind(true);
    return kind >= 1 && kind <= 5 ? kind : 0;
}

// The rectangle of an object on its page, in model units. An object in a bar measures its absolute place from
// the bar's own frame, which belongs to the staff and not to the page: the page puts that frame at the bar's
// origin on it, below the systems above.
CMRect RectOnPage(CScObject* object, CScPage* page)
{
    CMRect rect = object->GetAbsoluteRect();
    if (auto* bar = qobject_cast<CScBar*>(object->GetSuperObjectOfKind(ScKind::kBar))) {
        const CMPoint shift = CScPage::GetBarOriginOnPage(bar) - bar->GetAbsolutePos();
        rect.OffsetRect(shift);
        return rect;
    }
    const CMPoint origin = page->GetAbsolutePos();
    rect.OffsetRect(CMPoint(-origin.x(), -origin.y()));
    return rect;
}

struct PageScale
{
    float sx = 1.0f;
    float sy = 1.0f;
};

class NoteListWriter
{
public:
    explicit NoteListWriter(QIODevice* out) : m_out(out) {}

    bool Ok() const { return m_ok; }

    void Row(int page, int bar, int x, const QString& value, const QString& kind, const CMRect& rect,
             const PageScale& scale)
    {
        QByteArray row = "\n" + QByteArray::number(page) + ',' + QByteArray::number(bar) + ',' +
                         QByteArray::number(x) + ',' + CsvField(value) + ',' + CsvField(kind) + ",[" +
                         QByteArray::number(static_cast<int>(rect.top() / scale.sy)) + ',' +
                         QByteArray::number(static_cast<int>(rect.left() / scale.sx)) + ',' +
                         QByteArray::number(static_cast<int>(rect.right() / scale.sx)) + ',' +
                         QByteArray::number(static_cast<int>(rect.bottom() / scale.sy)) + ']';
        Write(row);
    }

    void Write(const QByteArray& bytes)
    {
        if (m_ok && m_out->write(bytes) != bytes.size())
            m_ok = false;
    }

private:
    QIODevice* m_out;
    bool m_ok = true;
};

void WriteBarRows(NoteListWriter& writer, CScBar* bar, CScPage* page, int pageNo, int barNo,
                  const PageScale& scale)
{
    for (CScObject* object = bar->GetFirstSubObject(); object; object = object->GetNextObject()) {
        const int kind = object->GetObjectKind();
        if (kind == ScKind::kStem) {
            auto* chord = static_cast<CScStem*>(object);
            const QString type = CFrameView::GetNoteTypeName(chord->GetNoteType());
            const int x = chord->GetPosX();
            const int clef = bar->GetClefTypeAtX(x);
            for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
                CScNoteHead* head = chord->GetNoteHead(h);
                if (!head)
                    continue;
                const QString pitch =
                    CFrameView::GetNoteStepName(bar, head, clef) + CFrameView::GetNoteOctave(bar, head, clef);
                writer.Row(pageNo, barNo, x, pitch, type, RectOnPage(head, page), scale);
            }
            continue;
        }
        QString value;
        QString name;
        if (kind == ScKind::kRest) {
            value = QStringLiteral("R");
            name = CFrameView::GetNoteTypeName(static_cast<CScRest*>(object)->GetNoteType());
        } else if (kind == ScKind::kText) {
            value = static_cast<CScTextMsg*>(object)->GetText();
            name = QStringLiteral("text");
        } else if (kind == ScKind::kLyric) {
            value = static_cast<CScLyricMsg*>(object)->GetText();
            name = QStringLiteral("lyric");
        } else if (kind == ScKind::kDynamic) {
            value = DynamicName(static_cast<CScDynamicMsg*>(object));
            name = QStringLiteral("dynamics");
        } else if (kind == ScKind::kChordSymbol) {
            auto* symbol = static_cast<CScChordSymbolMsg*>(object);
            if (symbol->GetRootKeyChar())
                value = QChar(QLatin1Char(symbol->GetRootKeyChar()));
            if (symbol->GetRootAcci() == 1)
                value += QLatin1Char('#');
            else if (symbol->GetRootAcci() == 2)
                value += QLatin1Char('b');
            name = QStringLiteral("chord");
        } else if (kind == ScKind::kCrescendo) {
            value = static_cast<CScCrescendoMsg*>(object)->IsInversed() ? QStringLiteral("diminuendo")
                                                                        : QStringLiteral("Crescendo");
            name = QStringLiteral("Crescendo");
        } else if (kind == ScKind::kTimeSign) {
            auto* time = static_cast<CScTimeSignMsg*>(object);
            value =
                QString::number(time->GetTimeUp()) + QLatin1Char('/') + QString::number(time->GetTimeDn());
            name = QStringLiteral("timeSign");
        } else if (kind == ScKind::kKeySign) {
            auto* key = static_cast<CScKeySignMsg*>(object);
            if (key->GetAcciKind() == 1)
                value = QStringLiteral("#");
            else if (key->GetAcciKind() == 2)
                value = QStringLiteral("b");
            value += QString::number(key->GetAcciCount());
            name = QStringLiteral("keySign");
        } else if (kind == ScKind::kClef) {
            value = ClefName(static_cast<CScClefMsg*>(object)->GetClefType());
            name = QStringLiteral("clef");
        } else {
            continue;
        }
        writer.Row(pageNo, barNo, object->GetPosX(), value, name, RectOnPage(object, page), scale);
    }
}

} // namespace

QString CFrameView::GetNoteTypeName(int noteType)
{
    static const char* const kNames[] = {"breve", "whole", "half", "quarter", "eighth",
                                         "16th",  "32nd",  "64th", "128th"};
    if (noteType < 0 || noteType > 8)
        return QStringLiteral("quarter");
    return QString::fromLatin1(kNames[noteType]);
}

QString CFrameView::GetDiatonicStepName(int step)
{
    static const char* const kLetters[] = {"C", "D", "E", "F", "G", "A", "B"};
    return QString::fromLatin1(kLetters[((step % 7) + 7) % 7]);
}

QString CFrameView::GetSharpStepName(int pitchClass)
{
    static const char* const kLetters[] = {"C", "C", "D", "D", "E", "F", "F", "G", "G", "A", "A", "B"};
    return QString::fromLatin1(kLetters[((pitchClass % 12) + 12) % 12]);
}

QString CFrameView::GetFlatStepName(int pitchClass)
{
    static const char* const kLetters[] = {"C", "D", "D", "E", "E", "F", "G", "G", "A", "A", "B", "B"};
    return QString::fromLatin1(kLetters[((pitchClass % 12) + 12) % 12]);
}

QString CFrameView::GetNoteStepName(CScBar* bar, CScNoteHead* head, int clefType)
{
    if (!head)
        return QString();
    if (clefType == 13)
        return GetDiatonicStepName(head->GetDiat());
    int written = 0;
    int shift = 0;
    WrittenPitchClass(head->GetMIDIKey() % 12, ShownAccidental(head), &written, &shift);
    const bool flatKey = bar && bar->GetKeyAcciKind() == 2;
    return flatKey ? GetFlatStepName(written) : GetSharpStepName(written);
}

QString CFrameView::GetNoteOctave(CScBar*, CScNoteHead* head, int clefType)
{
    if (!head)
        return QString();
    if (clefType == 13)
        return QString::number(head->GetDiat() / 7 - 1);
    int written = 0;
    int shift = 0;
    WrittenPitchClass(head->GetMIDIKey() % 12, ShownAccidental(head), &written, &shift);
    return QString::number(head->GetMIDIKey() / 12 + shift - 1);
}

bool CFrameView::ExportNoteList(const QString& path, CScScore* score, const QVector<QSize>& imageSizes)
{
    if (!score || path.isEmpty())
        return false;
    // Written beside the target and renamed over it when complete: a list that cannot be written whole
    // leaves the old one as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    NoteListWriter writer(&file);
    writer.Write(kNoteListHeader);
    CScPartList* parts = score->GetPartList();
    for (int p = 0; parts && p < parts->GetPartCount(); ++p) {
        CScPart* part = parts->GetPartAt(p);
        if (!part)
            break;
        for (int pageIndex = 0; pageIndex < score->GetPageCount(); ++pageIndex) {
            CScPage* page = score->GetPage(pageIndex);
            if (!page)
                break;
            PageScale scale;
            if (pageIndex < imageSizes.size() && imageSizes[pageIndex].width() > 0 &&
                imageSizes[pageIndex].height() > 0) {
                scale.sx = static_cast<float>(page->GetWidth()) / imageSizes[pageIndex].width();
                scale.sy = static_cast<float>(page->GetHeight()) / imageSizes[pageIndex].height();
            }
            for (int s = 0; s < page->GetSystemCount(); ++s) {
                CScSystem* system = page->GetSystemAt(s);
                if (!system)
                    break;
                const unsigned short barCount = system->GetBarCount();
                for (int b = 0; b < barCount; ++b) {
                    const int barNo = system->GetFirstBarNo() + b;
                    for (int st = 0; st < part->GetStaffCount(); ++st) {
                        CScStaff* staff = part->GetStaffAt(st);
                        CScBar* bar = staff ? staff->GetBarAt(barNo) : nullptr;
                        if (!bar)
                            break;
                        WriteBarRows(writer, bar, page, pageIndex + 1, barNo + 1, scale);
                    }
                }
            }
        }
    }
    if (!writer.Ok()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
