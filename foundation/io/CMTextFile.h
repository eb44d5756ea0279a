#pragma once

#include "foundation/io/CMFile.h"

// Whole-file text in the locale's encoding (UTF-8 here), for the ini files of the environment folder.
class CMTextFile : public CMFile
{
public:
    explicit CMTextFile(const CMString& path);

    // As CMFile::Open; a mode that reads starts at the beginning.
    bool Open(int mode) override;
    // The rest of the file from the current position, decoded; empty for an empty file.
    CMString ReadText();
    // Writes the text encoded, without a byte-order mark and without adding line ends. Writing an empty
    // text writes nothing and succeeds.
    bool WriteText(const CMString& text);
};
