#pragma once

#include "score/core/CScObjectList.h"
#include "score/effects/CScNoteTransposeEffect.h"

#include <QStringList>

class CScBar;
class CScMultiNodeList;
class CScPartList;
class CScStaff;
class CScStem;
class CScSystem;
struct ScInstrumentDef;

// One instrument of a score (kind "INST"), a child of the part list in score order. Its sub-objects are its
// staves, top to bottom; beside them it owns the multi-node list of its notes' ties, slurs, beams, tuplets,
// tremolos and multi-note fermatas. It keeps the instrument's names, its sound (program: an index in the
// sound-ID list, -1 a percussion kit), part and score transpositions, playable key range, instrument id and
// bracket group, its part id and colour, and its playback transposition.
class CScPart : public CScObjectList
{
    Q_OBJECT

public:
    enum Property
    {
        kPropPartName = 50,
        kPropAbbrevName = 51,
        kPropPartOption = 53,
        kPropProgramNo = 54,
        kPropPartTranspose = 55,
        kPropPartValue = 56,
        kPropLowestMidiKey = 57,
        kPropHighestMidiKey = 58,
        kPropInstrumentID = 59,
        kPropBracketGroupID = 60,
        kPropPartDiat = 61,
        kPropScoreTranspose = 62,
        kPropScoreDiat = 63,
        kPropScannedName = 64,
        kPropInstrumentName = 65,
        kPropPartID = 66,
        kPropColor = 67,
        kPropNoteTransposeEffect = 68,
    };
    // Object flag of a part written without key signatures.
    static constexpr unsigned int kFlagNoneKeySign = 1u << 8;
    // Streams from this version on name sound, instrument and bracket group by text.
    static constexpr unsigned short kFirstVersionWithSoundTexts = 1024;
    static constexpr unsigned char kNoAutoChannel = 255;

    Q_INVOKABLE explicit CScPart(CScObject* superObject = nullptr);
    ~CScPart() override;

    // Accessors.
    CMString GetPartName() const { return m_strPartName; }
    CMString GetAbbrevName() const { return m_strAbbrevName; }
    CMString GetScannedName() const { return m_strScannedName; }
    CMString GetInstrumentName() const { return m_strInstrumentName; }
    unsigned char GetPartOption() const { return m_nPartOption; }
    short GetProgramNo() const { return m_nProgramNo; }
    char GetPartTranspose() const { return m_nPartTranspose; }
    char GetPartDiat() const { return m_nPartDiat; }
    char GetScoreTranspose() const { return m_nScoreTranspose; }
    char GetScoreDiat() const { return m_nScoreDiat; }
    short GetPartValue() const { return m_nPartValue; }
    unsigned char GetLowestMidiKey() const { return m_nLowestMidiKey; }
    unsigned char GetHighestMidiKey() const { return m_nHighestMidiKey; }
    short GetInstrumentID() const { return m_nInstrumentID; }
    unsigned char GetBracketGroupID() const { return m_nBracketGroupID; }
    short GetPartID() const { return m_nPartID; }
    CMColorRef GetColor() override { return m_partColor; }
    CScNoteTransposeEffect GetNoteTransposeEffect() const { return m_noteTransposeEffect; }
    unsigned char GetAutoChannelNo() const { return m_nAutoChannelNo; }
    CScMultiNodeList* GetMultiNodeList() const { return m_pMultiNodeList; }
    bool IsNoneKeySignPart() const { return GetFlag(kFlagNoneKeySign); }
    bool IsPercussionPart() const { return m_nProgramNo == -1; }

