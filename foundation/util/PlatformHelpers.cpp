/*
 * Asks Qt for the display name of the documents location; the other functions ignore any arguments
 * and return constants.
 */
#include "foundation/util/PlatformHelpers.h"

#include <QStandardPaths>

CMString GetDocumentsFolderName()
{
    return CMString(QStandardPaths::displayName(QStandardPaths::DocumentsLocation));
}

int GetFontCharset(const CMString& faceName)
{
    (void)faceName;
    return 0;
}

bool IsSingleByteChar(char ch, short nCharset)
{
    (void)ch;
    (void)nCharset;
    return true;
}

int PreparePrintPage()
{
    return 0;
}
