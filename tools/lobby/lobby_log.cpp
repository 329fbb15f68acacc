/*
 * Formats and records the lobby's log. Message and Note stamp each entry with the injected clock
 * and hand it to Add. Add writes the formatted line to the file when one is open, keeps the entry
 * in a bounded deque and then tells the onEntry listener.
 */
#include "lobby_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zandorel {

std::string DirectionText(Direction d) { return d == Direction::FromClient ? "client->lobby" : "lobby->client"; }

std::string FormatLogEntry(const LogEntry& e) {
  // Notes have no direction, e.g. "12:00:01.250  note  client started (pid 42)".
  if (!e.direction) return e.time + "  note  " + e.text;
  return e.time + "  " + DirectionText(*e.direction) + "  " + (e.send ? "send" : "post") + "  " +
         NumberText(e.number) + "  " + e.text;
}

std::string NumberText(std::uint32_t number) {
  char text[32];
  std::snprintf(text, sizeof text, "%u (0x%X)", unsigned(number), unsigned(number));
  return text;
}

std::string LocalTimeOfDay() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  // The milliseconds and the seconds come from the same reading of the clock, so they stay
  // consistent.
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  // Fills a local struct rather than shared static storage.
  localtime_r(&seconds, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec, int(millis));
  return text;
}

bool LobbyLog::AppendToFile(const std::string& path) {
  file_.open(path, std::ios::app);
  return bool(file_);
}

void LobbyLog::Message(Direction direction, bool send, std::uint32_t number, std::int32_t wParam) {
  Add(LogEntry{clock_(), direction, send, number, wParam, MessageName(direction, number, wParam)});
}

void LobbyLog::Note(const std::string& text) { Add(LogEntry{clock_(), std::nullopt, false, 0, 0, text}); }

void LobbyLog::Add(LogEntry e) {
  if (file_.is_open()) {
    // Flushed line by line: whoever reads the file (a test, a person with tail -f) sees it at once.
    file_ << FormatLogEntry(e) << std::endl;
  }
  entries_.push_back(std::move(e));
  // Trimmed after the push, so at most kKeptEntries are kept and back() is still the new entry.
  if (entries_.size() > kKeptEntries) entries_.pop_front();
  if (onEntry) onEntry(entries_.back());
}

}  // namespace zandorel
