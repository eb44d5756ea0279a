/*
 * Gives the platform string the classic editing calls, 8-bit conversions, printf formatting and a
 * counted binary form on a device. Incoming 8-bit text goes through one decoding rule when set or
 * read from a device, while the constructors take UTF-8 only. Reading takes a count first, then
 * the characters, and assigns the string only once all the bytes have arrived, so a failed read
 * leaves the old text in place although the device may have moved on. Formatting of a string
 * object passes through a conversion buffer owned by the calling thread, which the next conversion
 * overwrites.
 */
#include "foundation/core/CMString.h"

#include <QIODevice>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Each thread converts into its own buffer, so the GUI thread and the recognition worker never share it; the
// contract for one thread stays that of a single buffer. Freed when the thread ends.
struct Latin1Buffer
{
    char* bytes = nullptr;
    int capacity = 0; // in characters; the allocation holds 2 x capacity bytes

    ~Latin1Buffer() { std::free(bytes); }
};

thread_local Latin1Buffer tLatin1Buffer;

// Reads exactly n bytes; false when the device has fewer. A device that knows its size is checked first, so a
// damaged count never triggers a large allocation.
bool ReadExactly(QIODevice* device, qint64 n, QByteArray* out)
{
    if (!device || n < 0)
        return false;
    if (!device->isSequential() && device->bytesAvailable() < n)
        return false;
    // A sequential device cannot be checked beforehand, so the size of the result is compared as
    // well. On failure *out keeps its old value, but bytes already taken from the device are not
    // put back.
    QByteArray bytes = device->read(n);
    if (bytes.size() != n)
        return false;
    *out = bytes;
    return true;
}

// Puts the low byte first and reinterprets the sum as signed: bytes 2C 01 give 300, FE FF give -2.
// Callers treat a negative count as an empty text.
bool ReadCount16(QIODevice* device, int* count)
{
    QByteArray bytes;
    if (!ReadExactly(device, 2, &bytes))
        return false;
    *count = qint16(quint16(quint8(bytes[0])) | quint16(quint8(bytes[1])) << 8);
    return true;
}

bool WriteAll(QIODevice* device, const QByteArray& bytes)
{
    // A partial write counts as failure, though some of the bytes may already be on the device.
    return device && device->write(bytes) == bytes.size();
}

// Adds the 'l' length modifier to every %s and %c that has none, so that %s takes a zero-terminated UTF-16
// string and %c a 16-bit character, as the platform formatter reads them with that modifier.
QByteArray WidenStringConversions(const char* format)
{
    // Copies the format while walking each conversion in its printf order: flags, width and
    // precision, length, type. "%-5s" becomes "%-5ls", whereas "%ls", "%hs" and "%d" come out
    // unchanged.
    QByteArray result;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            result += *p++;
            continue;
        }
        result += *p++;
        // "%%" is a literal percent sign and must be consumed whole, or its second sign would be
        // taken for the start of a conversion.
        if (*p == '%') {
            result += *p++;
            continue;
        }
        // strchr also finds the terminating zero of its list, so without the test of *p the loop
        // would run past the end of the format.
        while (*p && std::strchr("-+ #0", *p))
            result += *p++;
        while (*p && (std::strchr("0123456789*.", *p)))
            result += *p++;
        bool hasLength = false;
        while (*p && std::strchr("hlLqjzt", *p)) {
            hasLength = true;
            result += *p++;
        }
        if ((*p == 's' || *p == 'c') && !hasLength)
            result += 'l';
        // A format that ends inside a conversion, such as "50%", stops here at its terminator.
        if (*p)
            result += *p++;
    }
    return result;
}

} // namespace

CMString::CMString(const QString& text) : QString(text) {}

CMString::CMString(const QChar* text, int n)
{
    SetString(text, n);
}

// A negative count gives an empty string; the platform constructor never sees it.
CMString::CMString(QChar ch, int n) : QString(n > 0 ? n : 0, ch) {}

CMString::CMString(int n, QChar ch) : QString(n > 0 ? n : 0, ch) {}

