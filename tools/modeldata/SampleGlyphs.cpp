#include "SampleGlyphs.h"

#include "foundation/draw/MusicFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTransform>

#include <cstring>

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

// Faces of the digits and dynamic letters besides the music font's: families Debian ships as text fonts,
// with the weight and slant a printed time signature (bold) or dynamic (bold italic) is set in.
struct MarkFace
{
    const char* pszFamily;
    int nWeight;
};
const MarkFace kDigitFaces[] = {{"Liberation Serif", QFont::Bold}, {"DejaVu Serif", QFont::Bold},
                                {"FreeSerif", QFont::Bold},        {"C059", QFont::Bold},
                                {"P052", QFont::Bold},             {"Nimbus Roman", QFont::Bold},
                                {"URW Bookman", QFont::DemiBold},  {"DejaVu Sans", QFont::Bold}};
const MarkFace kLetterFaces[] = {{"Liberation Serif", QFont::Bold}, {"DejaVu Serif", QFont::Bold},
                                 {"FreeSerif", QFont::Bold},        {"C059", QFont::Bold},
                                 {"P052", QFont::Bold},             {"Nimbus Roman", QFont::Bold},
                                 {"URW Bookman", QFont::DemiBold}};

// The music font's code points of the dynamic letters, in the order of SampleGlyphs::Letter's tables.
const char kDynamicLetters[] = "zpmsfr";
constexpr ushort kFirstDynamicCode = 0xF0F1;
constexpr ushort kFirstTimeDigitCode = 0xF030;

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

// The outline of text in a face scaled by dScale, baseline at y = 0.
QPainterPath ScaledPath(const QPainterPath& path, double dScale)
{
    QTransform transform;
    transform.scale(dScale, dScale);
    QPainterPath scaled = transform.map(path);
    scaled.setFillRule(Qt::WindingFill);
    return scaled;
}

// The face of a family at a weight, italic or upright; false when fontconfig would substitute another
// family or the style is missing (a slanted or emboldened stand-in is not the face's own design).
bool FindFace(const MarkFace& face, bool bItalic, QFont* pFont)
{
    QFont font(QString::fromLatin1(face.pszFamily));
    font.setPixelSize(1000);
    font.setWeight(face.nWeight);
    font.setItalic(bItalic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontInfo info(font);
    if (info.family() != font.family() || info.italic() != bItalic || info.weight() < QFont::DemiBold)
        return false;
    *pFont = font;
    return true;
}

} // namespace

bool SampleGlyphs::Load(QString* pError, const QString& musicFontFile)
{
    QString family = QStringLiteral("NeumalisSc");
    if (musicFontFile.isEmpty()) {
        if (!RegisterMusicFonts()) {
            *pError = QStringLiteral("the music fonts could not be registered");
            return false;
        }
    } else {
        const int nFont = QFontDatabase::addApplicationFont(musicFontFile);
        const QStringList families =
            nFont < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(nFont);
        if (families.isEmpty()) {
            *pError = QStringLiteral("the music font file %1 could not be registered").arg(musicFontFile);
            return false;
        }
        family = families.first();
    }
    QFont music(family);
    music.setPixelSize(1000);
    music.setHintingPreference(QFont::PreferNoHinting);
    music.setStyleStrategy(QFont::NoFontMerging);
    if (QFontInfo(music).family() != family) {
        *pError = QStringLiteral("the music font %1 is not available").arg(family);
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

    // Design 0: the music font's own digits and letters.
    QVector<QPainterPath> ownDigits, ownLetters;
    for (int d = 0; d < 10; ++d)
        ownDigits << m_music.value(static_cast<ushort>(kFirstTimeDigitCode + d));
    for (int i = 0; kDynamicLetters[i]; ++i)
        ownLetters << m_music.value(static_cast<ushort>(kFirstDynamicCode + i));
    m_digitDesigns << ownDigits;
    m_letterDesigns << ownLetters;
    const double dDigitHeight = ownDigits[4].boundingRect().height();
    const double dLetterHeight = ownLetters[4].boundingRect().height();
    for (const MarkFace& face : kDigitFaces) {
        QFont font;
        if (!FindFace(face, false, &font))
            continue;
        const double dHeight = TextPath(font, QStringLiteral("4")).boundingRect().height();
        if (dHeight <= 0)
            continue;
        QVector<QPainterPath> digits;
        for (int d = 0; d < 10; ++d)
            digits << ScaledPath(TextPath(font, QString::number(d)), dDigitHeight / dHeight);
        m_digitDesigns << digits;
    }
    for (const MarkFace& face : kLetterFaces) {
        QFont font;
        if (!FindFace(face, true, &font))
            continue;
        const double dHeight = TextPath(font, QStringLiteral("f")).boundingRect().height();
        if (dHeight <= 0)
            continue;
        QVector<QPainterPath> letters;
        for (int i = 0; kDynamicLetters[i]; ++i)
            letters << ScaledPath(TextPath(font, QString(QLatin1Char(kDynamicLetters[i]))), dLetterHeight / dHeight);
        m_letterDesigns << letters;
    }
    // A path works out its bounds on first asking and keeps them in data its copies share; pages rendered
    // on several threads at once would each work them out into that one place, and one could read them half
    // written (a digit placed a space too far, now and then). Worked out here, they are only read.
    auto settle = [](const QPainterPath& path) {
        path.boundingRect();
        path.controlPointRect();
    };
    for (const QPainterPath& path : m_music)
        settle(path);
    for (const QVector<QVector<QPainterPath>>* pDesigns : {&m_digitDesigns, &m_letterDesigns, &m_wordPaths})
        for (const QVector<QPainterPath>& paths : *pDesigns)
            for (const QPainterPath& path : paths)
                settle(path);
    return true;
}

QPainterPath SampleGlyphs::Digit(int nDesign, int nDigit) const
{
    if (nDesign < 0 || nDesign >= m_digitDesigns.size() || nDigit < 0 || nDigit > 9)
        return QPainterPath();
    return m_digitDesigns[nDesign][nDigit];
}

QPainterPath SampleGlyphs::Letter(int nDesign, QChar c) const
{
    if (nDesign < 0 || nDesign >= m_letterDesigns.size())
        return QPainterPath();
    const char* pszAt = c.unicode() < 128 && c.unicode() > 0 ? std::strchr(kDynamicLetters, c.toLatin1()) : nullptr;
    if (!pszAt)
        return QPainterPath();
    return m_letterDesigns[nDesign][static_cast<int>(pszAt - kDynamicLetters)];
}

QPainterPath SampleGlyphs::Word(int nFamily, int nWord) const
{
    if (nFamily < 0 || nFamily >= m_wordPaths.size() || nWord < 0 || nWord >= m_words.size())
        return QPainterPath();
    return m_wordPaths[nFamily][nWord];
}
