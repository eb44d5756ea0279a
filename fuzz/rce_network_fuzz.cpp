// Feeds arbitrary bytes to the classifier's network file reader. A file that loads must predict without
// reading outside its prototypes, and must write back a file that loads again to the same network.

#include "recognition/classifier/AxRCENetwork.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    AxRCENetwork network;
    const bool loaded = network.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    AxVector<double> probe(static_cast<unsigned int>(network.GetInLayerCount() > 0 ? network.GetInLayerCount() : 1));
    for (unsigned int i = 0; i < probe.GetSize(); ++i)
        probe[i] = (i * 37 % 11) / 10.0;
    const _AxANNRecogResults result = network.Predict(probe);
    if (network.GetMidLayerCount() == 0 && result.nClassID != -1)
        std::abort();
    if (!loaded)
        return 0;
    const QString path = folder.filePath("again.dat");
    if (!network.Save(path.toUtf8().constData()))
        std::abort();
    AxRCENetwork again;
    if (!again.Load(path) || again.GetMidLayerCount() != network.GetMidLayerCount() ||
        again.GetOutLayerClassIds() != network.GetOutLayerClassIds())
        std::abort();
    return 0;
}
