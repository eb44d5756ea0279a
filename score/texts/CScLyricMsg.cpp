/*
 * Keeps a lyric syllable whose text is a packed block of styled runs. RunsOfBlock decodes the
 * block and BlockOfRuns encodes it; edits to the look decode, change the runs and encode again.
 * The new block goes through ChangeMember under its property id and then TextLayoutChanged, which
 * drops what was worked out from the old text. SetProperty puts a value back by the same id, and
 * ReadProperty and WriteProperties use the ids as stream tags. Blocks over kMaxBlockBytes are
 * refused by the setters, because the stream holds the length in a signed 16-bit number.
 */
#include "score/texts/CScLyricMsg.h"

#include "foundation/draw/CMFont.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/structure/TaggedValue.h"
#include "score/texts/CMTE_Property.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextEditView.h"

#include <QIODevice>

#include <algorithm>

namespace {

// The longest block whose length a stream carries (a signed 16-bit count).
constexpr int kMaxBlockBytes = 0x7FFF;

// Reads a signed 16-bit little-endian count and that many UTF-16 units from the block at *pAt; false when the
// block ends inside the count or the units (the position then stays at the block's end).
bool ReadBlockString(const QByteArray& block, int* pAt, QString* pText)
{
    const int at = *pAt;
    if (at + 2 > block.size()) {
        *pAt = block.size();
        // The caller's text is left untouched here, while a block that ends inside the units
        // leaves it empty.
        return false;
    }
    const qint16 count =
        static_cast<qint16>(static_cast<quint8>(block[at]) | (static_cast<quint8>(block[at + 1]) << 8));
    *pAt = at + 2;
    // Cleared once the count is known, so a count of 0 or less succeeds with an empty text and
    // uses up just the two count bytes.
    pText->clear();
    if (count <= 0)
        return true;
    if (*pAt + 2 * count > block.size()) {
        *pAt = block.size();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // Each unit is two bytes, low byte first: 41 00 gives "A".
        const int p = *pAt + 2 * i;
        pText->append(QChar(
            static_cast<ushort>(static_cast<quint8>(block[p]) | (static_cast<quint8>(block[p + 1]) << 8))));
    }
    *pAt += 2 * count;
    return true;
}

void AppendBlockString(QByteArray* block, const QString& text)
{
    // Only the low 16 bits of the count are written. A text too long for a signed count also makes
    // the block longer than kMaxBlockBytes, and the setters refuse to store that.
    block->append(static_cast<char>(text.size() & 0xFF));
    block->append(static_cast<char>((text.size() >> 8) & 0xFF));
    for (QChar c : text) {
        block->append(static_cast<char>(c.unicode() & 0xFF));
        block->append(static_cast<char>(c.unicode() >> 8));
    }
}

// The line-spacing argument of "VSpc": a mode (not 0: automatic) and a value.
struct LineSpacing
{
    // SetAttribute casts the sender's pointer to this struct, so the order and types of the fields
    // must match what the sender fills in.
    qint32 nMode;
    double fValue;
};

// The first stream version whose lone hyphens carry a word on.
constexpr unsigned short kFirstVersionWithHyphenRuns = 786;

} // namespace

QByteArray CScLyricMsg::BlockOfRuns(const QVector<Run>& runs)
{
    QByteArray block;
    for (const Run& run : runs) {
        AppendBlockString(&block, run.face);
        // The size goes high byte first, unlike the string counts: 12 is stored as 00 0C.
        // RunsOfBlock depends on this order.
        block.append(static_cast<char>((run.size >> 8) & 0xFF));
        block.append(static_cast<char>(run.size & 0xFF));
        block.append(static_cast<char>(run.style));
        // The packed colour in the byte order of a fresh run's black (0, 0, 0, 0xFF).
        const unsigned int packed = run.color.GetRGB();
        for (int shift = 0; shift <= 24; shift += 8)
            block.append(static_cast<char>((packed >> shift) & 0xFF));
        // An empty text is left out of the run altogether.
        if (!run.text.isEmpty())
            AppendBlockString(&block, run.text);
    }
    return block;
}

