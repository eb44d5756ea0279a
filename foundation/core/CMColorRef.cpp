#include "foundation/core/CMColorRef.h"

#include <QIODevice>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

constexpr int kPackedSize = 4;
constexpr int kRawSize = 16;
constexpr double kUnit16 = 65535.0;
// Hue is held in hundredths of a degree; 0xFFFF marks an achromatic colour.
constexpr double kHueScale = 36000.0;
constexpr unsigned short kAchromaticHue = 0xFFFF;

bool IsByte(unsigned short nValue)
{
    return nValue <= 255;
}

unsigned short ToUnit16(double dValue)
{
    return static_cast<unsigned short>(std::lround(dValue * kUnit16));
}

unsigned short HueToUnit16(double dHue)
{
    return dHue < 0 ? kAchromaticHue : static_cast<unsigned short>(std::lround(dHue * kHueScale));
}

double HueFromUnit16(unsigned short nHue)
{
    return nHue == kAchromaticHue ? -1.0 : (nHue % 36000) / kHueScale;
}

unsigned short Float16Bits(float fValue)
{
    const qfloat16 half(fValue);
    unsigned short nBits = 0;
    std::memcpy(&nBits, &half, sizeof(nBits));
    return nBits;
}

// Extended RGB components may lie outside 0..1; infinities and NaNs are kept away from the platform colour.
qreal Float16Value(unsigned short nBits)
{
    const int nExponent = (nBits >> 10) & 0x1F;
    const int nMantissa = nBits & 0x3FF;
    if (nExponent == 0x1F)
        return 0.0;
    const double dMagnitude =
        nExponent == 0 ? std::ldexp(nMantissa, -24) : std::ldexp(1024 + nMantissa, nExponent - 25);
    return (nBits & 0x8000) ? -dMagnitude : dMagnitude;
}

// A 16-bit component as an 8-bit value: exact for the v * 257 of an RGB colour, rounded for converted ones.
int To8Bit(unsigned short nValue)
{
    return (nValue + 128) / 257;
}

qreal Unit(unsigned short nValue)
{
    return nValue / kUnit16;
}

