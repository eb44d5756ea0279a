#pragma once

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/MusicFonts.h"
#include "kit/InkCanvas.h"
#include "score/fonts/CScKayFontCode.h"
#include "settings/strings/StringTables.h"

#include <QRect>
#include <gtest/gtest.h>

// Drawing of bar signatures on a white canvas at 1 model unit per pixel, the staff's bottom line at device
// y 200 and x 0 of the drawing at device x 40; the music font is selected at four line spaces, as the bar
// selects it before it draws its signatures.
class SignatureCanvas : public kit::Canvas
{
public:
    static constexpr int kOriginX = 40;
    static constexpr int kOriginY = 200;

    SignatureCanvas(int lineSpace, int width = 480) : kit::Canvas(width, 320)
    {
        dc.SetZoom(400);
        dc.SetViewportOrg(kOriginX, kOriginY);
        m_font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), 4 * lineSpace, &dc, 0);
        dc.SelectFont(&m_font);
    }

    // Pixels with ink in the device columns [x1, x2).
    int InkInColumns(int x1, int x2)
    {
        return kit::InkCount(Finish(), QRect(x1, 0, x2 - x1, image.height()));
    }
    // The vertical centre of the ink in the device columns [x1, x2), in model units from the bottom line;
    // a large value when there is none.
    double InkCentreY(int x1, int x2)
    {
        const QImage& img = Finish();
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = std::max(0, x1); x < std::min(x2, img.width()); ++x) {
                if (kit::IsInk(img.pixel(x, y))) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
            }
        }
        return top < 0 ? 1e9 : (top + bottom) / 2.0 - kOriginY;
    }

private:
    CMFont m_font;
};

// The ink centre of one glyph drawn alone at the origin: what a glyph drawn at y adds to y.
inline double GlyphCentreY(QChar glyph, int lineSpace)
{
    SignatureCanvas canvas(lineSpace);
    canvas.DC()->DrawChar(0, 0, glyph, false);
    return canvas.InkCentreY(0, canvas.image.width());
}

inline void PrepareMusicDrawing()
{
    ASSERT_TRUE(RegisterMusicFonts());
    CreateStringTableRegistry();
}
