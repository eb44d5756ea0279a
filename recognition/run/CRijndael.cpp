/*
 * Ciphers whole blocks with tables computed at run time: Boxes makes the substitution tables by
 * field arithmetic, and Tables makes the round tables from them. ExpandKey must succeed first; it
 * fills the two key schedules the block methods read and the chain that EncryptData and
 * DecryptData advance. A 16-byte block takes the table path, while 24- and 32-byte ones go step by
 * step through AddRoundKey, ShiftRows and MixColumn. Both directions share m_chain, so decrypting
 * in CBC or CFB right after encrypting starts from the last cipher block unless ExpandKey is
 * called again.
 */
#include "recognition/run/CRijndael.h"

#include <algorithm>
#include <cstring>

namespace {

// Doubles b in GF(2^8): a bit shifted out at the top is folded back as 0x1B, so the result stays a
// byte. 0x57 gives 0xAE, and 0xAE gives 0x5C ^ 0x1B = 0x47.
uint8_t Times2(uint8_t b)
{
    return static_cast<uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1B : 0));
}

// XORs together the doublings of a that the set bits of b pick: 0x57 times 0x13 is 0x57 ^ 0xAE ^
// 0x07 = 0xFE. With b = 0 the loop does not run and the product is 0.
uint8_t Multiply(uint8_t a, uint8_t b)
{
    uint8_t product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = Times2(a);
        b >>= 1;
    }
    return product;
}

// The S-box and its inverse, derived as the standard defines them: the multiplicative inverse in GF(2^8)
// followed by the affine map with the constant 0x63.
struct SBoxes
{
    uint8_t forward[256];
    uint8_t inverse[256];
    SBoxes()
    {
        for (int x = 0; x < 256; ++x) {
            // Zero has no inverse; it keeps inv = 0 and so maps to 0x63. Every other value finds
            // its one inverse by trial.
            uint8_t inv = 0;
            for (int y = 1; y < 256 && x != 0; ++y) {
                if (Multiply(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) == 1) {
                    inv = static_cast<uint8_t>(y);
                    break;
                }
            }
            uint8_t s = inv;
            uint8_t result = 0x63;
            // The affine map XORs inv and its four left rotations into the constant: for x = 1 the
            // five terms make 0x1F, and 0x63 ^ 0x1F = 0x7C.
            for (int k = 0; k < 5; ++k) {
                result ^= s;
                s = static_cast<uint8_t>((s << 1) | (s >> 7));
            }
            forward[x] = result;
            inverse[result] = static_cast<uint8_t>(x);
        }
    }
};

const SBoxes& Boxes()
{
    // Built at the first call; the language makes other threads that arrive meanwhile wait until
    // it is complete.
    static const SBoxes kBoxes;
    return kBoxes;
}

uint32_t Word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return (uint32_t(b0) << 24) | (uint32_t(b1) << 16) | (uint32_t(b2) << 8) | uint32_t(b3);
}

// Moves each byte one row down and the last to the top, 0x01020304 to 0x04010203. Each column of
// the MixColumns matrix is the one before it turned this way, so one table yields the other three.
uint32_t Rotate8(uint32_t w)
{
    return (w >> 8) | (w << 24);
}

uint8_t Byte(uint32_t w, int n)
{
    return static_cast<uint8_t>(w >> (24 - 8 * n));
}

// The round tables: for each byte x, the column a SubBytes + MixColumns round makes of x standing in row 0
// (forward[0]) and its rotations for rows 1 to 3; likewise InvSubBytes + InvMixColumns (inverse), and the
// inverse MixColumns of x alone (mixInverse), which turns encryption round keys into decryption ones.
struct RoundTables
{
    uint32_t forward[4][256];
    uint32_t inverse[4][256];
    uint32_t mixInverse[4][256];
    RoundTables()
    {
        const SBoxes& boxes = Boxes();
        for (int x = 0; x < 256; ++x) {
            const uint8_t s = boxes.forward[x];
            const uint8_t si = boxes.inverse[x];
            const uint8_t b = static_cast<uint8_t>(x);
            // The bytes are s times the matrix's first column, 2 1 1 3: x = 0 has s = 0x63 and
            // gives 0xC66363A5, which the rotation below turns into 0xA5C66363 for row 1.
            forward[0][x] = Word(Multiply(s, 2), s, s, Multiply(s, 3));
            inverse[0][x] = Word(Multiply(si, 14), Multiply(si, 9), Multiply(si, 13), Multiply(si, 11));
            mixInverse[0][x] = Word(Multiply(b, 14), Multiply(b, 9), Multiply(b, 13), Multiply(b, 11));
            for (int r = 1; r < 4; ++r) {
                forward[r][x] = Rotate8(forward[r - 1][x]);
                inverse[r][x] = Rotate8(inverse[r - 1][x]);
                mixInverse[r][x] = Rotate8(mixInverse[r - 1][x]);
            }
        }
    }
};