    // Recorded setters (property ids above); none refreshes a view.
    void SetPartName(const CMString& name);
    void SetAbbrevName(const CMString& name);
    void SetPartOption(unsigned char option);
    // Nothing when unchanged; otherwise the synthesizer patch is looked up again.
    void SetProgramNo(short program);
    void SetPartTranspose(char semitones);
    void SetMidiKeyRange(int lowest, int highest);
    void SetInstrumentID(short id);
    void SetBracketGroupID(unsigned char group);
    void SetPartDiat(char steps);
    void SetScoreTranspose(char semitones);
    void SetScoreDiat(char steps);
    void SetScannedName(const CMString& name);
    void SetInstrumentName(const CMString& name);
    void SetPartID(short id);
    void SetColor(const CMColorRef& color, bool record) override;
    void SetColor(const CMColorRef& color) { SetColor(color, true); }
    void SetNoteTransposeEffect(const CScNoteTransposeEffect& effect);
    virtual void SetNoneKeySignPart(bool on);
    // Not recorded: the score assigns channels afresh whenever it needs them.
    void SetAutoChannelNo(unsigned char channel) { m_nAutoChannelNo = channel; }

    // The transposition in force: the part's own when the score is a part score or is viewed transposed (or
    // when the part has no score), the score transposition otherwise.
    char GetCurrentTranspose();
    char GetCurrentDiat();

    // Navigation.
    CScPart* GetNextPart() const;
    CScPart* GetPrevPart() const;
    int GetPartIndex();
    CScPartList* GetPartList() const;
    int GetStaffCount();
    CScStaff* GetStaffAt(int index);

    // Sound, instrument and staff names.
    void UpdateSynthPatch();
    const void* GetSynthPatch();
    int GetSynthProgram();
    void SetSynthSound(const ScInstrumentDef* instrument);
    void MatchInstrumentID();
    bool AddStaffNameToSystem(CScSystem* system, int index, const QStringList& lines);
    bool ApplyInstrumentName(const CMString& text, bool create);
    CScStem* FindNearestStem(int barIndex, const QPoint& point, int time, unsigned char voice, int afterTime);

    // Multi-node objects.
    CScObject* CreateMultiNodeObject(int kind);
    CScObject* GetMultiNodeAt(int index);
    int GetMultiNodeIndex(CScObject* object);
    void CleanUpMultiNodes();
    // After a read: drops objects that lost their notes, and moves the pieces of curves broken by a system end
    // that streams of old versions measured from elsewhere.
    void ApplyPostLoadFixups(int version);
    void AdoptMultiNode(CScObject* object);

    // Staves.
    int GetStaffOffset();
    CScStaff* AddStaff();
    CScStaff* InsertStaff(int index);
    void InsertStaffAt(int index, CScStaff* staff, bool visible);
    void AppendStaff(CScStaff* staff, bool visible);
    void RemoveStaff(int index, bool removeEmptyPart);

    // CScObject and CScObjectList operations.
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    void RenumberObjectID(short id, bool clear) override;
    bool HasDuplicateObjectIDs() override;
    bool ReadSubObjects(QIODevice* device, int length, void* context) override;
    bool WriteSubObjects(QIODevice* device, void* context) override;

private:
    void CopyValuesFrom(const CScPart* source);
    void EmitInstrumentChanged();

    CMString m_strPartName;
    CMString m_strAbbrevName;
    unsigned char m_nPartOption = 0;
    char m_nPartTranspose = 0;
    short m_nProgramNo = 0;
    short m_nPartID = -1;
    CMColorRef m_partColor = CMColorRef(0, 0, 0);
    short m_nPartValue = 1;
    CScMultiNodeList* m_pMultiNodeList = nullptr;
    short m_nInstrumentID = -1;
    unsigned char m_nLowestMidiKey = 0;
    unsigned char m_nHighestMidiKey = 127;
    unsigned char m_nBracketGroupID = 0;
    char m_nPartDiat = 0;
    char m_nScoreTranspose = 0;
    char m_nScoreDiat = 0;
    unsigned char m_nAutoChannelNo = kNoAutoChannel;
    const void* m_pSynthPatch = nullptr;
    int m_nSynthDeviceIndex = -1;
    CMString m_strScannedName;
    CMString m_strInstrumentName;
    CScNoteTransposeEffect m_noteTransposeEffect;
};
