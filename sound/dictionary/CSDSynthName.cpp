/*
 * Defines the virtual destructor through which records are deleted by base pointer.
 */
#include "sound/dictionary/CSDSynthName.h"

CSDSynthName::~CSDSynthName() = default;
