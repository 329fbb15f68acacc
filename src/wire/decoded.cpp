/*
 * Gives each decode failure the name of its enumerator as text.
 */
#include "wire/decoded.h"

namespace zandorel::wire {

std::string_view NameOf(DecodeError error) {
  switch (error) {
    case DecodeError::WrongType: return "WrongType";
    case DecodeError::CountTooLarge: return "CountTooLarge";
    case DecodeError::ValueTooLarge: return "ValueTooLarge";
    case DecodeError::BadSeatMask: return "BadSeatMask";
    case DecodeError::UnknownSubCode: return "UnknownSubCode";
  }
  // A value that matches no case leaves the switch and comes back as "Unknown".
  return "Unknown";
}

}  // namespace zandorel::wire
