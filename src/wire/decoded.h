// What decoding a packet gives: the message, or the reason the packet cannot be that message.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "wire/packet.h"

namespace zandorel::wire {

enum class DecodeError : std::uint8_t {
  WrongType,       // byte 3 names another message
  CountTooLarge,   // a count says more entries than the message has room for
  ValueTooLarge,   // a number does not fit the signed field it fills
  BadSeatMask,     // a byte that must name one seat (1, 2 or 4 in its low four bits) does not
  UnknownSubCode,  // the sub-code selects no layout of this message
};

std::string_view NameOf(DecodeError error);

template <class T>
class Decoded {
 public:
  Decoded(T value) : value_(std::move(value)) {}
  Decoded(DecodeError error) : error_(error) {}

  explicit operator bool() const { return value_.has_value(); }
  const T& operator*() const { return *value_; }
  const T* operator->() const { return &*value_; }
  // Meaningful only when decoding failed.
  DecodeError error() const { return error_; }

 private:
  std::optional<T> value_;
  DecodeError error_ = DecodeError::WrongType;
};

// Decodes a packet as message T. Every message type provides
//   std::optional<DecodeError> DecodeBody(const Packet&, T&)
// next to its struct; the type byte is checked here, once for all.
template <class T>
Decoded<T> Decode(const Packet& p) {
  if (p.MessageType() != T::kType) return DecodeError::WrongType;
  T out{};
  if (std::optional<DecodeError> error = DecodeBody(p, out)) return *error;
  return out;
}

}  // namespace zandorel::wire