const RoundTables& Tables()
{
    static const RoundTables kTables;
    return kTables;
}

uint32_t InverseMixWord(uint32_t w)
{
    const RoundTables& t = Tables();
    return t.mixInverse[0][Byte(w, 0)] ^ t.mixInverse[1][Byte(w, 1)] ^ t.mixInverse[2][Byte(w, 2)] ^
           t.mixInverse[3][Byte(w, 3)];
}

void MixColumn(uint8_t* c, bool bInverse)
{
    // The copy is needed because c is overwritten row by row while later rows still read all four
    // inputs.
    uint8_t a[4] = {c[0], c[1], c[2], c[3]};
    const uint8_t m[4] = {2, 3, 1, 1};
    const uint8_t mi[4] = {14, 11, 13, 9};
    const uint8_t* pRow = bInverse ? mi : m;
    for (int r = 0; r < 4; ++r) {
        uint8_t v = 0;
        // Row r uses the first row's factors turned right by r places: for r = 1 the indices 3, 0,
        // 1, 2 give 1, 2, 3, 1 when encrypting.
        for (int k = 0; k < 4; ++k)
            v ^= Multiply(pRow[(k - r + 4) % 4], a[k]);
        c[r] = v;
    }
}

} // namespace

bool CRijndael::ExpandKey(const uint8_t* pKey, const uint8_t* pChain, int nKeyLength, int nBlockSize)
{
    // Cleared before the checks, so a refused call also disables a key set earlier, though the
    // sizes and rounds keep their former values.
    m_bKeyReady = false;
    auto isSize = [](int n) { return n == 16 || n == 24 || n == 32; };
    if (!pKey || !pChain || !isSize(nKeyLength) || !isSize(nBlockSize))
        return false;
    m_nKeyLength = nKeyLength;
    m_nBlockSize = nBlockSize;
    const int nk = nKeyLength / 4;
    const int nb = nBlockSize / 4;
    // The longer of key and block sets the rounds: 16 and 16 bytes give 4 + 6 = 10, and 32 on
    // either side gives 14, which is kMaxRounds.
    m_nRounds = std::max(nk, nb) + 6;
    std::memset(m_encRoundKeys, 0, sizeof m_encRoundKeys);
    std::memset(m_decRoundKeys, 0, sizeof m_decRoundKeys);
    std::memcpy(m_initialChain, pChain, static_cast<size_t>(nBlockSize));
    std::memcpy(m_chain, pChain, static_cast<size_t>(nBlockSize));

    const SBoxes& boxes = Boxes();
    const int nWords = nb * (m_nRounds + 1);
    // Room for the longest schedule: 8 columns times 15 round keys = 120 words.
    uint8_t words[kMaxBlock / 4 * (kMaxRounds + 1)][4];
    std::memcpy(words, pKey, static_cast<size_t>(nKeyLength));
    uint8_t rcon = 1;
    for (int i = nk; i < nWords; ++i) {
        uint8_t t[4] = {words[i - 1][0], words[i - 1][1], words[i - 1][2], words[i - 1][3]};
        if (i % nk == 0) {
            // t[0] is overwritten first, but the rotation still needs its old value for t[3].
            uint8_t first = t[0];
            t[0] = static_cast<uint8_t>(boxes.forward[t[1]] ^ rcon);
            t[1] = boxes.forward[t[2]];
            t[2] = boxes.forward[t[3]];
            t[3] = boxes.forward[first];
            // Doubling in the field has no end to run past: a 16-byte key with 32-byte blocks
            // comes here 29 times, for i = 4 to 116.
            rcon = Times2(rcon);
        } else if (nk == 8 && i % nk == 4) {
            for (uint8_t& b : t)
                b = boxes.forward[b];
        }
        for (int k = 0; k < 4; ++k)
            words[i][k] = static_cast<uint8_t>(words[i - nk][k] ^ t[k]);
    }
    // The words are cut into round keys by the block's columns, not the key's: with nb = 4 and 10
    // rounds, word 5 is column 1 of encryption round 1 and of decryption round 9.
    for (int i = 0; i < nWords; ++i) {
        const uint32_t w = Word(words[i][0], words[i][1], words[i][2], words[i][3]);
        m_encRoundKeys[i / nb][i % nb] = w;
        m_decRoundKeys[m_nRounds - i / nb][i % nb] = w;
    }
    // The inverse MixColumns is linear, so mixing state and key apart and then XORing them equals
    // mixing their XOR; this lets decryption mix before it adds the key. The first and last keys
    // stay plain because no mixing stands next to them.
    for (int round = 1; round < m_nRounds; ++round) {
        for (int c = 0; c < nb; ++c)
            m_decRoundKeys[round][c] = InverseMixWord(m_decRoundKeys[round][c]);
    }
    m_bKeyReady = true;
    return true;
}

