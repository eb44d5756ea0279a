/*
 * Turns an element tree into MusicXML text. Sorting and writing are separate steps:
 * SortIntoSchemaOrder moves the children within the tree itself, while the writing takes the tree
 * as it stands, so a caller who wants schema order sorts first. The sort takes its ranks from a
 * table built once from the lists in Orders(). ToBytes and WriteFile both go through
 * WriteDocument, which walks the tree recursively into one TextOut and learns of a failed device
 * from that object's last Flush.
 */
#include "musicxml/tree/MxWriter.h"

#include "musicxml/tree/MxElement.h"

#include <QBuffer>
#include <QSaveFile>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace MxWriter {

namespace {

using namespace MxKind;

// One parent kind with its child kinds in the wanted order; a child's position in the list becomes
// its rank.
struct ChildOrder
{
    int parent;
    std::vector<int> children;
};

// The sequences of the schema for the elements the export fills; a kind outside its parent's list goes last.
const std::vector<ChildOrder>& Orders()
{
    // The order of the rows does not matter, only the order inside each list. For kPitch the ranks
    // are kStep 0, kAlter 1 and kOctave 2, and a kind that is not listed gets 3.
    static const std::vector<ChildOrder> orders = {
        {kScorePartwise,
         {kWork, kMovementNumber, kMovementTitle, kIdentification, kDefaults, kCredit, kPartList, kPart}},
        {kWork, {kWorkNumber, kWorkTitle}},
        {kIdentification, {kCreator, kRights, kEncoding}},
        {kEncoding, {kSoftware, kEncodingDate}},
        {kDefaults, {kScaling, kPageLayout, kSystemLayout, kStaffLayout, kMusicFont, kWordFont, kLyricFont}},
        {kScaling, {kMillimeters, kTenths}},
        {kPageLayout, {kPageHeight, kPageWidth, kPageMargins}},
        {kPageMargins, {kLeftMargin, kRightMargin, kTopMargin, kBottomMargin}},
        {kScorePart,
         {kPartName, kPartNameDisplay, kPartAbbreviation, kPartAbbreviationDisplay, kScoreInstrument,
          kMidiInstrument}},
        {kScoreInstrument, {kInstrumentName, kInstrumentSound}},
        {kMidiInstrument, {kMidiChannel, kMidiProgram, kMidiUnpitched, kVolume, kPan}},
        {kPartGroup, {kGroupName, kGroupAbbreviation, kGroupSymbol, kGroupBarline}},
        {kAttributes, {kDivisions, kKey, kTime, kStaves, kClef, kStaffDetails, kTranspose, kMeasureStyle}},
        {kKey, {kCancel, kFifths, kMode}},
        {kTranspose, {kDiatonic, kChromatic, kOctaveChange, kDouble}},
        {kClef, {kSign, kLine, kClefOctaveChange}},
        {kBarline, {kBarStyle, kSegno, kCoda, kFermata, kEnding, kRepeat}},
        {kDirection, {kDirectionType, kOffset, kVoice, kStaff, kSound}},
        {kNote, {kGrace, kCue,        kChord, kPitch, kUnpitched, kRest,       kDuration,
                 kTie,   kInstrument, kVoice, kType,  kDot,       kAccidental, kTimeModification,
                 kStem,  kNotehead,   kStaff, kBeam,  kNotations, kLyric}},
        {kPitch, {kStep, kAlter, kOctave}},
        {kTimeModification, {kActualNotes, kNormalNotes, kNormalType, kNormalDot}},
        {kLyric, {kSyllabic, kText, kExtend, kEndLine, kEndParagraph}},
        {kHarmony, {kRoot, kKind, kBass, kDegree, kFrame, kOffset, kStaff}},
        {kPrint, {kSystemLayout, kStaffLayout}},
        {kSystemLayout, {kSystemMargins, kSystemDistance, kTopSystemDistance}},
        {kSystemMargins, {kLeftMargin, kRightMargin}},
        {kCredit, {kCreditType, kCreditImage, kCreditWords}},
    };
    return orders;
}

// The rank of every child kind under every parent kind, looked up once per comparison.
struct RankTable
{
    // A rank has to fit one byte, so a list must stay below 256 entries; the longest here, for
    // kNote, has 20.
    unsigned char rank[kKindCount][kKindCount] = {};
    // Stays false for a parent without a list, whose children SortBelow then leaves in the order
    // they were added.
    bool sorted[kKindCount] = {};
    RankTable()
    {
        for (const ChildOrder& order : Orders()) {
            sorted[order.parent] = true;
            // The whole row is first filled with the rank after the last entry, then the listed
            // kinds overwrite theirs. The other way round the fill would erase them.
            for (int child = 0; child < kKindCount; ++child)
                rank[order.parent][child] = static_cast<unsigned char>(order.children.size());
            for (size_t i = 0; i < order.children.size(); ++i)
                rank[order.parent][order.children[i]] = static_cast<unsigned char>(i);
        }
    }
};

const RankTable& Ranks()
{
    // Built on the first call and shared from then on; the language makes this first construction
    // happen once even when threads meet here.
    static const RankTable table;
    return table;
}

// Kinds outside the table get rank 0, so the lookup cannot leave the array.
int RankOf(int parent, int child)
{
    if (parent < 0 || parent >= kKindCount || child < 0 || child >= kKindCount)
        return 0;
    return Ranks().rank[parent][child];
}

// Sorts this element's own children and then goes into each of them, so the call depth equals the
// depth of the tree.
void SortBelow(MxElement& element)
{
    if (element.GetKind() < kKindCount && Ranks().sorted[element.GetKind()] && element.GetChildren().size() > 1)
        element.StableSortChildren(&RankOf);
    for (const auto& child : element.GetChildren())
        SortBelow(*child);
}

// The document's text, UTF-8 and escaped, gathered into one buffer that goes to the device in large
// pieces: a device pays for every write, and a large score is millions of small pieces.
class TextOut
{
public:
    // The chunk gets its full size at once, and Put then stores by index without growing it.
    explicit TextOut(QIODevice* device) : m_device(device), m_chunk(kChunkBytes) {}

