// Fixed-layout byte records: the job block, the database records and the
// other wire and file formats. Multi-byte integers are little-endian on every
// host; bytes nobody interprets are kept as they are.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace vnt {

inline std::uint16_t load_le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline std::uint32_t load_le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void store_le16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void store_le32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

// A record of N bytes with offset-based little-endian accessors. Derived
// records add one named accessor per field and no data members, so that
// sizeof(record) == N and the bytes can be copied as a whole.
template <std::size_t N>
class le_record {
public:
    static constexpr std::size_t record_size = N;

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::span<std::uint8_t, N> bytes() { return bytes_; }
    std::span<const std::uint8_t, N> bytes() const { return bytes_; }

    void clear() { bytes_.fill(0); }
    void assign(std::span<const std::uint8_t> src)
    {
        assert(src.size() <= N);
        std::memcpy(bytes_.data(), src.data(), src.size());
    }

    std::uint8_t u8(std::size_t off) const { return bytes_[check(off, 1)]; }
    std::uint16_t u16(std::size_t off) const { return load_le16(&bytes_[check(off, 2)]); }
    std::uint32_t u32(std::size_t off) const { return load_le32(&bytes_[check(off, 4)]); }
    void put_u8(std::size_t off, std::uint8_t v) { bytes_[check(off, 1)] = v; }
    void put_u16(std::size_t off, std::uint16_t v) { store_le16(&bytes_[check(off, 2)], v); }
    void put_u32(std::size_t off, std::uint32_t v) { store_le32(&bytes_[check(off, 4)], v); }

    std::span<std::uint8_t> field(std::size_t off, std::size_t len)
    {
        return std::span<std::uint8_t>(bytes_).subspan(check(off, len), len);
    }
    std::span<const std::uint8_t> field(std::size_t off, std::size_t len) const
    {
        return std::span<const std::uint8_t>(bytes_).subspan(check(off, len), len);
    }

    friend bool operator==(const le_record&, const le_record&) = default;

private:
    static constexpr std::size_t check(std::size_t off, [[maybe_unused]] std::size_t len)
    {
        assert(off + len <= N);
        return off;
    }

    std::array<std::uint8_t, N> bytes_{};
};

}  // namespace vnt
