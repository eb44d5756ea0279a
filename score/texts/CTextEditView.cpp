// The document of the text view: its arrays of style nodes and paragraphs, their repairs, the stored block
// and the text properties.

#include "score/texts/CTextEditView.h"

#include "foundation/draw/CMDC.h"
#include "score/texts/CTextUndoManager.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// Keeps a rich text as parallel arrays, one style node per code unit and one record per paragraph
// end, and turns them into a stored block and back. Loading clears the document, checks and copies
// the block, evens out the arrays and then lays the text out; saving walks the same arrays and
// merges equal neighbouring styles into runs. The property setters change nodes and paragraphs in
// memory and then refresh the layout or the display. The static functions for stored blocks do
// their work in a temporary view, so they share no document state with an editor on screen.
constexpr int kRunBytes = 440;
constexpr int kHeaderBytes = 40;
constexpr int kParagBytes = 8;
constexpr int kSummaryBytes = 448;
// At four bytes each the name takes 400 bytes. It therefore ends exactly at 440 in a run record,
// where it starts at 40, and at 436 in the summary, where it starts at 36 and the paragraph fields
// follow.
constexpr int kFontNameCodePoints = 100;
const char kMagic[8] = {'V', 'R', 'E', 'D', 'I', 'T', '1', '0'};

// Keeps the low 16 bits only. A value above 32767 comes back negative through GetLE16 and must be
// read as unsigned to survive.
void PutLE16(char* at, int value)
{
    qToLittleEndian<qint16>(static_cast<qint16>(value), at);
}

void PutLE32(char* at, int value)
{
    qToLittleEndian<qint32>(value, at);
}

void AppendBE32(QByteArray* out, int value)
{
    char bytes[4];
    qToBigEndian<qint32>(value, bytes);
    out->append(bytes, 4);
}

int GetLE16(const char* at)
{
    return qFromLittleEndian<qint16>(at);
}

int GetLE32(const char* at)
{
    return qFromLittleEndian<qint32>(at);
}

// The 16-byte colour: model (0 invalid, 1 RGB), alpha, red, green, blue as 16-bit channels, then zeros.
void PutColor(char* at, const CMColorRef& color)
{
    std::memset(at, 0, 16);
    // An invalid colour keeps model 0, and GetColorAt decides by the model alone, so the alpha
    // written here does not make it valid again.
    if (!color.isValid()) {
        qToLittleEndian<quint16>(0xFFFF, at + 4);
        return;
    }
    const QRgba64 rgba = color.rgba64();
    PutLE32(at, 1);
    qToLittleEndian<quint16>(rgba.alpha(), at + 4);
    qToLittleEndian<quint16>(rgba.red(), at + 6);
    qToLittleEndian<quint16>(rgba.green(), at + 8);
    qToLittleEndian<quint16>(rgba.blue(), at + 10);
}

CMColorRef GetColorAt(const char* at)
{
    if (GetLE32(at) == 0)
        return CMColorRef();
    QColor color = QColor::fromRgba64(qFromLittleEndian<quint16>(at + 6), qFromLittleEndian<quint16>(at + 8),
                                      qFromLittleEndian<quint16>(at + 10), qFromLittleEndian<quint16>(at + 4));
    return CMColorRef(color);
}

// At most 99 code points, so that a zero always ends the name.
void PutFontName(char* at, const CMString& name)
{
    // Counted in code points, a character outside the basic plane takes one slot although it is
    // two UTF-16 units. No terminator is written here: the caller must have zeroed the field.
    const QVector<uint> points = name.toUcs4();
    const int count = std::min<int>(points.size(), kFontNameCodePoints - 1);
    for (int i = 0; i < count; ++i)
        qToLittleEndian<quint32>(points[i], at + 4 * i);
}

CMString GetFontNameAt(const char* at)
{
    QVector<uint> points;
    // The loop bound ends the read inside the field even when no zero code point is found.
    for (int i = 0; i < kFontNameCodePoints; ++i) {
        const quint32 point = qFromLittleEndian<quint32>(at + 4 * i);
        if (point == 0)
            break;
        points.append(point);
    }
    return CMString(QString::fromUcs4(points.constData(), points.size()));
}

// The caller adds the run count at offset 0; here it stays zero. Clearing the whole record first
// matters twice: it ends the font name, and it lets WriteRichText compare two records byte by byte
// without stale bytes making equal styles differ.
void FillRunRecord(char* record, const CTextStyle& style)
{
    std::memset(record, 0, kRunBytes);
    PutLE16(record + 2, style.GetFontNumber());
    PutLE16(record + 4, style.GetFontSize());
    PutLE16(record + 6, style.GetFontStyle());
    PutLE16(record + 8, style.GetHSpace());
    PutLE16(record + 12, 1);
    PutLE16(record + 14, style.GetAscent());
    PutLE16(record + 16, style.GetDescent());
    PutLE16(record + 18, style.GetLeading());
    PutColor(record + 24, style.GetColor());
    PutFontName(record + 40, style.GetFontName());
}

} // namespace

