#include "score/effects/CScFeelEffect.h"

#include "score/core/ObjectStream.h"

#include <QIODevice>
#include <QString>

namespace {

// "Hearvy Swing" is spelt as scores and the feel box have always named it.
const char* const kFeelNames[CScFeelEffect::kFeelCount] = {
    "Straight",       "Light Swing",   "Regular Swing",  "Hearvy Swing", "Triplet Swing",  "Shuffle",
    "Swing 16ths",    "Dotted Eights", "Notes Inegales", "Light Waltz",  "Viennese Waltz", "Samba",
    "Pop",            "Rock",          "Reggae",         "Funk"};

} // namespace

QString CScFeelEffect::GetFeelName(int kind)
{
    if (kind < 0 || kind >= kFeelCount)
        return QString();
    return QLatin1String(kFeelNames[kind]);
}

short CScFeelEffect::FeelKindOfName(const QString& name)
{
    for (int kind = 0; kind < kFeelCount; ++kind) {
        if (name == QLatin1String(kFeelNames[kind]))
            return static_cast<short>(kind);
    }
    return 0;
}

bool CScFeelEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag == kTagFeelKind)
        return ScStreamReadValue<qint16>(device, &m_nFeelKind);
    if (tag == kTagReserved)
        return ScStreamReadValue<qint16>(device, &m_nReserved);
    return CScBaseEffect::ReadTag(device, tag, context);
}

bool CScFeelEffect::WriteTags(QIODevice* device, void* context)
{
    if (m_nFeelKind != 0 &&
        !(device->putChar(static_cast<char>(kTagFeelKind)) && ScStreamWriteValue<qint16>(device, m_nFeelKind)))
        return false;
    return device->putChar(static_cast<char>(kTagReserved)) && ScStreamWriteValue<qint16>(device, m_nReserved) &&
           CScBaseEffect::WriteTags(device, context);
}
