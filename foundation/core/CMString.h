#pragma once

#include <QByteArray>
#include <QChar>
#include <QLatin1String>
#include <QString>
#include <type_traits>

class QIODevice;
class CMMemBuffer;

// The string type of every interface: the platform string with the classic framework operations and the
// counted binary forms in which the score files store text. Adds no data to QString, so a CMString is a
// QString and a QString converts to a CMString by copy. Lengths and indexes count UTF-16 code units.
class CMString : public QString
{
public:
    // Largest count the stored forms can hold (a signed 16-bit count).
    static constexpr int kMaxStoredLength = 32767;

    CMString() = default;
    CMString(const CMString&) = default;
    CMString(const QString& text);
    CMString(const QChar* text, int n = -1);
    CMString(QChar ch, int n);
    CMString(int n, QChar ch);
    CMString(const char* text);
    CMString(const char* text, int n, bool unused);
    CMString(const char* text, int n, int unused);
    CMString(const wchar_t* text, int n = -1);
    CMString(const QLatin1String& text);
    CMString(const QByteArray& utf8);
    explicit CMString(int n);

    CMString& operator=(const CMString&) = default;
    CMString& operator=(const QString& text);
    CMString& operator=(const QChar* text);
    CMString& operator=(const char* text);
    CMString& operator=(int n);
    CMString& operator=(double value);
    // A char would otherwise promote to int and become its decimal code.
    CMString& operator=(char) = delete;

    void SetString(const QChar* text, int n);
    void SetString(const wchar_t* text, int n);
    void SetString(const char* text, int n);
    void SetString(const char* text);
    void SetString(const char* text, const CMString& fontName);
    void SetNum(int n);
    void SetNum(unsigned int n);
    void SetNum(double value);

    // Access and conversion out.
    int GetLength() const { return size(); }
    int GetByteLength() const { return size() * 2; }
    bool IsEmpty() const { return isEmpty(); }
    QChar GetAt(int i) const { return at(i); }
    const QChar* GetString() const { return unicode() ? unicode() : reinterpret_cast<const QChar*>(u""); }
    const QChar* GetData() const { return GetString(); }
    bool GetLatin1(char* buffer, int size) const;
    // The text in Latin-1 in this thread's conversion buffer; valid until this thread's next GetLatin1Buffer,
    // Format(const CMString&, ...) or FreeLatin1Buffer.
    char* GetLatin1Buffer() const;
    // Releases the calling thread's conversion buffer.
    static void FreeLatin1Buffer();
    long long ToLong() const;
    long long ToLongLong() const;
    double ToDouble() const;

    // Editing.
    void Empty() { clear(); }
    void SetAt(int i, QChar ch);
    void Insert(int i, QChar ch);
    void Insert(int i, const CMString& text);
    void Delete(int i, int n);
    CMString& Append(const CMString& text);
    using QString::operator+=;
    CMString& operator+=(const CMString& text);
    CMString& operator+=(const QChar* text);
    CMString& operator+=(QChar ch);
    CMString& operator+=(char ch);
    int Replace(QChar from, QChar to);
    int Replace(const CMString& from, const CMString& to);
    void Replace(int i, int n, const CMString& text);
    void Remove(QChar ch);
    void Remove(const CMString& text);
    void MakeUpper();
    void MakeLower();
    void Trim();
    void ReleaseBuffer(const CMString&) {}

    // Extraction, search and comparison.
    CMString Left(int n) const;
    CMString Right(int n) const;
    CMString Mid(int start, int n = -1) const;
    CMString SubString(int start, int n = -1) const;
    int Find(QChar ch, int start = 0) const;
    int Find(const CMString& text, int start = 0, bool caseSensitive = true) const;
    int ReverseFind(QChar ch) const;
    int Compare(const CMString& text, bool ignoreCase = false) const;
    bool IsEqualNoCase(const CMString& text) const;
    bool IsEqualNoCase(const QChar* text) const;
    bool IsNotEqualNoCase(const CMString& text) const;
    bool IsNotEqualNoCase(const QChar* text) const;
    bool IsAtLeast(const CMString& text) const;
    bool IsAtMost(const CMString& text) const;

    // printf formatting; %s takes a zero-terminated UTF-16 string (a string's GetData()). The arguments must
    // be plain values or pointers: a string object passed for %s is a compile error instead of garbage.
    template <typename... Args> void Format(const CMString& format, Args... args)
    {
        CheckFormatArguments<Args...>();
        FormatLatin1(format.GetLatin1Buffer(), args...);
    }
    template <typename... Args> void Format(const char* format, Args... args)
    {
        CheckFormatArguments<Args...>();
        FormatLatin1(format, args...);
    }

    // Counted binary forms: a signed 16-bit little-endian count, then the UTF-16LE units (or, for kind 3,
    // 8-bit text bytes). Writers refuse a string longer than kMaxStoredLength and then write nothing.
    bool Write(QIODevice* device) const;
    bool WriteTo(QIODevice* device) const;
    bool Write(QIODevice* device, const CMString& fontName) const;
    bool WriteChars(QIODevice* device, int n) const;
    bool Read(QIODevice* device, int kind = 0);
    bool ReadChars(QIODevice* device, int n, int kind = 0);
    bool Read(QIODevice* device, const CMString& fontName, unsigned char kind);
    bool ReadFontName(QIODevice* device, int kind = 0);
    bool ReadUtf8(QIODevice* device);
    // Copies one stored string, count included, unchanged into a new buffer (defined with CMMemBuffer).
    static bool ReadToBuffer(QIODevice* device, CMMemBuffer** out, unsigned char kind);

    // The 8-bit decoding rule: UTF-8, or the local 8-bit encoding when the bytes are not valid UTF-8.
    static CMString Decode8Bit(const char* bytes, int n);

private:
    template <typename... Args> static void CheckFormatArguments()
    {
        static_assert(
            ((std::is_arithmetic<Args>::value || std::is_pointer<Args>::value || std::is_enum<Args>::value) &&
             ...),
            "Format takes numbers and pointers only; pass a string's GetData() for %s");
    }
    void FormatLatin1(const char* format, ...);
    bool ReadCharsAs(QIODevice* device, int n, int kind, bool stopAtZero);
};

// Adds no data to a movable platform type, so containers may move it as raw memory.
Q_DECLARE_TYPEINFO(CMString, Q_MOVABLE_TYPE);