CScLyricMsg::CScLyricMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kLyric);
}

CScLyricMsg::~CScLyricMsg() = default;

void CScLyricMsg::TextLayoutChanged()
{
    // An empty rectangle stands for a text not measured yet, so an old extent is not used for the
    // new text.
    m_textRect = CMRect();
    // A word of another length or other syllables may be sung on other chords.
    m_bNoteListValid = false;
    // Only an existing view is rebuilt; a syllable that has none does not get one here.
    if (m_pTextView)
        RebuildTextView(true);
}

CMTE_Property CScLyricMsg::GetTextProperty() const
{
    CMTE_Property property;
    // The first run speaks for the whole syllable. Without runs the font fields keep their
    // defaults, an empty name and size 0, which "FtUp" in SetAttribute takes as unset.
    const QVector<Run> runs = GetRuns();
    if (!runs.isEmpty()) {
        const Run& first = runs.front();
        property.SetFontName(CMString(first.face));
        property.SetFontSize(first.size);
        property.SetFontStyle(first.style);
        property.SetColor(first.color);
    }
    property.SetHSpace(m_nHSpace);
    property.SetVSpaceMode(m_nVSpaceMode != 0);
    // The fraction is dropped: a spacing of 2.5 is reported as 2.
    property.SetVSpaceValue(static_cast<int>(m_fVSpace));
    return property;
}

void CScLyricMsg::SetVerse(short verse)
{
    if (verse == m_nVerse)
        return;
    ChangeMember<short>(this, kPropVerse, m_nVerse, verse);
}

void CScLyricMsg::SetBufferData(const unsigned char* block, int count)
{
    // A null block is accepted only with a count of 0, which empties the text.
    if (count < 0 || count > kMaxBlockBytes || (!block && count > 0))
        return;
    // This constructor copies the bytes, so the caller keeps its buffer and may free it
    // afterwards.
    QByteArray bytes(reinterpret_cast<const char*>(block), count);
    ChangeMember<QByteArray>(this, kPropTextBlock, m_textBlock, bytes);
    TextLayoutChanged();
}

void CScLyricMsg::SetText(const QString& text)
{
    if (text.isEmpty())
        return;
    // Run header: face, then size (2 bytes, big-endian), style (1) and colour (4).
    QByteArray block;
    int at = 0;
    QString face;
    // The first run's face and its seven header bytes are taken over as they are, so the new text
    // looks like the start of the old one and later runs disappear. A block too short to hold them
    // gets Verdana 12, plain and black.
    if (ReadBlockString(m_textBlock, &at, &face) && at + 7 <= m_textBlock.size()) {
        AppendBlockString(&block, face);
        block.append(m_textBlock.mid(at, 7));
    } else {
        AppendBlockString(&block, QStringLiteral("Verdana"));
        const char header[7] = {0, 12, 0, 0, 0, 0, static_cast<char>(0xFF)};
        block.append(header, 7);
    }
    AppendBlockString(&block, text);
    if (block.size() > kMaxBlockBytes)
        return;
    ChangeMember<QByteArray>(this, kPropTextBlock, m_textBlock, block);
    TextLayoutChanged();
}

void CScLyricMsg::SetVoice(unsigned char voice)
{
    ChangeMember<unsigned char>(this, kPropVoice, m_nVoice, voice);
}

void CScLyricMsg::SetSizePercent(short percent)
{
    // A percent below 1 is ignored and the present size stays.
    if (percent < 1)
        return;
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
}

