#pragma once

#include <QString>

// One entry of the builder's table of instrument definitions: what a recognised staff-name text can be
// matched to. The builder owns the table; the diagnostic log only reads entries through pointers.
struct InstrumentDefinition
{
    QString strTitle;
    QString strShortName;
    QString strType;
    int nStaffCount = 1;
    int nStaffKind = 0;
    int nClef1 = 0;
    int nClef2 = 0;
    int nTimbre = 0;
};
