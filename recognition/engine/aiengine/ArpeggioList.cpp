/*
 * Starts the arpeggio candidate search only when the page's symbol object exists.
 */
#include "recognition/engine/aiengine/ArpeggioList.h"

#include "recognition/engine/image/SegmentListOps.h"
#include "recognition/engine/image/Segmentation.h"

void PrepareArpeggioList()
{
    if (gpSemPageSymbols)
        FindArpeggioCandidates();
}