// The platform colour of a raw record: model, alpha and the four components as they lie in the record.
// The models the platform knows are 0 to 5; false for any other.
bool ColorOfRecord(int nModel, const unsigned short* pComponents, QColor* pColor)
{
    const unsigned short nAlpha = pComponents[0];
    const unsigned short* c = pComponents + 1;
    switch (nModel) {
    case QColor::Invalid:
    case QColor::Rgb:
        *pColor = QColor::fromRgba64(c[0], c[1], c[2], nAlpha);
        return true;
    case QColor::Hsv:
        *pColor = QColor::fromHsvF(HueFromUnit16(c[0]), Unit(c[1]), Unit(c[2]), Unit(nAlpha));
        return true;
    case QColor::Cmyk:
        *pColor = QColor::fromCmykF(Unit(c[0]), Unit(c[1]), Unit(c[2]), Unit(c[3]), Unit(nAlpha));
        return true;
    case QColor::Hsl:
        *pColor = QColor::fromHslF(HueFromUnit16(c[0]), Unit(c[1]), Unit(c[2]), Unit(nAlpha));
        return true;
    case QColor::ExtendedRgb: {
        QColor color = QColor::fromRgbF(Float16Value(c[0]), Float16Value(c[1]), Float16Value(c[2]));
        color.setAlphaF(qBound<qreal>(0.0, Float16Value(nAlpha), 1.0));
        *pColor = color;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

CMColorRef::CMColorRef(unsigned int nPackedRgb)
    : QColor(qRed(nPackedRgb), qGreen(nPackedRgb), qBlue(nPackedRgb))
{
}

CMColorRef::CMColorRef(const RGB16& rgb)
{
    SetRGBColor(rgb);
}

unsigned int CMColorRef::GetRGB() const
{
    if (!isValid())
        return 0xFF000000u;
    return 0xFF000000u | (rgb() & 0x00FFFFFFu);
}

CMColorRef::RGB16 CMColorRef::GetRGBColor() const
{
    return RGB16{static_cast<unsigned short>(red()), static_cast<unsigned short>(green()),
                 static_cast<unsigned short>(blue())};
}

void CMColorRef::SetRGB(int nRed, int nGreen, int nBlue)
{
    setRgb(nRed & 0xFF, nGreen & 0xFF, nBlue & 0xFF, 255);
}

void CMColorRef::SetRGB(unsigned int nPackedRgb)
{
    setRgb(qRed(nPackedRgb), qGreen(nPackedRgb), qBlue(nPackedRgb), 255);
}

void CMColorRef::SetRGBColor(const RGB16& rgb)
{
    if (IsByte(rgb.red) && IsByte(rgb.green) && IsByte(rgb.blue)) {
        setRgb(rgb.red, rgb.green, rgb.blue, 255);
        return;
    }
    QColor invalid;
    invalid.setAlpha(0);
    QColor::operator=(invalid);
}

void CMColorRef::SetColor(const CMColorRef& color)
{
    if (!color.isValid()) {
        setRgb(0, 0, 0, 255);
        return;
    }
    const QRgba64 value = color.toRgb().rgba64();
    setRgb(To8Bit(value.red()), To8Bit(value.green()), To8Bit(value.blue()), To8Bit(value.alpha()));
}

bool CMColorRef::Write(QIODevice* pDevice) const
{
    if (!pDevice)
        return false;
    uchar bytes[kPackedSize];
    qToLittleEndian<quint32>(GetRGB(), bytes);
    return pDevice->write(reinterpret_cast<const char*>(bytes), kPackedSize) == kPackedSize;
}

bool CMColorRef::Read(QIODevice* pDevice)
{
    if (!pDevice)
        return false;
    uchar bytes[kPackedSize];
    if (pDevice->read(reinterpret_cast<char*>(bytes), kPackedSize) != kPackedSize)
        return false;
    SetRGB(qFromLittleEndian<quint32>(bytes));
    return true;
}

bool CMColorRef::WriteRaw(QIODevice* pDevice) const
{
    if (!pDevice)
        return false;
    // alpha, then the model's four components; models with three components leave the fourth 0.
    unsigned short components[5] = {0, 0, 0, 0, 0};
    switch (spec()) {
    case Invalid:
    case Rgb: {
        const QRgba64 value = rgba64();
        components[0] = value.alpha();
        components[1] = value.red();
        components[2] = value.green();
        components[3] = value.blue();
        break;
    }
    case Hsv:
        components[0] = ToUnit16(alphaF());
        components[1] = HueToUnit16(hsvHueF());
        components[2] = ToUnit16(hsvSaturationF());
        components[3] = ToUnit16(valueF());
        break;
    case Cmyk:
        components[0] = ToUnit16(alphaF());
        components[1] = ToUnit16(cyanF());
        components[2] = ToUnit16(magentaF());
        components[3] = ToUnit16(yellowF());
        components[4] = ToUnit16(blackF());
        break;
    case Hsl:
        components[0] = ToUnit16(alphaF());
        components[1] = HueToUnit16(hslHueF());
        components[2] = ToUnit16(hslSaturationF());
        components[3] = ToUnit16(lightnessF());
        break;
    case ExtendedRgb:
        // The extended model holds half-precision floats in the component slots.
        components[0] = Float16Bits(static_cast<float>(alphaF()));
        components[1] = Float16Bits(static_cast<float>(redF()));
        components[2] = Float16Bits(static_cast<float>(greenF()));
        components[3] = Float16Bits(static_cast<float>(blueF()));
        break;
    }
    uchar bytes[kRawSize] = {};
    qToLittleEndian<qint32>(static_cast<qint32>(spec()), bytes);
    for (int i = 0; i < 5; ++i)
        qToLittleEndian<quint16>(components[i], bytes + 4 + 2 * i);
    return pDevice->write(reinterpret_cast<const char*>(bytes), kRawSize) == kRawSize;
}

bool CMColorRef::ReadRaw(QIODevice* pDevice)
{
    if (!pDevice)
        return false;
    uchar bytes[kRawSize];
    if (pDevice->read(reinterpret_cast<char*>(bytes), kRawSize) != kRawSize)
        return false;
    unsigned short components[5];
    for (int i = 0; i < 5; ++i)
        components[i] = qFromLittleEndian<quint16>(bytes + 4 + 2 * i);
    // A model the platform does not know marks a damaged record; the colour stays as it was.
    QColor color;
    if (!ColorOfRecord(qFromLittleEndian<qint32>(bytes), components, &color))
        return false;
    // An invalid record still carries components; they are read as RGB, so the default colour comes back
    // as opaque black.
    const QRgba64 value = color.toRgb().rgba64();
    setRgb(To8Bit(value.red()), To8Bit(value.green()), To8Bit(value.blue()), To8Bit(value.alpha()));
    return true;
}
