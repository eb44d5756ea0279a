#include "recognition/run/OcrModelSetup.h"

#include "foundation/util/ResourceFolder.h"
#include "recognition/engine/EngineModel.h"

#include <QDir>
#include <QFile>
#include <QStringList>

CMString GetOcrModelResourcePath()
{
    return CMString(QDir(GetResourceFolder()).filePath(QStringLiteral("ocr/OCRBinary")));
}

bool LoadOcrModelResource(const CMString& path)
{
    QByteArray encoded = QFile::encodeName(path);
    return LoadOcrModelFile(encoded.constData());
}

void ApplyClassAndCopiesAnswer(const QString& text, bool bAccepted, std::pair<int, int>* pPair)
{
    if (!bAccepted || text.isEmpty()) {
        *pPair = {-1, -1};
        return;
    }
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return;
    // toInt gives 0 for a part that is no number.
    *pPair = {parts[0].trimmed().toInt(), parts[1].trimmed().toInt()};
}
