#include "foundation/draw/GlyphCache.h"

#include <QByteArray>

namespace {

// Pixels of a glyph's side: a 32-point text at 800 %.
constexpr const char* kCachedGlyphSize = "256";

} // namespace

void KeepLargeGlyphsCached()
{
    if (qEnvironmentVariableIsEmpty("QT_MAX_CACHED_GLYPH_SIZE"))
        qputenv("QT_MAX_CACHED_GLYPH_SIZE", kCachedGlyphSize);
}
