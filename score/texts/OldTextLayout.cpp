/*
 * Reads, builds, restyles and converts a text block made of records: one tag byte, then a payload
 * whose size follows from the tag, with numbers in big-endian order. Tags 1, 3, 4, 5 and 9 carry
 * alignment, style, size, colour and line space, and tag 6 carries a length and that many bytes of
 * UTF-8 text. Settings stay in force for the runs after them, so records must be walked in order.
 * Read gathers the runs, and both PlainText and ConvertOldTextBlock build on it; Restyled walks
 * the bytes itself, and IsStoredBlock recognises the other, current layout.
 */
#include "score/texts/OldTextLayout.h"

#include "score/texts/CMTextEditor.h"
#include "score/texts/CTextEditView.h"

#include <QtEndian>

namespace OldTextLayout {

namespace {

// A bounded big-endian reader over the block's bytes.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
    bool AtEnd() const { return m_nAt >= m_bytes.size(); }
    int Left() const { return m_bytes.size() - m_nAt; }
    bool Take(int count, const char** data)
    {
        // Comparing with the bytes left, instead of adding count to the position, cannot overflow
        // on a huge count. A failed call moves nothing, which lets Read retry a cut run with a
        // smaller count.
        if (count < 0 || m_bytes.size() - m_nAt < count)
            return false;
        *data = m_bytes.constData() + m_nAt;
        m_nAt += count;
        return true;
    }
    bool Byte(quint8* value)
    {
        const char* data = nullptr;
        if (!Take(1, &data))
            return false;
        *value = static_cast<quint8>(*data);
        return true;
    }
    bool Int16(qint16* value)
    {
        const char* data = nullptr;
        if (!Take(2, &data))
            return false;
        *value = qFromBigEndian<qint16>(data);
        return true;
    }
    bool Int32(quint32* value)
    {
        const char* data = nullptr;
        if (!Take(4, &data))
            return false;
        *value = qFromBigEndian<quint32>(data);
        return true;
    }

private:
    // Held by reference, so the block must outlive the reader and stay unchanged while data
    // pointers from Take are in use.
    const QByteArray& m_bytes;
    int m_nAt = 0;
};

// Maps the stored codes -2 to 0 and -1 to 2; every other value passes through as it is.
int AlignmentOf(int value)
{
    switch (value) {
    case -2:
        return 0;
    case -1:
        return 2;
    default:
        return value;
    }
}

void PutInt16(QByteArray* out, qint16 value)
{
    char bytes[2];
    qToBigEndian<qint16>(value, bytes);
    out->append(bytes, 2);
}

void PutInt32(QByteArray* out, quint32 value)
{
    char bytes[4];
    qToBigEndian<quint32>(value, bytes);
    out->append(bytes, 4);
}

// The length field is a signed 16-bit number, so the caller must pass at most 32767 bytes.
void PutRun(QByteArray* out, const QByteArray& utf8)
{
    out->append(char(6));
    PutInt16(out, static_cast<qint16>(utf8.size()));
    out->append(utf8);
}

} // namespace

