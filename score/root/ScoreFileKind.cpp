/*
 * Decides what kind of score a file or device holds, from the file name's extension or from
 * signature bytes at the start of the content. The content tests share one pattern: read a short
 * head from position 0, rewind, compare bytes at fixed offsets. The path versions open the file
 * and run the same test on it. The two detect functions chain the tests, and the first match ends
 * the search; neither runs the Sibelius or Finale content test.
 */
#include "score/root/ScoreFileKind.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>

#include <cstring>

namespace {

struct ExtensionKind
{
    // Includes the dot, so "song.mid" matches ".MID" but "songmid" does not.
    const char* pExtension;
    int nKind;
};

// In the order they are compared; the first match decides.
constexpr ExtensionKind kExtensionKinds[] = {
    {".CTNF", ScScoreFileKind::kNotationDocument},
    {".MID", ScScoreFileKind::kMidi},
    {".ENC", ScScoreFileKind::kEnc},
    {".TPL", ScScoreFileKind::kTemplate},
    {".WDM", ScScoreFileKind::kWdm},
    {".NIF", ScScoreFileKind::kNif},
    {".XML", ScScoreFileKind::kMusicXml},
    {".MRO", ScScoreFileKind::kMro},
    {".OMC", ScScoreFileKind::kRecognitionProject},
    {".SIB", ScScoreFileKind::kSibelius},
    {".MUS", ScScoreFileKind::kFinale},
};

// Reads up to n bytes from the start of the device.
QByteArray ReadHead(QIODevice* device, int n)
{
    // The empty array makes a null or unreadable device a plain non-match, so the tests need no
    // null check before they rewind.
    if (!device || !device->isReadable())
        return QByteArray();
    // Seeking here as well as in Rewind lets tests follow one another on a device even when one
    // returned early on a short head.
    if (!device->isSequential())
        device->seek(0);
    return device->read(n);
}

void Rewind(QIODevice* device)
{
    if (!device->isSequential())
        device->seek(0);
}

// The size check comes first, so a short head never makes memcmp read past its end. The explicit n
// lets a pattern contain zero bytes, which a string compare would stop at.
bool HasBytes(const QByteArray& bytes, int offset, const char* text, int n)
{
    return bytes.size() >= offset + n && std::memcmp(bytes.constData() + offset, text, n) == 0;
}

using ContentTest = bool (*)(QIODevice*);

bool TestFile(const CMString& path, ContentTest test)
{
    // A local object, so the file is closed on every return path.
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    return test(&file);
}

} // namespace

bool IsScoreBookContent(QIODevice* device)
{
    // Three four-byte reads, each counting when at least one byte came: the kind of a book or score stream,
    // or, after a four-byte field, the marker "SYMP".
    const QByteArray head = ReadHead(device, 12);
    if (head.isEmpty())
        return false;
    Rewind(device);
    if (HasBytes(head, 0, "SBOK", 4) || HasBytes(head, 0, "SDOC", 4) || HasBytes(head, 0, "PSdo", 4))
        return true;
    return HasBytes(head, 8, "SYMP", 4);
}

bool IsEncContent(QIODevice* device)
{
    const QByteArray head = ReadHead(device, 4);
    if (head.isEmpty())
        return false;
    Rewind(device);
    return HasBytes(head, 0, "SCOW", 4) || HasBytes(head, 0, "SCO5", 4);
}

bool IsMidiContent(QIODevice* device)
{
    const QByteArray head = ReadHead(device, 4);
    if (head.size() != 4)
        return false;
    Rewind(device);
    return HasBytes(head, 0, "MThd", 4);
}

bool IsWdmContent(QIODevice* device)
{
    const QByteArray head = ReadHead(device, 6);
    if (head.size() != 6)
        return false;
    Rewind(device);
    // The terminating zero takes part: bytes 2 to 5 must be '2', '.', '6', 0, so "2.60" there does
    // not match.
    return HasBytes(head, 2, "2.6\0", 4);
}

bool IsSibeliusContent(QIODevice* device)
{
    const QByteArray head = ReadHead(device, 10);
    if (head.size() != 10)
        return false;
    Rewind(device);
    return HasBytes(head, 1, "SIBELIUS\0", 9);
}

bool IsFinaleContent(QIODevice* device)
{
    const QByteArray head = ReadHead(device, 32);
    // The longer pattern ends at byte 22 (1 + 21), yet content shorter than 32 bytes is refused
    // before any comparison.
    if (head.size() != 32)
        return false;
    Rewind(device);
    return HasBytes(head, 1, "ENIGMA BINARY FINALE\0", 21) || HasBytes(head, 1, "ENIGMA BINARY FILE\0", 19);
}

bool IsScoreBookFile(const CMString& path)
{
    return TestFile(path, &IsScoreBookContent);
}

bool IsEncFile(const CMString& path)
{
    return TestFile(path, &IsEncContent);
}

bool IsMidiFile(const CMString& path)
{
    return TestFile(path, &IsMidiContent);
}

bool IsWdmFile(const CMString& path)
{
    return TestFile(path, &IsWdmContent);
}

bool IsSibeliusFile(const CMString& path)
{
    return TestFile(path, &IsSibeliusContent);
}

bool IsFinaleFile(const CMString& path)
{
    return TestFile(path, &IsFinaleContent);
}

int DetectContentKind(QIODevice* device)
{
    if (IsScoreBookContent(device))
        return ScScoreFileKind::kNotationDocument;
    if (IsEncContent(device))
        return ScScoreFileKind::kEnc;
    if (IsMidiContent(device))
        return ScScoreFileKind::kMidi;
    if (IsWdmContent(device))
        return ScScoreFileKind::kWdm;
    return ScScoreFileKind::kUnknown;
}

int DetectScoreFileKind(const CMString& path)
{
    // Files on this platform carry no type codes, so the extension is the first thing that can decide.
    for (const ExtensionKind& entry : kExtensionKinds) {
        const CMString extension(entry.pExtension);
        // A match returns without opening the file, so the path need not exist and its content is
        // not checked.
        if (path.endsWith(extension, Qt::CaseInsensitive))
            return entry.nKind;
    }
    if (IsScoreBookFile(path))
        return ScScoreFileKind::kNotationDocument;
    if (IsEncFile(path))
        return ScScoreFileKind::kEnc;
    if (IsMidiFile(path))
        return ScScoreFileKind::kMidi;
    if (IsWdmFile(path))
        return ScScoreFileKind::kWdm;
    return ScScoreFileKind::kUnknown;
}