void CScLyricMsg::SetTextRun(const QString& face, short size, unsigned char style, CMColorRef color,
                             const QString& text)
{
    if (text.isEmpty())
        return;
    Run run;
    run.face = face;
    run.size = size;
    run.style = style;
    run.color = color;
    run.text = text;
    // The whole block becomes this single run; unlike SetText, nothing of the earlier look is
    // kept.
    const QByteArray block = BlockOfRuns({run});
    if (block.size() > kMaxBlockBytes)
        return;
    ChangeMember<QByteArray>(this, kPropTextBlock, m_textBlock, block);
    TextLayoutChanged();
}

QVector<CScLyricMsg::Run> CScLyricMsg::RunsOfBlock(const QByteArray& block)
{
    QVector<Run> runs;
    // A field the block ends inside keeps the value of the run before; the first run starts from an empty
    // name in a "Calibri" of size 13, plain and black.
    Run previous;
    previous.size = 13;
    int at = 0;
    const auto byte = [&block](int i) { return static_cast<quint8>(block[i]); };
    // For the bytes 01 00 41 00, 00 0C, 01, 00 00 00 FF, 02 00 4C 00 61 00 the run has face "A",
    // size 12, style 1, black and text "La", and at goes 0, 4, 6, 7, 11, 17. Each pass consumes at
    // least a string count or jumps to the block's end, so the loop ends on damaged blocks too.
    while (at < block.size()) {
        Run run = previous;
        // Only the look is inherited from the run before, not its text.
        run.text.clear();
        QString face;
        // A face cut short keeps the inherited one, whereas a complete face of count 0 replaces it
        // and becomes Verdana below.
        if (ReadBlockString(block, &at, &face))
            run.face = face;
        // A run without a font name is measured and laid out in the face every reader gives it.
        if (run.face.isEmpty())
            run.face = QStringLiteral("Verdana");
        // The size is big-endian, the packed colour little-endian.
        if (at + 2 <= block.size())
            run.size = static_cast<short>((byte(at) << 8) | byte(at + 1));
        // The position moves on even when the size was cut short, but not past the end. The tests
        // for the later fields then fail as well, and those fields keep their inherited values.
        at = std::min(at + 2, static_cast<int>(block.size()));
        if (at + 1 <= block.size())
            run.style = byte(at);
        at = std::min(at + 1, static_cast<int>(block.size()));
        if (at + 4 <= block.size())
            run.color.SetRGB(byte(at) | (byte(at + 1) << 8) | (byte(at + 2) << 16) |
                             (static_cast<unsigned int>(byte(at + 3)) << 24));
        at = std::min(at + 4, static_cast<int>(block.size()));
        // A run at the block's end may leave its text out; a text the block cuts short is none.
        if (at < block.size() && !ReadBlockString(block, &at, &run.text))
            run.text.clear();
        runs.append(run);
        previous = run;
    }
    return runs;
}

QString CScLyricMsg::TextOfBlock(const QByteArray& block)
{
    QString text;
    // The runs are joined without a separator, since they divide the syllable by look and not by
    // word.
    for (const Run& run : RunsOfBlock(block))
        text += run.text;
    return text;
}

bool CScLyricMsg::HasText(const QByteArray& block)
{
    const QVector<Run> runs = RunsOfBlock(block);
    // One run with visible text is enough; a block without runs has none.
    return std::any_of(runs.begin(), runs.end(), [](const Run& run) { return IsVisibleText(run.text); });
}

void CScLyricMsg::SetPlainText(const QString& text)
{
    // SetText ignores an empty text too; testing here first avoids invalidating for nothing.
    if (text.isEmpty())
        return;
    // Invalidated before and after the change, because the old and the new text may cover
    // different areas.
    Invalidate();
    SetText(text);
    Invalidate();
}

void CScLyricMsg::SetRunsFont(const QString& face, short size, unsigned char style, const CMColorRef& color)
{
    QVector<Run> runs = GetRuns();
    if (runs.isEmpty())
        return;
    for (Run& run : runs) {
        run.face = face;
        run.size = size;
        run.style = style;
        run.color = color;
    }
    const QByteArray block = BlockOfRuns(runs);
    // An identical block returns before ChangeMember, so setting the font the runs already have
    // records no change and causes no repaint.
    if (block.size() > kMaxBlockBytes || block == m_textBlock)
        return;
    Invalidate();
    ChangeMember<QByteArray>(this, kPropTextBlock, m_textBlock, block);
    TextLayoutChanged();
    Invalidate();
}

