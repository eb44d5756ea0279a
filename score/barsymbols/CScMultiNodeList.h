#pragma once

#include "score/core/CScObjectList.h"

// The list (kind "MUND") of a part's objects that join several notes: ties, slurs, beams, tuplets, tremolos
// and multi-note fermatas. Notes refer to these objects in streams by their index here, so the order of the
// list is part of the stream form. It is written as an ordinary container; streams of version 777 and older
// hold its sub-objects directly, without a body of its own.
class CScMultiNodeList : public CScObjectList
{
    Q_OBJECT

public:
    static constexpr unsigned short kLastVersionWithoutBody = 777;

    Q_INVOKABLE explicit CScMultiNodeList(CScObject* superObject = nullptr);

    bool ReadObject(QIODevice* device, int length, void* context) override;
};
