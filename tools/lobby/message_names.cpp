/*
 * Gives each window message between lobby and client the name the log shows. A system command is
 * named by its wParam whatever the direction. Any other number is looked up only in the table of
 * its direction, since both sides reuse numbers, and is "unknown" when that side has no such
 * message.
 */
#include "message_names.h"

#include "session/lobby_calls.h"

namespace zandorel {

std::string MessageName(Direction direction, std::uint32_t message, std::int32_t wParam) {
  if (message == kSysCommand) {
    if (wParam == kSysCommandRestore) return "WM_SYSCOMMAND restore";
    if (wParam == kSysCommandMinimize) return "WM_SYSCOMMAND minimise";
    return "WM_SYSCOMMAND";
  }
  if (direction == Direction::FromClient) {
    switch (message) {
      case kMsgConnecting: return "MsgConnecting";
      case kMsgLinkUp: return "MsgLinkUp";
      case kMsgLeaveAnswer: return "MsgLeave";
      case kMsgRoundBusyAnswer: return "MsgRoundBusy";
      case kMsgLoginPending: return "MsgLoginPending";
      case kMsgRoundStarted: return "MsgRoundStarted";
    }
  } else {
    switch (message) {
      case kMsgRejoin: return "MsgRejoin";
      case kMsgStandUp: return "MsgStandUp";
      case kMsgLeave: return "MsgLeave";
      case kMsgRoundBusy: return "MsgRoundBusy";
    }
  }
  return "unknown";
}

}  // namespace zandorel
