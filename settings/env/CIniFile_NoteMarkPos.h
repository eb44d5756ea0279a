#pragma once

#include "settings/env/CIniFile.h"

// The default positions of the note marks: section "NoteMarkPos", nine keys per note-mark number
// ("NoteMarkPos%d_" + the key's name). A missing int reads -1, a missing flag false.
class CIniFile_NoteMarkPos : public CIniFile
{
public:
    CIniFile_NoteMarkPos();
    ~CIniFile_NoteMarkPos() override;

    // Where the file lies, without opening it (a reader can tell from it whether the file changed).
    static CMString GetFilePath();

    int GetMarkDirectAuto(int mark);
    int GetMarkDirectUp(int mark);
    int GetMarkDirectDown(int mark);
    bool GetNotOverlap5Line(int mark);
    bool GetAlwaysOut5Line(int mark);
    int Get5LineUpPos(int mark);
    int Get5LineDownPos(int mark);
    int GetNoteUpPos(int mark);
    int GetNoteDownPos(int mark);

    void AddMarkDirectAuto(int mark, int value);
    void AddMarkDirectUp(int mark, int value);
    void AddMarkDirectDown(int mark, int value);
    void AddNotOverlap5Line(int mark, bool value);
    void AddAlwaysOut5Line(int mark, bool value);
    void Add5LineUpPos(int mark, int value);
    void Add5LineDownPos(int mark, int value);
    void AddNoteUpPos(int mark, int value);
    void AddNoteDownPos(int mark, int value);

private:
    int Get(int mark, const char* name);
    void Add(int mark, const char* name, int value);
};