// The arguments apply to runs that come before any style, size or colour record; a size of 0 or
// less becomes 14. Damaged input is no error: reading stops at the first incomplete record and
// what was gathered until then is returned.
Layout Read(const QByteArray& block, int style, int size, QRgb colour)
{
    Layout layout;
    Reader in(block);
    int runSize = size > 0 ? size : 14;
    int runStyle = style;
    QRgb runColour = colour;
    while (!in.AtEnd()) {
        quint8 tag = 0;
        in.Byte(&tag);
        qint16 h = 0;
        quint32 w = 0;
        quint8 b = 0;
        bool complete = true;
        switch (tag) {
        case 1:
            complete = in.Int16(&h);
            if (complete)
                layout.nLastAlignment = AlignmentOf(h);
            // The first alignment record is kept apart from the last one, since a block may hold
            // several; line space below is handled the same way.
            if (complete && !layout.bAlignmentSet) {
                layout.nAlignment = AlignmentOf(h);
                layout.bAlignmentSet = true;
            }
            break;
        case 2:
        case 7:
            complete = in.Int32(&w);
            break;
        case 3:
            complete = in.Byte(&b);
            runStyle = b;
            break;
        case 4:
            complete = in.Int16(&h);
            runSize = h > 0 ? h : 14;
            break;
        case 5:
            complete = in.Int32(&w);
            runColour = w & 0xFFFFFF;
            break;
        case 9:
            complete = in.Int16(&h);
            if (complete)
                layout.nLastLineSpace = h;
            if (complete && !layout.bLineSpaceFixed) {
                layout.bLineSpaceFixed = true;
                layout.nLineSpace = h;
            }
            break;
        case 6: {
            if (!in.Int16(&h)) {
                complete = false;
                break;
            }
            // A run of zero or negative length has no payload, so reading goes on with the next
            // tag.
            if (h < 1)
                break;
            // A run cut by the block's end gives the bytes that are there.
            const char* data = nullptr;
            int count = h;
            if (!in.Take(count, &data)) {
                // With a stated length of 10 and 4 bytes left, the run becomes those 4 bytes and
                // the loop then ends.
                count = in.Left();
                in.Take(count, &data);
                complete = false;
            }
            Run run;
            run.text = QString::fromUtf8(data, count);
            run.nStyle = runStyle;
            run.nSize = runSize;
            run.nColour = runColour;
            layout.runs.append(run);
            break;
        }
        // An unknown tag is taken as a lone byte without payload, and the next byte is read as a
        // tag.
        default:
            break;
        }
        if (!complete)
            break;
    }
    return layout;
}

// Writes one set of settings, then the lines as runs. Every line but the last ends in a line feed,
// so "a", "b" gives the runs "a\n" and "b"; an empty last line adds no run.
QByteArray Make(const QStringList& lines, const CMTE_FontInfo& font)
{
    QByteArray out;
    out.append(char(1));
    PutInt16(&out, 0);
    out.append(char(2));
    PutInt32(&out, 1);
    out.append(char(3));
    out.append(static_cast<char>(font.nStyle));
    out.append(char(4));
    PutInt16(&out, font.nSize > 0 ? font.nSize : 10);
    out.append(char(5));
    PutInt32(&out, font.color.isValid() ? (font.color.rgb() & 0xFFFFFF) : 0);
    out.append(char(7));
    PutInt32(&out, 0);
    out.append(char(9));
    PutInt16(&out, 0);
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray utf8 = lines.at(i).toUtf8();
        if (i + 1 < lines.size())
            utf8.append('\n');
        constexpr int kMaxRun = 32767;
        int from = 0;
        while (utf8.size() - from > kMaxRun) {
            // Cut before a continuation byte never: step back to the start of a character.
            int cut = from + kMaxRun;
            // If a three-byte character starts at offset 32766, the cut at 32767 falls on its
            // second byte and moves back to 32766, so the character opens the next run whole.
            while (cut > from && (static_cast<unsigned char>(utf8.at(cut)) & 0xC0) == 0x80)
                --cut;
            PutRun(&out, utf8.mid(from, cut - from));
            from = cut;
        }
        if (utf8.size() > from)
            PutRun(&out, utf8.mid(from));
    }
    return out;
}

QString NormaliseRun(const QString& run, bool keepLineFeeds)
{
    QString text = run;
    // Must come before the line feed step, or each "\r\n" would leave two stray spaces after its
    // carriage return.
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    if (!keepLineFeeds)
        text.replace(QLatin1Char('\n'), QLatin1String("  "));
    // A leading space is doubled, also one that came from a replaced line feed: without
    // keepLineFeeds, "\na" ends up as three spaces and "a".
    if (text.startsWith(QLatin1Char(' ')))
        text.prepend(QLatin1Char(' '));
    // Text from the first null character on is dropped.
    const int zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    return text;
}

QString PlainText(const QByteArray& block, bool keepLineFeeds)
{
    QString text;
    for (const Run& run : Read(block).runs)
        text += NormaliseRun(run.text, keepLineFeeds);
    return text;
}

