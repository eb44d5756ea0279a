#pragma once

#include <QVector>

class CScObject;

// Program and channel on which a note of the staff sounds while it is edited (channel 9 on drum staves);
// false when notes do not sound while edited.
bool GetEditPreviewSound(CScObject* note, short* program, unsigned char* channel);
// Deletes the play events a preview collected (CScStem::CollectChannelEvents) and empties the list.
void FreePreviewChannelEvents(QVector<void*>* list);
