/*
 * Builds a duplicate chord symbol under the source's super object; the flags are set after
 * CopyData so that copied values cannot override them.
 */
#include "dialogs/symbols/fretboard/ChordSymbolCopy.h"

#include "score/chordsymbols/CScChordSymbolMsg.h"

std::unique_ptr<CScChordSymbolMsg> MakeChordSymbolCopy(CScChordSymbolMsg* source)
{
    if (!source)
        return nullptr;
    auto copy = std::make_unique<CScChordSymbolMsg>(source->GetSuperObject());
    copy->CopyData(source);
    copy->SetFlag(CScObject::kFlagSelected, false, false);
    copy->SetNoUndoable(true);
    return copy;
}
