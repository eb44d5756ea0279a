/*
 * Packs small files with AxZipFile, checks the bytes of the container and unpacks it again, then
 * damages single fields and expects ExtractAll to refuse. MakeArchive writes the sources and
 * builds the archive; Le32 and Put32 read and patch its little-endian fields. The last tests
 * scramble data with AxCrypto and let AxPackageFile turn a scrambled archive back into files.
 */
#include "ClassifierTestFiles.h"
#include "kit/TempFolder.h"
#include "recognition/classifier/AxCrypto.h"
#include "recognition/classifier/AxPackageFile.h"
#include "recognition/classifier/AxZipFile.h"

#include <QDir>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace classifier_test;

namespace {

uint32_t Le32(const QByteArray& b, int at)
{
    // The bytes pass through uint8_t because char may be signed and would spread its sign over the
    // higher bits. The top byte is widened to 32 unsigned bits first, so that its shift cannot
    // overflow an int. at + 3 must lie inside b.
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

void Put32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

QString MakeArchive(const kit::TempFolder& folder, const QList<QPair<QString, QByteArray>>& files, const QString& name = "a.zip")
{
    QDir().mkpath(folder.file("src"));
    QStringList paths;
    for (const auto& f : files) {
        const QString path = folder.file("src/" + f.first);
        EXPECT_TRUE(WriteFile(path, f.second));
        paths << path;
    }
    AxZipFile zip;
    EXPECT_TRUE(zip.CreateFromFiles(paths, folder.file(name)));
    return folder.file(name);
}

TEST(AxZipFileTest, OneSmallFileHasTheDocumentedLayoutAndExtractsIdentically)
{
    kit::TempFolder folder;
    const QString archive = MakeArchive(folder, {{"a.txt", "xyz"}});
    const QByteArray bytes = ReadFile(archive);
    ASSERT_GE(bytes.size(), 16);
    EXPECT_EQ(bytes.left(4), QByteArray("PK\x05\x06", 4));
    EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 1);
    EXPECT_EQ(static_cast<uint8_t>(bytes[6]), 16);
    const uint32_t compressed = Le32(bytes, 16 + 10);
    // With one name of 5 bytes the container is 16 bytes of header, 20 + 5 of entry, the data,
    // then 24 + 5 of directory, so the directory starts at 41 + compressed. The compressed size is
    // read from the entry, which keeps the check independent of how well the data shrinks.
    EXPECT_EQ(Le32(bytes, 12), 16u + 25u + compressed);
    EXPECT_EQ(bytes.size(), static_cast<int>(16 + 25 + compressed + 29));
    EXPECT_EQ(Le32(bytes, 16 + 6), static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>("xyz"), 3)));
    QDir().mkpath(folder.file("out"));
    AxZipFile zip;
    ASSERT_TRUE(zip.ExtractAll(archive, folder.file("out")));
    EXPECT_EQ(ReadFile(folder.file("out/a.txt")), "xyz");
}

TEST(AxZipFileTest, SeveralFilesOfEverySizeRoundTrip)
{
    kit::TempFolder folder;
    QByteArray big;
    // The counter is unsigned because 299999 * 7919 is about 2.38e9, too large for a 32-bit int
    // but within the unsigned range.
    for (unsigned int i = 0; i < 300000; ++i)
        big.append(static_cast<char>((i * 7919u) % 251u));
    const QList<QPair<QString, QByteArray>> files = {{"empty.bin", QByteArray()}, {"big.bin", big}, {"n.dat", "[RCE]\n"}};
    const QString archive = MakeArchive(folder, files);
    QDir().mkpath(folder.file("out"));
    AxZipFile zip;
    ASSERT_TRUE(zip.ExtractAll(archive, folder.file("out")));
    for (const auto& f : files)
        EXPECT_EQ(ReadFile(folder.file("out/" + f.first)), f.second) << f.first.toStdString();
}

