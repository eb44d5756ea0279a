#pragma once

class CTextsCorrector;
class QMenu;

// Fills the "Change to ..." menu of a recognised word with the kinds its corrector can turn it into, in the
// corrector's order; each entry converts the score's selection (or the word) when chosen. The actions belong
// to the corrector and go with it. False, and nothing added, without a menu or when the word is gone.
bool AddConvertActions(CTextsCorrector* corrector, QMenu* menu);
