#pragma once

#include "score/core/CScObject.h"

// A chord symbol in a bar (kind "ChoS"): its root and, when it has one, its bass note, each a letter "A" to
// "H" and an accidental (0 none, 1 sharp, 2 flat, 4 double sharp, 5 double flat). The share that key
// changes need: what the roots are, so a transposition can move them. The chord's kind, its text and its
// drawing come with the chord symbols' own work.
//
// Stream: tags 50 root letter, 51 root accidental, 52 bass letter, 53 bass accidental, one byte each, written
// when not 0; then the base tags.
class CScChordSymbolMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropRootKeyChar = 50,
        kPropRootAcci = 51,
        kPropBaseKeyChar = 52,
        kPropBaseAcci = 53,
    };

    Q_INVOKABLE explicit CScChordSymbolMsg(CScObject* superObject = nullptr);

    char GetRootKeyChar() const { return m_cRootKeyChar; }
    char GetRootAcci() const { return m_nRootAcci; }
    // 0 when the symbol has no bass note.
    char GetBaseKeyChar() const { return m_cBaseKeyChar; }
    char GetBaseAcci() const { return m_nBaseAcci; }
    // Recorded setters.
    void SetRootKeyChar(char letter);
    void SetRootAcci(char acci);
    void SetBaseKeyChar(char letter);
    void SetBaseAcci(char acci);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    char m_cRootKeyChar = 'C';
    char m_nRootAcci = 0;
    char m_cBaseKeyChar = 0;
    char m_nBaseAcci = 0;
};

// The semitone 0..11 of a letter and an accidental: C 0, D 2, E 4, F 5, G 7, A 9, B and H 11 (any other
// letter 0); a sharp adds 1, a flat takes 1, a double sharp adds 2, a double flat takes 2.
int GetKeyCharSemitone(char letter, char acci);
// Spells a semitone (taken modulo 12) with sharps for key kind 1 and with flats for any other kind.
void SpellSemitone(int semitone, char* letter, char* acci, unsigned char keyKind);
