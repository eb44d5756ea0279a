#include "SampleGlyphs.h"

#include "foundation/draw/MusicFonts.h"

#include <QFont>
#include <QFontInfo>

namespace {

// Every code point the composer draws (see SamplePageComposer.cpp).
const ushort kMusicCodes[] = {
    0xF023, 0xF024, 0xF025, 0xF026, 0xF02C, 0xF030, 0xF031, 0xF032, 0xF033, 0xF034, 0xF035, 0xF036, 0xF037,
    0xF038, 0xF039, 0xF03A, 0xF03B, 0xF03E, 0xF040, 0xF041, 0xF042, 0xF043, 0xF044, 0xF04E, 0xF050, 0xF055,
    0xF05C, 0xF05D, 0xF05E, 0xF063, 0xF064, 0xF065, 0xF06B, 0xF06C, 0xF06F, 0xF070, 0xF071, 0xF073, 0xF074,
    0xF075, 0xF077, 0xF078, 0xF079, 0xF07D, 0xF080, 0xF081, 0xF082, 0xF083, 0xF084, 0xF085, 0xF086, 0xF087,
    0xF088, 0xF08B, 0xF08C, 0xF08E, 0xF0A7, 0xF0A9, 0xF0AA, 0xF0AB, 0xF0AC, 0xF0AD, 0xF0B3, 0xF0B4, 0xF0B5,
    0xF0B6, 0xF0B7, 0xF0B8, 0xF0B9, 0xF0BA, 0xF0BB, 0xF0BD, 0xF0BF, 0xF0C0, 0xF0C1, 0xF0C2, 0xF0C3, 0xF0C5,
    0xF0C6, 0xF0C7, 0xF0C8, 0xF0C9, 0xF0D0, 0xF0D1, 0xF0D2, 0xF0D3, 0xF0D4, 0xF0D5, 0xF0D7, 0xF0D8, 0xF0D9,
    0xF0F1, 0xF0F2, 0xF0F3, 0xF0F4, 0xF0F5, 0xF0F6, 0xF0F7, 0xF0F8, 0xF0F9};

// The installed text fonts: the metric twins of the common office fonts and DejaVu.
const char* const kTextFamilies[] = {"Liberation Serif", "Liberation Sans", "Liberation Mono", "DejaVu Sans",
                                     "Carlito"};

// Tempo and expression words, and syllables as lyrics print them.
const char* const kWords[] = {
    "Allegro", "Andante", "Moderato",   "Adagio",    "Presto", "Largo", "Lento", "Vivace",
    "dolce",   "cresc.",  "dim.",       "rit.",      "rall.",  "a",     "tempo", "espressivo",
    "legato",  "poco",    "molto",      "sempre",    "simile", "Fine",  "D.C.",  "al",
    "con",     "moto",    "tranquillo", "cantabile", "pizz.",  "arco",  "Solo",  "Tutti",
    "la",      "Ky-",     "ri-",        "e",         "Glo-",   "ri-a",  "the",   "sun",
    "and",     "love",    "night",      "Herz",      "mein",   "Lied",  "amour", "sing",
    "heart",   "Piano",   "Voice",      "Violin",    "Chorus", "Verse", "Coda",  "Trio"};

QPainterPath TextPath(const QFont& font, const QString& text)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace

bool SampleGlyphs::Load(QString* pError)
{
    if (!RegisterMusicFonts()) {
        *pError = QStringLiteral("the music fonts could not be registered");
        return false;
    }
    QFont music(QStringLiteral("NeumalisSc"));
    music.setPixelSize(1000);
    music.setHintingPreference(QFont::PreferNoHinting);
    music.setStyleStrategy(QFont::NoFontMerging);
    if (QFontInfo(music).family() != QLatin1String("NeumalisSc")) {
        *pError = QStringLiteral("the music font NeumalisSc is not available");
        return false;
    }
    for (ushort nCode : kMusicCodes) {
        QPainterPath path = TextPath(music, QString(QChar(nCode)));
        if (path.isEmpty()) {
            *pError =
                QStringLiteral("the music font has no glyph at U+%1").arg(nCode, 4, 16, QLatin1Char('0'));
            return false;
        }
        m_music.insert(nCode, path);
        m_musicBoxes.insert(nCode, path.boundingRect());
    }

    for (const char* pszWord : kWords)
        m_words << QString::fromUtf8(pszWord);
    for (const char* pszFamily : kTextFamilies) {
        QFont font(QString::fromLatin1(pszFamily));
        font.setPixelSize(1000);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::NoFontMerging);
        // A family that fontconfig replaces by another would repeat that other one under a false name.
        if (QFontInfo(font).family() != font.family())
            continue;
        QVector<QPainterPath> paths;
        for (const QString& word : m_words)
            paths << TextPath(font, word);
        m_families << font.family();
        m_wordPaths << paths;
    }
    if (m_families.isEmpty()) {
        *pError = QStringLiteral("none of the text fonts is installed");
        return false;
    }
    return true;
}

QPainterPath SampleGlyphs::Word(int nFamily, int nWord) const
{
    if (nFamily < 0 || nFamily >= m_wordPaths.size() || nWord < 0 || nWord >= m_words.size())
        return QPainterPath();
    return m_wordPaths[nFamily][nWord];
}