TEST(AxZipFileTest, HostileContainersAreRefused)
{
    kit::TempFolder folder;
    const QString archive = MakeArchive(folder, {{"a.txt", "hello hello hello"}});
    const QByteArray good = ReadFile(archive);
    const uint32_t directory = Le32(good, 12);
    const int nameAt = 16 + 20;
    const int dirNameAt = static_cast<int>(directory) + 24;
    // The new name also has 5 bytes, so no offset moves, and it goes into both the entry and the
    // directory. The refusal then comes from the name itself and not from two names that differ.
    const auto renamed = [&](const QByteArray& name) {
        QByteArray b = good;
        b.replace(nameAt, 5, name);
        b.replace(dirNameAt, 5, name);
        return b;
    };
    const auto patched32 = [&](int at, uint32_t v) {
        QByteArray b = good;
        Put32(b, at, v);
        return b;
    };
    const auto flipped = [&](int at) {
        QByteArray b = good;
        b[at] = static_cast<char>(b[at] ^ 0x01);
        return b;
    };
    // The content is 17 bytes long, so 3 and 1000 lie on either side of the true size. The flipped
    // byte is the second one of the compressed data, which starts at nameAt + 5.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"shorter than its header", good.left(10)},
        {"separator in a name", renamed("../at")},
        {"dot-dot name", renamed("..xyz")},
        {"NUL in a name", renamed(QByteArray("a\0txt", 5))},
        {"directory past the end", patched32(12, 0xfffffff0u)},
        {"compressed size past the end", patched32(directory + 10, 0x7fffffffu)},
        {"declared size too small", patched32(directory + 14, 3)},
        {"declared size too large", patched32(directory + 14, 1000)},
        {"bad CRC", patched32(directory + 6, 0x12345678u)},
        {"damaged data", flipped(nameAt + 5 + 1)},
        {"truncated", good.left(good.size() - 10)},
    };
    // Unpacked over an earlier unpacking, a damaged entry must leave the file of its name as it was.
    for (const bool bEarlierFile : {false, true}) {
        for (const auto& c : cases) {
            const QString path = folder.file("hostile.zip");
            ASSERT_TRUE(WriteFile(path, c.bytes));
            const QString out = folder.file("out");
            QDir(out).removeRecursively();
            QDir().mkpath(out);
            if (bEarlierFile) {
                ASSERT_TRUE(WriteFile(out + "/a.txt", "earlier"));
            }
            AxZipFile zip;
            EXPECT_FALSE(zip.ExtractAll(path, out)) << c.name;
            // Hidden files are listed too, so a partly written file under a dot name would also
            // show.
            const QStringList left = QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            EXPECT_EQ(left, bEarlierFile ? QStringList{"a.txt"} : QStringList{}) << c.name;
            if (bEarlierFile) {
                EXPECT_EQ(ReadFile(out + "/a.txt"), "earlier") << c.name;
            }
            // Seen from out, the name ../at would land here, one level up.
            EXPECT_FALSE(QFile::exists(folder.file("at"))) << c.name;
        }
    }
}

TEST(AxZipFileTest, ScramblingIsItsOwnInverseInBlocksThatDivideTheLength)
{
    AxCrypto crypto;
    // Each result is a power of two that divides its length and stays at 16 or below: 24 gives 8,
    // the odd 17 gives 1.
    EXPECT_EQ(AxCrypto::BlockLength(32), 16u);
    EXPECT_EQ(AxCrypto::BlockLength(24), 8u);
    EXPECT_EQ(AxCrypto::BlockLength(17), 1u);
    QByteArray zeros(17, '\0');
    QByteArray out(17, '\0');
    crypto.CryptBuffer(zeros.constData(), out.data(), 17);
    for (int i = 1; i < 17; ++i)
        EXPECT_EQ(out[i], out[0]); // every byte uses the first table entry
    QByteArray data = "model package bytes!!!!!";
    const QByteArray original = data;
    crypto.CryptBuffer(data.constData(), data.data(), static_cast<size_t>(data.size()));
    EXPECT_NE(data, original);
    // These 24 bytes run in blocks of 8, and a second pass over the scrambled buffer has to bring
    // the text back.
    crypto.CryptBuffer(data.constData(), data.data(), static_cast<size_t>(data.size()));
    EXPECT_EQ(data, original);
}

TEST(AxZipFileTest, PackageUnpacksIntoItsFolderAndDamageIsReported)
{
    kit::TempFolder folder;
    const QString archive = MakeArchive(folder, {{"net.dat", "[RCE]\nabc\n"}});
    const QString packFolder = folder.file("pack");
    QDir().mkpath(packFolder);
    const QString package = packFolder + "/Pack.bin";
    AxCrypto crypto;
    ASSERT_TRUE(crypto.CryptFile(archive, package));
    AxPackageFile reader;
    EXPECT_TRUE(reader.ExtractPackage(package));
    EXPECT_EQ(ReadFile(packFolder + "/net.dat"), "[RCE]\nabc\n");
    // The intermediate archive must not stay beside the package, neither here nor after the
    // failures below.
    EXPECT_FALSE(QFile::exists(packFolder + "/_temp_.zip"));

    EXPECT_FALSE(reader.ExtractPackage(packFolder + "/missing.bin"));
    ASSERT_TRUE(WriteFile(package, "definitely not a container"));
    EXPECT_FALSE(reader.ExtractPackage(package));
    EXPECT_FALSE(QFile::exists(packFolder + "/_temp_.zip"));
}

} // namespace
