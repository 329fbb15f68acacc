/*
 * Reads a text of deals, one "key words..." line at a time, with '#' starting a comment and a
 * blank line or the end of the text closing the deal being collected. Each line fills a Pending.
 * Finish checks that it has a wild line and the four card lines of 17, 17, 17 and 3 names. It then
 * parses each name against the deal's wild rank, refuses any card given twice and builds the Deal,
 * whose wild list MarkWildCards fills. Each error names the offending line, or the first line of
 * the deal.
 */
#include "server/deal_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>

namespace zandorel::server {
namespace {

constexpr std::size_t kHandCards = 17;
constexpr std::size_t kBottomCards = 3;

std::string Upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// 3..15 for a rank name, 0 for anything else.
int RankOfName(const std::string& name) {
  static const char* const kNames[] = {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"};
  for (int i = 0; i < 13; ++i)
    if (name == kNames[i]) return rank::Lowest + i;
  return 0;
}

// A deal being read: what each of its lines gave so far.
struct Pending {
  int firstLine = 0;
  bool haveWild = false;
  int wildRank = 0;
  int firstBidder = -1;
  std::array<std::optional<std::vector<std::string>>, 4> cards;  // seat0..seat2, bottom

  // firstLine does not count here: a Pending is empty until a key line has set something.
  bool Empty() const {
    return !haveWild && firstBidder < 0 && std::none_of(cards.begin(), cards.end(), [](const auto& c) { return c.has_value(); });
  }
};

std::string At(int line) { return "line " + std::to_string(line) + ": "; }

std::optional<Deal> Finish(const Pending& p, std::string& error) {
  const std::string where = "deal starting at " + At(p.firstLine);
  static const char* const kKeys[] = {"seat0", "seat1", "seat2", "bottom"};
  if (!p.haveWild) {
    error = where + "no wild line";
    return std::nullopt;
  }
  Deal deal;
  deal.wildRank = p.wildRank;
  deal.firstBidder = p.firstBidder;
  // Indexed by card id across all four lines, so a card named both in a hand and in the bottom is
  // caught.
  std::array<bool, kDeckSize> seen{};
  for (std::size_t k = 0; k < 4; ++k) {
    if (!p.cards[k]) {
      error = where + "no " + kKeys[k] + " line";
      return std::nullopt;
    }
    const std::size_t want = k < 3 ? kHandCards : kBottomCards;
    if (p.cards[k]->size() != want) {
      error = where + kKeys[k] + " has " + std::to_string(p.cards[k]->size()) + " cards, not " + std::to_string(want);
      return std::nullopt;
    }
    for (std::size_t i = 0; i < want; ++i) {
      const std::string& name = (*p.cards[k])[i];
      // Parsed only now, with the deal's wild rank, so that the wild cards get their flag
      // whichever order the lines came in.
      const auto card = ParseCardName(name, p.wildRank);
      if (!card) {
        error = where + "not a card: " + name;
        return std::nullopt;
      }
      if (seen[std::size_t(CardIdOf(*card))]) {
        error = where + name + " is dealt twice";
        return std::nullopt;
      }
      seen[std::size_t(CardIdOf(*card))] = true;
      if (k < 3)
        deal.hands[k].push_back(*card);
      else
        deal.bottom[i] = *card;
    }
  }
  MarkWildCards(deal);
  return deal;
}

}  // namespace

std::optional<CardCode> ParseCardName(const std::string& raw, int wildRank) {
  const std::string name = Upper(raw);
  // The deck is indexed rank-major, suit-minor: "10H" is rank 10 and suit letter position 1,
  // giving (10-3)*4 + 1 = 29.
  const auto deck = NewDeck(wildRank);
  if (name == "SJ") return deck[52];
  if (name == "BJ") return deck[53];
  // Apart from the jokers, a name needs at least one rank character and a suit letter.
  if (name.size() < 2) return std::nullopt;
  static const std::string kSuits = "SHCD";  // suit bits 1, 2, 4, 8
  const std::size_t suit = kSuits.find(name.back());
  const int r = RankOfName(name.substr(0, name.size() - 1));
  if (suit == std::string::npos || r == 0) return std::nullopt;
  return deck[std::size_t((r - rank::Lowest) * 4) + suit];
}

std::optional<std::vector<Deal>> ParseDeals(const std::string& text, std::string& error) {
  std::vector<Deal> deals;
  Pending pending;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Closing with nothing pending succeeds, so several blank lines in a row are harmless.
  const auto close = [&]() -> bool {
    if (pending.Empty()) return true;
    auto deal = Finish(pending, error);
    if (!deal) return false;
    deals.push_back(std::move(*deal));
    // Resetting gives the next deal its own firstLine and no lines from this one.
    pending = Pending{};
    return true;
  };
  while (std::getline(in, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string key;
    // A line that is blank, or only a comment, ends the current deal.
    if (!(words >> key)) {
      if (!close()) return std::nullopt;  // a blank line ends a deal
      continue;
    }
    key = Upper(key);
    std::vector<std::string> values;
    for (std::string v; words >> v;) values.push_back(v);
    if (pending.Empty()) pending.firstLine = number;
    if (key == "WILD") {
      // Any word count other than one turns into "", which RankOfName maps to 0 and which is then
      // refused.
      const std::string v = values.size() == 1 ? Upper(values[0]) : "";
      pending.wildRank = v == "NONE" ? 0 : RankOfName(v);
      // "NONE" is the only accepted value that gives rank 0; a second wild line in the same deal
      // is also refused.
      if (pending.haveWild || (v != "NONE" && pending.wildRank == 0)) {
        error = At(number) + "wild takes one rank (3..10, J, Q, K, A, 2) or none, once a deal";
        return std::nullopt;
      }
      pending.haveWild = true;
    } else if (key == "FIRST") {
      if (pending.firstBidder >= 0 || values.size() != 1 || values[0].size() != 1 || values[0][0] < '0' ||
          values[0][0] > '2') {
        error = At(number) + "first takes one seat index, 0, 1 or 2, once a deal";
        return std::nullopt;
      }
      pending.firstBidder = values[0][0] - '0';
    } else if (key == "SEAT0" || key == "SEAT1" || key == "SEAT2" || key == "BOTTOM") {
      // The fifth character of "SEAT0".."SEAT2" is the seat digit.
      const std::size_t k = key == "BOTTOM" ? 3 : std::size_t(key[4] - '0');
      if (pending.cards[k]) {
        error = At(number) + "a second " + key + " line in one deal";
        return std::nullopt;
      }
      // Kept as unparsed words, since the wild line that decides the flags may still follow.
      pending.cards[k] = values;
    } else {
      error = At(number) + "unknown key " + key;
      return std::nullopt;
    }
  }
  // The last deal needs no blank line after it.
  if (!close()) return std::nullopt;
  if (deals.empty()) {
    error = "no deal in the file";
    return std::nullopt;
  }
  return deals;
}

std::optional<std::vector<Deal>> LoadDeals(const std::string& path, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read the deal file " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  auto deals = ParseDeals(text.str(), error);
  // The parse error already names the line; the path is put in front of it.
  if (!deals) error = path + ": " + error;
  return deals;
}

}  // namespace zandorel::server
