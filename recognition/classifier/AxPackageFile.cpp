/*
 * Reads the whole package into memory, unscrambles it into a temporary zip file and unpacks that
 * beside the package.
 */
#include "recognition/classifier/AxPackageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool AxPackageFile::ExtractPackage(const QString& packagePath)
{
    QFile package(packagePath);
    if (!package.open(QIODevice::ReadOnly))
        return false;
    QByteArray scrambled = package.readAll();
    package.close();
    // readAll returns what it could read without reporting an error, so a short read shows only in
    // the size.
    if (scrambled.size() != QFileInfo(packagePath).size())
        return false;
    QByteArray plain(scrambled.size(), Qt::Uninitialized);
    m_Crypto.CryptBuffer(scrambled.constData(), plain.data(), static_cast<size_t>(scrambled.size()));
    scrambled.clear();

    const QString folder = QFileInfo(packagePath).absolutePath();
    const QString tempPath = folder + QDir::separator() + QStringLiteral("_temp_.zip");
    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = temp.write(plain) == plain.size();
    // Closing writes out buffered bytes before ExtractAll opens the file by its path.
    temp.close();
    plain.clear();
    const bool extracted = written && m_ZipFile.ExtractAll(tempPath, folder);
    QFile::remove(tempPath);
    return extracted;
}
