/*
 * Keeps the chord diagrams in a tree of suffixes, roots, basses and diagrams, each level in
 * insertion order and owned by the level above. Load hands the file's bytes to ParseText, which
 * passes each diagram to AddChordFrets; ToText walks the tree back into the same line syntax for
 * Save. Lookups descend one level at a time, each Find method needing the index that the one
 * before it delivered. Removing an entry shifts the indices after it, so they have to be looked up
 * again.
 */
#include "settings/fretboard/CFretBoardData.h"

#include "foundation/io/CMFile.h"
#include "foundation/util/ResourceFolder.h"
#include "settings/env/CIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;

// The name's length when it fits a field of that size with its terminating zero, else -1; -1 for null.
int FittingLength(const char* name, int fieldSize)
{
    if (!name)
        return -1;
    // The search for the zero stops at the field size. For a field of 8, a name of 7 characters
    // gives 7, while one of 8 or more gives 8 and is refused, as its terminating zero would not
    // fit.
    const int length = int(qstrnlen(name, uint(fieldSize)));
    return length < fieldSize ? length : -1;
}

bool IsValidName(const char* name, int fieldSize)
{
    return FittingLength(name, fieldSize) > 0;
}

template <int N> bool NameIs(const char (&field)[N], const char* name)
{
    // The length check keeps an overlong name from matching by its first N characters. The
    // comparison includes the terminating zero, so "m" does not match "m7".
    return name && FittingLength(name, N) >= 0 && std::strncmp(field, name, N) == 0;
}

template <int N> void StoreName(char (&field)[N], const char* text, int length)
{
    // Zeroing the whole field supplies the terminator, because at most N - 1 bytes are copied
    // after it.
    std::memset(field, 0, N);
    std::memcpy(field, text, size_t(qMin(length, N - 1)));
}

signed char DigitValue(char ch)
{
    return ch >= '0' && ch <= '9' ? static_cast<signed char>(ch - '0') : 0;
}

char FirstDecimalChar(int value)
{
    // Only 0 to 9 come back unchanged through DigitValue; 12 gives '1' and -3 gives '-'.
    return QByteArray::number(value).at(0);
}

void FillDiagram(CFretDiagramInfo* diagram, signed char fretsShown, signed char strings, const char* fingers,
                 const char* arcs, char base)
{
    *diagram = CFretDiagramInfo();
    diagram->m_nFretsShown = fretsShown;
    diagram->m_nStrings = strings;
    // The limit cuts longer texts to 31 characters. SetChordFrets relies on this, while
    // AddChordFrets has refused such texts before it gets here.
    StoreName(diagram->m_szFingers, fingers, int(qstrnlen(fingers, CFretDiagramInfo::kTextSize - 1)));
    StoreName(diagram->m_szArcs, arcs, int(qstrnlen(arcs, CFretDiagramInfo::kTextSize - 1)));
    diagram->m_cBase = base;
}

} // namespace

CFretBoardData::CFretBoardData() = default;

CFretBoardData::~CFretBoardData()
{
    RemoveAll();
}

CMString CFretBoardData::GetFilePath()
{
    return CMFile::GetSystemFolder(CMFile::kFolderEnvironment) +
           QStringLiteral("/KelEnv/Library/FretBoard.ini");
}

CMString CFretBoardData::GetDefaultFilePath()
{
    return GetResourceFolder() + QStringLiteral("/library/FretBoard.ini");
}

