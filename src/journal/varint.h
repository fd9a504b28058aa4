// Little-endian base-128 integers, the journal's number format, read within bounds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline void put_varint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

// The same into a buffer with room for ten bytes; returns the end of what was written.
inline uint8_t* put_varint(uint8_t* p, uint64_t v) {
    while (v >= 0x80) {
        *p++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<uint8_t>(v);
    return p;
}

inline uint64_t zigzag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
inline int64_t unzigzag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

inline void put_signed(std::vector<uint8_t>& out, int64_t v) { put_varint(out, zigzag(v)); }

inline void put_string(std::vector<uint8_t>& out, const std::string& s) {
    put_varint(out, s.size());
    out.insert(out.end(), s.begin(), s.end());
}

// Reads from [data, data + size); once a read fails every later read fails too.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool ok() const { return ok_; }
    size_t offset() const { return at_; }
    bool at_end() const { return at_ == size_; }

    uint8_t byte() {
        if (!ok_ || at_ >= size_) return fail<uint8_t>();
        return data_[at_++];
    }
    uint64_t varint() {
        uint64_t v = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b = byte();
            if (!ok_) return 0;
            // The tenth byte holds the 64th bit and ends the number: anything more is
            // not a 64-bit number.
            if (shift == 63 && b > 1) return fail<uint64_t>();
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
    }
    int64_t signed_varint() { return unzigzag(varint()); }
    // A varint that must fit [lo, hi].
    int64_t ranged(int64_t lo, int64_t hi) {
        int64_t v = signed_varint();
        if (v < lo || v > hi) return fail<int64_t>();
        return v;
    }
    uint64_t count(uint64_t max) {
        uint64_t v = varint();
        if (v > max) return fail<uint64_t>();
        return v;
    }
    // Skips `n` bytes, handing back where they start; null when they are not there.
    const uint8_t* take(uint64_t n) {
        if (!ok_ || n > size_ - at_) return fail<const uint8_t*>();
        const uint8_t* p = data_ + at_;
        at_ += static_cast<size_t>(n);
        return p;
    }
    std::string string(uint64_t max) {
        uint64_t n = count(max);
        const uint8_t* p = take(n);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n))
                 : std::string();
    }

private:
    template <typename T>
    T fail() {
        ok_ = false;
        return T{};
    }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};
