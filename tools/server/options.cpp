/*
 * Turns the server's argument list into Options by reading it strictly as name/value pairs,
 * checking each value against a fixed range, and finally requiring port, HTTP port, data directory
 * and secret file. The two file-local helpers parse integers with from_chars and seconds with
 * stod, and each accepts only text it consumes entirely and that lies within bounds. Any failure
 * leaves a message in `error` and yields nothing, so a partly filled Options never reaches the
 * caller.
 */
#include "server/options.h"

#include <charconv>

namespace zandorel::server {
namespace {

template <typename T>
bool Number(const std::string& text, T low, T high, T& out) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12x", " 12" or "+12" fail, as does an out-of-range value
  // such as 70000 for a port.
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

bool Seconds(const std::string& text, double low, double high, double& out) {
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    // The negated comparison also rejects NaN, which fails both bounds tests; stod's own failures
    // (no digits, out of range) are caught below.
    if (used != text.size() || !(value >= low && value <= high)) return false;
    out = value;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  bool havePort = false, haveHttp = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Every option takes a value, so a name in last place is an error rather than a flag.
    if (i + 1 >= args.size()) {
      error = "missing value for " + name;
      return std::nullopt;
    }
    const std::string& v = args[++i];
    bool ok = true;
    if (name == "--port") {
      ok = Number(v, 0, 65535, o.config.port);
      havePort = true;
    } else if (name == "--http-port") {
      ok = Number(v, 0, 65535, o.config.httpPort);
      haveHttp = true;
    } else if (name == "--data") {
      o.dataDir = v;
      ok = !v.empty();
    } else if (name == "--secret-file") {
      o.secretFile = v;
      ok = !v.empty();
    } else if (name == "--turn-seconds") {
      ok = Number(v, 1, 255, o.config.table.turnSeconds);
    } else if (name == "--bid-seconds") {
      ok = Number(v, 1, 255, o.config.table.bidSeconds);
    } else if (name == "--bot-delay") {
      ok = Seconds(v, 0, 3600, o.config.table.botDelay);
    } else if (name == "--bot-chat") {
      ok = v == "on" || v == "off";
      o.config.table.botChat = v == "on";
    } else if (name == "--wild") {
      ok = v == "on" || v == "off";
      o.config.table.wild = v == "on";
    } else if (name == "--seed") {
      // The full 64-bit range is allowed, so any seed including 0 is taken; `seeded` only records
      // that one was given.
      ok = Number(v, std::uint64_t{0}, ~std::uint64_t{0}, o.config.seed);
      o.seeded = true;
    } else if (name == "--host") {
      o.config.host = v;
    } else if (name == "--stake") {
      ok = Number(v, std::int32_t{1}, std::int32_t{1'000'000}, o.config.table.roomStake);
    } else if (name == "--start-gold") {
      ok = Number(v, std::int64_t{0}, std::int64_t{1'000'000'000'000}, o.config.startGold);
    } else if (name == "--deal-file") {
      o.dealFile = v;
      ok = !v.empty();
    } else if (name == "--max-db-pages") {
      ok = Number(v, std::int64_t{1}, std::int64_t{0xFFFFFFFE}, o.maxDbPages);
    } else if (name == "--grace") {
      ok = Seconds(v, 0, 3600, o.config.table.graceSeconds);
    } else {
      error = "unknown option " + name;
      return std::nullopt;
    }
    if (!ok) {
      error = "bad value for " + name + ": " + v;
      return std::nullopt;
    }
  }
  // A repeated option is accepted and its last value wins; only presence is checked here, and port
  // 0 passes the range check.
  if (!havePort || !haveHttp || o.dataDir.empty() || o.secretFile.empty()) {
    error = "--port, --http-port, --data and --secret-file are required";
    return std::nullopt;
  }
  return o;
}

}  // namespace zandorel::server
