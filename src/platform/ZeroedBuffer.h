#pragma once
// A large fixed-size byte buffer that starts zeroed without touching its
// memory: calloc takes fresh pages from the system, which read as zero and are
// neither written nor resident until used. A replaced content clears only what
// earlier contents wrote, so pages never used stay untouched.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>

namespace platform {

class ZeroedBuffer {
public:
    ZeroedBuffer() = default;
    explicit ZeroedBuffer(std::size_t size) { reset(size); }

    // A new all-zero buffer of this size.
    void reset(std::size_t size) {
        bytes_.reset(size ? static_cast<std::uint8_t*>(std::calloc(size, 1)) : nullptr);
        if (size && !bytes_) throw std::bad_alloc();
        size_ = size;
        written_ = 0;
    }

    // The content becomes these bytes (cut to the size) followed by zeros.
    void replace(std::span<const std::uint8_t> content) {
        const std::size_t n = std::min(content.size(), size_);
        if (n > 0) std::memcpy(bytes_.get(), content.data(), n);
        if (written_ > n) std::memset(bytes_.get() + n, 0, written_ - n);
        written_ = n;
    }
    void clear() { replace({}); }

    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    const std::uint8_t* begin() const { return bytes_.get(); }
    const std::uint8_t* end() const { return bytes_.get() + size_; }
    operator std::span<const std::uint8_t>() const { return {bytes_.get(), size_}; }

private:
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t, Free> bytes_;
    std::size_t size_ = 0;
    std::size_t written_ = 0; // bytes from the start that may be non-zero
};

} // namespace platform
