// How the fuzz targets cut their input into events: each record is a small header followed by the
// bytes that arrive at once, so the fuzzer decides where the stream is split and how much time
// passes between two arrivals. A truncated last record delivers what there is of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace zandorel::fuzz {

class Records {
 public:
  Records(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Done() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(Byte()) << (8 * i);
    return v;
  }
  // Up to `n` bytes, fewer at the end of the input.
  std::span<const std::uint8_t> Take(std::size_t n) {
    const std::size_t k = n < size_ - at_ ? n : size_ - at_;
    std::span<const std::uint8_t> out(data_ + at_, k);
    at_ += k;
    return out;
  }
  // The chunk length of a record: 0 stands for a whole packet's worth (272 bytes), so that recorded
  // traffic cut packet by packet makes a short header.
  std::size_t ChunkLength() {
    const std::uint8_t b = Byte();
    return b == 0 ? 272 : b;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace zandorel::fuzz
