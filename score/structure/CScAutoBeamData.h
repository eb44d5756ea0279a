#pragma once

#include "score/core/CScObject.h"

#include <QPair>
#include <QVector>

class CScBar;
// The automatic beaming rules of a time signature (kind "ABDA"), kept by the column where the rules start.
// Five rule texts (properties 50-54): 0 eighths; 1 sixteenths, groups under one beam; 2 sixteenths,
// sub-groups whose inner beams stay joined; 3 thirty-seconds, groups; 4 thirty-seconds, sub-groups. A rule
// lists group sizes in notes of its value separated by ","; empty means the time signature's default
// grouping.
//
// Stream form: its body (int32 length, then the tags 50-54 of the non-empty rules and the base tags).
class CScAutoBeamData : public CScObject
{
    Q_OBJECT

public:
    static constexpr int kRuleCount = 5;
    enum Property
    {
        kPropRule0 = 50,
    };

    // A part of a compound time signature: numerator, denominator.
    using TimePart = QPair<int, int>;

    Q_INVOKABLE explicit CScAutoBeamData(CScObject* superObject = nullptr);

    // Copy of rule i (0..4); empty for other indexes.
    CMString GetRule(int index) const;
    // Property 50 + i, recorded unless the object is not undoable; other indexes change nothing.
    void SetRule(int index, const CMString& text);
    // Base fields and the five rules, nothing recorded.
    using CScObject::CopyFrom;
    void CopyFrom(CScAutoBeamData* other);
    void CopyData(CScObject* other) override;

    // Every empty rule of data gets the default grouping of the time signature. Nothing for null data.
    static void SetRuleText(CScAutoBeamData* data, int numerator, int denominator,
                            const QVector<TimePart>& compoundParts);
    static void ClearRules(CScAutoBeamData* data);
    // The default grouping text of a rule for numerator / denominator; the compound parts are used when their
    // total equals the main time. Empty for a zero denominator or numerator.
    static CMString GetDefaultRuleText(int rule, int numerator, int denominator,
                                       const QVector<TimePart>& compoundParts);
    // The rules kept by the column of the bar or of the nearest earlier bar of the same time signature
    // (the run ends where the time changes); null when no column of the run keeps any.
    static CScAutoBeamData* FindInForce(CScBar* bar);
    // The rules in force at the bar into data: the rules found there, each empty one completed with the
    // default grouping of the bar's time. Nothing for a null bar or data.
    static void FindForTimeSign(CScBar* bar, CScAutoBeamData* data);

    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    CMString m_rules[kRuleCount];
};
