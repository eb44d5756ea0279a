#include "score/settings/CScScoreHeadFont.h"

#include "foundation/core/Colors.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/settings/SettingsStream.h"

#include <QIODevice>

using namespace ScSettingsStream;

namespace {

constexpr int kBold = 1;
constexpr int kItalic = 2;

struct FontSpec
{
    const char* pFamily;
    int nSize;
    int nStyle;
};

struct TextKindRow
{
    int nFontProperty;
    int nColorProperty;
    FontSpec initial;
    // The font of a kind that a stream older than version 1024 left without a size; kinds without one have
    // a null family.
    FontSpec older;
};

// By text kind, in the order of CScScoreHeadFont::TextKind (which is also the order of the records).
constexpr TextKindRow kTextKinds[CScScoreHeadFont::kTextKindCount] = {
    {50, 58, {"Verdana", 14, 0}, {"Verdana", 12, 0}},                         // ChordSymbol
    {51, 59, {"Times New Roman", 17, kBold}, {"Verdana", 14, 0}},             // StaffName
    {52, 60, {"Calibri", 15, 0}, {"Verdana", 12, 0}},                         // BarNumber
    {53, 61, {"Times New Roman", 15, kBold}, {"Times New Roman", 15, kBold}}, // RehearsalMark
    {54, 62, {"Verdana", 15, 0}, {"Verdana", 14, 0}},                         // EndingText
    {68, 69, {"Verdana", 15, kItalic}, {"Verdana", 14, kItalic}},             // GlissText
    {55, 63, {"Verdana", 24, 0}, {"Verdana", 12, 0}},                         // LongRest
    {56, 64, {"Verdana", 15, 0}, {"Verdana", 14, 0}},                         // NumberKeySign
    {57, 65, {"Verdana", 15, 0}, {"Verdana", 12, 0}},                         // MIDIMsg
    {66, 67, {"Verdana", 15, 0}, {"Verdana", 12, 0}},                         // PartScoreName
    {70, 83, {"Times New Roman", 58, 0}, {nullptr, 0, 0}},                    // CoverPageTitle
    {71, 84, {"Times New Roman", 39, 0}, {nullptr, 0, 0}},                    // CoverPageSubTitle
    {72, 85, {"Times New Roman", 39, 0}, {nullptr, 0, 0}},                    // CoverPageComposer
    {73, 86, {"Times New Roman", 27, 0}, {nullptr, 0, 0}},                    // Title
    {74, 87, {"Times New Roman", 17, 0}, {nullptr, 0, 0}},                    // SubTitle
    {75, 88, {"Times New Roman", 14, 0}, {nullptr, 0, 0}},                    // Composer
    {76, 89, {"Calibri", 13, 0}, {nullptr, 0, 0}},                            // Lyric
    {77, 90, {"Calibri", 14, 0}, {nullptr, 0, 0}},                            // LyricText
    {78, 91, {"Calibri", 15, kItalic}, {nullptr, 0, 0}},                      // Expression
    {79, 92, {"Calibri", 15, 0}, {nullptr, 0, 0}},                            // Text
    {80, 93, {"Verdana", 11, kBold}, {nullptr, 0, 0}},                        // Coda
    {81, 94, {"Verdana", 16, kBold}, {nullptr, 0, 0}},                        // Tempo
    {82, 95, {"Verdana", 10, 0}, {nullptr, 0, 0}},                            // Comment
};

// Stream versions whose records need corrections.
constexpr unsigned short kFirstVersionWithPointSizes = 1024;
constexpr unsigned short kVersionWithTextLongRests = 1024;
// Entry of the font family table that names the music font.
constexpr int kMusicFontTableEntry = 2;
constexpr int kMusicFontLongRestSize = 24;

CMFont MakeFont(const FontSpec& spec)
{
    return CMFont(CMString(spec.pFamily), spec.nSize, spec.nStyle);
}

// Property id to text kind, or -1 for the font (or colour) ids that name no kind.
int KindOfFontProperty(int id)
{
    for (int kind = 0; kind < CScScoreHeadFont::kTextKindCount; ++kind) {
        if (kTextKinds[kind].nFontProperty == id)
            return kind;
    }
    return -1;
}

int KindOfColorProperty(int id)
{
    for (int kind = 0; kind < CScScoreHeadFont::kTextKindCount; ++kind) {
        if (kTextKinds[kind].nColorProperty == id)
            return kind;
    }
    return -1;
}

int GlobalOfProperty(int id)
{
    const int index = id - CScScoreHeadFont::kFirstGlobalProperty;
    return (index >= 0 && index < CScScoreHeadFont::kGlobalKindCount) ? index : -1;
}

// Reads a font record (signed 32-bit size, style byte, family; an empty family reads as "Verdana") into a
// font. The size goes into the font's own unit: a pixel size for a font in pixels, otherwise the point size,
// so that the font answers the size it was given. A size of 0 or less keeps the font's size and is handed
// back through storedSize, so the caller can tell a record without a usable size. A short record changes
// nothing.
bool ReadFontRecord(QIODevice* device, int stringKind, CMFont* font, int* storedSize)
{
    qint32 size = 0;
    quint8 style = 0;
    CMString family;
    if (!ScStreamReadValue<qint32>(device, &size) || !ScStreamReadValue<quint8>(device, &style) ||
        !family.ReadFontName(device, stringKind))
        return false;
    font->SetStyle(style);
    font->SetFaceName(family);
    if (size > 0) {
        const int strategy = font->GetFont().styleStrategy();
        if (strategy == QFont::PreferBitmap || strategy == QFont::PreferDevice)
            font->SetSize(size);
        else
            font->GetFont().setPointSize(size);
    }
    *storedSize = size;
    return true;
}

// The family, size and style of a font into a global font property; its other fields stay.
void TakeFontInto(CMFontProperty* property, const CMFont& font)
{
    property->SetFontName(font.GetFaceName());
    property->SetFontSize(font.GetSize());
    property->SetFontStyle(font.GetStyle());
}

} // namespace

