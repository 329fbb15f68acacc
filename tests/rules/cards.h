// Cards for tests, written the way a player reads them: "5 8 *Q *Q" is a natural 5 and 8 and two
// wild queens; "SJ" and "BJ" are the jokers. Suits cycle per rank and card ids count up, so every
// card of a hand is a distinct physical card.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "rules/card_code.h"
#include "rules/classify.h"

namespace zandorel::test {

inline int ParseRank(const std::string& t) {
  static const std::map<std::string, int> names = {{"J", 11}, {"Q", 12}, {"K", 13}, {"A", 14},
                                                   {"2", 15}, {"SJ", 16}, {"BJ", 17}};
  if (auto it = names.find(t); it != names.end()) return it->second;
  return std::stoi(t);
}

inline std::vector<CardCode> Cards(const std::string& text, int firstId = 1) {
  std::vector<CardCode> out;
  std::map<int, int> seen;
  std::istringstream in(text);
  std::string t;
  int id = firstId;
  while (in >> t) {
    bool wild = t[0] == '*';
    int r = ParseRank(wild ? t.substr(1) : t);
    int suit = IsJokerRank(r) ? 0 : 1 << (seen[r]++ % 4);
    out.push_back(MakeCardCode(r, suit, wild, id++));
  }
  return out;
}

// Ranks written the same way ("5 5 5 8"), wild marks ignored.
inline std::vector<std::int16_t> Ranks(const std::string& text) {
  std::vector<std::int16_t> out;
  for (CardCode c : Cards(text)) out.push_back(std::int16_t(RankOf(c)));
  return out;
}

inline std::vector<std::int16_t> RanksOf(const Reading& r) { return {r.Ranks().begin(), r.Ranks().end()}; }

inline Reading MakeReading(int pattern, const std::string& ranks) {
  Reading r;
  r.pattern = std::int16_t(pattern);
  for (std::int16_t x : Ranks(ranks)) r.ranks[std::size_t(r.count++)] = x;
  return r;
}

// Names a parameterised case after its `name` member. (Each case type also has a PrintTo that prints
// the name, so that a failing case reads as its name rather than as raw bytes.)
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace zandorel::test
