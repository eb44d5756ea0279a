#pragma once

class CScObject;

// Program and channel on which a note of the staff sounds while it is edited (channel 9 on drum staves);
// false when notes do not sound while edited.
bool GetEditPreviewSound(CScObject* note, short* program, unsigned char* channel);