// Decodes as UTF-8 without the local-encoding fallback that assignment from the same pointer gets
// through SetString.
CMString::CMString(const char* text) : QString(QString::fromUtf8(text)) {}

// The unnamed last parameter has no effect. A null text is passed on with length 0, whatever n
// says.
CMString::CMString(const char* text, int n, bool) : QString(QString::fromUtf8(text, text ? n : 0)) {}

CMString::CMString(const char* text, int n, int) : QString(QString::fromUtf8(text, text ? n : 0)) {}

CMString::CMString(const wchar_t* text, int n)
{
    SetString(text, n);
}

CMString::CMString(const QLatin1String& text) : QString(text) {}

CMString::CMString(const QByteArray& utf8)
{
    // The text ends at the first zero byte, so padding in a fixed-size field does not become part
    // of the string.
    const int end = utf8.indexOf('\0');
    QString::operator=(QString::fromUtf8(utf8.constData(), end < 0 ? utf8.size() : end));
}

// Makes the decimal text of the number, not a string of that length: 12 gives "12".
CMString::CMString(int n) : QString(QString::number(n)) {}

CMString& CMString::operator=(const QString& text)
{
    QString::operator=(text);
    return *this;
}

CMString& CMString::operator=(const QChar* text)
{
    SetString(text, -1);
    return *this;
}

CMString& CMString::operator=(const char* text)
{
    SetString(text, -1);
    return *this;
}

CMString& CMString::operator=(int n)
{
    SetNum(n);
    return *this;
}

CMString& CMString::operator=(double value)
{
    SetNum(value);
    return *this;
}

void CMString::SetString(const QChar* text, int n)
{
    if (!text) {
        clear();
        return;
    }
    if (n < 0) {
        // A negative n means the text is zero-terminated; the units are counted here because the
        // platform constructor needs no such scan when n is known.
        n = 0;
        while (text[n].unicode() != 0)
            ++n;
    }
    // The characters are copied into a temporary before the assignment, so text may point into
    // this very string.
    QString::operator=(QString(text, n));
}

void CMString::SetString(const wchar_t* text, int n)
{
    if (!text) {
        clear();
        return;
    }
    QString::operator=(QString::fromWCharArray(text, n < 0 ? int(std::wcslen(text)) : n));
}

void CMString::SetString(const char* text, int n)
{
    if (!text) {
        clear();
        return;
    }
    QString::operator=(Decode8Bit(text, n < 0 ? int(std::strlen(text)) : n));
}

void CMString::SetString(const char* text)
{
    SetString(text, -1);
}

// The second argument is ignored; the text is read up to its terminating zero.
void CMString::SetString(const char* text, const CMString&)
{
    SetString(text, -1);
}

void CMString::SetNum(int n)
{
    setNum(n);
}

void CMString::SetNum(unsigned int n)
{
    setNum(n);
}

void CMString::SetNum(double value)
{
    // Keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 1234567.0 gives
    // "1.23457e+06".
    setNum(value, 'g', 6);
}

CMString CMString::Decode8Bit(const char* bytes, int n)
{
    if (!bytes || n <= 0)
        return CMString();
    QString text = QString::fromUtf8(bytes, n);
    // The UTF-8 decoder puts U+FFFD where bytes are malformed, and finding it makes the whole
    // input be decoded again. A lone byte E9 followed by "t" takes this path; plain ASCII does
    // not.
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLocal8Bit(bytes, n);
    return text;
}

bool CMString::GetLatin1(char* buffer, int size) const
{
    if (!buffer || size < 1)
        return false;
    // One byte is kept for the terminator, so "Piano" in a buffer of 4 becomes "Pia" and the call
    // still returns true.
    const int n = qMin(this->size(), size - 1);
    const QChar* units = unicode();
    for (int i = 0; i < n; ++i) {
        const ushort u = units[i].unicode();
        // A character outside the 16-bit range is two units here and therefore becomes two
        // question marks.
        buffer[i] = u > 0xFF ? '?' : char(u);
    }
    buffer[n] = '\0';
    return true;
}

