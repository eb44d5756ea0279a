#pragma once

#include "foundation/core/CMString.h"

#include <QFile>

// The framework's disk file: a platform file with a mode-number open, block reads and writes, seeks by origin
// and typed values stored little-endian (the int 1 is 01 00 00 00). Its static functions are the toolbox for
// paths and folders.
class CMFile : public QFile
{
public:
    enum OpenMode
    {
        kRead = 1,
        // An existing file is emptied.
        kWrite = 2,
        // An existing file keeps its content.
        kReadWrite = 3,
    };

    enum SystemFolder
    {
        kFolderRoot = 0,
        kFolderAppData = 1,
        kFolderTemp = 2,
        kFolderEnvironment = 4,
    };

    CMFile();
    explicit CMFile(const CMString& path);
    explicit CMFile(QObject* parent);
    CMFile(const CMString& path, QObject* parent);

    virtual bool Open(int mode);
    // Flushes, then closes; false when buffered data could not be written.
    virtual bool Close();
    virtual bool Flush();
    // Up to n bytes; the number read, -1 on a device error, 0 for a null buffer or a count of 0 or less.
    virtual int Read(void* buffer, int n);
    // True only when all n bytes were written; false for a null buffer or a count of 0 or less.
    virtual bool Write(const void* buffer, int n);
    // Origin 0 the start, 1 the current position, 2 the end; any other origin counts as 1.
    virtual bool Seek(int offset, int origin);
    virtual int GetPosition() const;
    virtual int GetLength() const;
    virtual bool SetLength(int length);

    bool SeekToBegin() { return Seek(0, 0); }
    bool SeekToEnd() { return Seek(0, 2); }
    CMString GetFilePath() const { return fileName(); }

    // Typed values, little-endian. A read succeeds only when the value came whole; a failed ReadBool stores
    // false, the other failed reads leave the target as it was.
    bool ReadBool(bool* value);
    bool Read(char* value);
    bool Read(unsigned char* value);
    bool Read(short* value);
    bool Read(unsigned short* value);
    bool Read(int* value);
    bool Read(unsigned int* value);
    bool Read(float* value);
    bool WriteBool(bool value);
    bool Write(char value);
    bool Write(unsigned char value);
    bool Write(short value);
    bool Write(unsigned short value);
    bool Write(int value);
    bool Write(unsigned int value);
    bool Write(float value);

    // System folders: 0 the root "/", 1 the application-data location, 2 this user's private temporary
    // folder (created, mode 0700), 4 the application-data location followed by "/EnvInfo"; any other kind
    // gives an empty string. The flag has no effect.
    static CMString GetSystemFolder(int kind, bool unused = false);
    // A fresh, empty working folder of that name inside the private temporary folder; an existing one is
    // deleted with its content first. Empty when it cannot be made or the name would lead outside.
    static CMString CreateTempFolder(const CMString& name);
    static bool CreateFolder(const CMString& path);
    static bool FolderExists(const CMString& path);
    // Deletes a folder with everything in it without ever following a symbolic link; a link at the path
    // itself is removed as a link. True as well when nothing exists at the path.
    static bool DeleteFolder(const CMString& path);
    // Deletes the files directly inside the folder, hidden ones included; sub-folders and links stay.
    static bool DeleteFiles(const CMString& folder);
    static bool Remove(const CMString& path);
    // Creates an empty file (or empties an existing one). The codes are kept for callers and not used.
    static bool TestCreate(const CMString& path, int unusedCreator = 0, int unusedType = 0);
    static bool TestCreateInRoot(const CMString& path, int unusedCreator = 0, int unusedType = 0);
    static bool RemoveInRoot(const CMString& path);
    // Both fail when the target exists.
    static bool Copy(const CMString& from, const CMString& to);
    static bool Rename(const CMString& from, const CMString& to);
    // True when anything, file, folder or link, exists at the path.
    static bool FileExists(const CMString& path);
    // False for hidden files: the name begins with a dot.
    static bool IsVisible(const CMString& path);
    static bool IsValidPath(const CMString& path, int unused = 0) { return true; }

    // Path splitting. The extension is the last component's part from its LAST dot on, so that
    // "Sonata No.5.ctnf" has the extension ".ctnf" and the title "Sonata No.5"; a leading dot (".hidden")
    // starts no extension.
    static CMString GetFileName(const CMString& path);
    static CMString GetFolderPath(const CMString& path);
    static CMString GetFileTitle(const CMString& path);
    static CMString GetExtension(const CMString& path);
    static CMString RemoveExtension(const CMString& path);
    static CMString ReplaceFileName(const CMString& path, const CMString& name);

private:
    template <typename T> bool ReadLittleEndian(T* value);
    template <typename T> bool WriteLittleEndian(T value);
};
