#pragma once

#include "settings/env/CIniFile.h"

class CMFont;

// The expression-text library: section "Express" with "Count" and per entry its text and font
// ("Express%d_Text", "_FontName", "_FontSize", "_FontStyle": bold 1, italic 2, underline 4).
class CIniFile_Express : public CIniFile
{
public:
    CIniFile_Express();
    ~CIniFile_Express() override;

    int GetExpressCount();
    void AddExpressCount(int count);
    // False for an entry without text; a missing font reads as "Verdana" 12, plain.
    bool GetExpress(int index, CMString* text, CMFont* font);
    void AddExpress(int index, const CMString& text, const CMFont& font);
};
