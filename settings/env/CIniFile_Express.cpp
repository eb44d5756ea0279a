/*
 * Keeps texts with their fonts as numbered keys of one section. The count and the entries are
 * written by separate calls, so a caller that adds entries also has to store the matching count.
 */
#include "settings/env/CIniFile_Express.h"

#include "foundation/draw/CMFont.h"

namespace {

const QString kSection = QStringLiteral("Express");

CMString Key(const char* format, int index)
{
    return QString::asprintf(format, index);
}

} // namespace

CIniFile_Express::CIniFile_Express() : CIniFile(QStringLiteral("/KelEnv/Library/Express.ini")) {}

CIniFile_Express::~CIniFile_Express() = default;

int CIniFile_Express::GetExpressCount()
{
    return GetInt(kSection, QStringLiteral("Count"), 0);
}

void CIniFile_Express::AddExpressCount(int count)
{
    AddInt(kSection, QStringLiteral("Count"), count);
}

bool CIniFile_Express::GetExpress(int index, CMString* text, CMFont* font)
{
    // The text is handed out before the test, so the caller's string becomes empty for a missing
    // entry, while the font is left untouched. Either pointer may be null.
    const CMString value = GetString(kSection, Key("Express%d_Text", index), CMString());
    if (text)
        *text = value;
    if (value.isEmpty())
        return false;
    const CMString family = GetString(kSection, Key("Express%d_FontName", index), QStringLiteral("Verdana"));
    const int size = GetInt(kSection, Key("Express%d_FontSize", index), 12);
    const int style = GetInt(kSection, Key("Express%d_FontStyle", index), 0);
    if (font)
        font->SetFont(family, size, nullptr, style);
    return true;
}

void CIniFile_Express::AddExpress(int index, const CMString& text, const CMFont& font)
{
    AddString(kSection, Key("Express%d_Text", index), text);
    AddString(kSection, Key("Express%d_FontName", index), font.GetFaceName());
    AddInt(kSection, Key("Express%d_FontSize", index), font.GetSize());
    // Only the low byte of the style is stored: 0x103 is written as 3, bold and italic.
    AddInt(kSection, Key("Express%d_FontStyle", index), font.GetStyle() & 0xFF);
}
