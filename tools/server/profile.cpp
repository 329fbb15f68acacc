/*
 * Maps points to a level and a level to its Chinese ordinal name.
 */
#include "server/profile.h"

#include <algorithm>
#include <array>

namespace zandorel::server {

int LevelOf(std::int64_t points) {
  if (points < 0) return 1;
  // Integer division: 0..999 points give level 1, 2500 give 3, and 39000 or more stay at 40.
  return static_cast<int>(std::min<std::int64_t>(40, 1 + points / 1000));
}

std::string LevelName(int level) {
  static const std::array<const char*, 10> kDigits = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  level = std::clamp(level, 1, 40);
  std::string number;
  const int tens = level / 10;
  const int ones = level % 10;
  // Level 23 is written two, ten, three; for level 10 the tens digit 1 is left out.
  if (tens > 1) number += kDigits[tens];
  if (tens > 0) number += "十";
  if (ones > 0) number += kDigits[ones];
  return "第" + number + "级";
}

}  // namespace zandorel::server