    void Put(char c)
    {
        // A full chunk is sent before the next byte is stored, which keeps m_filled within the
        // chunk.
        if (m_filled == kChunkBytes)
            Flush();
        m_chunk[m_filled++] = c;
    }
    void Put(const char* text)
    {
        for (; *text; ++text)
            Put(*text);
    }
    void Indent(int depth)
    {
        for (int i = 0; i < 2 * depth; ++i)
            Put(' ');
    }
    // An attribute value also keeps its quotes and its line breaks and tabs, which a reader would otherwise
    // turn into spaces.
    void PutEscaped(const QString& text, bool attribute)
    {
        const ushort* u = text.utf16();
        const int size = text.size();
        for (int i = 0; i < size; ++i) {
            const ushort c = u[i];
            if (c < 0x80) {
                // A carriage return is escaped in plain text too, because an XML reader turns a
                // literal one into a line feed.
                switch (c) {
                case '&': Put("&amp;"); break;
                case '<': Put("&lt;"); break;
                case '>': Put("&gt;"); break;
                case '"': attribute ? Put("&quot;") : Put('"'); break;
                case '\n': attribute ? Put("&#10;") : Put('\n'); break;
                case '\r': Put("&#13;"); break;
                case '\t': attribute ? Put("&#9;") : Put('\t'); break;
                default: Put(static_cast<char>(c)); break;
                }
            } else if (c < 0x800) {
                // Two bytes, for U+0080 to U+07FF: U+00E9 becomes C3 A9.
                Put(static_cast<char>(0xC0 | (c >> 6)));
                Put(static_cast<char>(0x80 | (c & 0x3F)));
            } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < size && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
                // The two halves of a surrogate pair carry ten bits each above 0x10000: D834 DD1E
                // gives U+1D11E, written as F0 9D 84 9E.
                const uint code = 0x10000 + ((static_cast<uint>(c) - 0xD800) << 10) + (u[i + 1] - 0xDC00);
                // The low half is used up with the high one; without this step it would be met
                // again as a lone half.
                ++i;
                Put(static_cast<char>(0xF0 | (code >> 18)));
                Put(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
                Put(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                Put(static_cast<char>(0x80 | (code & 0x3F)));
            } else {
                // A lone surrogate half cannot be spelled in UTF-8: the replacement character stands for it.
                const uint code = (c >= 0xD800 && c < 0xE000) ? 0xFFFD : c;
                Put(static_cast<char>(0xE0 | (code >> 12)));
                Put(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                Put(static_cast<char>(0x80 | (code & 0x3F)));
            }
        }
    }
    bool Flush()
    {
        // A short write counts as a failure. After one nothing more goes to the device, but the
        // chunk is still emptied, so the Put calls that follow carry on harmlessly until the
        // caller sees the result.
        if (!m_failed && m_filled > 0 && m_device->write(m_chunk.data(), m_filled) != m_filled)
            m_failed = true;
        m_filled = 0;
        return !m_failed;
    }

private:
    static constexpr qint64 kChunkBytes = 1 << 18;
    QIODevice* m_device;
    std::vector<char> m_chunk;
    qint64 m_filled = 0;
    bool m_failed = false;
};

// Writes one element and everything under it. The text comes before the children, and an element
// whose kind has no name is left out together with its subtree.
void WriteElement(TextOut& out, const MxElement& element, int depth)
{
    const char* name = NameOf(element.GetKind());
    // A kind without a name was never written by the program; it cannot be spelled.
    if (!*name)
        return;
    out.Indent(depth);
    out.Put('<');
    out.Put(name);
    for (const auto& attribute : element.GetAttributes()) {
        out.Put(' ');
        out.PutEscaped(attribute.first, true);
        out.Put("=\"");
        out.PutEscaped(attribute.second, true);
        out.Put('"');
    }
    const bool children = !element.GetChildren().empty();
    if (!children && element.GetText().isEmpty()) {
        out.Put("/>\n");
        return;
    }
    out.Put('>');
    out.PutEscaped(element.GetText(), false);
    if (children) {
        out.Put('\n');
        for (const auto& child : element.GetChildren())
            WriteElement(out, *child, depth + 1);
        // Only an element with children gets its end tag on a line of its own. After plain text
        // the end tag follows directly, since added white space would become part of the text.
        out.Indent(depth);
    }
    out.Put("</");
    out.Put(name);
    out.Put(">\n");
}

} // namespace

void SortIntoSchemaOrder(MxElement& root)
{
    SortBelow(root);
}

// The document into a device open for writing; false when the device fails.
bool WriteDocument(const MxElement& root, QIODevice* device)
{
    TextOut out(device);
    out.Put("<?xml version=\"1.0\" standalone=\"no\"?>\n");
    WriteElement(out, root, 0);
    // The last partial chunk leaves only here, as TextOut has no destructor that would flush it.
    return out.Flush();
}

QByteArray ToBytes(const MxElement& root)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteDocument(root, &buffer);
    buffer.close();
    return bytes;
}

bool WriteFile(const MxElement& root, const QString& path, QString* reason)
{
    // Streamed into the file beside the target, which replaces the target only once it is complete.
    QSaveFile file(path);
    // The order of the tests matters: commit, which replaces the target, is reached only after the
    // whole document was written. The reason is taken before the writing is cancelled.
    if (!file.open(QIODevice::WriteOnly) || !WriteDocument(root, &file) || !file.commit()) {
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace MxWriter
