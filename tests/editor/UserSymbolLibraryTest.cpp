// The user symbol library file: what is written reads back the same, damaged records are dropped without
// reading past the data, and a write that fails half-way leaves the old file as it was.

#include "kit/score/ScoreBuilder.h"

#include "editor/CUserSymbolLibrary.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "score/texts/CScTextMsg.h"
#include "settings/env/CIniFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

class UserSymbolLibraryTest : public kit::ScoreTest
{
protected:
    // A symbol of one text per entry, each at its x and at y 10.
    static CScCustomSymbolMsg* MakeSymbol(const QVector<int>& xs)
    {
        auto* symbol = new CScCustomSymbolMsg(nullptr);
        for (int x : xs) {
            auto* text = new CScTextMsg(symbol);
            symbol->AddSubObject(text);
            text->SetText(CMString("T"));
            text->SetPosX(x);
            text->SetPosY(10);
        }
        return symbol;
    }
    // A failed write is reported as a test failure here, but the bytes written so far are still
    // returned.
    static QByteArray Bytes(const CUserSymbolLibrary& library)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(library.Write(&buffer));
        return buffer.data();
    }
    // Gives an empty list for a null symbol or one that is not an object list, so a wrong type
    // fails the comparison instead of crashing.
    static QVector<int> MemberXs(CScObject* symbol)
    {
        QVector<int> xs;
        auto* list = qobject_cast<CScObjectList*>(symbol);
        for (CScObject* m = list ? list->GetFirstSubObject() : nullptr; m; m = m->GetNextObject())
            xs.append(m->GetPosX());
        return xs;
    }
    // Hands back the number of symbols kept; whether Read succeeded goes out separately through
    // headerRead, because a damaged file can still yield symbols.
    static int ReadCount(const QByteArray& bytes, bool* headerRead = nullptr)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        CUserSymbolLibrary library;
        const bool ok = library.Read(&buffer);
        if (headerRead)
            *headerRead = ok;
        return library.GetCount();
    }
};

// A symbol whose write stops half-way, as a full disc would stop it.
class HalfWrittenSymbol : public CScCustomSymbolMsg
{
public:
    // Leaves four bytes on the device before reporting failure, so the output is already
    // incomplete when the save has to give up.
    bool WriteObject(QIODevice* device, void*) override
    {
        device->write("half", 4);
        return false;
    }
};

TEST_F(UserSymbolLibraryTest, WhatIsSavedLoadsBackBehindAnExactHeader)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/MusicSymbols/UserSymbols.dat";
    CUserSymbolLibrary library;
    library.Add(MakeSymbol({0, 40}));
    library.Add(MakeSymbol({7}));
    // The folder is made on the way.
    ASSERT_TRUE(library.Save(path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The length 7 is passed explicitly because the header starts with a zero byte and would
    // otherwise end as an empty string.
    EXPECT_EQ(bytes.left(7), QByteArray("\x00\x04\x11\x00\x00\x00\x00", 7));
    // The first record follows the header directly and opens with its kind as a little-endian
    // 32-bit number.
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 7), ScKind::kCustomSymbol);

    CUserSymbolLibrary loaded;
    ASSERT_TRUE(loaded.Load(path));
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(MemberXs(loaded.GetAt(0)), (QVector<int>{0, 40}));
    EXPECT_EQ(MemberXs(loaded.GetAt(1)), (QVector<int>{7}));
    // Writing the loaded library again must give the same bytes, which also covers what the x
    // positions do not show.
    EXPECT_EQ(Bytes(loaded), bytes);
}

// The name comes from the string tables: a changed text there would leave every library saved so far behind.
TEST_F(UserSymbolLibraryTest, TheLibraryKeepsItsPlaceInTheEnvironmentsMusicSymbolFolder)
{
    EXPECT_EQ(CUserSymbolLibrary::DefaultPath(),
              CIniFile::GetEnvRoot() + QStringLiteral("/KelEnv/MusicSymbols/UserSymbols.dat"));
}

