// The chat: the line typed into the box `Chat` and its Enter gate, the lines the server relays,
// shown in the two-row message strip `Sysmsg` and in the history of the chat window `Talk`, and the
// blink of the chat-window button when another player speaks.
#pragma once
#include <string>

#include "session/client.h"

namespace zandorel {

inline constexpr int kButtonChat = 1;
// Columns a history line is wrapped at, and the characters of a player's line the strip shows.
inline constexpr int kChatWrapWidth = 44;
inline constexpr std::size_t kStripChars = 45;
// A history longer than this is cleared at the next key typed into the chat box.
inline constexpr std::size_t kHistoryLimit = 100;
inline constexpr std::int16_t kChatBlinkSteps = 8;
inline constexpr int kChatGateMs = 800;
inline constexpr int kKeyEnter = 13;
inline constexpr const char* kChatTooFast = "（发送消息太快！）";
inline constexpr const char* kOwnLinePrefix = "你说道： ";
inline constexpr const char* kSaysWord = "说道： ";

// A character that takes one byte in the code page (codes 0..255); one the code page lacks counts
// as one byte too, since it would travel as '?'.
bool IsSingleByteChar(char32_t ch);

// Appends a text to a list wrapped at `width` columns (a double-byte character is two): the first
// line runs until the columns before its last character reach the width, the lines after it are
// indented by one space. The text ends at its first NUL character; an empty text adds nothing.
void AddWrappedLines(Control& list, const std::string& text, int width);

// The box's text goes to the server as it stands and the box is emptied; an empty box sends
// nothing. The send button does only this; Enter does it behind the gate.
void SendChatBox(Client& c);

// A character typed into the chat box (13 for Enter).
void OnChatKeyPress(Client& c, int keyAscii);
// `TimerChat`: the gate opens again.
void OnChatTimer(Client& c);

// A chat line from the server: into the history and the strip, and a blink when another player
// said it.
void OnChatMessage(Client& c, const wire::from_server::ChatLine& m);

// `BlinkTask`: one step of the chat-window button's blink.
void RunBlinkTask(Client& c);

// The chat window from `Lbchat` or the chat-window button: hidden when it shows, otherwise shown
// topmost over the table (on a reduced screen, by the table window's size from the screen's corner).
void ToggleChatWindow(Client& c);
// A key on the chat window's history: Alt and C one after the other close the window.
void OnTalkKeyDown(Client& c, int keyCode);

void InstallChat(Client& c);

}  // namespace zandorel