bool CFretBoardData::InstallDefaultFile(const CMString& source)
{
    const QString target = GetFilePath();
    if (QFileInfo::exists(target))
        return true;
    // The source is checked first so that no folder is made when there is nothing to copy. The
    // folder must exist before the copy, since QFile::copy does not create it.
    if (!QFileInfo(source).isFile() || !QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    return QFile::copy(source, target);
}

bool CFretBoardData::Load()
{
    QFile file(GetFilePath());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    // Leaving before ParseText keeps the current library, which ParseText would clear at once.
    if (file.size() > kMaxFileBytes)
        return false;
    const QByteArray bytes = file.readAll();
    return ParseText(bytes.constData(), bytes.size());
}

bool CFretBoardData::ParseText(const char* buffer, int size)
{
    // Clearing comes before the check, so a null or empty buffer yields an empty library and
    // counts as success.
    RemoveAll();
    if (!buffer || size <= 0)
        return true;
    // Stays in force across lines until the next header. Diagrams ahead of the first header have
    // an empty suffix, which AddChordFrets refuses without ending the parse.
    QByteArray suffix;
    int lineStart = 0;
    // The bound leaves room for reading the byte at p + 1.
    for (int p = 0; p < size - 1; ++p) {
        if (buffer[p] != kCR || buffer[p + 1] != kLF)
            continue;
        const QByteArray line(buffer + lineStart, p - lineStart);
        lineStart = p + 2;
        // Steps onto the LF; the loop's own increment then moves past it.
        ++p;
        // Skips blank lines and one-character lines, so the code below can rely on two characters.
        if (line.size() < 2)
            continue;

        if (line.at(0) == '[') {
            if (line.at(line.size() - 1) != ']')
                return false;
            // "[m7]" and "[~1m7]" both give "m7", while "[~1]" stays "~1" because nothing would be
            // left after the two leading characters.
            suffix = line.mid(1, line.size() - 2);
            // "~" and one more character lead some names; the suffix is what follows.
            if (suffix.size() >= 3 && suffix.at(0) == '~')
                suffix.remove(0, 2);
            continue;
        }

        // Searching from position 1 requires a root of at least one character, and at least one
        // character must follow the sign: "=x" and "C=" both fail.
        const int equals = line.indexOf('=', 1);
        if (equals < 0 || equals > line.size() - 2)
            return false;
        const QByteArray root = line.left(equals);
        QByteArray bass;
        QByteArray fingers;
        QByteArray arcs;
        signed char fretsShown = 0;
        signed char strings = 0;
        // The field number is the parser's state: 0 at the start of a diagram, 1 bass, 2 frets, 3
        // strings, 4 fingers, 5 arcs, 6 base. "C=%E,4,6,032010,00000000,1" passes through all of
        // them and ends in field 6 with base '1'.
        int field = 0;
        int fieldStart = equals + 1;
        for (int i = equals + 1; i < line.size(); ++i) {
            const char ch = line.at(i);
            if (field == 0) {
                if (ch == '%') {
                    fieldStart = i + 1;
                    field = 1;
                    continue;
                }
                // Short form: the defaults replace values left over from the previous diagram. The
                // current character already belongs to the finger text, so the field starts at i
                // and the character still goes through the comma test below.
                bass = " ";
                fretsShown = 4;
                strings = 6;
                field = 4;
                fieldStart = i;
            }
            if (ch != ',')
                continue;
            switch (field) {
            case 1:
                bass = line.mid(fieldStart, i - fieldStart);
                break;
            case 2:
                // Only the last character before the comma counts, so "12" reads as 2.
                fretsShown = DigitValue(line.at(i - 1));
                break;
            case 3:
                strings = DigitValue(line.at(i - 1));
                break;
            case 4:
                fingers = line.mid(fieldStart, i - fieldStart);
                break;
            case 5:
                arcs = line.mid(fieldStart, i - fieldStart);
                break;
            default:
                // A comma after the base closes this diagram and announces another one on the same
                // line.
                AddChordFrets(suffix.constData(), root.constData(), bass.constData(), fretsShown, strings,
                              fingers.constData(), arcs.constData(), line.at(i - 1));
                break;
            }
            // Going back to 0 lets the next character choose the long or short form again.
            field = field == 6 ? 0 : field + 1;
            fieldStart = i + 1;
        }
        // The last diagram has no comma after it and is added below. A line ending in any other
        // field is incomplete, and so is one with a trailing comma, which leaves field 0; its
        // earlier diagrams are already in the tree.
        if (field != 6)
            return false;
        AddChordFrets(suffix.constData(), root.constData(), bass.constData(), fretsShown, strings,
                      fingers.constData(), arcs.constData(), line.at(line.size() - 1));
    }
    return true;
}

QByteArray CFretBoardData::ToText() const
{
    QByteArray text;
    for (const auto& suffix : m_Suffixes) {
        // The header waits for the first root that has diagrams, so suffixes and roots left
        // without any do not reach the text.
        bool suffixWritten = false;
        for (const auto& root : suffix->m_Roots) {
            QByteArrayList diagrams;
            for (const auto& bass : root->m_Basses) {
                for (const auto& diagram : bass->m_Diagrams) {
                    // The long form is used throughout: a diagram read as "032010,00000000,1" is
                    // written as "% ,4,6,032010,00000000,1".
                    QByteArray item = "%";
                    item += bass->m_szName;
                    item += ',';
                    item += FirstDecimalChar(diagram->m_nFretsShown);
                    item += ',';
                    item += FirstDecimalChar(diagram->m_nStrings);
                    item += ',';
                    item += diagram->m_szFingers;
                    item += ',';
                    item += diagram->m_szArcs;
                    item += ',';
                    item += diagram->m_cBase;
                    diagrams << item;
                }
            }
            if (diagrams.isEmpty())
                continue;
            if (!suffixWritten) {
                text += '[';
                text += suffix->m_szName;
                text += "]\r\n";
                suffixWritten = true;
            }
            text += root->m_szName;
            text += '=';
            // Joining puts commas only between diagrams; ParseText rejects a trailing one.
            text += diagrams.join(',');
            text += "\r\n";
        }
    }
    return text;
}

bool CFretBoardData::Save() const
{
    CIniFile::CreateEnvFolders();
    QSaveFile file(GetFilePath());
    // Unbuffered: a buffered QSaveFile reports success for a write the disk cut short (a full disk, a size
    // limit), and would then replace the old file by the truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray text = ToText();
    if (file.write(text) != text.size()) {
        // Discards the temporary file, so the existing library file stays in place.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

CFretBassEntry* CFretBoardData::FindBassEntry(const char* suffix, const char* root, const char* bass) const
{
    int s = -1;
    int r = -1;
    int b = -1;
    // The order matters: each search uses the index that the one before it has set, and the first
    // miss ends the chain.
    if (!FindSuffix(suffix, &s) || !FindRoot(root, s, &r) || !FindBass(bass, s, r, &b))
        return nullptr;
    return m_Suffixes[size_t(s)]->m_Roots[size_t(r)]->m_Basses[size_t(b)].get();
}

bool CFretBoardData::GetChordFrets(const char* suffix, const char* root, const char* bass, int index,
                                   signed char* fretsShown, signed char* strings, char* fingers, char* arcs,
                                   unsigned char* base) const
{
    if (!fingers || !arcs)
        return false;
    // Cleared before the lookup, so a caller that ignores a failure sees empty texts and not old
    // ones.
    std::memset(fingers, 0, kTextSize);
    std::memset(arcs, 0, kTextSize);
    const CFretBassEntry* entry = FindBassEntry(suffix, root, bass);
    if (!entry || index < 0 || index >= int(entry->m_Diagrams.size()))
        return false;
    const CFretDiagramInfo& diagram = *entry->m_Diagrams[size_t(index)];
    // The two counts and the base are optional outputs; a null pointer skips them.
    if (fretsShown)
        *fretsShown = diagram.m_nFretsShown;
    if (strings)
        *strings = diagram.m_nStrings;
    std::memcpy(fingers, diagram.m_szFingers, kTextSize);
    std::memcpy(arcs, diagram.m_szArcs, kTextSize);
    if (base)
        *base = static_cast<unsigned char>(diagram.m_cBase);
    return true;
}

void CFretBoardData::ParseNumberList(char* text, bool toDigits, int length)
{
    if (!text)
        return;
    // Converting to digits turns '0' into a zero byte, so "302" then looks one character long to
    // strlen. Converting back therefore needs the explicit length, here 3.
    const int count = length < 0 ? int(std::strlen(text)) : length;
    for (int i = 0; i < count; ++i)
        text[i] = toDigits ? char(DigitValue(text[i])) : FirstDecimalChar(static_cast<signed char>(text[i]));
}

bool CFretBoardData::AddChordFrets(const char* suffix, const char* root, const char* bass,
                                   signed char fretsShown, signed char strings, const char* fingers,
                                   const char* arcs, char base)
{
    // All texts are checked before the first entry is made, so a refused diagram leaves no empty
    // suffix, root or bass behind.
    if (!IsValidName(suffix, CFretSuffixEntry::kNameSize) || !IsValidName(root, CFretRootEntry::kNameSize) ||
        !IsValidName(bass, CFretBassEntry::kNameSize) || !IsValidName(fingers, kTextSize) ||
        !IsValidName(arcs, kTextSize))
        return false;
    // The three results are ignored because false also means that the entry already exists. The
    // lookup that follows decides whether the path is complete.
    AddSuffix(suffix);
    AddRoot(suffix, root);
    AddBass(suffix, root, bass);
    CFretBassEntry* entry = FindBassEntry(suffix, root, bass);
    if (!entry)
        return false;
    auto diagram = std::make_unique<CFretDiagramInfo>();
    FillDiagram(diagram.get(), fretsShown, strings, fingers, arcs, base);
    // The new diagram gets the highest index under its bass; existing indices do not change.
    entry->m_Diagrams.push_back(std::move(diagram));
    return true;
}

bool CFretBoardData::SetChordFrets(const char* suffix, const char* root, const char* bass, int index,
                                   signed char fretsShown, signed char strings, const char* fingers,
                                   const char* arcs, char base)
{
    CFretBassEntry* entry = FindBassEntry(suffix, root, bass);
    if (!entry || index < 0 || index >= int(entry->m_Diagrams.size()) || !fingers || !arcs)
        return false;
    // Overwrites in place, so the diagram keeps its index.
    FillDiagram(entry->m_Diagrams[size_t(index)].get(), fretsShown, strings, fingers, arcs, base);
    return true;
}

bool CFretBoardData::RemoveChordFrets(const char* suffix, const char* root, const char* bass, int index)
{
    CFretBassEntry* entry = FindBassEntry(suffix, root, bass);
    if (!entry || index < 0 || index >= int(entry->m_Diagrams.size()))
        return false;
    // Later diagrams move down by one index. The bass entry stays even when this was its last
    // diagram.
    entry->m_Diagrams.erase(entry->m_Diagrams.begin() + index);
    return true;
}

bool CFretBoardData::RemoveSuffix(const char* suffix)
{
    int index = -1;
    if (!FindSuffix(suffix, &index))
        return false;
    // Destroys the suffix with all roots, basses and diagrams under it, so pointers into that
    // branch become invalid.
    m_Suffixes.erase(m_Suffixes.begin() + index);
    return true;
}

void CFretBoardData::RemoveAll()
{
    m_Suffixes.clear();
}

bool CFretBoardData::FindSuffix(const char* suffix, int* index) const
{
    int found = -1;
    // Stops at the first match; a null name never enters the loop.
    for (size_t i = 0; suffix && i < m_Suffixes.size() && found < 0; ++i) {
        if (NameIs(m_Suffixes[i]->m_szName, suffix))
            found = int(i);
    }
    // The index is optional, for callers that only test for existence; a miss stores -1.
    if (index)
        *index = found;
    return found >= 0;
}

bool CFretBoardData::FindRoot(const char* root, int suffixIndex, int* index) const
{
    int found = -1;
    // An index out of range counts as not found, so the -1 of a failed FindSuffix may be passed
    // on.
    if (root && suffixIndex >= 0 && suffixIndex < int(m_Suffixes.size())) {
        const auto& roots = m_Suffixes[size_t(suffixIndex)]->m_Roots;
        for (size_t i = 0; i < roots.size() && found < 0; ++i) {
            if (NameIs(roots[i]->m_szName, root))
                found = int(i);
        }
    }
    if (index)
        *index = found;
    return found >= 0;
}

bool CFretBoardData::FindBass(const char* bass, int suffixIndex, int rootIndex, int* index) const
{
    int found = -1;
    if (bass && suffixIndex >= 0 && suffixIndex < int(m_Suffixes.size())) {
        const auto& roots = m_Suffixes[size_t(suffixIndex)]->m_Roots;
        if (rootIndex >= 0 && rootIndex < int(roots.size())) {
            const auto& basses = roots[size_t(rootIndex)]->m_Basses;
            for (size_t i = 0; i < basses.size() && found < 0; ++i) {
                if (NameIs(basses[i]->m_szName, bass))
                    found = int(i);
            }
        }
    }
    if (index)
        *index = found;
    return found >= 0;
}

bool CFretBoardData::AddSuffix(const char* suffix)
{
    const int length = FittingLength(suffix, CFretSuffixEntry::kNameSize);
    // A null or overlong name gives -1 and an empty one 0, so one test covers them. Refusing
    // duplicates keeps each name unique on its level.
    if (length <= 0 || FindSuffix(suffix, nullptr))
        return false;
    auto entry = std::make_unique<CFretSuffixEntry>();
    StoreName(entry->m_szName, suffix, length);
    m_Suffixes.push_back(std::move(entry));
    return true;
}

bool CFretBoardData::AddRoot(const char* suffix, const char* root)
{
    int s = -1;
    const int length = FittingLength(root, CFretRootEntry::kNameSize);
    // The suffix must already exist, as it is not created here. The duplicate test covers this
    // suffix only, so the same root may stand under several suffixes.
    if (length <= 0 || !FindSuffix(suffix, &s) || FindRoot(root, s, nullptr))
        return false;
    auto entry = std::make_unique<CFretRootEntry>();
    StoreName(entry->m_szName, root, length);
    m_Suffixes[size_t(s)]->m_Roots.push_back(std::move(entry));
    return true;
}

bool CFretBoardData::AddBass(const char* suffix, const char* root, const char* bass)
{
    int s = -1;
    int r = -1;
    const int length = FittingLength(bass, CFretBassEntry::kNameSize);
    // Both parents must exist, and the duplicate test runs last because it needs their indices.
    if (length <= 0 || !FindSuffix(suffix, &s) || !FindRoot(root, s, &r) || FindBass(bass, s, r, nullptr))
        return false;
    auto entry = std::make_unique<CFretBassEntry>();
    StoreName(entry->m_szName, bass, length);
    m_Suffixes[size_t(s)]->m_Roots[size_t(r)]->m_Basses.push_back(std::move(entry));
    return true;
}
