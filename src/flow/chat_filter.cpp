/*
 * Reads the filter's words from a file's text and strips them from chat lines: ParseChatFilter
 * turns the file into the list, and FilterChatLine applies that list to each line.
 */
#include "flow/chat_filter.h"

namespace zandorel {

std::vector<std::string> ParseChatFilter(const std::string& fileText) {
  std::vector<std::string> words;
  // A UTF-8 byte-order mark is skipped only at the very start.
  std::size_t at = fileText.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (at < fileText.size()) {
    std::size_t end = fileText.find('\n', at);
    if (end == std::string::npos) end = fileText.size();
    std::string entry = fileText.substr(at, end - at);
    if (!entry.empty() && entry.back() == '\r') entry.pop_back();
    // Only an empty entry or a leading '#' drops a line; spaces are not trimmed, so " #x" stays a
    // word.
    if (!entry.empty() && entry[0] != '#') words.push_back(std::move(entry));
    // After a last line without '\n', end equals the size and at passes it, ending the loop.
    at = end + 1;
  }
  return words;
}

std::string FilterChatLine(const std::string& line, const std::vector<std::string>& words) {
  // Both sides are well-formed UTF-8, so a match of bytes is a match of whole characters.
  std::string text = line;
  for (const std::string& word : words) {
    if (word.empty()) continue;
    std::string kept;
    std::size_t from = 0;
    // The search resumes after each hit: "aabb" with "ab" drops one hit and leaves "ab".
    for (std::size_t hit = text.find(word); hit != std::string::npos; hit = text.find(word, from)) {
      kept.append(text, from, hit - from);
      from = hit + word.size();
    }
    kept.append(text, from, std::string::npos);
    text = std::move(kept);
  }
  return text;
}

}  // namespace zandorel
