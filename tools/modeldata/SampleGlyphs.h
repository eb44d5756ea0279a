#pragma once

#include <QHash>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <QVector>

// The outlines the generator draws from: the music font's glyphs and the words of the text fonts, taken once
// from the fonts at a size of 1000 pixels to the em. In the music font one em is one staff height, so a glyph
// outline in these units is scaled by staff height / 1000; y grows downward and the origin is the glyph's
// baseline point, as the score draws it.
//
// Built in the thread that owns the application object; afterwards read-only, so page workers share it.
class SampleGlyphs
{
public:

    // Loads the music font and the text fonts that are installed. The music font is the embedded NeumalisSc,
    // or the font file musicFontFile when one is named (a face of the same code points and layout, such as
    // the build's NeumalisAlt, to set pages in a design the model data was not made from). False with a
    // message when the music font cannot be registered or lacks a glyph the generator draws.
    bool Load(QString* pError, const QString& musicFontFile = {});

    // The outline of music-font code point nCode (0xF020 .. 0xF0FF); empty when not loaded.
    QPainterPath Music(ushort nCode) const { return m_music.value(nCode); }
    // The ink box of a music glyph, in the same units.
    QRectF MusicBox(ushort nCode) const { return m_musicBoxes.value(nCode); }

    // Text fonts that were found (family names), and the words drawn with them.
    const QStringList& TextFamilies() const { return m_families; }
    const QStringList& Words() const { return m_words; }
    // The outline of word nWord in text font nFamily (1000 pixels to the em, baseline at y = 0).
    QPainterPath Word(int nFamily, int nWord) const;

    // Time-signature digits and dynamic letters in other designs than the music font's. Printed music sets
    // them in many faces, and a model that saw one face reads no other; so the pages draw them also in the
    // bold (digits) and bold italic (letters) text faces that are installed. Design 0 is the music font's
    // own; every other design is scaled to the music font's size (the height of its "4" for digits, of its
    // "f" for letters), in music-font units with the baseline at y = 0.
    int DigitDesigns() const { return m_digitDesigns.size(); }
    int LetterDesigns() const { return m_letterDesigns.size(); }
    // Digit 0..9 of design nDesign; empty out of range.
    QPainterPath Digit(int nDesign, int nDigit) const;
    // Dynamic letter c (one of "pmfszr") of design nDesign; empty for another letter or out of range.
    QPainterPath Letter(int nDesign, QChar c) const;

private:
    QHash<ushort, QPainterPath> m_music;
    QHash<ushort, QRectF> m_musicBoxes;
    QStringList m_families;
    QStringList m_words;
    QVector<QVector<QPainterPath>> m_wordPaths; // [family][word]
    QVector<QVector<QPainterPath>> m_digitDesigns;  // [design][digit]
    QVector<QVector<QPainterPath>> m_letterDesigns; // [design][index in kDynamicLetters]
};