void CRijndael::AddRoundKey(uint8_t* pState, const uint32_t* pKey) const
{
    for (int c = 0; c < m_nBlockSize / 4; ++c) {
        for (int r = 0; r < 4; ++r)
            pState[c * 4 + r] ^= Byte(pKey[c], r);
    }
}

// Row r moves left by its offset (1, 2, 3; for 32-byte blocks 1, 3, 4), right when inverse.
void CRijndael::ShiftRows(uint8_t* pState, bool bInverse) const
{
    const int nb = m_nBlockSize / 4;
    const int offsets[4] = {0, 1, nb == 8 ? 3 : 2, nb == 8 ? 4 : 3};
    uint8_t copy[kMaxBlock];
    std::memcpy(copy, pState, static_cast<size_t>(m_nBlockSize));
    for (int r = 1; r < 4; ++r) {
        for (int c = 0; c < nb; ++c) {
            // Adding nb keeps the inverse index from going negative: with 4 columns, row 1 and c =
            // 0, it reads column 3, where the forward shift reads column 1.
            int from = bInverse ? (c - offsets[r] + nb) % nb : (c + offsets[r]) % nb;
            pState[c * 4 + r] = copy[from * 4 + r];
        }
    }
}

void CRijndael::EncryptBlock16(const uint8_t* pIn, uint8_t* pOut) const
{
    const RoundTables& t = Tables();
    const uint8_t* sbox = Boxes().forward;
    uint32_t s[4];
    // The input is read in full before pOut is written, so both may be the same buffer.
    for (int c = 0; c < 4; ++c)
        s[c] = Word(pIn[4 * c], pIn[4 * c + 1], pIn[4 * c + 2], pIn[4 * c + 3]) ^ m_encRoundKeys[0][c];
    for (int round = 1; round < m_nRounds; ++round) {
        // The new columns need their own array, since each one takes bytes from all four old
        // columns.
        uint32_t n[4];
        // Row r of column c comes from column c + r (ShiftRows), already through SubBytes and MixColumns.
        for (int c = 0; c < 4; ++c)
            n[c] = t.forward[0][Byte(s[c], 0)] ^ t.forward[1][Byte(s[(c + 1) % 4], 1)] ^
                   t.forward[2][Byte(s[(c + 2) % 4], 2)] ^ t.forward[3][Byte(s[(c + 3) % 4], 3)] ^
                   m_encRoundKeys[round][c];
        std::memcpy(s, n, sizeof s);
    }
    // The last round has no MixColumns, so it uses the plain S-box; the round tables have the
    // mixing built in.
    for (int c = 0; c < 4; ++c) {
        const uint32_t k = m_encRoundKeys[m_nRounds][c];
        for (int r = 0; r < 4; ++r)
            pOut[4 * c + r] = static_cast<uint8_t>(sbox[Byte(s[(c + r) % 4], r)] ^ Byte(k, r));
    }
}

void CRijndael::DecryptBlock16(const uint8_t* pIn, uint8_t* pOut) const
{
    const RoundTables& t = Tables();
    const uint8_t* sboxInverse = Boxes().inverse;
    uint32_t s[4];
    for (int c = 0; c < 4; ++c)
        s[c] = Word(pIn[4 * c], pIn[4 * c + 1], pIn[4 * c + 2], pIn[4 * c + 3]) ^ m_decRoundKeys[0][c];
    for (int round = 1; round < m_nRounds; ++round) {
        uint32_t n[4];
        // The inverse row shift takes row r of column c from column c - r.
        for (int c = 0; c < 4; ++c)
            n[c] = t.inverse[0][Byte(s[c], 0)] ^ t.inverse[1][Byte(s[(c + 3) % 4], 1)] ^
                   t.inverse[2][Byte(s[(c + 2) % 4], 2)] ^ t.inverse[3][Byte(s[(c + 1) % 4], 3)] ^
                   m_decRoundKeys[round][c];
        std::memcpy(s, n, sizeof s);
    }
    // Here too the last round is unmixed. The 4 in the column index keeps c - r from going
    // negative: c = 0, r = 1 reads column 3.
    for (int c = 0; c < 4; ++c) {
        const uint32_t k = m_decRoundKeys[m_nRounds][c];
        for (int r = 0; r < 4; ++r)
            pOut[4 * c + r] = static_cast<uint8_t>(sboxInverse[Byte(s[(c + 4 - r) % 4], r)] ^ Byte(k, r));
    }
}

