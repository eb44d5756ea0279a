#include "musicxml/tree/MxWriter.h"

#include "musicxml/tree/MxElement.h"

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
        {kDirection, {kDirectionType, kStaff, kSound}},
        {kNote, {kGrace, kCue, kChord, kPitch, kUnpitched, kRest, kDuration, kTie, kVoice, kType, kDot, kAccidental,
                 kTimeModification, kStem, kNotehead, kStaff, kBeam, kNotations, kLyric}},
        {kPitch, {kStep, kAlter, kOctave}},
        {kTimeModification, {kActualNotes, kNormalNotes, kNormalType, kNormalDot}},
        {kLyric, {kSyllabic, kText, kExtend}},
        {kHarmony, {kRoot, kKind, kBass, kDegree}},
        {kPrint, {kSystemLayout, kStaffLayout}},
    };
    return orders;
}

int RankOf(int parent, int child)
{
    for (const ChildOrder& order : Orders()) {
        if (order.parent != parent)
            continue;
        for (size_t i = 0; i < order.children.size(); ++i) {
            if (order.children[i] == child)
                return static_cast<int>(i);
        }
        return static_cast<int>(order.children.size());
    }
    return 0;
}

void SortBelow(MxElement& element)
{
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

} // namespace

void SortIntoSchemaOrder(MxElement& root)
{
    SortBelow(root);
}

QByteArray ToBytes(const MxElement& root)
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    WriteElement(writer, root);
    writer.writeEndDocument();
    return QByteArray("<?xml version=\"1.0\" standalone=\"no\"?>\n") + body;
}

bool WriteFile(const MxElement& root, const QString& path, QString* reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    const QByteArray bytes = ToBytes(root);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace MxWriter
