// The lobby's log: every window message in both directions and what happened to the client,
// kept for the window and the control port, and appended to a file when one is given.
#pragma once
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "message_names.h"

namespace zandorel {

struct LogEntry {
  std::string time;                     // local time of day, "HH:MM:SS.mmm"
  std::optional<Direction> direction;   // none for a note
  bool send = false;                    // a send (answered) rather than a post
  std::uint32_t number = 0;
  std::int32_t wParam = 0;
  std::string text;                     // the message's name, or the note
};

// One line of the log file, e.g. "12:00:01.250  client->lobby  post  771 (0x303)  MsgLinkUp".
std::string FormatLogEntry(const LogEntry& e);
std::string DirectionText(Direction d);
// "771 (0x303)".
std::string NumberText(std::uint32_t number);

// The local time of day with milliseconds.
std::string LocalTimeOfDay();

class LobbyLog {
 public:
  using Clock = std::function<std::string()>;
  // Older entries are dropped from memory past this many; the file keeps them all.
  static constexpr std::size_t kKeptEntries = 10000;

  explicit LobbyLog(Clock clock = LocalTimeOfDay) : clock_(std::move(clock)) {}
  // Every later entry is also appended to this file; false when it cannot be opened.
  bool AppendToFile(const std::string& path);

  void Message(Direction direction, bool send, std::uint32_t number, std::int32_t wParam);
  void Note(const std::string& text);

  const std::deque<LogEntry>& Entries() const { return entries_; }
  std::function<void(const LogEntry&)> onEntry;

 private:
  void Add(LogEntry e);
  Clock clock_;
  std::deque<LogEntry> entries_;
  std::ofstream file_;
};

}  // namespace zandorel
