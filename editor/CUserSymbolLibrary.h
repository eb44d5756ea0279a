#pragma once

#include <QString>
#include <QVector>

class CScObject;
class QIODevice;

// The user's own symbols, kept between sessions in one file of the environment folder: a marker byte 0, the
// format version as a big-endian 16-bit value, four reserved zero bytes, then each symbol ("CuSy") as a
// tagged object record. Files written without the header (starting straight with a symbol) are read too.
//
// The library owns the symbols it holds. Everything runs on the GUI thread.
class CUserSymbolLibrary
{
public:
    static constexpr unsigned short kVersion = 1041;
    static constexpr int kHeaderSize = 7;

    CUserSymbolLibrary() = default;
    ~CUserSymbolLibrary();
    CUserSymbolLibrary(const CUserSymbolLibrary&) = delete;
    CUserSymbolLibrary& operator=(const CUserSymbolLibrary&) = delete;

    // <application data>/EnvInfo/KelEnv/MusicSymbols/UserSymbols.dat
    static QString DefaultPath();

    // Replaces what the library holds by what the device holds. False, with the library left empty, when the
    // header cannot be read. Every record's length is checked against the bytes left before it is read: a
    // record reaching past the end ends the reading, and a symbol whose body fails to read is dropped.
    bool Read(QIODevice* device);
    // A missing file is an empty library; false when the file exists but cannot be opened or its header is
    // damaged.
    bool Load(const QString& path);
    // Writes the header and every symbol. False when any byte could not be written.
    bool Write(QIODevice* device) const;
    // Writes through a temporary file beside the library, which replaces it only once it is whole: a failed
    // write leaves the old library as it was. The folder is made when missing.
    bool Save(const QString& path) const;

    int GetCount() const { return m_symbols.size(); }
    CScObject* GetAt(int index) const { return m_symbols.value(index); }
    // The library takes the symbol over.
    void Add(CScObject* symbol);
    void Clear();

private:
    QVector<CScObject*> m_symbols;
};