bool CRijndael::EncryptOneBlock(const uint8_t* pIn, uint8_t* pOut) const
{
    if (!m_bKeyReady)
        return false;
    if (m_nBlockSize == 16) {
        EncryptBlock16(pIn, pOut);
        return true;
    }
    const SBoxes& boxes = Boxes();
    // Working on a local copy lets pIn and pOut be the same buffer, which EncryptData relies on
    // for ECB in place.
    uint8_t state[kMaxBlock];
    std::memcpy(state, pIn, static_cast<size_t>(m_nBlockSize));
    AddRoundKey(state, m_encRoundKeys[0]);
    for (int round = 1; round <= m_nRounds; ++round) {
        for (int i = 0; i < m_nBlockSize; ++i)
            state[i] = boxes.forward[state[i]];
        ShiftRows(state, false);
        if (round != m_nRounds) {
            for (int c = 0; c < m_nBlockSize; c += 4)
                MixColumn(state + c, false);
        }
        AddRoundKey(state, m_encRoundKeys[round]);
    }
    std::memcpy(pOut, state, static_cast<size_t>(m_nBlockSize));
    return true;
}

bool CRijndael::DecryptOneBlock(const uint8_t* pIn, uint8_t* pOut) const
{
    if (!m_bKeyReady)
        return false;
    if (m_nBlockSize == 16) {
        DecryptBlock16(pIn, pOut);
        return true;
    }
    // The equivalent inverse cipher: the steps of encryption in their order, each replaced by its inverse,
    // with the decryption round keys.
    const SBoxes& boxes = Boxes();
    uint8_t state[kMaxBlock];
    std::memcpy(state, pIn, static_cast<size_t>(m_nBlockSize));
    AddRoundKey(state, m_decRoundKeys[0]);
    for (int round = 1; round <= m_nRounds; ++round) {
        for (int i = 0; i < m_nBlockSize; ++i)
            state[i] = boxes.inverse[state[i]];
        // Shifting after the substitution gives the same result as before it, because the
        // substitution treats each byte alone.
        ShiftRows(state, true);
        if (round != m_nRounds) {
            for (int c = 0; c < m_nBlockSize; c += 4)
                MixColumn(state + c, true);
        }
        AddRoundKey(state, m_decRoundKeys[round]);
    }
    std::memcpy(pOut, state, static_cast<size_t>(m_nBlockSize));
    return true;
}

void CRijndael::Xor(uint8_t* pBuffer, const uint8_t* pData) const
{
    for (int i = 0; i < m_nBlockSize; ++i)
        pBuffer[i] ^= pData[i];
}

bool CRijndael::EncryptData(const uint8_t* pIn, uint8_t* pOut, int nLength, int nMode)
{
    if (!m_bKeyReady || !pIn || !pOut || nLength < 0)
        return false;
    const int n = m_nBlockSize;
    // With 16-byte blocks and nLength = 40 this runs for b = 0 and 16 and leaves the last 8 bytes;
    // a length below one block does nothing and still answers true.
    for (int b = 0; b + n <= nLength; b += n) {
        if (nMode == CBC) {
            Xor(m_chain, pIn + b);
            EncryptOneBlock(m_chain, pOut + b);
            // The cipher block just written is what the next block, or the next call, is XORed
            // with.
            std::memcpy(m_chain, pOut + b, static_cast<size_t>(n));
        } else if (nMode == CFB) {
            uint8_t block[kMaxBlock];
            // CFB enciphers the chain, not the data; the result XORed with the input is both the
            // output and the next chain.
            EncryptOneBlock(m_chain, block);
            Xor(block, pIn + b);
            std::memcpy(pOut + b, block, static_cast<size_t>(n));
            std::memcpy(m_chain, block, static_cast<size_t>(n));
        } else {
            EncryptOneBlock(pIn + b, pOut + b);
        }
    }
    return true;
}

bool CRijndael::DecryptData(const uint8_t* pIn, uint8_t* pOut, int nLength, int nMode)
{
    if (!m_bKeyReady || !pIn || !pOut || nLength < 0)
        return false;
    const int n = m_nBlockSize;
    for (int b = 0; b + n <= nLength; b += n) {
        uint8_t cipher[kMaxBlock];
        std::memcpy(cipher, pIn + b, static_cast<size_t>(n)); // pIn may be pOut
        uint8_t block[kMaxBlock];
        if (nMode == CBC) {
            DecryptOneBlock(cipher, block);
            Xor(block, m_chain);
        } else if (nMode == CFB) {
            // CFB uses encryption in this direction too: the same enciphered chain, XORed a second
            // time, cancels out and leaves the plain data.
            EncryptOneBlock(m_chain, block);
            Xor(block, cipher);
        } else {
            DecryptOneBlock(cipher, block);
        }
        // The chain moves on only after the XOR above has used its old value, and it takes the
        // cipher text, not the deciphered block.
        if (nMode == CBC || nMode == CFB)
            std::memcpy(m_chain, cipher, static_cast<size_t>(n));
        std::memcpy(pOut + b, block, static_cast<size_t>(n));
    }
    return true;
}
