#include "score/texts/CScTextMsg.h"

#include "score/texts/CMFontProperty.h"
#include "score/texts/CMTextEditor.h"
#include "score/texts/CTextEditView.h"
#include "score/texts/NumberedIndentRepair.h"
#include "score/texts/OldTextLayout.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMFontSize.h"
#include "foundation/draw/CMPen.h"
#include "score/core/VRObjectClassTable.h"
#include "score/effects/CScMarkEffects.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScBar.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/root/CScScore.h"

#include "score/core/CScObjectList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

#include <QCoreApplication>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QVector>
#include <algorithm>

CScTextMsg::CScTextMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kText);
    // The record starts at 15 points while the size field says 14: reading and SetFontSize bring them
    // together, and a new text written at once stores the record's 15.
    m_font = QFont(QStringLiteral("Calibri"));
    m_font.setPointSize(15);
}

void CScTextMsg::SetKind(unsigned char kind)
{
    if (kind == m_nKind)
        return;
    ChangeMember<unsigned char>(this, kPropKind, m_nKind, kind);
}

namespace {

bool HasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

short ClampToShort(int value)
{
    return static_cast<short>(std::clamp(value, -32768, 32767));
}

int StyleOfFont(const QFont& font)
{
    return (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0);
}

unsigned short StreamVersionOf(void* context)
{
    auto* stream = static_cast<CScStreamContext*>(context);
    return stream ? stream->nVersion : CScStreamContext::kWriteVersion;
}

} // namespace

CScTextMsg* CScTextMsg::MakeTextMsg(CScObject* parent, const QStringList& lines, const CMTE_FontInfo& font,
                                    unsigned char kind)
{
    auto* list = qobject_cast<CScObjectList*>(parent);
    if (!list)
        return nullptr;
    // Lines that are all empty would make a text nobody can see or pick.
    if (std::all_of(lines.begin(), lines.end(), [](const QString& line) { return line.isEmpty(); }))
        return nullptr;
    CMTE_FontInfo used = font;
    if (used.nSize < 1)
        used.nSize = 10;
    const QByteArray block = OldTextLayout::Make(lines, used);
    // More text than a stored text can hold: nothing is made rather than a text the score cannot save.
    if (block.size() > kMaxBlockSize)
        return nullptr;
    // Made through the class registry so that the creation is one with the caller's undo step.
    auto* text = static_cast<CScTextMsg*>(CreateScObject(&CScTextMsg::staticMetaObject, parent));
    if (!text)
        return nullptr;
    text->SetFontInfo(used);
    text->SetBuffer(block);
    text->SetOlded(true);
    list->AddSubObject(text);
    if (kind != 255)
        text->SetKind(kind);
    text->MeasureFrame();
    return text;
}

CScTextMsg* CScTextMsg::MakeTextMsg(CScObject* parent, const char* utf8, const CMTE_FontInfo& font,
                                    unsigned char kind)
{
    if (!utf8)
        return nullptr;
    return MakeTextMsg(parent, QStringList{QString::fromUtf8(utf8)}, font, kind);
}

void CScTextMsg::MeasureFrame()
{
    // Fonts can be measured only in a GUI application (a command-line tool has none): the frame stays empty,
    // and the text takes its laid-out size where it is first drawn.
    const QSize size = MeasuredFrameSize();
    if (size.isEmpty())
        return;
    SetWidth(static_cast<short>(size.width()));
    SetHeight(static_cast<short>(size.height()));
}

QSize CScTextMsg::MeasuredFrameSize()
{
    if (!HasGuiApplication())
        return QSize();
    CMDC measuring;
    if (!measuring.BeginPaint(nullptr, CMRect()))
        return QSize();
    const CMRect extent = MeasureTextRect(&measuring);
    measuring.EndPaint();
    if (extent.IsRectNull())
        return QSize();
    // A little room on the right and below keeps the last glyph's overhang inside the frame.
    return QSize(extent.Width() + 16, extent.Height() + 16);
}

