#pragma once

#include <cstdint>

// The Rijndael block cipher: AES (FIPS-197) with 16-, 24- and 32-byte keys, and the 24- and 32-byte blocks of
// the original Rijndael proposal, in ECB, CBC and CFB modes. No padding: only whole blocks are processed.
//
// Misuse is refused rather than undefined: a key or block size other than 16, 24 or 32 leaves the cipher
// without a key, and every block or buffer operation on a cipher without a key answers false and writes
// nothing.
class CRijndael
{
public:
    enum Mode
    {
        ECB = 0,
        CBC = 1,
        CFB = 2,
    };

    CRijndael() = default;
    virtual ~CRijndael() = default;

    // Sets up both key schedules; the chain (block-size bytes) starts CBC and CFB. False for unknown sizes.
    bool ExpandKey(const uint8_t* pKey, const uint8_t* pChain, int nKeyLength, int nBlockSize);
    bool IsKeyReady() const { return m_bKeyReady; }
    int GetRounds() const { return m_nRounds; }
    int GetBlockSize() const { return m_nBlockSize; }

    bool EncryptOneBlock(const uint8_t* pIn, uint8_t* pOut) const;
    bool DecryptOneBlock(const uint8_t* pIn, uint8_t* pOut) const;
    // nLength / block size whole blocks in order; bytes after the last whole block are not touched. The chain
    // of CBC and CFB carries over between calls until the key is set up again. Any other mode counts as ECB.
    bool EncryptData(const uint8_t* pIn, uint8_t* pOut, int nLength, int nMode);
    bool DecryptData(const uint8_t* pIn, uint8_t* pOut, int nLength, int nMode);

private:
    static constexpr int kMaxRounds = 14;
    static constexpr int kMaxBlock = 32;

    // The 16-byte block, the one the model's deciphering uses, through the round tables: four look-ups and
    // XORs per column and round.
    void EncryptBlock16(const uint8_t* pIn, uint8_t* pOut) const;
    void DecryptBlock16(const uint8_t* pIn, uint8_t* pOut) const;
    void Xor(uint8_t* pBuffer, const uint8_t* pData) const;
    void AddRoundKey(uint8_t* pState, const uint32_t* pKey) const;
    void ShiftRows(uint8_t* pState, bool bInverse) const;

    bool m_bKeyReady = false;
    // Round r's key as block-size / 4 big-endian column words. The decryption keys are those of the
    // equivalent inverse cipher: the encryption keys in reverse round order, the inner ones through the inverse
    // MixColumns, so that decryption runs its rounds in the same order of steps as encryption.
    uint32_t m_encRoundKeys[kMaxRounds + 1][kMaxBlock / 4] = {};
    uint32_t m_decRoundKeys[kMaxRounds + 1][kMaxBlock / 4] = {};
    int m_nKeyLength = 0;
    int m_nBlockSize = 0;
    int m_nRounds = 0;
    uint8_t m_initialChain[kMaxBlock] = {};
    uint8_t m_chain[kMaxBlock] = {};
};
