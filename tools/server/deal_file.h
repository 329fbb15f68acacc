// Deals written out in full, for tests and demonstrations that need known hands: the text of a deal
// file (docs/server.md), read into the deals a table hands out in turn instead of shuffling.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "server/cards.h"

namespace zandorel::server {

// "3".."10", "J", "Q", "K", "A", "2" followed by a suit letter S, H, C or D (suit bits 1, 2, 4, 8),
// or "SJ" and "BJ" for the small and big jokers; letters in either case. Nothing for anything else.
std::optional<CardCode> ParseCardName(const std::string& name, int wildRank);

// Every deal of the text, in order; nothing, with `error` naming the line, when a deal does not
// give each of the 54 cards exactly once as 17 + 17 + 17 + 3, or the text holds no deal.
std::optional<std::vector<Deal>> ParseDeals(const std::string& text, std::string& error);

// The deals of a file; nothing with `error` set when it cannot be read or parsed.
std::optional<std::vector<Deal>> LoadDeals(const std::string& path, std::string& error);

}  // namespace zandorel::server
