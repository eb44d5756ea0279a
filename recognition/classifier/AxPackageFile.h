#pragma once

#include "recognition/classifier/AxCrypto.h"
#include "recognition/classifier/AxZipFile.h"

#include <QString>

// A model package: a scrambled container. Extraction unscrambles it into a temporary container beside the
// package, unpacks every entry into the package's folder and deletes the temporary file.
class AxPackageFile
{
public:
    virtual ~AxPackageFile() = default;

    // True when the package was read whole, unscrambled and written out as the temporary container; what the
    // container held is not reported (a damaged one unpacks nothing, or the entries before the damage). False
    // when the package cannot be read or the temporary file cannot be written.
    bool ExtractPackage(const QString& packagePath);

private:
    AxZipFile m_ZipFile;
    AxCrypto m_Crypto;
};
