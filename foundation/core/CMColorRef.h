#pragma once

#include <QColor>

class QIODevice;

// The colour value of the whole program: a QColor with framework operations and two stored forms.
// Packed form, 4 bytes little-endian: blue, green, red, then 0xFF (alpha is ignored when read).
// Raw form, 16 bytes little-endian: colour model (int32), then alpha and four components as 16-bit values
// (an 8-bit value v is held as v * 257), then two padding bytes.
// Every constructor and setter that takes 8-bit components makes an opaque RGB colour.
class CMColorRef : public QColor
{
public:
    struct RGB16
    {
        unsigned short red;
        unsigned short green;
        unsigned short blue;
    };

    // An invalid colour: model 0, alpha 0xFFFF, other components 0.
    constexpr CMColorRef() noexcept : QColor() {}
    // Each component keeps only its low byte, so 300 becomes 44 and -1 becomes 255. Constant expression, so
    // the colour constants exist before any other static initialiser runs.
    constexpr CMColorRef(int nRed, int nGreen, int nBlue) noexcept
        : QColor(nRed & 0xFF, nGreen & 0xFF, nBlue & 0xFF)
    {
    }
    // From a packed 0xAARRGGBB value; the alpha byte is ignored and the colour is opaque.
    explicit CMColorRef(unsigned int nPackedRgb);
    // Components outside 0 to 255 give an invalid colour with every component 0.
    explicit CMColorRef(const RGB16& rgb);
    CMColorRef(const QColor& color) : QColor(color) {}
    // A Qt::GlobalColor would silently promote to the packed-value constructor and give a near-black colour.
    CMColorRef(Qt::GlobalColor) = delete;

    // The packed value 0xFFRRGGBB; an invalid colour gives black.
    unsigned int GetRGB() const;
    unsigned int GetRGBValue() const { return GetRGB(); }
    RGB16 GetRGBColor() const;
    short GetRed() const { return static_cast<short>(red()); }
    short GetGreen() const { return static_cast<short>(green()); }
    short GetBlue() const { return static_cast<short>(blue()); }

    void SetRGB(int nRed, int nGreen, int nBlue);
    void SetRGB(unsigned int nPackedRgb);
    void SetRGBColor(const RGB16& rgb);
    // Takes the other colour's red, green, blue and alpha as an RGB colour; an invalid colour gives opaque
    // black.
    void SetColor(const CMColorRef& color);

    // Each returns true only when the whole form was transferred; a failed read leaves the colour unchanged.
    bool Write(QIODevice* pDevice) const;
    bool Read(QIODevice* pDevice);
    bool WriteRaw(QIODevice* pDevice) const;
    bool ReadRaw(QIODevice* pDevice);
};