TEST_F(UserSymbolLibraryTest, AFileWithoutHeaderAndAMissingFileAreRead)
{
    CUserSymbolLibrary library;
    library.Add(MakeSymbol({3}));
    // Cutting off the header leaves data that starts with the first record's kind.
    const QByteArray headless = Bytes(library).mid(CUserSymbolLibrary::kHeaderSize);
    EXPECT_EQ(ReadCount(headless), 1);

    QTemporaryDir dir;
    CUserSymbolLibrary missing;
    // A missing file counts as an empty library and not as a failed load.
    EXPECT_TRUE(missing.Load(dir.path() + "/none.dat"));
    EXPECT_EQ(missing.GetCount(), 0);
}

TEST_F(UserSymbolLibraryTest, DamagedRecordsAreDroppedAndTheSymbolsBeforeThemKept)
{
    CUserSymbolLibrary library;
    library.Add(MakeSymbol({1, 2}));
    library.Add(MakeSymbol({5}));
    const QByteArray whole = Bytes(library);
    // The second record starts where the first one's body ends.
    const int firstLength = qFromLittleEndian<qint32>(whole.constData() + 7 + 4);
    // Header, then the first record's 8 bytes of kind and length, then its body: a body of 100
    // bytes would put the second record at 115.
    const int second = 7 + 8 + firstLength;
    ASSERT_LT(second + 8, whole.size());

    // Works on a copy: data() detaches it from the shared bytes, so whole stays intact for the
    // other cases.
    auto withSecondLength = [&](qint32 length) {
        QByteArray bytes = whole;
        qToLittleEndian<qint32>(length, bytes.data() + second + 4);
        return bytes;
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int kept;
    };
    // Only the second record is damaged in each case, so the first symbol must survive. The cut at
    // second + 6 keeps the kind and half of the length. The bytes left after the second length
    // field are size - second - 8, so adding 1 claims just one byte too many. A length of
    // 0x7FFFFFF0 would overflow a 32-bit sum with the read position.
    const Case cases[] = {
        {"whole", whole, 2},
        {"cut inside the second symbol", whole.left(whole.size() - 3), 1},
        {"cut inside the second record's length", whole.left(second + 6), 1},
        {"length one past the end", withSecondLength(whole.size() - second - 8 + 1), 1},
        {"length far past the end", withSecondLength(0x7FFFFFF0), 1},
        {"negative length", withSecondLength(-4), 1},
        {"length shorter than the body", withSecondLength(2), 1},
    };
    for (const Case& c : cases) {
        bool headerRead = false;
        EXPECT_EQ(ReadCount(c.bytes, &headerRead), c.kept) << c.name;
        // Read still reports success, since the header was good; dropped records show only in the
        // count.
        EXPECT_TRUE(headerRead) << c.name;
    }
}

TEST_F(UserSymbolLibraryTest, ADamagedHeaderIsRefused)
{
    CUserSymbolLibrary library;
    library.Add(MakeSymbol({1}));
    const QByteArray whole = Bytes(library);
    QByteArray marker = whole;
    // Each copy differs from a good file in one header byte: here the leading zero, below the 0x11
    // at index 2.
    marker[0] = 1;
    QByteArray version = whole;
    version[2] = 0x10;
    // The last two are too short to hold the 7-byte header.
    const QByteArray cases[] = {marker, version, whole.left(5), QByteArray()};
    for (const QByteArray& bytes : cases) {
        // Starts as true, so the false expected below can only come from Read.
        bool headerRead = true;
        EXPECT_EQ(ReadCount(bytes, &headerRead), 0) << bytes.toHex().constData();
        EXPECT_FALSE(headerRead) << bytes.toHex().constData();
    }
}

TEST_F(UserSymbolLibraryTest, AFailedSaveKeepsTheOldLibraryAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/UserSymbols.dat";
    CUserSymbolLibrary library;
    library.Add(MakeSymbol({4, 8}));
    ASSERT_TRUE(library.Save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // The same QFile is opened again after the failed save, and open() fails on a file that is
    // already open.
    file.close();

    library.Add(MakeSymbol({9}));
    // The failing symbol is added last, so two sound symbols come before it in the library and the
    // save fails after real data, not at the start.
    library.Add(new HalfWrittenSymbol);
    EXPECT_FALSE(library.Save(path));

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // The folder must list the library alone; a leftover partial file under another name would
    // show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"UserSymbols.dat"});
}

} // namespace
