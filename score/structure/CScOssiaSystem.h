#pragma once

#include "score/structure/CScSystem.h"

// An ossia system (kind "OSYS"), also the kind of a page's auxiliary system, which holds the page-anchored
// objects.
class CScOssiaSystem : public CScSystem
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScOssiaSystem(CScObject* superObject);
};
