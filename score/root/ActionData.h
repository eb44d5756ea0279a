#pragma once

class CScObject;

// The data record of the edit actions that place an object in a container ("MgCr": a copy of the template is
// created in the container; the related scores get the same with the container mapped into them). The record
// does not own what it points to.
struct CScContainerActionData
{
    CScObject* pContainer = nullptr;
    CScObject* pTemplate = nullptr;
    int nValue = 0;
};