CTextViewHost::~CTextViewHost() = default;

// The context is created before the undo manager, following the order of the members, and the
// resolutions are set before painting begins.
CTextEditView::CTextEditView() : m_pDC(std::make_unique<CMDC>()), m_pUndo(std::make_unique<CTextUndoManager>(this))
{
    m_pDC->SetResolution(288);
    m_pDC->SetDeviceResolution(m_nDeviceResolution);
    // Painting on an image of its own from the start, so that characters measure while never shown.
    m_pDC->BeginPaint(nullptr, CMRect());
    m_bChanged = true;
}

CTextEditView::~CTextEditView()
{
    if (m_pDC && m_pDC->isActive())
        m_pDC->EndPaint();
}

void CTextEditView::InitText()
{
    // The three inserts rely on empty arrays: only then do InsertStyle and InsertParag make a
    // first element without a template. Callers that replace a document run ClearDocument first.
    InsertCharAt(0, QChar(kEndMarker));
    InsertStyle(0, QChar(kEndMarker), nullptr);
    InsertParag(-1, nullptr);
    LayoutText();
}

void CTextEditView::StartEdit(const CMRect& rect)
{
    if (m_pHost) {
        m_pHost->ResizeWidget(rect.Width() + 10, rect.Height() + 10);
        m_pHost->TakeFocus();
    }
    InitText();
}

QChar CTextEditView::GetCharAt(int position) const
{
    // Outside the text the answer is the null character, code 0, which matches neither a line feed
    // nor the end marker.
    return position >= 0 && position < m_text.size() ? m_text.at(position) : QChar();
}

CTextStyle* CTextEditView::GetStyleAt(int position)
{
    return const_cast<CTextStyle*>(static_cast<const CTextEditView*>(this)->GetStyleAt(position));
}

// The pointer leads into the vector, so an insertion, a deletion or a clear can leave it dangling.
// Fetch it again after such a change.
const CTextStyle* CTextEditView::GetStyleAt(int position) const
{
    if (m_styles.empty())
        return nullptr;
    if (position <= 0)
        return &m_styles.front();
    return position < GetStyleCount() ? &m_styles[static_cast<size_t>(position)] : nullptr;
}

void CTextEditView::InsertStyle(int position, QChar character, const CTextStyle* style)
{
    if (m_styles.empty() && character.unicode() == kEndMarker) {
        CTextStyle first;
        first.MeasureChar(m_pDC.get(), character);
        m_styles.push_back(first);
        return;
    }
    // A position without a node is refused, so this never appends behind the last node: with an
    // end marker in place, its node stays last. AppendStyle is the way to add at the back.
    if (!style || !GetStyleAt(position))
        return;
    // The template may itself be a node of this array, so the measuring is done on a copy and
    // leaves the template's width alone.
    CTextStyle copy = *style;
    copy.MeasureChar(m_pDC.get(), character);
    m_styles.insert(m_styles.begin() + std::max(0, position), copy);
}

CTextStyle* CTextEditView::AppendStyle(const CTextStyle& style)
{
    m_styles.push_back(style);
    return &m_styles.back();
}

// Removes the node only. The caller has to take the character out of the text as well, or every
// later node belongs to the wrong character.
void CTextEditView::DeleteStyle(int position)
{
    if (position >= 0 && position < GetStyleCount())
        m_styles.erase(m_styles.begin() + position);
}

void CTextEditView::InsertCharAt(int position, QChar character)
{
    // Unlike InsertStyle, an out-of-range position is clamped: a negative one inserts at the front
    // and one past the end appends.
    m_text.insert(std::clamp(position, 0, GetUnitCount()), character);
}

CParagInfo* CTextEditView::GetParagByIndex(int index)
{
    return index >= 0 && index < GetParagCount() ? &m_parags[static_cast<size_t>(index)] : nullptr;
}

const CParagInfo* CTextEditView::GetParagByIndex(int index) const
{
    return index >= 0 && index < GetParagCount() ? &m_parags[static_cast<size_t>(index)] : nullptr;
}

// The paragraph number is read from the node, not counted from the text. Inserting or deleting a
// paragraph record does not renumber the nodes, so the answer is only as current as the number
// stored there.
int CTextEditView::ParagIndexOfPosition(int position) const
{
    const CTextStyle* style = GetStyleAt(position);
    return style ? style->GetParagIndex() : -1;
}

