// The chat's word filter: a list of words, kept in a file that ships with the program, removed from
// every line a player says before it is shown.
#pragma once
#include <string>
#include <vector>

namespace zandorel {

// The file the filter's words come from, beside the program.
inline constexpr const char* kChatFilterFile = "chat-filter.txt";

// The entries of a filter file, in their order: one word a line (UTF-8, a leading byte-order mark
// and line ends of either kind allowed); lines that begin with '#' are remarks. Empty entries are
// dropped, so a slot the operator has not filled removes nothing.
std::vector<std::string> ParseChatFilter(const std::string& fileText);

// Removes every occurrence of each word, word after word in the list's order, exactly and with
// case, and puts nothing in its place. One pass: what a removal joins together is not looked at
// again for the same word, only by the words after it.
std::string FilterChatLine(const std::string& line, const std::vector<std::string>& words);

}  // namespace zandorel