void CScLyricMsg::MergeTextKeepStyle(const QByteArray& block)
{
    if (IsSameText(block))
        return;
    const QVector<Run> own = GetRuns();
    QVector<Run> merged = RunsOfBlock(block);
    if (!own.isEmpty()) {
        for (int i = 0; i < merged.size(); ++i) {
            // Runs are paired by index, and those beyond the syllable's own take its last look:
            // with 2 own runs and 3 new ones, the looks used are 0, 1, 1.
            const Run& style = own[std::min(i, static_cast<int>(own.size()) - 1)];
            merged[i].face = style.face;
            merged[i].size = style.size;
            merged[i].style = style.style;
            merged[i].color = style.color;
        }
    }
    // Without runs of its own the syllable has no look to keep, so the given block is stored with
    // its own styles.
    const QByteArray result = own.isEmpty() ? block : BlockOfRuns(merged);
    if (result.size() > kMaxBlockBytes)
        return;
    Invalidate();
    ChangeMember<QByteArray>(this, kPropTextBlock, m_textBlock, result);
    TextLayoutChanged();
    Invalidate();
}

void CScLyricMsg::CompleteAction(int code, void* data)
{
    // The pointer must have been passed as a CScObject. Null or an object of another class gives a
    // null edited, which the two cases that use it ignore.
    auto* edited = qobject_cast<CScLyricMsg*>(static_cast<CScObject*>(data));
    switch (code) {
    case MakeActionCode("MOFS"):
        if (edited && edited != this)
            MergeTextKeepStyle(edited->GetTextBlock());
        return;
    case MakeActionCode("OSel"):
        Invalidate();
        SetOlded(false);
        if (CScScore* score = GetScore(); score && score->GetSelect())
            score->GetSelect()->AddSelectObject(this, true);
        Invalidate();
        return;
    case MakeActionCode("MgMv"):
        // The lyric editor deleted an emptied syllable: its copies go with it, and nothing else does.
        if (edited && edited != this && edited->IsDeleted() && !IsDeleted()) {
            Invalidate();
            // Taken out of the selection before the deletion, so that the selection does not go on
            // holding a deleted syllable.
            if (CScScore* score = GetScore(); score && score->GetSelect())
                score->GetSelect()->RemoveSelectObject(this, false);
            Delete(true);
        }
        return;
    default:
        return;
    }
}

bool CScLyricMsg::ReadObject(QIODevice* device, int length, void* context)
{
    if (!CScObject::ReadObject(device, length, context))
        return false;
    auto* stream = static_cast<CScStreamContext*>(context);
    // Streams older than version 786 mark the syllable as olded; without a context the version is
    // unknown and the flag stays as read.
    if (stream && stream->nVersion < kFirstVersionWithHyphenRuns)
        SetFlag(kFlagOlded, true, false);
    SetUnDrawed(false);
    return true;
}

QString CScLyricMsg::GetText() const
{
    return TextOfBlock(m_textBlock);
}

QByteArray CScLyricMsg::RecolorRuns(const CMColorRef& color) const
{
    QVector<Run> runs = GetRuns();
    for (Run& run : runs)
        run.color = color;
    // The result is a new block; the syllable's own text block is not touched until a caller
    // stores it.
    return BlockOfRuns(runs);
}

