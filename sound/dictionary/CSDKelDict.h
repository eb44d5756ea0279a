#pragma once

#include "foundation/containers/CMStringArray.h"
#include "foundation/core/CMString.h"

#include <QtGlobal>

class QIODevice;
class CSDSynthesizer;
class CSDSynthPatch;
class CSDSynthSwitch;

// The base of every sound dictionary reader: one object per file. Every dictionary file starts with two
// counted strings, "SYNTH DIC" and "Version=1.0"; the body belongs to the file kind. The readers walk a file
// field by field, little-endian, with no record lengths; so every read checks that the whole value arrived,
// and every count is weighed against the bytes left before anything is allocated for it. A failed read
// answers false and leaves the dictionary to be cleared and dropped by its owner.
class CSDKelDict
{
public:
    explicit CSDKelDict(CSDSynthesizer* owner);
    virtual ~CSDKelDict();

    CSDKelDict(const CSDKelDict&) = delete;
    CSDKelDict& operator=(const CSDKelDict&) = delete;

    // The device definition's questions: which patch plays a sound. Only the device definition answers them;
    // every other dictionary answers false and leaves the outputs alone (see CSDSynthDev for the flag).
    virtual bool GetPatchByBank(const CSDSynthPatch** patch, int category, int bankHigh, int bankLow) const;
    virtual bool GetPatchBySoundID(const CSDSynthPatch** patch, const CMString& soundId, bool pitched,
                                   const CSDSynthSwitch** keySwitch) const;
    virtual bool GetPreferredPatchBySoundID(const CSDSynthPatch** patch, const CMString& soundId, bool pitched,
                                            const CSDSynthSwitch** keySwitch) const;
    // Turns the index into its sound-ID text through the owner and asks GetPatchBySoundID.
    virtual bool GetPatchBySoundIndex(const CSDSynthPatch** patch, int soundIndex, bool pitched,
                                      const CSDSynthSwitch** keySwitch) const;
    bool GetPreferredPatchBySoundIndex(const CSDSynthPatch** patch, int soundIndex, bool pitched,
                                       const CSDSynthSwitch** keySwitch) const;

    // Header, then body; true only when both read.
    virtual bool Read(QIODevice* device);
    virtual bool ReadHeader(QIODevice* device);
    virtual bool ReadBody(QIODevice* device);
    virtual void Clear();

    CSDSynthesizer* GetOwner() const { return m_pOwner; }

    // Primitive reads. Each answers true only when the whole value arrived; a value cut short by the end of the
    // data is a failed read (the destination is then untouched).
    static bool ReadByte(QIODevice* device, quint8* value);
    static bool ReadChar(QIODevice* device, qint8* value);
    static bool ReadShort(QIODevice* device, qint16* value);
    static bool ReadUInt(QIODevice* device, quint32* value);
    static bool ReadInt(QIODevice* device, qint32* value);
    static bool ReadDouble(QIODevice* device, double* value);
    // One length byte N (0 to 127), then N bytes of UTF-8; a zero byte inside ends the text there. A length
    // byte of 128 or more, or fewer than N bytes left, fails with an empty destination.
    static bool ReadString(QIODevice* device, CMString* text);
    // The same into a new zero-terminated buffer of N + 1 bytes that the caller frees with delete[]; with N = 0
    // the destination is not touched.
    static bool ReadString(QIODevice* device, char** bytes);
    // A count of records of at least minBytesEach bytes: false when it cannot be read, or when the bytes left
    // cannot hold that many records (so a damaged count never sizes an allocation).
    static bool ReadCount(QIODevice* device, quint32 minBytesEach, quint32* count);
    // The same for counts stored as signed values: a negative count fails.
    static bool ReadSignedCount(QIODevice* device, quint32 minBytesEach, qint32* count);

    // Cuts text at the separator (found ignoring letter case) and appends the pieces to the list; once the list
    // holds limit elements the rest of the text is appended as one more piece. A leading separator gives an empty
    // first piece, a trailing one no empty last piece. True when the list is not empty afterwards.
    static bool SplitString(const CMString& text, CMStringArray& pieces, int limit, const CMString& separator);

    static const char* const kHeaderText;  // "SYNTH DIC"
    static const char* const kVersionText; // "Version=1.0"

private:
    CMString m_strHeader;
    CMString m_strVersion;
    CSDSynthesizer* m_pOwner;
};