CMRect CScTextMsg::MeasureTextRect(CMDC* dc)
{
    CMRect nothing;
    nothing.SetRectEmpty();
    const QByteArray block = GetDrawBlock();
    if (!dc || block.isEmpty() || GetPlainText(false).IsEmpty())
        return nothing;
    return CMTextEditor::GetDataExtent(dc, block, &m_plainTextCopy, &m_propertySummary, 100);
}

bool CScTextMsg::MeasureLines(int* firstBaseline, int* linesHeight, int* linesWidth)
{
    *firstBaseline = 0;
    *linesHeight = 0;
    *linesWidth = 0;
    if (!HasGuiApplication())
        return false;
    const QByteArray block = GetDrawBlock();
    if (block.isEmpty())
        return false;
    CMDC measuring;
    if (!measuring.BeginPaint(nullptr, CMRect()))
        return false;
    CTextEditView::MeasureTextLines(&measuring, block, 100, firstBaseline, linesHeight, linesWidth);
    measuring.EndPaint();
    return *linesHeight > 0;
}

namespace {

// The throw-away editor of the creation operations, prepared in the font.
QByteArray CreationBlock(const QStringList& paragraphs, bool joinAsOne, int lineAdjust, const CMTE_FontInfo& font)
{
    CMTextEditor editor;
    editor.InitEdit();
    editor.SetLineAdjust(lineAdjust);
    editor.SetFontInfo(font, 0x0F);
    editor.SetVSpaceMode(true);
    editor.SetVSpaceValue(0);
    editor.SetHSpace(0);
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i > 0 && !joinAsOne)
            editor.InsertReturn();
        editor.InsertText(paragraphs.at(i));
    }
    QByteArray block;
    if (!editor.GetData(&block))
        return {};
    return block;
}

struct Extents
{
    CMFontSize first;
    CMFontSize second;
};

bool MeasureStrings(const CMTE_FontInfo& font, const QString& first, const QString& second, Extents* out)
{
    CMDC measuring;
    if (!measuring.BeginPaint(nullptr, CMRect()))
        return false;
    CMFont face(font.faceName, font.nSize > 0 ? font.nSize : 10, font.nStyle);
    QFont* previous = measuring.SelectFont(&face);
    out->first = measuring.GetTextExtent(CMString(first));
    if (!second.isEmpty())
        out->second = measuring.GetTextExtent(CMString(second));
    measuring.SelectFont(previous);
    measuring.EndPaint();
    return true;
}

// One more average character of room: the extent's width over the number of UTF-16 units.
int RoomyWidth(const CMFontSize& extent, int units)
{
    return units > 0 ? extent.GetWidth() + extent.GetWidth() / units : extent.GetWidth();
}

int LineHeight(const CMFontSize& extent)
{
    return extent.GetAscent() + extent.GetDescent() + extent.GetLeading() + 8;
}

CScTextMsg* NewUnattached(const QByteArray& block, int width, int height, int ascent, const CMTE_FontInfo& font)
{
    if (block.isEmpty() || block.size() > CScTextMsg::kMaxBlockSize)
        return nullptr;
    auto* text = static_cast<CScTextMsg*>(CreateScObject(&CScTextMsg::staticMetaObject, nullptr));
    if (!text)
        return nullptr;
    text->SetBuffer(block);
    text->GetFont().setFamily(font.faceName);
    text->SetFontSize(font.nSize > 0 ? font.nSize : 10);
    text->SetWidth(width);
    text->SetHeight(height);
    // The text's y reference is its first baseline.
    text->SetStaffStepOffsetY(ClampToShort(-ascent));
    return text;
}

} // namespace

CScTextMsg* CScTextMsg::CreateFromString(const QString& text, const CMTE_FontInfo& font)
{
    if (text.isEmpty() || !HasGuiApplication())
        return nullptr;
    const QByteArray block = CreationBlock({text}, false, 0, font);
    Extents e;
    if (!MeasureStrings(font, text, QString(), &e))
        return nullptr;
    return NewUnattached(block, RoomyWidth(e.first, text.size()), LineHeight(e.first), e.first.GetAscent(), font);
}

