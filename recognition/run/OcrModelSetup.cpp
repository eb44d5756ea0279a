#include "recognition/run/OcrModelSetup.h"

#include "foundation/util/ResourceFolder.h"
#include "recognition/engine/EngineModel.h"

#include <QDir>
#include <QFile>

CMString GetOcrModelResourcePath()
{
    return CMString(QDir(GetResourceFolder()).filePath(QStringLiteral("ocr/OCRBinary")));
}

bool LoadOcrModelResource(const CMString& path)
{
    QByteArray encoded = QFile::encodeName(path);
    return LoadOcrModelFile(encoded.constData());
}
