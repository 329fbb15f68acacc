// The names of the window messages between lobby and client, as the log shows them. The same
// number means different things in the two directions.
#pragma once
#include <cstdint>
#include <string>

namespace zandorel {

enum class Direction { FromClient, ToClient };

inline constexpr std::uint32_t kSysCommand = 0x112;
inline constexpr std::int32_t kSysCommandRestore = 0xF120;
inline constexpr std::int32_t kSysCommandMinimize = 0xF020;

// "MsgLinkUp", "MsgStandUp", "WM_SYSCOMMAND restore", ...; "unknown" for a number neither side uses.
std::string MessageName(Direction direction, std::uint32_t message, std::int32_t wParam);

}  // namespace zandorel
