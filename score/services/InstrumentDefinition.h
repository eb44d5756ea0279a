#pragma once

#include <QString>

// One entry of the builder's table of instrument definitions: what a recognised staff-name text can be
// matched to. The builder owns the table; the diagnostic log only reads entries through pointers.
// The type lives here, below the builder, so that the log can read it without including the builder.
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