CParagInfo* CTextEditView::GetParagAt(int position)
{
    return GetParagByIndex(ParagIndexOfPosition(position));
}

const CParagInfo* CTextEditView::GetParagAt(int position) const
{
    return GetParagByIndex(ParagIndexOfPosition(position));
}

void CTextEditView::InsertParag(int after, const CParagInfo* parag)
{
    if (m_parags.empty()) {
        m_parags.emplace_back();
        return;
    }
    if (!parag || after < 0 || after >= GetParagCount())
        return;
    const CParagInfo copy = *parag;
    // The template is often a record of this same array, as in ConvertLegacyBlock. Inserting can
    // move the storage, so the caller's pointer must not be used afterwards.
    m_parags.insert(m_parags.begin() + after + 1, copy);
}

void CTextEditView::AppendParag(const CParagInfo& parag)
{
    m_parags.push_back(parag);
}

void CTextEditView::DeleteParag(int index)
{
    if (GetParagCount() > 1 && index >= 0 && index < GetParagCount())
        m_parags.erase(m_parags.begin() + index);
}

bool CTextEditView::IsParagraphEnd(int position) const
{
    const ushort code = GetCharAt(position).unicode();
    return position >= 0 && position < GetUnitCount() && (code == 0x0A || code == kEndMarker);
}

bool CTextEditView::IsEndMarkerAt(int position) const
{
    return position >= 0 && position < GetUnitCount() && GetCharAt(position).unicode() == kEndMarker;
}

// Gives the end marker the look of the character before it but no width. With a single node there
// is no predecessor and it stays as it is. The last node must already belong to the marker,
// otherwise a real character loses its own style and width.
void CTextEditView::RepairLastStyle()
{
    if (m_styles.size() < 2)
        return;
    CTextStyle& last = m_styles.back();
    last = m_styles[m_styles.size() - 2];
    last.SetStoredByteCount(1);
    last.SetWidth(0);
}

void CTextEditView::EnsureEndMarker()
{
    const int at = m_text.indexOf(QChar(kEndMarker));
    if (at >= 0) {
        if (at + 1 < m_text.size())
            m_text[at + 1] = QChar(0);
        return;
    }
    m_text.append(QChar(kEndMarker));
}

// Brings the records to one per line feed or end marker. For "a", line feed, "b", end marker that
// is two: four records lose the last two, and a single record is followed by a copy of itself.
// Existing records keep their order, and the last one is never dropped.
void CTextEditView::MatchParagraphs()
{
    int ends = 0;
    for (QChar c : m_text)
        ends += c.unicode() == 0x0A || c.unicode() == kEndMarker;
    while (GetParagCount() > ends && GetParagCount() > 1)
        m_parags.pop_back();
    if (ends > 0 && m_parags.empty())
        m_parags.emplace_back();
    const CParagInfo last = m_parags.empty() ? CParagInfo() : m_parags.back();
    while (GetParagCount() < ends)
        AppendParag(last);
}

void CTextEditView::NormalizeText()
{
    // The order counts: a marker added here is a paragraph end for MatchParagraphs and a code unit
    // that needs a node in the loop below.
    EnsureEndMarker();
    MatchParagraphs();
    // Every position keeps a node: one appended for the end marker that a repair added takes its
    // predecessor's style with no width, as RepairLastStyle gives it.
    while (GetStyleCount() < GetUnitCount()) {
        CTextStyle style = m_styles.empty() ? CTextStyle() : m_styles.back();
        style.SetStoredByteCount(1);
        style.SetWidth(0);
        m_styles.push_back(style);
    }
    if (GetStyleCount() > GetUnitCount())
        m_styles.resize(static_cast<size_t>(GetUnitCount()));
}

