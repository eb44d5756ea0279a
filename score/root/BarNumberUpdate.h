#pragma once

class CScScore;

// The score's bar-number objects made again from its view settings (CScScore::UpdateBarNumberMsgs), every
// number from firstColumn on placed again. A column before it keeps its number where it stands, unless its
// staves gained the bar that shows it; a column before it whose number the settings now show or hide makes it
// all of them again.
void UpdateBarNumberMsgsFrom(CScScore* score, int firstColumn);