CScScoreHeadFont::CScScoreHeadFont(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kScoreHeadFont);
    for (int kind = 0; kind < kTextKindCount; ++kind) {
        m_fonts[kind] = MakeFont(kTextKinds[kind].initial);
        m_colors[kind] = gColorBlack;
    }
    TakeRehearsalMarkGlobalFromFont();
}

int CScScoreHeadFont::GetFontPropertyID(TextKind kind)
{
    return kTextKinds[kind].nFontProperty;
}

int CScScoreHeadFont::GetColorPropertyID(TextKind kind)
{
    return kTextKinds[kind].nColorProperty;
}

void CScScoreHeadFont::SetFont(TextKind kind, const CMFont& font)
{
    ChangeObject<CMFont>(this, kTextKinds[kind].nFontProperty, m_fonts[kind], font);
    m_fonts[kind] = font;
}

void CScScoreHeadFont::SetColor(TextKind kind, const CMColorRef& color)
{
    ChangeObject<CMColorRef>(this, kTextKinds[kind].nColorProperty, m_colors[kind], color);
    m_colors[kind] = color;
}

void CScScoreHeadFont::SetGlobalFontProperties(GlobalKind kind, const CMFontProperty& property)
{
    ChangeObject<CMFontProperty>(this, kFirstGlobalProperty + kind, m_globals[kind], property);
    m_globals[kind] = property;
}

bool CScScoreHeadFont::IsUnsetGlobalFontProperty(const CMFontProperty& property)
{
    return property.GetFontName().isEmpty() || property.GetFontSize() == 0;
}

void CScScoreHeadFont::FillUnsetGlobalFontProperties()
{
    static CMFont (*const kDefaultFonts[kGlobalKindCount])() = {
        GetDefaultFontLyricText, GetDefaultFontComposer,  GetDefaultFontCoverPageSubTitle, GetDefaultFontText,
        GetDefaultFontTitle,     GetDefaultFontBarNumber, GetDefaultFontRehearsalMark};
    for (int kind = 0; kind < kGlobalKindCount; ++kind) {
        if (IsUnsetGlobalFontProperty(m_globals[kind]))
            TakeFontInto(&m_globals[kind], kDefaultFonts[kind]());
    }
}

CMFont CScScoreHeadFont::GetDefaultFontLyricText()
{
    return CMFont(CMString("Calibri"), 14, 0);
}

CMFont CScScoreHeadFont::GetDefaultFontComposer()
{
    return CMFont(CMString("Times New Roman"), 14, 0);
}

CMFont CScScoreHeadFont::GetDefaultFontCoverPageSubTitle()
{
    return CMFont(CMString("Times New Roman"), 39, 0);
}

CMFont CScScoreHeadFont::GetDefaultFontText()
{
    return CMFont(CMString("Calibri"), 15, 0);
}

CMFont CScScoreHeadFont::GetDefaultFontTitle()
{
    return CMFont(CMString("Times New Roman"), 27, 0);
}

CMFont CScScoreHeadFont::GetDefaultFontBarNumber()
{
    return CMFont(CMString("Calibri"), 15, 0);
}