CScTextMsg* CScTextMsg::CreateFromStrings(bool rightAligned, const CMString& firstLine, const CMString& secondLine,
                                          const CMTE_FontInfo& font)
{
    QString first = firstLine;
    QString second = secondLine;
    if (first.isEmpty() && second.isEmpty())
        return nullptr;
    if (first.isEmpty())
        std::swap(first, second);
    if (!HasGuiApplication())
        return nullptr;
    QStringList paragraphs{first};
    if (!second.isEmpty())
        paragraphs.append(second);
    const QByteArray block = CreationBlock(paragraphs, false, rightAligned ? 2 : 1, font);
    Extents e;
    if (!MeasureStrings(font, first, second, &e))
        return nullptr;
    int width = RoomyWidth(e.first, first.size());
    const int h = LineHeight(e.first);
    int height = h;
    if (!second.isEmpty()) {
        width = std::max(width, RoomyWidth(e.second, second.size()));
        height = 2 * h + h / 3;
    }
    return NewUnattached(block, width, height, e.first.GetAscent(), font);
}

CScTextMsg* CScTextMsg::CreateFromLines(const QStringList& lines, const CMTE_FontInfo& font)
{
    int longest = 0;
    for (const QString& line : lines)
        longest = std::max(longest, static_cast<int>(line.size()));
    // Only empty lines would divide the width by a length of 0 and make a text nobody can see.
    if (longest == 0 || !HasGuiApplication())
        return nullptr;
    const QByteArray block = CreationBlock(lines, true, 0, font);
    Extents e;
    if (!MeasureStrings(font, lines.first(), QString(), &e))
        return nullptr;
    const int width = e.first.GetWidth() + e.first.GetWidth() / longest;
    return NewUnattached(block, width, LineHeight(e.first) * lines.size(), e.first.GetAscent(), font);
}

QByteArray CScTextMsg::MakeBlock(const QStringList& lines, const CMTE_FontInfo& font)
{
    if (lines.isEmpty() || !HasGuiApplication())
        return {};
    CMTE_FontInfo used = font;
    if (used.nSize < 1)
        used.nSize = 10;
    return CreationBlock(lines, false, 0, used);
}

CMString CScTextMsg::GetRawPlainText() const
{
    if (m_buffer.isEmpty())
        return CMString();
    if (IsOlded())
        return CMString(OldTextLayout::PlainText(m_buffer, false));
    return CMTextEditor::GetPlainText(m_buffer);
}

CMString CScTextMsg::GetPlainText(bool keepLineFeeds) const
{
    QString text = IsOlded() ? OldTextLayout::PlainText(m_buffer, keepLineFeeds) : QString(GetRawPlainText());
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return CMString(text);
}

CMString CScTextMsg::GetText() const
{
    if (m_buffer.isEmpty())
        return CMString();
    QString text = IsOlded() ? OldTextLayout::PlainText(m_buffer, true) : QString(GetRawPlainText());
    // Lines end in line feeds, whichever layout ended them.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The old layout doubles a leading space; the lines are given back as they were made.
    if (IsOlded()) {
        QStringList lines;
        for (const OldTextLayout::Run& run : OldTextLayout::Read(m_buffer).runs)
            lines.append(run.text);
        text = lines.join(QString());
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const int zero = text.indexOf(QChar(0));
        if (zero >= 0)
            text.truncate(zero);
    }
    return CMString(text);
}

