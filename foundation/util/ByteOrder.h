#pragma once

// Byte-order reversal in place, for values that a stream holds most significant byte first (the memory
// file's typed values, the 16-bit fields of text objects). Each function needs the caller's memory to hold
// the bytes it names and returns the pointer it was given.

// Reverses four bytes: b0 b1 b2 b3 becomes b3 b2 b1 b0.
void* SwapBytes32(void* pValue);
float* SwapBytesFloat(float* pValue);
// Exchanges two bytes.
short* SwapBytes16(short* pValue);
char* SwapBytes16(char* pValue);
// SwapBytes32 on the four values at byte offsets 0, 4, 8 and 12 (16 bytes).
void* SwapBytes32Quad(void* pValues);
// SwapBytes32 on the two values at byte offsets 0 and 4 (8 bytes).
void* SwapBytes32Pair(void* pValues);
// SwapBytes32 on the values at byte offsets 0 and 8 of 12 bytes; bytes 4 to 7 stay as they are.
void* SwapBytes32Spaced(void* pValues);
