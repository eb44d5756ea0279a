#pragma once

#include "score/connectors/CScBaseTieSlur.h"

class CScStem;

// A slur (kind "SLUR") in its part's multi-node list, from one chord to another; both chords list it. The
// share the chords need: its start and end chord. Its curve is completed with the other curves.
class CScSlur : public CScBaseTieSlur
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStartStem = 100,
        kPropEndStem = 101,
    };

    Q_INVOKABLE explicit CScSlur(CScObject* superObject = nullptr);

    CScStem* GetStartStem() const;
    CScStem* GetEndStem() const;
    void SetStartStem(CScStem* stem);
    void SetEndStem(CScStem* stem);
    void UpdateCurve(bool) {}

    void SetProperty(int id, const void* value) override;
    bool HasValidLinks() override;
    // Both chords let go of it.
    bool OnDelete(bool invalidate) override;

private:
    QPointer<CScObject> m_pStartStem;
    QPointer<CScObject> m_pEndStem;
};