int CScLyricMsg::SetAttribute(int code, int value, void* data)
{
    // The runs are decoded once into a local copy. The font cases change that copy, and nothing
    // reaches the syllable until storeRuns encodes it.
    QVector<Run> runs = GetRuns();
    const auto storeRuns = [&] {
        const QByteArray block = BlockOfRuns(runs);
        // A syllable without runs has nothing to style, and a block that grew too long, for
        // example through a longer face name, is dropped and the old one kept.
        if (runs.isEmpty() || block.size() > kMaxBlockBytes)
            return;
        Invalidate();
        ChangeMember<QByteArray>(this, kPropTextBlock, m_textBlock, block);
        TextLayoutChanged();
        Invalidate();
    };
    // Reads through data without a test, so each case must rule out null before calling it.
    const auto number = [data] { return *static_cast<const int*>(data); };
    // A value of -1 is a panel's "leave as it is" for the font commands.
    const bool keep = value == -1;
    switch (code) {
    case MakeActionCode("FtNm"):
        if (!data || keep)
            return 0;
        for (Run& run : runs)
            run.face = *static_cast<const CMString*>(data);
        storeRuns();
        return 0;
    case MakeActionCode("FtSz"):
        // The upper limit is the largest value the run's short size can hold.
        if (!data || keep || number() < 1 || number() > 0x7FFF)
            return 0;
        for (Run& run : runs)
            run.size = static_cast<short>(number());
        storeRuns();
        return 0;
    case MakeActionCode("FtSt"):
        if (!data || keep)
            return 0;
        // This command passes a single style byte, not an int, so number() must not be used here.
        for (Run& run : runs)
            run.style = *static_cast<const unsigned char*>(data);
        storeRuns();
        return 0;
    case MakeActionCode("SetC"):
        if (!data)
            return 0;
        SetColor(*static_cast<const CMColorRef*>(data), true);
        // The runs take the colour GetColor returns after SetColor, so that the block and the
        // object's colour agree. They are decoded again because storeRuns encodes the local runs.
        runs = RunsOfBlock(RecolorRuns(GetColor()));
        storeRuns();
        return 0;
    case MakeActionCode("FtUp"): {
        if (!data || value == -1)
            return 0;
        const auto* property = static_cast<const CMTE_Property*>(data);
        for (Run& run : runs) {
            // An empty name or a size of 0 leaves the run's own value, so a property can restyle
            // the text without naming a font. Style and colour have no such unset value and are
            // taken over each time.
            if (!property->GetFontName().isEmpty())
                run.face = property->GetFontName();
            if (property->GetFontSize() > 0)
                run.size = static_cast<short>(std::min(property->GetFontSize(), 0x7FFF));
            run.style = static_cast<unsigned char>(property->GetFontStyle());
            run.color = property->GetColor();
        }
        storeRuns();
        ChangeMember<short>(this, kPropHSpace, m_nHSpace, static_cast<short>(property->GetHSpace()));
        ChangeMember<float>(this, kPropVSpace, m_fVSpace, static_cast<float>(property->GetVSpaceValue()));
        ChangeMember<unsigned char>(this, kPropVSpaceMode, m_nVSpaceMode, property->GetVSpaceMode() ? 1 : 0);
        // Needed although storeRuns did the same: that call came before the spacing changed, and
        // it is skipped when the block is not stored.
        TextLayoutChanged();
        Invalidate();
        return 0;
    }
    case MakeActionCode("LyDs"): {
        CScScore* score = GetScore();
        CScScoreHeadFont* fonts = score ? score->GetHeadFont() : nullptr;
        // Without a score or its head fonts there is no default to return to, and the syllable
        // stays as it is.
        if (!fonts)
            return 0;
        const CMFont* font = fonts->GetFontLyric();
        const CMColorRef color = fonts->GetColorLyric();
        SetColor(color, true);
        // SetRunsFont decodes and stores the block itself, so the local runs are not used in this
        // case.
        SetRunsFont(font->GetFaceName(), static_cast<short>(font->GetSize()),
                    static_cast<unsigned char>(font->GetStyle()), color);
        return 0;
    }
    case MakeActionCode("HSpc"):
        if (!data)
            return 0;
        ChangeMember<short>(this, kPropHSpace, m_nHSpace, static_cast<short>(number()));
        TextLayoutChanged();
        Invalidate();
        return 0;
    case MakeActionCode("VSpc"): {
        if (!data)
            return 0;
        const auto* spacing = static_cast<const LineSpacing*>(data);
        // A mode other than 0 is stored as 1, so the member holds only 0 or 1 here.
        ChangeMember<unsigned char>(this, kPropVSpaceMode, m_nVSpaceMode, spacing->nMode != 0 ? 1 : 0);
        ChangeMember<float>(this, kPropVSpace, m_fVSpace, static_cast<float>(spacing->fValue));
        TextLayoutChanged();
        Invalidate();
        return 0;
    }
    case MakeActionCode("SymZ"):
        if (!data)
            return 0;
        // SetSizePercent does not invalidate, so the areas before and after the resize are both
        // marked here.
        Invalidate();
        SetSizePercent(static_cast<short>(number()));
        Invalidate();
        return 0;
    case MakeActionCode("OffX"): {
        CScScore* score = GetScore();
        if (!score)
            return 0;
        // A part score's syllable is sung where the main score's is: it only leans away from its time.
        if (score->IsPartScore()) {
            if (data) {
                const int step = static_cast<const CScMoveRequest*>(data)->nStep;
                Invalidate();
                // The step adds to the present offset: 3 with a step of -5 gives -2.
                SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + step));
                Invalidate();
            }
            return 0;
        }
        // Moved along its verse line, the syllable is made again in the bar and at the time it reaches.
        Invalidate();
        RelocateByStep(data, true, false);
        return 0;
    }
    case MakeActionCode("ChSS"): {
        // The number packs the old and the new size as from * 1000 + to: 7005 means from 7 to 5.
        // Below 1000 from would be 0, and the scaling divides by it.
        if (!data || number() < 1000)
            return 0;
        const int from = number() / 1000;
        const int to = number() % 1000;
        for (Run& run : runs)
            run.size = static_cast<short>(std::max(1, run.size * to / from));
        storeRuns();
        // The offsets scale with the text and round towards zero: -10 from 7 to 5 gives -50 / 7 =
        // -7.
        SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() * to / from));
        SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() * to / from));
        return 0;
    }
    default:
        break;
    }
    return CScObject::SetAttribute(code, value, data);
}

void CScLyricMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    // A source of another class fills only the base part and leaves the syllable's own fields
    // alone.
    if (auto* source = qobject_cast<CScLyricMsg*>(other)) {
        m_nVerse = source->m_nVerse;
        m_textBlock = source->m_textBlock;
        m_nVoice = source->m_nVoice;
        m_nHSpace = source->m_nHSpace;
        m_fVSpace = source->m_fVSpace;
        m_nVSpaceMode = source->m_nVSpaceMode;
        m_nSizePercent = source->m_nSizePercent;
        m_nLyricType = source->m_nLyricType;
        m_nBarNumberLift = source->m_nBarNumberLift;
        m_textRect = source->m_textRect;
        // The view and the chords sung on are the copy's own, made when it is first painted.
        m_pTextView.reset();
        m_bNoteListValid = false;
    }
    // A copy is drawn whatever its source was while an editor stood over it.
    SetUnDrawed(false);
}

void CScLyricMsg::SetProperty(int id, const void* value)
{
    // The value is read as the exact type of the member, so it must point to the type the matching
    // ChangeMember call uses for that id.
    switch (id) {
    case kPropVerse:
        m_nVerse = *static_cast<const short*>(value);
        return;
    case kPropTextBlock:
        m_textBlock = *static_cast<const QByteArray*>(value);
        // A value can arrive here without passing a setter, so the layout has to be dropped here
        // as well.
        TextLayoutChanged();
        return;
    case kPropVoice:
        m_nVoice = *static_cast<const unsigned char*>(value);
        return;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        return;
    case kPropHSpace:
        m_nHSpace = *static_cast<const short*>(value);
        TextLayoutChanged();
        return;
    case kPropVSpace:
        m_fVSpace = *static_cast<const float*>(value);
        TextLayoutChanged();
        return;
    case kPropVSpaceMode:
        m_nVSpaceMode = *static_cast<const unsigned char*>(value);
        TextLayoutChanged();
        return;
    case kPropLyricType:
        m_nLyricType = *static_cast<const unsigned char*>(value);
        // The type affects the notes the syllable is sung on and not its measured extent, so the
        // layout stays.
        m_bNoteListValid = false;
        return;
    default:
        break;
    }
    // The syllable's own ids have returned by now, so what follows runs only for ids left to the
    // base class.
    CScObject::SetProperty(id, value);
    // An undo or redo that puts the syllable elsewhere shows it, also where an editor hid it before.
    SetUnDrawed(false);
}

