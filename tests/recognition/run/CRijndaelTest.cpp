/*
 * Verifies the Rijndael cipher against published and stored ciphertexts, by round trips, and on
 * refused input. In each case ExpandKey comes first and fixes key, chain, key length and block
 * length; data calls before it fail. ECB treats blocks independently, whereas CBC and CFB carry a
 * chain from block to block and from call to call, so decryption there starts from a newly
 * expanded object.
 */
#include "recognition/run/CRijndael.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Hex(const char* pszHex)
{
    QByteArray bytes = QByteArray::fromHex(pszHex);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Gives the bytes 0, 1, 2 and so on, which are the keys of the FIPS 197 examples when n is 16, 24
// or 32.
std::vector<uint8_t> Counting(int n)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    return bytes;
}

} // namespace

TEST(CRijndaelTest, TheFips197ExampleVectorsOfAllThreeKeySizes)
{
    struct Case
    {
        int nKeyLength;
        const char* pszCipher;
    } cases[] = {{16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                 {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                 {32, "8ea2b7ca516745bfeafc49904b496089"}};
    const std::vector<uint8_t> plain = Hex("00112233445566778899aabbccddeeff");
    const std::vector<uint8_t> chain(16, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKeyLength);
        CRijndael cipher;
        // The key vector is a temporary that dies at the end of this statement, so the cipher
        // cannot go back to that pointer when it encrypts later.
        ASSERT_TRUE(cipher.ExpandKey(Counting(c.nKeyLength).data(), chain.data(), c.nKeyLength, 16));
        std::vector<uint8_t> out(16);
        ASSERT_TRUE(cipher.EncryptData(plain.data(), out.data(), 16, CRijndael::ECB));
        EXPECT_EQ(out, Hex(c.pszCipher));
        std::vector<uint8_t> back(16);
        ASSERT_TRUE(cipher.DecryptData(out.data(), back.data(), 16, CRijndael::ECB));
        EXPECT_EQ(back, plain);
    }
}

TEST(CRijndaelTest, OnlyWholeBlocksAreTouched)
{
    const std::vector<uint8_t> key = Counting(16);
    CRijndael cipher;
    ASSERT_TRUE(cipher.ExpandKey(key.data(), key.data(), 16, 16));
    std::vector<uint8_t> in(4100, 0x5A);
    std::vector<uint8_t> out(4100, 0xEE);
    // 4100 bytes are 256 blocks of 16 and 4 bytes over. The call still succeeds, but the last 4
    // output bytes keep their 0xEE filling.
    ASSERT_TRUE(cipher.EncryptData(in.data(), out.data(), 4100, CRijndael::ECB));
    EXPECT_NE(out[4095], 0xEE);
    for (int i = 4096; i < 4100; ++i)
        EXPECT_EQ(out[static_cast<size_t>(i)], 0xEE) << i;
    // ECB: equal blocks give equal blocks.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 16, out.begin() + 16));
}

TEST(CRijndaelTest, ChainedModesHideRepeatsAndDecryptWithAFreshSchedule)
{
    const std::vector<uint8_t> key = Counting(16);
    const std::vector<uint8_t> chain = Hex("000102030405060708090a0b0c0d0e0f");
    const std::vector<uint8_t> plain(32, 0x42);
    for (int nMode : {CRijndael::CBC, CRijndael::CFB}) {
        SCOPED_TRACE(nMode);
        CRijndael encrypt;
        ASSERT_TRUE(encrypt.ExpandKey(key.data(), chain.data(), 16, 16));
        std::vector<uint8_t> out(32);
        ASSERT_TRUE(encrypt.EncryptData(plain.data(), out.data(), 32, nMode));
        // Both plain blocks are equal, so equal output blocks would mean that the chain was not
        // applied.
        EXPECT_FALSE(std::equal(out.begin(), out.begin() + 16, out.begin() + 16));
        CRijndael decrypt;
        // A second object begins with the initial chain again, as the first block needs; the
        // encrypting object has already moved past it.
        ASSERT_TRUE(decrypt.ExpandKey(key.data(), chain.data(), 16, 16));
        std::vector<uint8_t> back(32);
        // In two calls: the chain carries over.
        ASSERT_TRUE(decrypt.DecryptData(out.data(), back.data(), 16, nMode));
        // The second block can only be recovered with the first ciphertext block as its chain,
        // which the object must have kept from the call before.
        ASSERT_TRUE(decrypt.DecryptData(out.data() + 16, back.data() + 16, 16, nMode));
        EXPECT_EQ(back, plain);
    }
    // NIST SP 800-38A F.2.1, first block of CBC-AES128.
    const std::vector<uint8_t> nistKey = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    CRijndael cbc;
    ASSERT_TRUE(cbc.ExpandKey(nistKey.data(), chain.data(), 16, 16));
    const std::vector<uint8_t> block = Hex("6bc1bee22e409f96e93d7e117393172a");
    std::vector<uint8_t> out(16);
    // The chain used above is also the initialisation vector of this published example.
    ASSERT_TRUE(cbc.EncryptData(block.data(), out.data(), 16, CRijndael::CBC));
    EXPECT_EQ(out, Hex("7649abac8119b246cee98e9b12e9197d"));
}

TEST(CRijndaelTest, LargerBlocksTakeTheirRoundsAndRoundTrip)
{
    struct Case
    {
        int nKey;
        int nBlock;
        int nRounds;
    } cases[] = {{16, 16, 10}, {16, 24, 12}, {16, 32, 14}, {24, 16, 12}, {24, 32, 14}, {32, 24, 14}};
    for (const Case& c : cases) {
        // Key and block length in one number, so 1624 in a failure message means a 16-byte key
        // with 24-byte blocks.
        SCOPED_TRACE(c.nKey * 100 + c.nBlock);
        CRijndael cipher;
        std::vector<uint8_t> key = Counting(c.nKey);
        std::vector<uint8_t> chain(static_cast<size_t>(c.nBlock), 7);
        ASSERT_TRUE(cipher.ExpandKey(key.data(), chain.data(), c.nKey, c.nBlock));
        // The rounds follow the longer of key and block, counted in 4-byte words, plus 6: a
        // 16-byte key with a 24-byte block gives 6 + 6 = 12, and 32 with 24 gives 8 + 6 = 14.
        EXPECT_EQ(cipher.GetRounds(), c.nRounds);
        // Three blocks of data, so the loop over blocks is tested at each block size too.
        std::vector<uint8_t> plain = Counting(c.nBlock * 3);
        std::vector<uint8_t> out(plain.size());
        ASSERT_TRUE(
            cipher.EncryptData(plain.data(), out.data(), static_cast<int>(plain.size()), CRijndael::ECB));
        EXPECT_NE(out, plain);
        std::vector<uint8_t> back(plain.size());
        ASSERT_TRUE(
            cipher.DecryptData(out.data(), back.data(), static_cast<int>(out.size()), CRijndael::ECB));
        EXPECT_EQ(back, plain);
    }
}

TEST(CRijndaelTest, EveryKeyAndBlockSizeKeepsItsCiphertextAndDecryptsWithItsOwnRoundKeys)
{
    // Ciphertexts of the plain byte-wise rounds; the round tables of the 16-byte block and the decryption round
    // keys must give the same.
    struct Case
    {
        int nKey;
        int nBlock;
        const char* pszCipher;
    } cases[] = {{16, 24, "390849932832180462966245e27bfef526beb1135f5708aa"},
                 {16, 32, "880784b25d1f20934a7f45cc2a45c1d9b77a1b090aadc6ba83e97c1abd96e55d"},
                 {24, 32, "cf9547d5fbb369bd710723229b69eedc47a8b207d4b7245dc88344a552d7d3d2"},
                 {32, 24, "dee7bb075a16ed11f1772d16e0f4a2ce68b8a00f25c2cdc7"},
                 {32, 16, "546f7e41954db73ecd95e8d6dd806473"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKey * 100 + c.nBlock);
        std::vector<uint8_t> key(static_cast<size_t>(c.nKey));
        // Key and plain text use different steps so that they do not coincide. The key runs 3, 10,
        // 17 and so on; the plain bytes run 1, 14, 27 and wrap at 256, so byte 31 is 404 - 256 =
        // 148.
        for (int i = 0; i < c.nKey; ++i)
            key[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + 3);
        std::vector<uint8_t> plain(static_cast<size_t>(c.nBlock));
        for (int i = 0; i < c.nBlock; ++i)
            plain[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 13 + 1);
        const std::vector<uint8_t> chain(static_cast<size_t>(c.nBlock), 7);
        CRijndael cipher;
        ASSERT_TRUE(cipher.ExpandKey(key.data(), chain.data(), c.nKey, c.nBlock));
        std::vector<uint8_t> out(plain.size());
        // The single-block calls take no mode, and the stored ciphertexts are those of the bare
        // block without chaining.
        ASSERT_TRUE(cipher.EncryptOneBlock(plain.data(), out.data()));
        EXPECT_EQ(out, Hex(c.pszCipher));
        std::vector<uint8_t> back(plain.size());
        // The same object decrypts without another ExpandKey, so one expansion has to provide the
        // round keys for both directions.
        ASSERT_TRUE(cipher.DecryptOneBlock(out.data(), back.data()));
        EXPECT_EQ(back, plain);
    }
}

TEST(CRijndaelTest, MisuseIsRefused)
{
    CRijndael cipher;
    uint8_t block[16] = {};
    // No key has been expanded yet, so the call must report failure instead of producing output.
    EXPECT_FALSE(cipher.EncryptData(block, block, 16, CRijndael::ECB));
    // A key of 20 bytes is none of the accepted 16, 24 or 32. The failed expansion must leave the
    // object without a usable key, which the next two checks confirm.
    EXPECT_FALSE(cipher.ExpandKey(block, block, 20, 16));
    EXPECT_FALSE(cipher.IsKeyReady());
    EXPECT_FALSE(cipher.DecryptOneBlock(block, block));
}
