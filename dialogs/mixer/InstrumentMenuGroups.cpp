/*
 * Defines the table of group names the instrument menus offer, in their order.
 */
#include "dialogs/mixer/InstrumentMenuGroups.h"

const char* const gInstrumentGroups[kInstrumentMenuGroupCount] = {"Woodwinds", "Brass",     "Percussion", "Guitars",
                                                                   "Singers",   "Keyboards", "Strings",    "Other"};