bool CScLyricMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // Where char is signed, a tag above 0x7F would be negative and match none of the positive ids;
    // the cast prevents that.
    switch (static_cast<unsigned char>(tag)) {
    case kPropVerse: {
        quint8 verse = 0;
        if (!ScStreamReadValue<quint8>(device, &verse))
            return false;
        // The stream holds the verse in one byte, so values from 0 to 255 survive writing and
        // reading.
        m_nVerse = verse;
        return true;
    }
    case kPropVoice:
        return ScStreamReadValue<quint8>(device, &m_nVoice);
    case kPropTextBlock: {
        qint16 length = 0;
        // The length is checked against the bytes left before reading, so a damaged count fails
        // here and leaves the old block in place.
        if (!ScStreamReadValue<qint16>(device, &length) || length < 0 || length > ScStreamBytesLeft(device))
            return false;
        m_textBlock = device->read(length);
        return m_textBlock.size() == length;
    }
    case kPropHSpace:
        return ScStreamReadValue<qint16>(device, &m_nHSpace);
    case kPropVSpace:
        return ScStreamReadValue<float>(device, &m_fVSpace);
    case kPropVSpaceMode:
        return ScStreamReadValue<quint8>(device, &m_nVSpaceMode);
    case kPropSizePercent:
        if (!ScStreamReadValue<qint16>(device, &m_nSizePercent))
            return false;
        // A negative percent reads as full size; 0 is kept as it is.
        if (m_nSizePercent < 0)
            m_nSizePercent = 100;
        return true;
    case kPropLyricType:
        return ScStreamReadValue<quint8>(device, &m_nLyricType);
    default:
        break;
    }
    return CScObject::ReadProperty(device, tag, context);
}

bool CScLyricMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // Verse and voice are left out when 0. ReadProperty does not touch a field whose tag is
    // absent, so the receiving object must start with 0 in both.
    if ((m_nVerse != 0 && !Write<quint8>(device, kPropVerse, static_cast<quint8>(m_nVerse))) ||
        (m_nVoice != 0 && !Write<quint8>(device, kPropVoice, m_nVoice)))
        return false;
    // The text block is written even when empty, with length 0. The limit keeps the length within
    // its signed 16 bits, and the same number of bytes follows.
    const qint16 length = static_cast<qint16>(qMin(m_textBlock.size(), kMaxBlockBytes));
    if (!Write<qint16>(device, kPropTextBlock, length) ||
        device->write(m_textBlock.constData(), length) != length)
        return false;
    if (!Write<qint16>(device, kPropHSpace, m_nHSpace) || !Write<float>(device, kPropVSpace, m_fVSpace) ||
        !Write<quint8>(device, kPropVSpaceMode, m_nVSpaceMode) ||
        !Write<qint16>(device, kPropSizePercent, m_nSizePercent) ||
        !Write<quint8>(device, kPropLyricType, m_nLyricType))
        return false;
    return CScObject::WriteProperties(device, context);
}
