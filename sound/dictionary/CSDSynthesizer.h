#pragma once

#include "foundation/core/CMString.h"

#include <QString>
#include <array>

class QIODevice;
class CSDKelDict;
class CSDSynthDev;
class CSDSynthName;
class CSDStaveType;
class CSDNoteStyle;
class CSDLanguageWord;

// The storage of the sound database: the eight dictionaries and the three device definitions, each in a slot of
// its own. A dictionary that is missing or refused leaves its slot empty, so the other dictionaries keep their
// places and every lookup on the empty slot answers its not-found value.
class CSDSynthesizer
{
public:
    enum Kind {
        kIDList,
        kClefStyles,
        kStaveTypes,
        kInstrumentList,
        kEnsembleList,
        kNoteStyles,
        kLanguageWords,
        kMIDIPresets,
        kDictionaryCount
    };
    static constexpr int kDeviceCount = 3;

    CSDSynthesizer();
    virtual ~CSDSynthesizer();

    CSDSynthesizer(const CSDSynthesizer&) = delete;
    CSDSynthesizer& operator=(const CSDSynthesizer&) = delete;

    // File names of the dictionary kinds and devices; false for any other number.
    static bool GetDictionaryFileName(int kind, CMString* name);
    static bool GetDeviceFileName(int device, CMString* name);

    // Reads every dictionary and device from a folder; false at the first file that does not open (or device that
    // does not read), the files before it staying loaded.
    bool Load(const QString& folder);
    // Reads one dictionary kind from a file into its slot; false only when the file does not open.
    bool LoadDictionary(int kind, const QString& path);
    // Reads a dictionary of the kind from an open device into its slot; the slot stays empty when it is refused.
    bool AddDictionary(int kind, QIODevice* device);
    // Reads a device definition into its slot; null when the file does not open or does not read.
    CSDSynthDev* LoadDevice(int device, const QString& path);
    bool AddDevice(int device, QIODevice* source);
    void Clear();

    // The dictionary of a kind, the device of a number; null when that slot is empty or the number is outside.
    CSDKelDict* GetDictionary(int kind) const;
    CSDSynthDev* GetDevice(int index) const;
    int GetDeviceCount() const { return kDeviceCount; }

    // Texts of the ID lists; empty for a position outside the list or without the list.
    CMString GetSoundID(int soundIndex) const;
    CMString GetInstrumentID(int index) const;
    CMString GetDrumSetName(int index) const;

    // Records at a position; null outside the list or without the dictionary.
    const CSDStaveType* GetStaveType(int index) const { return GetStaveTypeAt(index); }
    const CSDStaveType* GetStaveTypeAt(int index) const;
    const CSDNoteStyle* GetNoteStyle(int index) const;
    const CSDLanguageWord* GetLanguageWord(int index) const;

    // Names in another language: language 0 Japanese, 1 the stored names, 2 Italian. Without a matching
    // entry the record's own name answers.
    CMString GetLocalizedName(const CSDSynthName* record, int language) const;
    CMString GetLocalizedStaffName(const CSDSynthName* record, int language) const;
    CMString GetLocalizedShortName(const CSDSynthName* record, int language) const;
    CMString GetLocalizedLongName(const CSDSynthName* record, int language) const;
    // The same through the database's language position (negative: the stored names).
    CMString GetLanguageName(const CSDSynthName* record) const;
    CMString GetLanguageStaffName(const CSDSynthName* record) const;
    CMString GetLanguageShortName(const CSDSynthName* record) const;
    CMString GetLanguageLongName(const CSDSynthName* record) const;

    // 1 to 6 for the six native melodic instruments (by their sound ID), 0 for every other sound.
    int GetNativeInstrumentKind(int soundIndex) const;

protected:
    enum NameForm { kPlainName, kStaffName, kShortName, kLongName };
    CMString GetLocalized(const CSDSynthName* record, int language, NameForm form) const;
    CMString GetByLanguagePosition(const CSDSynthName* record, NameForm form) const;

    std::array<CSDKelDict*, kDictionaryCount> m_dictionaries{};
    std::array<CSDSynthDev*, kDeviceCount> m_devices{};
    int m_nLanguage = 0;
};