// Replays the runs through a text editor and takes its stored form. The block is replaced only at
// the end, so on false it is as it was.
bool ConvertOldTextBlock(QByteArray* block, bool keepLineFeeds, const CMString& fontName)
{
    if (!block)
        return false;
    const Layout layout = Read(*block);
    CMTextEditor editor;
    editor.InitEdit();
    CTextEditView* view = editor.GetTextEditView();
    const CMString family = fontName.isEmpty() ? CMString(QStringLiteral("Verdana")) : fontName;
    CMTE_FontInfo first;
    first.faceName = family;
    if (!layout.runs.isEmpty()) {
        first.nSize = static_cast<short>(layout.runs.first().nSize);
        first.nStyle = static_cast<unsigned char>(layout.runs.first().nStyle);
        first.color = CMColorRef(QColor::fromRgb(layout.runs.first().nColour));
    }
    // The first run's font is the text's; every later run changes only the insertion style, so that each run
    // keeps its own size, style and colour instead of all taking the last run's.
    editor.SetFontInfo(first, 0x0F);
    editor.SetLineAdjust(layout.nLastAlignment);
    if (layout.bLineSpaceFixed) {
        editor.SetVSpaceMode(false);
        editor.SetVSpaceValue(layout.nLastLineSpace);
    }
    for (const Run& run : layout.runs) {
        const QString text = NormaliseRun(run.text, keepLineFeeds);
        if (text.isEmpty())
            continue;
        // Starting from the current insertion style keeps the attributes not set here; it must be
        // set back before InsertText for the run to take it.
        CTextStyle style = view->GetInsertStyle();
        style.SetFontName(family);
        style.SetFontSize(run.nSize);
        style.SetFontStyle(static_cast<short>(run.nStyle));
        style.SetColor(CMColorRef(QColor::fromRgb(run.nColour)));
        view->SetInsertStyle(style);
        // A carriage return ends a paragraph as a line feed does in the current layout.
        QString units = text;
        // Done here and not in NormaliseRun, so PlainText still returns carriage returns.
        units.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        editor.InsertText(units);
    }
    QByteArray converted;
    if (!editor.GetData(&converted))
        return false;
    *block = converted;
    return true;
}

// Copies the block record by record, replacing values only in style, size and colour records that
// exist; none are added. A negative style or size, or an invalid colour, keeps the stored value,
// and size 0 writes 10.
QByteArray Restyled(const QByteArray& block, int style, int size, const CMColorRef& colour)
{
    QByteArray out;
    Reader in(block);
    while (!in.AtEnd()) {
        quint8 tag = 0;
        in.Byte(&tag);
        const char* data = nullptr;
        qint16 h = 0;
        bool complete = true;
        const int recordStart = out.size();
        out.append(static_cast<char>(tag));
        switch (tag) {
        case 1:
        case 9:
            complete = in.Take(2, &data);
            if (complete)
                out.append(data, 2);
            break;
        case 2:
        case 7:
            complete = in.Take(4, &data);
            if (complete)
                out.append(data, 4);
            break;
        case 3:
            complete = in.Take(1, &data);
            if (complete)
                out.append(style >= 0 ? static_cast<char>(style) : *data);
            break;
        case 4:
            complete = in.Take(2, &data);
            if (complete && size >= 0)
                PutInt16(&out, static_cast<qint16>(size > 0 ? size : 10));
            else if (complete)
                out.append(data, 2);
            break;
        case 5:
            complete = in.Take(4, &data);
            if (complete && colour.isValid())
                PutInt32(&out, colour.rgb() & 0xFFFFFF);
            else if (complete)
                out.append(data, 4);
            break;
        case 6:
            complete = in.Int16(&h);
            if (!complete)
                break;
            PutInt16(&out, h);
            if (h >= 1) {
                complete = in.Take(h, &data);
                if (complete)
                    out.append(data, h);
            }
            break;
        default:
            break;
        }
        if (!complete) {
            // Takes back the tag and anything written after it, so the result ends on a whole
            // record; a cut run is dropped here, while Read keeps its bytes.
            out.truncate(recordStart);
            break;
        }
    }
    return out;
}

bool IsStoredBlock(const QByteArray& block)
{
    if (block.size() < 4)
        return false;
    // The layout is a 4-byte length, that many bytes, 4 more bytes, then the marker. With length 0
    // the marker starts at 8, so 16 bytes are needed. The 64-bit sum keeps a huge length from
    // wrapping, and the size test must precede the cast to int.
    const qint64 length = qFromBigEndian<qint32>(block.constData());
    const qint64 at = 4 + length + 4;
    return length >= 0 && at + 8 <= block.size() && block.mid(static_cast<int>(at), 8) == "VREDIT10";
}

} // namespace OldTextLayout
