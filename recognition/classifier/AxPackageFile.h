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

    // True only when the package was read, unscrambled and every entry of the container was unpacked whole.
    bool ExtractPackage(const QString& packagePath);

private:
    AxZipFile m_ZipFile;
    AxCrypto m_Crypto;
};
