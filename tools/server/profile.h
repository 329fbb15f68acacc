// What the server knows about a player: the account record and what a seat shows of it.
#pragma once
#include <cstdint>
#include <string>

namespace zandorel::server {

struct Profile {
  std::string account;   // 1..16 letters, digits, '_' or '-'
  std::string nickname;  // UTF-8; sent in the code page of the table
  std::string face = "m1";
  std::uint8_t sex = 1;  // nonzero male
  std::string region;    // UTF-8, double-byte characters only on the wire
  std::int64_t points = 0;
  std::int64_t credit = 100;
  std::int64_t wealth = 0;
  std::int32_t logins = 0;
  std::int32_t disconnects = 0;
  std::int32_t wins = 0;
  std::int32_t losses = 0;
  std::string tag;  // UTF-8, double-byte characters only on the wire
  std::string voiceA;  // parts of the player's voice file names, up to 8 characters each
  std::string voiceB;
  bool bot = false;
};

// Level 1..40 from the points: one level per 1000 points.
int LevelOf(std::int64_t points);
// "第一级" .. "第四十级" (UTF-8).
std::string LevelName(int level);

}  // namespace zandorel::server
