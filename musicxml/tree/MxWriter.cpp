#include "musicxml/tree/MxWriter.h"

#include "musicxml/tree/MxElement.h"

#include <QBuffer>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <initializer_list>
#include <vector>

namespace MxWriter {

namespace {

using namespace MxKind;

struct ChildOrder
{
    int parent;
    std::vector<int> children;
};

// The sequences of the schema for the elements the export fills; a kind outside its parent's list goes last.
const std::vector<ChildOrder>& Orders()
{
    static const std::vector<ChildOrder> orders = {
        {kScorePartwise, {kWork, kMovementNumber, kMovementTitle, kIdentification, kDefaults, kCredit, kPartList, kPart}},
        {kWork, {kWorkNumber, kWorkTitle}},
        {kIdentification, {kCreator, kRights, kEncoding}},
        {kEncoding, {kSoftware, kEncodingDate}},
        {kDefaults, {kScaling, kPageLayout, kSystemLayout, kStaffLayout, kMusicFont, kWordFont, kLyricFont}},
        {kScaling, {kMillimeters, kTenths}},
        {kPageLayout, {kPageHeight, kPageWidth, kPageMargins}},
        {kPageMargins, {kLeftMargin, kRightMargin, kTopMargin, kBottomMargin}},
        {kScorePart, {kPartName, kPartAbbreviation, kScoreInstrument, kMidiInstrument}},
        {kScoreInstrument, {kInstrumentName}},
        {kMidiInstrument, {kMidiChannel, kMidiProgram, kMidiUnpitched, kVolume, kPan}},
        {kPartGroup, {kGroupName, kGroupSymbol, kGroupBarline}},
        {kAttributes, {kDivisions, kKey, kTime, kStaves, kClef, kStaffDetails, kTranspose, kMeasureStyle}},
        {kKey, {kCancel, kFifths, kMode}},
        {kTranspose, {kDiatonic, kChromatic, kOctaveChange, kDouble}},
        {kClef, {kSign, kLine, kClefOctaveChange}},
        {kBarline, {kBarStyle, kSegno, kCoda, kFermata, kEnding, kRepeat}},
        {kDirection, {kDirectionType, kOffset, kVoice, kStaff, kSound}},
        {kNote, {kGrace, kCue, kChord, kPitch, kUnpitched, kRest, kDuration, kTie, kVoice, kType, kDot, kAccidental,
                 kTimeModification, kStem, kNotehead, kStaff, kBeam, kNotations, kLyric}},
        {kPitch, {kStep, kAlter, kOctave}},
        {kTimeModification, {kActualNotes, kNormalNotes, kNormalType, kNormalDot}},
        {kLyric, {kSyllabic, kText, kExtend, kEndLine, kEndParagraph}},
        {kHarmony, {kRoot, kKind, kBass, kDegree, kFrame, kOffset, kStaff}},
        {kPrint, {kSystemLayout, kStaffLayout}},
        {kCredit, {kCreditType, kCreditImage, kCreditWords}},
    };
    return orders;
}

// The rank of every child kind under every parent kind, looked up once per comparison.
struct RankTable
{
    unsigned char rank[kKindCount][kKindCount] = {};
    bool sorted[kKindCount] = {};
    RankTable()
    {
        for (const ChildOrder& order : Orders()) {
            sorted[order.parent] = true;
            for (int child = 0; child < kKindCount; ++child)
                rank[order.parent][child] = static_cast<unsigned char>(order.children.size());
            for (size_t i = 0; i < order.children.size(); ++i)
                rank[order.parent][order.children[i]] = static_cast<unsigned char>(i);
        }
    }
};

const RankTable& Ranks()
{
    static const RankTable table;
    return table;
}

int RankOf(int parent, int child)
{
    if (parent < 0 || parent >= kKindCount || child < 0 || child >= kKindCount)
        return 0;
    return Ranks().rank[parent][child];
}

void SortBelow(MxElement& element)
{
    if (element.GetKind() < kKindCount && Ranks().sorted[element.GetKind()] && element.GetChildren().size() > 1)
        element.StableSortChildren(&RankOf);
    for (const auto& child : element.GetChildren())
        SortBelow(*child);
}

void WriteElement(QXmlStreamWriter& writer, const MxElement& element)
{
    const char* name = NameOf(element.GetKind());
    // A kind without a name was never written by the program; it cannot be spelled.
    if (!*name)
        return;
    writer.writeStartElement(QLatin1String(name));
    for (const auto& attribute : element.GetAttributes())
        writer.writeAttribute(attribute.first, attribute.second);
    if (!element.GetText().isEmpty())
        writer.writeCharacters(element.GetText());
    for (const auto& child : element.GetChildren())
        WriteElement(writer, *child);
    writer.writeEndElement();
}

// Gathers the writer's many small writes (a token each) and hands them to the file in large pieces: a file
// device pays for every write, which for a large score cost more than the writing itself.
class ChunkedOutput : public QIODevice
{
public:
    explicit ChunkedOutput(QIODevice* target) : m_target(target) { m_chunk.reserve(kChunkBytes); }
    bool Flush()
    {
        if (!m_failed && !m_chunk.isEmpty() && m_target->write(m_chunk) != m_chunk.size())
            m_failed = true;
        m_chunk.clear();
        return !m_failed;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failed)
            return -1;
        m_chunk.append(data, static_cast<int>(size));
        if (m_chunk.size() >= kChunkBytes && !Flush())
            return -1;
        return size;
    }

private:
    static constexpr int kChunkBytes = 1 << 18;
    QIODevice* m_target;
    QByteArray m_chunk;
    bool m_failed = false;
};

} // namespace

void SortIntoSchemaOrder(MxElement& root)
{
    SortBelow(root);
}

// The document into a device open for writing; false when the device fails.
bool WriteDocument(const MxElement& root, QIODevice* device)
{
    if (device->write("<?xml version=\"1.0\" standalone=\"no\"?>\n") < 0)
        return false;
    QXmlStreamWriter writer(device);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    WriteElement(writer, root);
    writer.writeEndDocument();
    return !writer.hasError();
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
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        ChunkedOutput output(&file);
        output.open(QIODevice::WriteOnly);
        written = WriteDocument(root, &output) && output.Flush();
    }
    if (!written || !file.commit()) {
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace MxWriter
