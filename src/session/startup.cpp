#include "session/startup.h"

#include <cctype>
#include <cstdlib>

#include "wire/from_client.h"
#include "wire/text_codec.h"

namespace zandorel {

namespace {

constexpr std::size_t kProxyLoginFieldMax = 255;

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

bool IsNumber(const std::string& text) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  return end == t.c_str() + t.size();
}

}  // namespace

std::optional<std::int32_t> ParseLaunchInt(const std::string& text, std::int32_t low, std::int32_t high) {
  std::string t = Trim(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size()) return std::nullopt;
  long value = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
    value = value * 10 + (t[i] - '0');
    if (value > 100000) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return std::int32_t(value);
}

ParsedCommandLine ParseCommandLine(const std::string& commandLine) {
  ParsedCommandLine out;
  std::string rest = Trim(commandLine);
  if (rest.empty()) {
    out.error = CommandLineError::Empty;
    return out;
  }
  LaunchFields& lp = out.params;
  lp.SpectatorMode = rest.back() != '$';
  auto fail = [&] {
    out.error = CommandLineError::Invalid;
    return out;
  };
  for (int field = 1; field <= 10; ++field) {
    std::size_t dollar = rest.find('$');
    if (dollar == std::string::npos) return fail();
    std::string value = rest.substr(0, dollar);
    rest = rest.substr(dollar + 1);
    // The route is a 16-bit number; a port is a TCP port, 32768 and above included, and nothing
    // else: a negative one would reach the socket as some other port.
    std::optional<std::int32_t> number;
    if (field == 4 || field == 8) number = ParseLaunchInt(value, 0, 65535);
    if (field == 6) number = ParseLaunchInt(value, -32768, 32767);
    if ((field == 4 || field == 6 || field == 8) && !number) return fail();
    // The proxy login carries the user name and the password one byte a character behind a
    // one-byte length; a longer one would be cut to a wrong length and the login malformed.
    if ((field == 9 || field == 10) && CharCount(value) > kProxyLoginFieldMax) return fail();
    switch (field) {
      case 1: lp.AccountName = value; break;
      case 2: lp.LoginTicket = value; break;
      case 3: lp.ServerHost = value; break;
      case 4: lp.ServerPort = *number; break;
      case 5:
        lp.LocationText = value;
        // A spectator's line carries a number after the location; no such line reads to the end.
        if (lp.SpectatorMode && !IsNumber(rest)) return fail();
        break;
      case 6: lp.ConnectRoute = std::int16_t(*number); break;
      case 7: lp.ProxyHost = value; break;
      case 8: lp.ProxyPort = *number; break;
      case 9:
        lp.ProxyUser = value;
        lp.ProxyUserLength = std::uint8_t(CharCount(value));
        break;
      case 10:
        lp.ProxyPassword = value;
        lp.ProxyPasswordLength = std::uint8_t(CharCount(value));
        break;
    }
  }
  return out;
}

std::optional<Packet> BuildLoginPacket(const std::string& account, const std::string& ticket) {
  return wire::from_client::Encode(wire::from_client::EnterTable{account, ticket});
}

}  // namespace zandorel