CMFont CScScoreHeadFont::GetDefaultFontRehearsalMark()
{
    return CMFont(CMString("Times New Roman"), 15, kBold);
}

void CScScoreHeadFont::TakeRehearsalMarkGlobalFromFont()
{
    CMFontProperty* property = &m_globals[kGlobalRehearsalMark];
    TakeFontInto(property, m_fonts[kRehearsalMark]);
    property->SetColor(m_colors[kRehearsalMark]);
}

void CScScoreHeadFont::CopySettings(CScScoreHeadFont* other)
{
    if (!other)
        return;
    for (int kind = 0; kind < kTextKindCount; ++kind)
        SetFont(static_cast<TextKind>(kind), other->m_fonts[kind]);
    for (int kind = 0; kind < kTextKindCount; ++kind)
        SetColor(static_cast<TextKind>(kind), other->m_colors[kind]);
    for (int kind = 0; kind < kGlobalKindCount; ++kind)
        SetGlobalFontProperties(static_cast<GlobalKind>(kind), other->m_globals[kind]);
}

void CScScoreHeadFont::SetProperty(int id, const void* value)
{
    if (!value)
        return;
    if (const int kind = KindOfFontProperty(id); kind >= 0) {
        m_fonts[kind] = *static_cast<const CMFont*>(value);
        return;
    }
    if (const int kind = KindOfColorProperty(id); kind >= 0) {
        m_colors[kind] = *static_cast<const CMColorRef*>(value);
        return;
    }
    if (const int kind = GlobalOfProperty(id); kind >= 0) {
        m_globals[kind] = *static_cast<const CMFontProperty*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScScoreHeadFont::ReadObject(QIODevice* device, int length, void* context)
{
    unsigned short version = 0;
    const bool hasVersion = GetStreamVersion(context, &version);
    // The sizes the records bring; 0 for a font the stream lacks.
    for (int& size : m_nReadFontSizes)
        size = 0;
    if (!CScObject::ReadObject(device, length, context))
        return false;
    if (hasVersion && version < kFirstVersionWithPointSizes) {
        // Older streams lacked some of these fonts, or stored them without a size: those take the older
        // defaults, in pixels.
        for (int kind = 0; kind < kTextKindCount; ++kind) {
            const FontSpec& older = kTextKinds[kind].older;
            if (older.pFamily && m_nReadFontSizes[kind] <= 0)
                m_fonts[kind].SetFont(0, CMString(older.pFamily), older.nSize, older.nStyle);
        }
    }
    const CMFontProperty& rehearsal = m_globals[kGlobalRehearsalMark];
    if (rehearsal.GetFontName().isEmpty() || rehearsal.GetFontSize() <= 0)
        TakeRehearsalMarkGlobalFromFont();
    if (hasVersion && version == kVersionWithTextLongRests) {
        // Files of this version drew long-rest numbers with a text font; they are music-font digits.
        CMString family = CMFont::GetTableFaceName(kMusicFontTableEntry);
        if (family.isEmpty())
            family = CMString("NeumalisSc");
        m_fonts[kLongRest].SetFont(0, family, kMusicFontLongRestSize, 0);
    }
    return true;
}

bool CScScoreHeadFont::ReadProperty(QIODevice* device, char tag, void* context)
{
    const int id = static_cast<unsigned char>(tag);
    if (const int kind = KindOfFontProperty(id); kind >= 0)
        return ReadFontRecord(device, StringKindOf(context), &m_fonts[kind], &m_nReadFontSizes[kind]);
    if (const int kind = KindOfColorProperty(id); kind >= 0)
        return m_colors[kind].Read(device);
    if (const int kind = GlobalOfProperty(id); kind >= 0)
        return m_globals[kind].Read(device, StringKindOf(context));
    return CScObject::ReadProperty(device, tag, context);
}

bool CScScoreHeadFont::WriteProperties(QIODevice* device, void*)
{
    for (int kind = 0; kind < kTextKindCount; ++kind) {
        if (!PutTag(device, kTextKinds[kind].nFontProperty) || !m_fonts[kind].Write(device))
            return false;
    }
    for (int kind = 0; kind < kTextKindCount; ++kind) {
        if (!PutTag(device, kTextKinds[kind].nColorProperty) || !m_colors[kind].Write(device))
            return false;
    }
    for (int kind = 0; kind < kGlobalKindCount; ++kind) {
        if (!PutTag(device, kFirstGlobalProperty + kind) || !m_globals[kind].Write(device))
            return false;
    }
    return true;
}

void CScScoreHeadFont::Invalidate()
{
    InvalidateOwningScore(this);
}