char* CMString::GetLatin1Buffer() const
{
    Latin1Buffer& buffer = tLatin1Buffer;
    const int need = size() + 1;
    // The buffer only grows. A text of 10 units needs 11 characters, so 22 bytes are allocated and
    // capacity becomes 11; later texts of up to 10 units reuse them. The old contents are not
    // needed, hence free and malloc instead of realloc.
    if (buffer.capacity < need) {
        std::free(buffer.bytes);
        buffer.bytes = static_cast<char*>(std::malloc(size_t(need) * 2));
        // After a failed allocation the capacity must be 0, so that the next call tries again
        // instead of writing through a null pointer. Format passes the null on, and FormatLatin1
        // then clears the string.
        buffer.capacity = buffer.bytes ? need : 0;
        if (!buffer.bytes)
            return nullptr;
    }
    GetLatin1(buffer.bytes, buffer.capacity * 2);
    return buffer.bytes;
}

void CMString::FreeLatin1Buffer()
{
    Latin1Buffer& buffer = tLatin1Buffer;
    std::free(buffer.bytes);
    buffer.bytes = nullptr;
    buffer.capacity = 0;
}

long long CMString::ToLong() const
{
    return ToLongLong();
}

long long CMString::ToLongLong() const
{
    bool ok = false;
    // The whole trimmed text must be a number: " 42 " gives 42, but "42pt" and values out of range
    // give 0, which a caller cannot tell from a stored zero.
    const long long value = trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

double CMString::ToDouble() const
{
    bool ok = false;
    // The conversion ignores the user's locale: "1.5" gives 1.5, while "1,5" is rejected and gives
    // 0.
    const double value = trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

void CMString::SetAt(int i, QChar ch)
{
    if (i < 0 || i > size())
        return;
    // An index equal to the length extends the string by one character; anything beyond is
    // ignored, so no gap can arise.
    if (i == size())
        append(ch);
    else
        (*this)[i] = ch;
}

void CMString::Insert(int i, QChar ch)
{
    Insert(i, CMString(QString(ch)));
}

void CMString::Insert(int i, const CMString& text)
{
    // A negative index counts from the end and is clamped to the start: inserting "X" at -1 into
    // "abcd" gives "abcXd", at -9 "Xabcd".
    if (i < 0)
        i = qMax(0, i + size());
    // QString::insert pads with blanks up to an index beyond the end.
    insert(i, text);
}

void CMString::Delete(int i, int n)
{
    if (n <= 0)
        return;
    if (i < 0)
        i = qMax(0, i + size());
    if (i >= size())
        return;
    // The count is cut to what remains. On "abcdef", Delete(-2, 5) starts at 4 and removes two
    // characters, leaving "abcd".
    remove(i, qMin(n, size() - i));
}

CMString& CMString::Append(const CMString& text)
{
    append(text);
    return *this;
}

CMString& CMString::operator+=(const CMString& text)
{
    append(text);
    return *this;
}

CMString& CMString::operator+=(const QChar* text)
{
    // A null pointer becomes an empty string here, so appending it changes nothing.
    append(CMString(text, -1));
    return *this;
}

CMString& CMString::operator+=(QChar ch)
{
    // A zero character is dropped; inside the text it would end the string early for readers that
    // expect zero termination. The char overload comes through here too.
    if (!ch.isNull())
        append(ch);
    return *this;
}

CMString& CMString::operator+=(char ch)
{
    return operator+=(QChar::fromLatin1(ch));
}

// Matches without regard to case but inserts the replacement exactly as given: replacing 'a' by
// 'x' in "aAb" gives "xxb" and returns 2. The overload for strings is case-sensitive.
int CMString::Replace(QChar from, QChar to)
{
    if (from == to)
        return 0;
    int count = 0;
    const QString folded = QString(from).toCaseFolded();
    for (int i = 0; i < size(); ++i) {
        const QChar ch = at(i);
        if (ch == from || QString(ch).toCaseFolded() == folded) {
            (*this)[i] = to;
            ++count;
        }
    }
    return count;
}

int CMString::Replace(const CMString& from, const CMString& to)
{
    // An empty search text would match at every position, and the loop below would not end.
    if (from.isEmpty() || from == to)
        return 0;
    int count = 0;
    int pos = indexOf(from, 0, Qt::CaseSensitive);
    while (pos >= 0) {
        replace(pos, from.size(), to);
        ++count;
        // The search resumes behind the inserted text, so a replacement containing the search text
        // is not replaced again: "a" by "aa" turns "aba" into "aabaa" with a count of 2.
        pos = indexOf(from, pos + to.size(), Qt::CaseSensitive);
    }
    return count;
}

void CMString::Replace(int i, int n, const CMString& text)
{
    replace(i, n, text);
}

void CMString::Remove(QChar ch)
{
    remove(ch, Qt::CaseInsensitive);
}

void CMString::Remove(const CMString& text)
{
    if (!text.isEmpty())
        remove(text, Qt::CaseInsensitive);
}

void CMString::MakeUpper()
{
    QString::operator=(toUpper());
}

void CMString::MakeLower()
{
    QString::operator=(toLower());
}

void CMString::Trim()
{
    QString::operator=(trimmed());
}

CMString CMString::Left(int n) const
{
    // A negative count means the whole string, not an empty one; Right follows the same rule.
    if (n < 0 || n >= size())
        return *this;
    return left(n);
}

CMString CMString::Right(int n) const
{
    if (n < 0 || n >= size())
        return *this;
    return right(n);
}

CMString CMString::Mid(int start, int n) const
{
    if (n == 0)
        return CMString();
    return SubString(start, n);
}

CMString CMString::SubString(int start, int n) const
{
    const int length = size();
    if (start > length)
        return CMString();
    // Unlike in Find and Delete, a negative start lies before the text and uses up part of the
    // count: SubString(-2, 5) of "abcdef" returns "abc".
    if (start < 0) {
        if (n < 0 || n + start >= length)
            return *this;
        if (n + start <= 0)
            return CMString();
        return left(n + start);
    }
    // Comparing with length - start avoids the overflow that start + n could have for a very large
    // n.
    if (n < 0 || n > length - start)
        return mid(start);
    return mid(start, n);
}

int CMString::Find(QChar ch, int start) const
{
    if (start < 0)
        start = qMax(0, start + size());
    if (start >= size())
        return -1;
    return indexOf(ch, start, Qt::CaseSensitive);
}

int CMString::Find(const CMString& text, int start, bool caseSensitive) const
{
    if (start < 0)
        start = qMax(0, start + size());
    // Nothing is found at or past the end, so even an empty search text gives -1 in an empty
    // string.
    if (start >= size())
        return -1;
    return indexOf(text, start, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int CMString::ReverseFind(QChar ch) const
{
    return lastIndexOf(ch);
}

int CMString::Compare(const CMString& text, bool ignoreCase) const
{
    const int result = compare(text, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // The platform promises only the sign of its result; callers here get exactly -1, 0 or 1.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool CMString::IsEqualNoCase(const CMString& text) const
{
    return Compare(text, true) == 0;
}

bool CMString::IsEqualNoCase(const QChar* text) const
{
    // A null pointer compares like an empty string.
    return Compare(CMString(text, -1), true) == 0;
}

bool CMString::IsNotEqualNoCase(const CMString& text) const
{
    return !IsEqualNoCase(text);
}

bool CMString::IsNotEqualNoCase(const QChar* text) const
{
    return !IsEqualNoCase(text);
}

bool CMString::IsAtLeast(const CMString& text) const
{
    // The order is that of the code units, not of a dictionary: "a" counts as at least "B".
    return Compare(text, false) >= 0;
}

bool CMString::IsAtMost(const CMString& text) const
{
    return Compare(text, false) <= 0;
}

void CMString::FormatLatin1(const char* format, ...)
{
    if (!format) {
        clear();
        return;
    }
    const QByteArray widened = WidenStringConversions(format);
    va_list args;
    va_start(args, format);
    // The result is built completely before it is assigned, so an argument may point to this
    // string's own characters.
    QString::operator=(QString::vasprintf(widened.constData(), args));
    va_end(args);
}

bool CMString::Write(QIODevice* device) const
{
    if (!device || size() > kMaxStoredLength)
        return false;
    const quint16 count = quint16(size());
    // The length check above makes the narrowing to 16 bits exact; 300 goes out as 2C 01.
    const char countBytes[2] = {char(count & 0xFF), char(count >> 8)};
    if (device->write(countBytes, 2) != 2)
        return false;
    return WriteChars(device, size());
}

bool CMString::WriteTo(QIODevice* device) const
{
    return Write(device);
}

bool CMString::Write(QIODevice* device, const CMString&) const
{
    // An empty string writes nothing, not even a zero count, and reports success; the other Write
    // stores the count 0. The second argument is unused.
    if (isEmpty())
        return true;
    return Write(device);
}

bool CMString::WriteChars(QIODevice* device, int n) const
{
    if (!device || n < 0 || n > size())
        return false;
    if (n == 0)
        return true;
    QByteArray bytes(n * 2, Qt::Uninitialized);
    const QChar* units = unicode();
    for (int i = 0; i < n; ++i) {
        const ushort u = units[i].unicode();
        // Splitting each unit by hand fixes the byte order whatever the processor: U+266D is
        // stored as 6D 26.
        bytes[2 * i] = char(u & 0xFF);
        bytes[2 * i + 1] = char(u >> 8);
    }
    return WriteAll(device, bytes);
}

bool CMString::Read(QIODevice* device, int kind)
{
    int count = 0;
    if (!ReadCount16(device, &count))
        return false;
    return ReadChars(device, count, kind);
}

bool CMString::ReadChars(QIODevice* device, int n, int kind)
{
    return ReadCharsAs(device, n, kind, false);
}

bool CMString::ReadCharsAs(QIODevice* device, int n, int kind, bool stopAtZero)
{
    // A zero or negative count succeeds with an empty text and takes nothing more from the device.
    if (n <= 0) {
        clear();
        return true;
    }
    QByteArray bytes;
    // For kind 3, n counts bytes; for any other kind it counts UTF-16 units and twice as many
    // bytes are read.
    if (kind == 3) {
        if (!ReadExactly(device, n, &bytes))
            return false;
        int end = bytes.size();
        // Only the decoded part is shortened. All n bytes have been consumed, so the device stands
        // at the data that follows. The UTF-16 branch ignores this flag.
        if (stopAtZero) {
            const int zero = bytes.indexOf('\0');
            if (zero >= 0)
                end = zero;
        }
        QString::operator=(Decode8Bit(bytes.constData(), end));
        return true;
    }
    // Widening before the multiplication keeps a large n from overflowing int.
    if (!ReadExactly(device, qint64(n) * 2, &bytes))
        return false;
    QString text(n, Qt::Uninitialized);
    QChar* units = text.data();
    for (int i = 0; i < n; ++i)
        units[i] = QChar(ushort(quint8(bytes[2 * i]) | quint8(bytes[2 * i + 1]) << 8));
    QString::operator=(text);
    return true;
}

bool CMString::Read(QIODevice* device, const CMString&, unsigned char kind)
{
    return Read(device, int(kind));
}

bool CMString::ReadFontName(QIODevice* device, int kind)
{
    int count = 0;
    if (!ReadCount16(device, &count))
        return false;
    if (!ReadCharsAs(device, count, kind, true))
        return false;
    // An empty name, including an 8-bit one that begins with a zero byte, becomes a usable family.
    // A failed read returns earlier and does not get this default.
    if (isEmpty())
        QString::operator=(QStringLiteral("Verdana"));
    return true;
}

bool CMString::ReadUtf8(QIODevice* device)
{
    int count = 0;
    if (!ReadCount16(device, &count))
        return false;
    if (count <= 0) {
        clear();
        return true;
    }
    // A short text fails like the character form, so a damaged stream is not mistaken for a shorter text.
    QByteArray bytes;
    // The count is in bytes here, so the resulting string can be shorter than count.
    if (!ReadExactly(device, count, &bytes))
        return false;
    QString::operator=(Decode8Bit(bytes.constData(), bytes.size()));
    return true;
}