QStringList CScTextMsg::GetLines() const
{
    const CMString text = GetText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void CScTextMsg::SetText(const CMString& text)
{
    if (text == GetText() && (IsOlded() || text.isEmpty()))
        return;
    const QByteArray block = text.isEmpty() ? QByteArray() : OldTextLayout::Make(text.split(QLatin1Char('\n')), GetFontInfo());
    if (SetBuffer(block))
        SetOlded(!block.isEmpty());
}

bool CScTextMsg::IsKnownFontFamily(const QString& family)
{
    if (family.isEmpty())
        return false;
    CMFont::InstallTextFontSubstitutes();
    if (!QFont::substitutes(family).isEmpty())
        return true;
    if (!HasGuiApplication())
        return true;
    const QStringList families = QFontDatabase().families();
    for (const QString& known : families) {
        if (known.compare(family, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CScTextMsg::SetPlainText(const QString& text, const CMTE_Property* property)
{
    CMTE_Property used = property ? *property : GetTextProperty();
    CScScore* score = property ? nullptr : GetScore();
    if (score) {
        // A family the system cannot draw, or no size, would show the words in a stand-in font or not at
        // all: the score's font for the kind stands in, with its whole look, and a size that was set stays.
        const bool knownFamily = IsKnownFontFamily(used.GetFontName());
        const CMFontProperty* defaults = score->GetGlobalFontPropertiesOfTextKind(m_nKind);
        if (defaults && (!knownFamily || used.GetFontSize() == 0)) {
            // A score whose look for the kind names no family has none to give: the text keeps its own.
            if (!knownFamily && !defaults->GetFontName().isEmpty())
                used.SetFontName(defaults->GetFontName());
            if (used.GetFontSize() == 0)
                used.SetFontSize(defaults->GetFontSize());
            used.SetFontStyle(defaults->GetFontStyle());
            used.SetColor(defaults->GetColor());
            used.SetHSpace(defaults->GetHSpace());
            used.SetVSpaceValue(defaults->GetVSpaceValue());
            used.SetLineAdjust(defaults->GetLineAdjust());
            used.SetVSpaceMode(defaults->GetVSpaceMode());
        }
    }
    bool rebuilt = false;
    // The editor lays the words out with the fonts it measures, which only a GUI application has.
    if (!text.isEmpty() && HasGuiApplication()) {
        CMTextEditor editor;
        editor.InitEdit();
        editor.InsertText(text);
        QByteArray block;
        if (editor.GetData(&block) && CMTextEditor::SetDataProperty(&block, used, CMTE_Property::kAll) &&
            !QString(CMTextEditor::GetPlainText(block)).isEmpty() && block.size() <= kMaxBlockSize) {
            SetOlded(false);
            SetBuffer(block);
            // The font record, the spacing mirrors and the frame follow the block as a property change does.
            CMTE_Property stored;
            CMTextEditor::GetDataProperty(block, &stored, nullptr);
            SetAttribute(MakeActionCode("FtUp"), 0, &stored);
            rebuilt = true;
        }
    }
    ResetCachedRect();
    return rebuilt;
}

QString CScTextMsg::NormalizePlainText()
{
    QString words;
    if (IsOlded()) {
        QByteArray copy = m_buffer;
        if (OldTextLayout::ConvertOldTextBlock(&copy, true, CMString()))
            words = CMTextEditor::GetPlainText(copy);
    } else {
        words = CMTextEditor::GetPlainText(m_buffer);
        // A block the editor cannot load may still hold its words: they are read from its bytes. An old
        // layout has no such text part, and its bytes would read as noise.
        if (words.isEmpty())
            words = GetBlockRawText(reinterpret_cast<const unsigned char*>(m_buffer.constData()),
                                    m_buffer.size());
    }
    SetPlainText(words, nullptr);
    return GetRawPlainText();
}

void CScTextMsg::SetFontSize(int size)
{
    int value = size;
    ChangeMember<int>(this, kPropFontSize, m_nFontSize, value);
    m_font.setPointSize(std::max(1, m_nFontSize));
}

void CScTextMsg::RescaleFontSize(int newPercent, int oldPercent)
{
    if (newPercent <= 0 || oldPercent <= 0)
        return;
    constexpr int kLeastScale = 20;
    constexpr int kUpperScales = 60;
    CMTE_FontInfo font = GetFontInfo();
    const int size = font.nSize;
    const int scale = std::max(kLeastScale, newPercent * 100 / oldPercent);
    const int scaled = size * scale / 100;
    int result = std::max(scaled, size * 3 / 4);
    result = scale > kUpperScales ? std::min(result, size) : std::min(result, scaled * 3 / 2);
    font.nSize = static_cast<short>(std::max(1, result));
    SetFontInfo(font);
}

void CScTextMsg::ApplyStyleToFont(int style)
{
    m_font.setBold((style & 1) != 0);
    m_font.setItalic((style & 2) != 0);
    m_font.setUnderline((style & 4) != 0);
}

CMTE_FontInfo CScTextMsg::GetFontInfo() const
{
    CMTE_FontInfo info;
    info.faceName = CMString(m_font.family());
    info.nSize = ClampToShort(m_nFontSize);
    info.nStyle = static_cast<unsigned char>(StyleOfFont(m_font));
    info.color = GetTextProperty().GetColor();
    return info;
}

void CScTextMsg::SetFontInfo(const CMTE_FontInfo& font)
{
    m_font.setFamily(font.faceName);
    // A size of 0 stays 0 (nothing is drawn): the repairs after loading give such a text the score's size.
    m_nFontSize = std::max<int>(0, font.nSize);
    m_font.setPointSize(std::max(1, m_nFontSize));
    ApplyStyleToFont(font.nStyle);
    // An old-layout block carries its own size, style and colour records: they follow the font given.
    if (IsOlded() && !m_buffer.isEmpty()) {
        m_buffer = OldTextLayout::Restyled(m_buffer, font.nStyle, m_nFontSize, font.color);
        DropBlockCaches();
        ResetCachedRect();
    }
}

CMTE_Property CScTextMsg::GetTextProperty() const
{
    CMTE_Property property;
    if (m_buffer.isEmpty())
        return property;
    if (!IsOlded()) {
        CMTextEditor::GetDataProperty(m_buffer, &property, &m_propertySummary);
        return property;
    }
    const OldTextLayout::Layout layout = OldTextLayout::Read(m_buffer);
    if (!layout.runs.isEmpty()) {
        property.SetFontStyle(layout.runs.first().nStyle);
        property.SetFontSize(layout.runs.first().nSize);
        property.SetColor(CMColorRef(QColor::fromRgb(layout.runs.first().nColour)));
    }
    property.SetLineAdjust(layout.nAlignment);
    property.SetVSpaceMode(!layout.bLineSpaceFixed);
    property.SetVSpaceValue(layout.nLineSpace);
    return property;
}

int CScTextMsg::GetAlignment() const
{
    return GetTextProperty().GetLineAdjust();
}

void CScTextMsg::SetWidth(int width)
{
    const short value = ClampToShort(width);
    if (value == m_nWidth)
        return;
    ChangeMember<short>(this, kPropWidth, m_nWidth, value);
    ResetCachedRect();
}

void CScTextMsg::SetHeight(int height)
{
    const short value = ClampToShort(height);
    if (value == m_nHeight)
        return;
    ChangeMember<short>(this, kPropHeight, m_nHeight, value);
    ResetCachedRect();
}

void CScTextMsg::SetSizePercent(short percent)
{
    if (percent == m_nSizePercent)
        return;
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
    ResetCachedRect();
}

int CScTextMsg::GetPagePrintWidth()
{
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    return page ? page->GetPrintWidth() : 1;
}

void CScTextMsg::AdjustSizePercent(int newWidth, int oldWidth)
{
    if (oldWidth == 0)
        return;
    const int p = m_nSizePercent;
    const int c = std::max(20, p * newWidth / oldWidth);
    int percent = 0;
    if (c <= 60)
        percent = std::min(static_cast<int>(1.5 * c), p);
    else if (c <= 75)
        percent = std::min(p, 75);
    else
        percent = std::min(p, c);
    SetSizePercent(ClampToShort(percent));
}

bool CScTextMsg::SetBuffer(const QByteArray& block)
{
    if (block.size() > kMaxBlockSize)
        return false;
    QByteArray value = block;
    // Earlier builds' recognition stored blocks in a form of their own; one that converts is kept converted,
    // one that does not is kept as it is, so that nothing of the file is lost.
    QByteArray converted;
    if (CTextEditView::IsLegacyBlock(value) && CTextEditView::ConvertLegacyBlock(value, &converted) &&
        converted.size() <= kMaxBlockSize)
        value = converted;
    if (value != m_buffer) {
        ChangeMember<QByteArray>(this, kPropBuffer, m_buffer, value);
        DropBlockCaches();
        ResetCachedRect();
    }
    if (IsOlded() && OldTextLayout::IsStoredBlock(m_buffer))
        SetOlded(false);
    return true;
}

void CScTextMsg::SetOlded(bool olded)
{
    SetFlag(kFlagOlded, olded, true);
    DropBlockCaches();
}

void CScTextMsg::SetUnDrawed(bool undrawn)
{
    SetFlag(kFlagUnDrawed, undrawn, false);
}

void CScTextMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropWidth:
        m_nWidth = *static_cast<const short*>(value);
        ResetCachedRect();
        break;
    case kPropHeight:
        m_nHeight = *static_cast<const short*>(value);
        ResetCachedRect();
        break;
    case kPropBuffer:
        m_buffer = *static_cast<const QByteArray*>(value);
        DropBlockCaches();
        ResetCachedRect();
        break;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        ResetCachedRect();
        break;
    case kPropKind:
        m_nKind = *static_cast<const unsigned char*>(value);
        break;
    case kPropFontSize:
        m_nFontSize = *static_cast<const int*>(value);
        m_font.setPointSize(std::max(1, m_nFontSize));
        break;
    case kPropHSpace:
        m_nHSpace = *static_cast<const int*>(value);
        break;
    case kPropFont:
        m_font = *static_cast<const QFont*>(value);
        ResetCachedRect();
        break;
    case kPropVSpace:
        m_nVSpace = *static_cast<const int*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
        // The olded flag travels as a base flag change: the converted copy belongs to the old state.
        DropBlockCaches();
        SetUnDrawed(false);
    }
}

CScObject* CScTextMsg::Clone(CScObject* super)
{
    auto* copy = static_cast<CScTextMsg*>(CreateScObject(&CScTextMsg::staticMetaObject, super));
    if (!copy)
        return nullptr;
    copy->CopyTextData(this);
    if (copy->m_nKind == kKindTitle || copy->m_nKind == kKindSubTitle || copy->m_nKind == kKindComposer)
        copy->SetKind(kKindCommon);
    return copy;
}

void CScTextMsg::CopyData(CScObject* other)
{
    if (auto* source = qobject_cast<CScTextMsg*>(other)) {
        CopyTextData(source);
        return;
    }
    CScObject::CopyData(other);
}

void CScTextMsg::CopyTextData(CScTextMsg* source)
{
    if (!source)
        return;
    CScObject::CopyData(source);
    m_nWidth = source->m_nWidth;
    m_nHeight = source->m_nHeight;
    m_nSizePercent = source->m_nSizePercent;
    m_nKind = source->m_nKind;
    m_nFontSize = source->m_nFontSize;
    m_font = source->m_font;
    m_nHSpace = source->m_nHSpace;
    m_nVSpace = source->m_nVSpace;
    m_nBarNumberLift = source->m_nBarNumberLift;
    SetUnDrawed(false);
    m_buffer = source->m_buffer;
    DropBlockCaches();
    m_convertedBlock = source->m_convertedBlock;
}

void CScTextMsg::DropBlockCaches() const
{
    m_convertedBlock.clear();
    m_plainTextCopy = CMString();
    m_propertySummary.clear();
}

bool CScTextMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    const unsigned char t = static_cast<unsigned char>(tag);
    m_nReadStyle = 0;
    bool read = false;
    if (IsPreviousFormVersion(StreamVersionOf(context))) {
        read = ReadPreviousFormProperty(device, t, context);
    } else {
        switch (t) {
        case kTagWidth:
            read = ScStreamReadValue<qint16>(device, &m_nWidth);
            break;
        case kTagHeight:
            read = ScStreamReadValue<qint16>(device, &m_nHeight);
            break;
        case kTagBuffer: {
            qint16 count = 0;
            if (!ScStreamReadValue<qint16>(device, &count) || count < 0 || count > ScStreamBytesLeft(device))
                return false;
            m_buffer = device->read(count);
            DropBlockCaches();
            read = m_buffer.size() == count;
            break;
        }
        case kTagSizePercent:
            read = ScStreamReadValue<qint16>(device, &m_nSizePercent);
            break;
        case kTagKind:
            read = ScStreamReadValue<quint8>(device, &m_nKind);
            break;
        case kTagFontSize:
            read = ScStreamReadValue<qint32>(device, &m_nFontSize);
            break;
        case kTagStyle:
            read = ScStreamReadValue<quint8>(device, &m_nReadStyle);
            break;
        case kTagHSpace:
            read = ScStreamReadValue<qint32>(device, &m_nHSpace);
            break;
        case kTagVSpace:
            read = ScStreamReadValue<qint32>(device, &m_nVSpace);
            break;
        case kTagFamily: {
            CMString family;
            read = family.Read(device, ScTagged::StringKind(context));
            if (read)
                m_font.setFamily(family);
            break;
        }
        default:
            read = CScObject::ReadProperty(device, tag, context);
        }
    }
    if (!read)
        return false;
    if (m_nReadStyle != 0)
        ApplyStyleToFont(m_nReadStyle);
    m_font.setPointSize(std::max(1, m_nFontSize));
    return true;
}

bool CScTextMsg::ReadPreviousFormProperty(QIODevice* device, unsigned char tag, void* context)
{
    // Tags 52 text, 54 kind, 55 and 56 a 32-bit frame, 57 the block with a 32-bit count, 58 family, 59 size,
    // 60 style.
    switch (tag) {
    case 52:
        return m_previousText.Read(device, ScTagged::StringKind(context));
    case 54:
        return ScStreamReadValue<quint8>(device, &m_nKind);
    case 55:
    case 56: {
        qint32 value = 0;
        if (!ScStreamReadValue<qint32>(device, &value))
            return false;
        (tag == 55 ? m_nWidth : m_nHeight) = ClampToShort(value);
        return true;
    }
    case 57: {
        qint32 length = 0;
        if (!ScStreamReadValue<qint32>(device, &length) || length < 0 || length > ScStreamBytesLeft(device))
            return false;
        QByteArray block = device->read(length);
        if (block.size() != length)
            return false;
        QByteArray converted;
        if (CTextEditView::IsLegacyBlock(block) && CTextEditView::ConvertLegacyBlock(block, &converted))
            block = converted;
        m_buffer = block;
        DropBlockCaches();
        return true;
    }
    case 58: {
        CMString family;
        if (!family.Read(device, ScTagged::StringKind(context)))
            return false;
        m_font.setFamily(family);
        return true;
    }
    case 59: {
        qint16 size = 0;
        if (!ScStreamReadValue<qint16>(device, &size))
            return false;
        m_nFontSize = size;
        return true;
    }
    case 60: {
        quint8 style = 0;
        if (!ScStreamReadValue<quint8>(device, &style))
            return false;
        ApplyStyleToFont(style);
        return true;
    }
    default:
        return CScObject::ReadProperty(device, static_cast<char>(tag), context);
    }
}

bool CScTextMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // A block the count cannot hold never reaches the stream (SetBuffer refuses one); a longer one here
    // would be a corrupt stream, so the write fails instead.
    if (m_buffer.size() > kMaxBlockSize)
        return false;
    if ((m_nWidth != 0 && !Write<qint16>(device, kTagWidth, m_nWidth)) ||
        (m_nHeight != 0 && !Write<qint16>(device, kTagHeight, m_nHeight)) ||
        !Write<qint16>(device, kTagBuffer, static_cast<qint16>(m_buffer.size())) ||
        device->write(m_buffer) != m_buffer.size() ||
        (m_nSizePercent != 100 && !Write<qint16>(device, kTagSizePercent, m_nSizePercent)) ||
        (m_nKind != 0 && !Write<quint8>(device, kTagKind, m_nKind)))
        return false;
    // The record's point size, as the form has it; a size field of 0 (a font not known yet) is kept as 0,
    // which a point size cannot be.
    const qint32 pointSize = m_nFontSize <= 0 ? 0 : m_font.pointSize();
    if ((pointSize != 14 && !Write<qint32>(device, kTagFontSize, pointSize)) ||
        !Write<quint8>(device, kTagStyle, static_cast<quint8>(StyleOfFont(m_font))) ||
        (m_nHSpace != 0 && !Write<qint32>(device, kTagHSpace, m_nHSpace)) ||
        (m_nVSpace != 0 && !Write<qint32>(device, kTagVSpace, m_nVSpace)) ||
        (m_font.family() != QLatin1String("Calibri") &&
         !ScTagged::WriteString(device, kTagFamily, CMString(m_font.family()))))
        return false;
    return CScObject::WriteProperties(device, context);
}

bool CScTextMsg::ReadObject(QIODevice* device, int length, void* context)
{
    m_previousText = CMString();
    if (!CScObject::ReadObject(device, length, context))
        return false;
    const unsigned short version = StreamVersionOf(context);
    const bool quiet = IsNoUndoable();
    SetNoUndoable(true);
    if (IsPreviousFormVersion(version)) {
        // The earlier form kept the lines beside a block that was left empty where no fonts could be
        // measured; such a text becomes an old-layout one of its lines.
        if (m_buffer.isEmpty() && !m_previousText.isEmpty()) {
            CMTE_FontInfo font = GetFontInfo();
            m_buffer = OldTextLayout::Make(QString(m_previousText).split(QLatin1Char('\n')), font);
            SetFlag(kFlagOlded, true, false);
        }
        m_previousText = CMString();
    }
    if (context && version < kFirstVersionWithKinds) {
        unsigned char kind = kKindCommon;
        if (qobject_cast<CScGuideBar*>(GetSuperObject()))
            kind = GetFlag(kFlagOldTitle) ? kKindTitle : kKindComposer;
        else if (GetFlag(kFlagOldHilite))
            kind = kKindHilite;
        m_nKind = kind;
    }
    if (context && version < kFirstVersionWithTechniques)
        ApplyPlayingTechnique();
    if (context && version == kIndentRepairVersion && !IsOlded()) {
        const CMRect frame(0, 0, m_nWidth * m_nSizePercent / 100 / 4, m_nHeight * m_nSizePercent / 100 / 4);
        RepairNumberedIndent(&m_buffer, frame);
    }
    DropBlockCaches();
    // An old-layout text cannot be resized by hand: its height is what its lines take in this machine's
    // fonts, with the room a made text keeps below them. The height a file holds was laid out with the fonts
    // of the machine that saved it: too small, the last lines would not be drawn. A frame never measured
    // (made where no fonts could be measured) stays empty: the text takes its whole size where first drawn.
    if (IsOlded() && m_nWidth > 0 && m_nHeight > 0) {
        const QSize measured = MeasuredFrameSize();
        if (!measured.isEmpty())
            m_nHeight = ClampToShort(measured.height());
    }
    SetNoUndoable(quiet);
    SetUnDrawed(false);
    CScScore* score = GetScore();
    if (CMPtrArray* texts = score ? score->GetTempTextArray() : nullptr) {
        if (texts->Find(this) < 0)
            texts->Add(this);
    }
    return true;
}

bool IsVisibleText(const QString& text)
{
    return !text.isEmpty() && text != QLatin1String(" ") && text != QLatin1String("   ");
}

QString GetBlockRawText(const unsigned char* bytes, int size)
{
    if (!bytes || size < 4)
        return QString();
    const qint32 declared =
        static_cast<qint32>((static_cast<quint32>(bytes[0]) << 24) | (static_cast<quint32>(bytes[1]) << 16) |
                            (static_cast<quint32>(bytes[2]) << 8) | bytes[3]);
    const int available = size - 4;
    const int length = declared < 0 || declared > available ? available : declared;
    // The text part holds little-endian UTF-16 units; a trailing odd byte is no unit.
    QString text;
    text.reserve(length / 2);
    for (int i = 0; i + 1 < length; i += 2) {
        const auto unit = static_cast<char16_t>(bytes[4 + i] | (bytes[4 + i + 1] << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    const int end = text.indexOf(QChar(0x1A));
    if (end >= 0)
        text.truncate(end);
    return text;
}

bool BlockHasText(QByteArray* block, bool isOldLayout)
{
    if (!block)
        return false;
    // A block that does not convert keeps the old layout and is judged by its runs' words.
    if (isOldLayout && !OldTextLayout::ConvertOldTextBlock(block, false, CMString()))
        return IsVisibleText(OldTextLayout::PlainText(*block, false));
    return IsVisibleText(CMTextEditor::GetPlainText(*block));
}
