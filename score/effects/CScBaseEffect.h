#pragma once

#include <type_traits>

class QIODevice;
class CMMemBuffer;
class CScPlayEvents;

// A playback effect: a small value object that a notation object owns to say how it sounds. Its stream block
// is one kind byte (1 to 20) followed by tagged fixed-width values up to the end of the block; tag 2 (one
// byte, the spare byte) is the base's, the classes use tags 8 to 12. A tag a class does not know fails the
// whole effect.
class CScBaseEffect
{
public:
    static constexpr unsigned char kTagSpare = 2;

    CScBaseEffect() = default;
    virtual ~CScBaseEffect() = default;
    CScBaseEffect(const CScBaseEffect&) = default;
    CScBaseEffect& operator=(const CScBaseEffect&) = default;

    unsigned char GetKind() const { return m_nKind; }
    unsigned char GetSpare() const { return m_nSpare; }
    void SetSpare(unsigned char spare) { m_nSpare = spare; }
    bool IsRetain() const { return m_bRetain; }
    bool IsApplyed() const { return m_bApplied; }
    void SetApplyed(bool on) { m_bApplied = on; }

    // Reads tagged values from the device position to its end.
    virtual bool Load(QIODevice* device, void* context);
    // Writes the kind byte, then the tags.
    virtual bool Save(QIODevice* device, void* context);
    virtual bool ReadTag(QIODevice* device, unsigned char tag, void* context);
    virtual bool WriteTags(QIODevice* device, void* context);
    // Reshapes the play events of one object in place; the base leaves them as they are.
    virtual void Apply(CScPlayEvents* events);

    // A copy of the same class holding the same values, stored and transient alike; null for null or a kind
    // without a class. Cheaper than a trip through the stream block, for the renderer's copies of every mark.
    static CScBaseEffect* CreateCopy(const CScBaseEffect* effect);

protected:
    // Reads one tagged value of the class's width, low byte first. A block that ends inside the value still
    // gives the bytes that are there: they replace the value's low bytes and the rest keeps what the field
    // held, so a damaged block keeps its effect. False when not one byte is left.
    template <typename T> static bool ReadValue(QIODevice* device, T* value)
    {
        static_assert(std::is_integral<T>::value, "tagged values are whole numbers");
        using Bits = std::make_unsigned_t<T>;
        auto bits = static_cast<unsigned long long>(static_cast<Bits>(*value));
        if (!ReadValueBytes(device, static_cast<int>(sizeof(T)), &bits))
            return false;
        *value = static_cast<T>(static_cast<Bits>(bits));
        return true;
    }
    static bool ReadValueBytes(QIODevice* device, int size, unsigned long long* bits);

    explicit CScBaseEffect(unsigned char kind) : m_nKind(kind) {}
    // An effect the renderer makes for itself, not retained by any notation object: it deletes it when it drops it.
    CScBaseEffect(unsigned char kind, bool retain) : m_nKind(kind), m_bRetain(retain) {}

private:
    unsigned char m_nKind = 0;
    unsigned char m_nSpare = 0;
    bool m_bApplied = false;
    bool m_bRetain = true;
};

// Replaces the buffer's content by the effect's stream block; a null effect leaves the buffer empty (no effect).
void WriteEffectToBuffer(const CScBaseEffect* effect, CMMemBuffer* bytes);
// A new effect from a stream block: null for a missing or empty buffer, a kind without a class or a
// failed read. The context is the reader's stream context, null for undo and copies.
CScBaseEffect* CreateEffectFromBuffer(const CMMemBuffer* bytes, void* context);
