/*
 * Locates and loads the model file and owns the process's one symbol recognizer, whose pointer
 * callers must test for null.
 */
#include "recognition/run/OcrModelSetup.h"

#include "foundation/util/ResourceFolder.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/engine/EngineModel.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {
std::unique_ptr<AxMusicSymbolRecognizer> g_pSymbolRecognizer;
} // namespace

CMString GetOcrModelResourcePath()
{
    return CMString(QDir(GetResourceFolder()).filePath(QStringLiteral("ocr/OCRBinary")));
}

bool LoadOcrModelResource(const CMString& path)
{
    QByteArray encoded = QFile::encodeName(path);
    return LoadOcrModelFile(encoded.constData());
}

bool CreateSymbolRecognizer()
{
    // The assignment destroys a recognizer made earlier, so pointers taken from
    // GetSymbolRecognizer before it are no longer valid.
    g_pSymbolRecognizer = std::make_unique<AxMusicSymbolRecognizer>();
    // Classifier type 7 is the network tree; its files come from the model folder.
    const bool bOk = g_pSymbolRecognizer->Initialize(7, true);
    // Without this, GetSymbolRecognizer would hand out an object whose set-up failed.
    if (!bOk)
        ReleaseSymbolRecognizer();
    return bOk;
}

void ReleaseSymbolRecognizer()
{
    g_pSymbolRecognizer.reset();
}

AxMusicSymbolRecognizer* GetSymbolRecognizer()
{
    return g_pSymbolRecognizer.get();
}
