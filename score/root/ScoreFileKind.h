#pragma once

#include "foundation/core/CMString.h"

class QIODevice;

// Telling score files apart by kind, as the score loader does before choosing a reader: by the file name's
// extension first, then by the first bytes of the content. Only detection lives here; the readers of the
// foreign formats are elsewhere.
namespace ScScoreFileKind {
enum Kind
{
    kUnknown = 0,
    kNotationDocument = 1, // a book or score stream (".ctnf")
    kTemplate = 2,
    kMidi = 3,
    kEnc = 4,
    kWdm = 5,
    kNif = 6,
    kMusicXml = 7,
    kMro = 8,
    kRecognitionProject = 9, // ".omc"
    kSibelius = 10,
    kFinale = 11,
};
} // namespace ScScoreFileKind

// The kind of a file: its extension decides when it is a known one (without regard to case), else the
// content tests in the order notation document, ENC, MIDI, WDM; 0 when nothing matches.
int DetectScoreFileKind(const CMString& path);
// The kind from the content tests alone, for a device at its start: 1, 4, 3 or 5 in that order of tests,
// else 0.
int DetectContentKind(QIODevice* device);

// Content tests on a device. Each reads from the start of the device and puts it back to position 0 after a
// successful read.
bool IsScoreBookContent(QIODevice* device);
bool IsEncContent(QIODevice* device);
bool IsMidiContent(QIODevice* device);
bool IsWdmContent(QIODevice* device);
bool IsSibeliusContent(QIODevice* device);
bool IsFinaleContent(QIODevice* device);

// The same tests on a file; false when it does not exist or cannot be opened.
bool IsScoreBookFile(const CMString& path);
bool IsEncFile(const CMString& path);
bool IsMidiFile(const CMString& path);
bool IsWdmFile(const CMString& path);
bool IsSibeliusFile(const CMString& path);
bool IsFinaleFile(const CMString& path);