// The line table is not reset, so it describes the old text until LayoutText runs. The insertion
// style and the settings stay as well.
void CTextEditView::ClearDocument()
{
    m_text.clear();
    m_styles.clear();
    m_parags.clear();
    m_nCaret = m_nAnchor = m_nSelEnd = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Stored block
// ---------------------------------------------------------------------------------------------------------

bool CTextEditView::SaveRichText(QByteArray* block) const
{
    if (!block)
        return false;
    QByteArray text;
    QByteArray style;
    WriteRichText(&text, &style);
    *block = text + style;
    return true;
}

// One pass over the nodes collects runs and widths. Three characters of one style in one paragraph
// give a text part of 4 + 6 = 10 bytes and a style part of 4 + 40 + 440 + 6 + 8 = 498 bytes, whose
// prefix says 494.
bool CTextEditView::WriteRichText(QByteArray* textPart, QByteArray* stylePart) const
{
    if (!textPart || !stylePart)
        return false;
    const int units = GetUnitCount();
    textPart->clear();
    textPart->reserve(4 + 2 * units);
    AppendBE32(textPart, 2 * units);
    for (QChar c : m_text) {
        char bytes[2];
        qToLittleEndian<quint16>(c.unicode(), bytes);
        textPart->append(bytes, 2);
    }

    QByteArray runs;
    QByteArray widths;
    widths.reserve(2 * units);
    char current[kRunBytes];
    char next[kRunBytes];
    int runCount = 0;
    for (int position = 0; position < units && position < GetStyleCount(); ++position) {
        const CTextStyle& style = m_styles[static_cast<size_t>(position)];
        FillRunRecord(next, style);
        // A run counts in 16 bits: a longer stretch of one style goes into several runs.
        if (runCount > 0 && runCount < 32767 && std::memcmp(current, next, kRunBytes) == 0) {
            ++runCount;
        } else {
            if (runCount > 0) {
                PutLE16(current, runCount);
                runs.append(current, kRunBytes);
            }
            std::memcpy(current, next, kRunBytes);
            runCount = 1;
        }
        char width[2];
        // Widths stand outside the run records, since characters of one style differ in width and
        // would otherwise break up nearly every run.
        qToLittleEndian<qint16>(style.GetWidth(), width);
        widths.append(width, 2);
    }
    // The loop closes a run only when the next one begins, so the last run is still open here.
    // Without this step its characters would be missing from the block.
    if (runCount > 0) {
        PutLE16(current, runCount);
        runs.append(current, kRunBytes);
    }
    QByteArray parags;
    for (const CParagInfo& parag : m_parags) {
        char record[kParagBytes];
        PutLE16(record, parag.GetLineAdjust());
        PutLE16(record + 2, parag.GetVSpace());
        PutLE16(record + 4, parag.IsAutoSpaceMode() ? 1 : 0);
        PutLE16(record + 6, parag.GetByteCount());
        parags.append(record, kParagBytes);
    }
    char header[kHeaderBytes];
    std::memset(header, 0, kHeaderBytes);
    std::memcpy(header, kMagic, 8);
    PutLE32(header + 8, runs.size());
    PutLE32(header + 12, widths.size());
    PutLE32(header + 16, parags.size());
    PutLE16(header + 20, 1);
    stylePart->clear();
    AppendBE32(stylePart, kHeaderBytes + runs.size() + widths.size() + parags.size());
    stylePart->append(header, kHeaderBytes);
    stylePart->append(runs);
    stylePart->append(widths);
    stylePart->append(parags);
    return true;
}

// Lengths and counts are checked before the document is touched, so a refusal leaves it as it was.
// Nodes and paragraphs are appended to whatever is there, which is why LoadRichText clears the
// document first.
bool CTextEditView::ReadStyleRuns(const QByteArray& units, const QByteArray& style)
{
    if (style.size() < kHeaderBytes)
        return false;
    const char* header = style.constData();
    // Taken as 64-bit numbers, so that the sum of three large 32-bit lengths cannot overflow and
    // slip past the size check.
    const qint64 runBytes = GetLE32(header + 8);
    const qint64 widthBytes = GetLE32(header + 12);
    const qint64 paragBytes = GetLE32(header + 16);
    if (runBytes < 0 || widthBytes < 0 || paragBytes < 0 ||
        kHeaderBytes + runBytes + widthBytes + paragBytes > style.size())
        return false;
    // The division drops an incomplete last record, yet the widths are found by the byte length.
    // With 500 run bytes there is one run, and the widths start at 40 + 500 = 540.
    const int runs = static_cast<int>(runBytes / kRunBytes);
    const int widthCount = static_cast<int>(widthBytes / 2);
    const int unitCount = units.size() / 2;
    const char* runAt = header + kHeaderBytes;
    const char* widthAt = header + kHeaderBytes + runBytes;
    const char* paragAt = widthAt + widthBytes;
    // The runs may count no more characters than the text part and the widths hold.
    qint64 characters = 0;
    for (int r = 0; r < runs; ++r) {
        const int count = GetLE16(runAt + r * kRunBytes);
        if (count < 0)
            return false;
        characters += count;
    }
    if (characters > unitCount || characters > widthCount)
        return false;
    // The extra place is for the end marker that LoadRichText may append.
    m_styles.reserve(static_cast<size_t>(characters) + 1);
    QString text;
    text.reserve(static_cast<int>(characters) + 1);
    // Counts on across the runs and indexes widths and code units alike: after a run of 3, a run
    // of 2 takes entries 3 and 4. Code units that no run covers do not enter the text.
    int next = 0;
    for (int r = 0; r < runs; ++r) {
        const char* record = runAt + r * kRunBytes;
        CTextStyle node;
        // Read as unsigned, so a font number such as 40000 does not come back as -25536.
        node.SetFontNumber(qFromLittleEndian<quint16>(record + 2));
        node.SetFontName(GetFontNameAt(record + 40));
        node.SetFontSize(GetLE16(record + 4));
        node.SetFontStyle(static_cast<short>(GetLE16(record + 6)));
        node.SetHSpace(static_cast<short>(GetLE16(record + 8)));
        node.SetColor(GetColorAt(record + 24));
        node.SetStoredByteCount(static_cast<short>(GetLE16(record + 12)));
        node.SetAscent(static_cast<short>(GetLE16(record + 14)));
        node.SetDescent(static_cast<short>(GetLE16(record + 16)));
        node.SetLeading(static_cast<short>(GetLE16(record + 18)));
        const int count = GetLE16(record);
        for (int k = 0; k < count; ++k, ++next) {
            node.SetWidth(static_cast<short>(GetLE16(widthAt + 2 * next)));
            AppendStyle(node);
            text.append(QChar(qFromLittleEndian<quint16>(units.constData() + 2 * next)));
        }
    }
    m_text = CMString(text);
    // This number is not compared with the text here; MatchParagraphs evens it out once the load
    // goes on to NormalizeText.
    const int parags = static_cast<int>(paragBytes / kParagBytes);
    m_parags.reserve(static_cast<size_t>(parags));
    for (int p = 0; p < parags; ++p) {
        const char* record = paragAt + p * kParagBytes;
        CParagInfo parag;
        parag.SetLineAdjust(GetLE16(record));
        parag.SetVSpace(GetLE16(record + 2));
        parag.SetAutoSpaceMode(GetLE16(record + 4) != 0);
        parag.SetByteCount(GetLE16(record + 6));
        AppendParag(parag);
    }
    return true;
}

bool CTextEditView::LoadRichText(const QByteArray& block, CMString* text, QByteArray* summary)
{
    ClearDocument();
    // The reader takes no more than each length prefix claims and no more than the block holds.
    bool read = block.size() >= 4;
    QByteArray units;
    QByteArray style;
    if (read) {
        const qint64 n = qFromBigEndian<qint32>(block.constData());
        // The prefix is clamped to the bytes that follow it. In a block of 20 bytes a prefix of
        // 100 gives 16 text bytes and leaves no style part; the style then stays empty,
        // ReadStyleRuns refuses it, and the minimal document results.
        const int textBytes = static_cast<int>(std::clamp<qint64>(n, 0, block.size() - 4));
        // An odd length loses its last byte here, while the style part is still looked for after
        // the full length: with 7 text bytes, three units are read and the style prefix is at 4 +
        // 7 = 11.
        units = block.mid(4, textBytes & ~1);
        const int styleAt = 4 + textBytes;
        if (block.size() - styleAt >= 4) {
            const qint64 m = qFromBigEndian<qint32>(block.constData() + styleAt);
            const int styleBytes = static_cast<int>(std::clamp<qint64>(m, 0, block.size() - styleAt - 4));
            style = block.mid(styleAt + 4, styleBytes);
        }
        read = ReadStyleRuns(units, style);
    }
    if (!read) {
        // A malformed block leaves the minimal document, never a partial one.
        ClearDocument();
        InitText();
        return false;
    }
    // Taken before the repairs, so the text and the counts handed out are those read from the
    // block, without a marker or paragraphs added below. Both outputs are needed, and a failed
    // load leaves them untouched.
    if (text && summary)
        WritePropertySummary(text, summary);
    if (!m_text.isEmpty() && m_text.at(m_text.size() - 1).unicode() != kEndMarker) {
        m_text.append(QChar(kEndMarker));
        // This node is a placeholder for RepairLastStyle to overwrite. Without it the repair would
        // hit the last real character.
        m_styles.emplace_back();
    }
    RepairLastStyle();
    NormalizeText();
    LayoutText();
    return true;
}

// The style and paragraph fields describe the first node and the first paragraph only, and stay
// zero when there is none. GetTextProperty reads the same offsets, so both must change together.
bool CTextEditView::WritePropertySummary(CMString* text, QByteArray* summary) const
{
    if (!text || !summary)
        return false;
    *text = m_text;
    // Built in a buffer of the record's fixed size, where the compiler sees every field's offset against it,
    // and handed over whole.
    char record[kSummaryBytes] = {};
    PutLE32(record, GetStyleCount());
    PutLE32(record + 4, GetParagCount());
    if (!m_styles.empty()) {
        const CTextStyle& first = m_styles.front();
        PutLE32(record + 8, first.GetFontNumber());
        PutLE32(record + 12, first.GetFontSize());
        PutLE16(record + 16, first.GetFontStyle());
        PutLE16(record + 18, first.GetHSpace());
        PutColor(record + 20, first.GetColor());
        PutFontName(record + 36, first.GetFontName());
    }
    if (!m_parags.empty()) {
        const CParagInfo& first = m_parags.front();
        PutLE32(record + 436, first.GetLineAdjust());
        PutLE32(record + 440, first.GetVSpace());
        PutLE16(record + 444, first.IsAutoSpaceMode() ? 1 : 0);
    }
    *summary = QByteArray(record, kSummaryBytes);
    return true;
}

bool CTextEditView::IsLegacyBlock(const QByteArray& block)
{
    return block.startsWith("CTXB");
}

bool CTextEditView::ConvertLegacyBlock(const QByteArray& legacy, QByteArray* block)
{
    // "CTXB", version 1, count (int32 LE), the UTF-16LE characters, per character its point size and letter
    // spacing (int16 LE each), then the paragraph records, which only repeated the character runs.
    if (!block || !IsLegacyBlock(legacy) || legacy.size() < 9 || static_cast<uchar>(legacy.at(4)) != 1)
        return false;
    const qint64 count = GetLE32(legacy.constData() + 5);
    // Each character takes 2 bytes of text and 4 of style. For 3 characters the text starts at 9
    // and the styles at 15, and at least 9 + 18 + 4 = 31 bytes are required. The count is 64-bit,
    // so the product cannot overflow.
    if (count < 0 || 9 + count * 6 + 4 > legacy.size())
        return false;
    const char* chars = legacy.constData() + 9;
    const char* styles = chars + 2 * count;
    CTextEditView view;
    view.SetFixedDeviceSize(1000, 1000);
    view.InitText();
    for (int i = 0; i < count; ++i) {
        const QChar character(qFromLittleEndian<quint16>(chars + 2 * i));
        // InitText has already placed the one end marker, and a second inside the text would count
        // as another paragraph end.
        if (character.unicode() == kEndMarker)
            continue;
        CTextStyle style;
        style.SetFontSize(GetLE16(styles + 4 * i));
        style.SetHSpace(static_cast<short>(GetLE16(styles + 4 * i + 2)));
        // The position of the end marker, taken before the insertion. Character and node both go
        // in front of it, so the text grows in order and the marker stays last.
        const int at = view.GetUnitCount() - 1;
        view.InsertCharAt(at, character);
        view.InsertStyle(at, character, &style);
        if (character.unicode() == 0x0A)
            view.InsertParag(view.GetParagCount() - 1, view.GetParagByIndex(view.GetParagCount() - 1));
    }
    view.RepairLastStyle();
    view.NormalizeText();
    view.LayoutText();
    return view.SaveRichText(block);
}

// ---------------------------------------------------------------------------------------------------------
// Text properties
// ---------------------------------------------------------------------------------------------------------

namespace {

// The style the font getters read: the first selected character, or the insertion style.
const CTextStyle& FontSource(const CTextEditView& view)
{
    // The anchor may lie behind the selection end, so the smaller of the two is the first selected
    // character. If no node is there, the insertion style answers.
    if (view.HasSelection()) {
        if (const CTextStyle* style = view.GetStyleAt(std::min(view.GetSelAnchor(), view.GetSelEnd())))
            return *style;
    }
    return view.GetInsertStyle();
}

} // namespace

CMString CTextEditView::GetFontName() const
{
    return FontSource(*this).GetFontName();
}

int CTextEditView::GetFontSize() const
{
    return FontSource(*this).GetFontSize();
}

int CTextEditView::GetFontStyle() const
{
    return FontSource(*this).GetFontStyle();
}

CMColorRef CTextEditView::GetColor() const
{
    return FontSource(*this).GetColor();
}

int CTextEditView::GetHSpace() const
{
    return FontSource(*this).GetHSpace();
}

bool CTextEditView::GetVSpaceMode() const
{
    const CParagInfo* parag = GetParagAt(std::min(m_nAnchor, m_nSelEnd));
    return parag && parag->IsAutoSpaceMode();
}

int CTextEditView::GetVSpaceValue() const
{
    const CParagInfo* parag = GetParagAt(std::min(m_nAnchor, m_nSelEnd));
    return parag ? parag->GetVSpace() : 0;
}

int CTextEditView::GetLineAdjust() const
{
    // Follows the caret, whereas the line spacing getters follow the start of the selection.
    const CParagInfo* parag = GetParagAt(m_nCaret);
    return parag ? parag->GetLineAdjust() : 0;
}

// Changes the whole text whatever is selected, and the insertion style too, so that newly typed
// characters match. Each node is measured again because the stored width belongs to the old font.
void CTextEditView::SetFontName(const CMString& name)
{
    m_insertStyle.SetFontName(name);
    for (int i = 0; i < GetStyleCount(); ++i) {
        m_styles[static_cast<size_t>(i)].SetFontName(name);
        m_styles[static_cast<size_t>(i)].MeasureChar(m_pDC.get(), GetCharAt(i));
    }
    RefreshLayout();
}

void CTextEditView::SetFontSize(int size)
{
    m_insertStyle.SetFontSize(size);
    for (int i = 0; i < GetStyleCount(); ++i) {
        m_styles[static_cast<size_t>(i)].SetFontSize(size);
        m_styles[static_cast<size_t>(i)].MeasureChar(m_pDC.get(), GetCharAt(i));
    }
    RefreshLayout();
}

void CTextEditView::SetFontStyle(int style)
{
    m_insertStyle.SetFontStyle(static_cast<short>(style));
    for (CTextStyle& node : m_styles)
        node.SetFontStyle(static_cast<short>(style));
    RefreshLayout();
}

void CTextEditView::SetColor(const CMColorRef& color)
{
    m_insertStyle.SetColor(color);
    for (CTextStyle& node : m_styles)
        node.SetColor(color);
    // A colour moves nothing, so a repaint is enough and no layout is made.
    Repaint();
    m_bChanged = true;
}

void CTextEditView::SetHSpace(int space)
{
    m_insertStyle.SetHSpace(static_cast<short>(space));
    for (CTextStyle& node : m_styles)
        node.SetHSpace(static_cast<short>(space));
    RefreshLayout();
}

void CTextEditView::SetVSpaceMode(bool automatic)
{
    m_nAnchor = 0;
    m_nSelEnd = std::max(0, GetUnitCount() - 1);
    const int first = ParagIndexOfPosition(m_nAnchor);
    const int last = ParagIndexOfPosition(m_nSelEnd);
    if (!GetStyleAt(m_nAnchor) || !GetParagByIndex(first) || !GetParagByIndex(last))
        return;
    {
        SelectionGuard guard(this);
        for (int p = first; p <= last; ++p) {
            m_parags[static_cast<size_t>(p)].SetAutoSpaceMode(automatic);
            // The value is reset because its permitted range depends on the mode, as
            // SetVSpaceValue shows.
            m_parags[static_cast<size_t>(p)].SetVSpace(0);
        }
    }
    ApplyLineSpacing();
    RefreshLayout();
    m_bChanged = true;
}

void CTextEditView::SetVSpaceValue(int value)
{
    // The first paragraph's mode decides for the whole text, and a document without paragraphs
    // counts as automatic. A value of 500 becomes 3 in automatic mode and stays 500 otherwise; -20
    // becomes 0 or -10.
    const bool automatic = m_parags.empty() || m_parags.front().IsAutoSpaceMode();
    value = automatic ? std::clamp(value, 0, 3) : std::clamp(value, -10, 999);
    for (CParagInfo& parag : m_parags)
        parag.SetVSpace(value);
    ApplyLineSpacing();
    RefreshLayout();
    m_bChanged = true;
}

void CTextEditView::SetLineAdjust(int adjust)
{
    SelectionGuard guard(this);
    // Unlike the font setters this respects a selection: every paragraph it touches is changed
    // whole. Without a selection all paragraphs change.
    if (HasSelection()) {
        const CTextStyle* from = GetStyleAt(std::min(m_nAnchor, m_nSelEnd));
        const CTextStyle* to = GetStyleAt(std::max(m_nAnchor, m_nSelEnd));
        if (!from || !to)
            return;
        for (int p = from->GetParagIndex(); p <= to->GetParagIndex(); ++p) {
            if (CParagInfo* parag = GetParagByIndex(p))
                parag->SetLineAdjust(adjust);
        }
    } else {
        for (CParagInfo& parag : m_parags)
            parag.SetLineAdjust(adjust);
    }
    m_bChanged = true;
    RefreshLayout();
}

void CTextEditView::SetProperty(const CMTE_Property& property, int mask)
{
    if (mask & CMTE_Property::kFontName)
        SetFontName(property.GetFontName());
    if (mask & CMTE_Property::kFontSize)
        SetFontSize(property.GetFontSize());
    if (mask & CMTE_Property::kFontStyle)
        SetFontStyle(property.GetFontStyle());
    if (mask & CMTE_Property::kColor)
        SetColor(property.GetColor());
    if (mask & CMTE_Property::kHSpace)
        SetHSpace(property.GetHSpace());
    // The mode has to come before the value, since setting it zeroes the value and selects the
    // clamp. Going from automatic to fixed with a value of 20 keeps 20; the other way round, 20
    // would be cut to 3 and then zeroed.
    if (mask & CMTE_Property::kVSpaceMode)
        SetVSpaceMode(property.GetVSpaceMode());
    if (mask & CMTE_Property::kVSpaceValue)
        SetVSpaceValue(property.GetVSpaceValue());
    if (mask & CMTE_Property::kLineAdjust)
        SetLineAdjust(property.GetLineAdjust());
}

bool CTextEditView::GetTextProperty(const QByteArray& block, CMTE_Property* property, QByteArray* summary)
{
    if (!property)
        return false;
    // A summary of full size answers without parsing the block, and the block is not consulted at
    // all. The caller must therefore pass a summary that belongs to this block.
    if (summary && summary->size() >= kSummaryBytes) {
        const char* record = summary->constData();
        property->SetFontName(GetFontNameAt(record + 36));
        property->SetFontSize(GetLE32(record + 12));
        property->SetFontStyle(GetLE16(record + 16));
        property->SetColor(GetColorAt(record + 20));
        property->SetHSpace(GetLE16(record + 18));
        property->SetVSpaceMode(GetLE16(record + 444) != 0);
        property->SetVSpaceValue(GetLE32(record + 440));
        property->SetLineAdjust(GetLE32(record + 436));
        return true;
    }
    CTextEditView view;
    view.SetFixedDeviceSize(1000, 1000);
    CMString text;
    QByteArray scratch;
    // LoadRichText fills a caller's empty summary, which can serve the next call. If the block
    // does not read, the properties of the minimal document are still delivered and the result is
    // false.
    const bool read = view.LoadRichText(block, &text, summary ? summary : &scratch);
    view.SetCaretPos(0);
    property->SetFontName(view.GetFontName());
    property->SetFontSize(view.GetFontSize());
    property->SetFontStyle(view.GetFontStyle());
    property->SetColor(view.GetColor());
    property->SetHSpace(view.GetHSpace());
    property->SetVSpaceMode(view.GetVSpaceMode());
    property->SetVSpaceValue(view.GetVSpaceValue());
    property->SetLineAdjust(view.GetLineAdjust());
    return read;
}

bool CTextEditView::SetTextProperty(QByteArray* block, const CMTE_Property& property, int mask)
{
    if (!block)
        return false;
    // A view of its own per call: the recognition worker and the GUI thread never share one.
    CTextEditView view;
    view.SetFixedDeviceSize(1000, 1000);
    if (!view.LoadRichText(*block))
        return false;
    // The last unit is the end marker, so its position is the end of the selection. That position
    // still belongs to the last paragraph, and SetLineAdjust reaches it too.
    view.SetSelection(0, view.GetUnitCount() - 1);
    view.SetProperty(property, mask);
    view.LayoutText();
    return view.SaveRichText(block);
}

void CTextEditView::SetColorOverride(const CMColorRef* color)
{
    m_bHasColorOverride = color != nullptr;
    // The colour is copied, so the caller's object need not outlive the call. Null switches the
    // override off.
    m_colorOverride = color ? *color : CMColorRef();
}

void CTextEditView::SetDeviceResolution(int resolution)
{
    // Zero or a negative resolution falls back to 72. The context gets the same value, so that
    // view and context agree.
    m_nDeviceResolution = resolution > 0 ? resolution : 72;
    m_pDC->SetDeviceResolution(m_nDeviceResolution);
}

void CTextEditView::SetViewZoom(int zoom)
{
    m_nViewZoom = zoom > 0 ? zoom : 100;
    m_pDC->SetZoom(m_nViewZoom);
    Repaint();
}

void CTextEditView::Repaint()
{
    if (m_pHost)
        m_pHost->RequestRepaint();
}

// Whether the guard acts is settled here, so switching one-style mode during its life changes
// nothing. A null view makes it inactive. The view must outlive the guard.
CTextEditView::SelectionGuard::SelectionGuard(CTextEditView* view)
    : m_pView(view), m_bActive(view && view->m_bOneStyleMode), m_nAnchor(view ? view->m_nAnchor : 0),
      m_nEnd(view ? view->m_nSelEnd : 0), m_nCaret(view ? view->m_nCaret : 0)
{
}

CTextEditView::SelectionGuard::~SelectionGuard()
{
    if (!m_bActive)
        return;
    // The positions go back unchecked, so the guarded change must not shorten the text below them.
    m_pView->m_nAnchor = m_nAnchor;
    m_pView->m_nSelEnd = m_nEnd;
    m_pView->m_nCaret = m_nCaret;
}
