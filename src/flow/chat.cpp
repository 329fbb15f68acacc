#include "flow/chat.h"

#include "flow/chat_filter.h"
#include "link/table_keys.h"
#include "media/picture_tables.h"
#include "session/transport.h"
#include "wire/from_client.h"
#include "wire/text_codec.h"

namespace zandorel {

namespace {

// The chat-window button's faces in the table-button picture table.
constexpr int kChatButtonNormal = 2;
constexpr int kChatButtonHover = 3;

// A list scrolled so that its last line is the first one shown; the list box itself keeps as many
// lines in view as it can.
void ScrollToLast(Control& list) {
  if (!list.items.empty()) list.topindex = int(list.items.size()) - 1;
}

// Control characters of a peer's line would break the one-line rows it is shown in: each shows as
// a space.
std::string Printable(const std::string& text) {
  std::u32string chars = Utf8ToCodePoints(text);
  for (char32_t& ch : chars)
    if (ch < 0x20 || ch == 0x7F) ch = U' ';
  return CodePointsToUtf8(chars);
}

// The strip keeps the two newest lines: the first one fills row 0, the second row 1, and each one
// after them moves row 1 up to row 0.
void PutInStrip(MainForm& m, const std::string& line) {
  std::vector<std::string>& upper = m.Sysmsg[0].items;
  std::vector<std::string>& lower = m.Sysmsg[1].items;
  if (lower.empty()) {
    (upper.empty() ? upper : lower) = {line};
    return;
  }
  upper = {lower.back()};
  lower = {line};
}

}  // namespace

bool IsSingleByteChar(char32_t ch) {
  std::optional<std::uint16_t> code = AnsiCode(ch);
  return !code || *code <= 0xFF;
}

void AddWrappedLines(Control& list, const std::string& text, int width) {
  std::u32string chars = Utf8ToCodePoints(text);
  if (std::size_t nul = chars.find(U'\0'); nul != std::u32string::npos) chars.resize(nul);
  const std::size_t n = chars.size();
  // Positions count from 1: `start` is the first character of the line being gathered.
  std::size_t start = 1;
  int columns = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    if (columns >= width || i == n) {
      if (start == 1) {
        list.items.push_back(CodePointsToUtf8(chars.substr(0, i)));
        start = i + 1;
      } else {
        const std::size_t last = i == n ? n : i - 1;
        list.items.push_back(" " + CodePointsToUtf8(chars.substr(start - 1, last - start + 1)));
        start = i;
      }
      columns = 0;
    }
    columns += IsSingleByteChar(chars[i - 1]) ? 1 : 2;
  }
}

void SendChatBox(Client& c) {
  Control& box = c.forms.main.Chat;
  c.st.link.OutgoingChat = box.text;
  box.text.clear();
  QueuePacket(c, wire::from_client::Encode(wire::from_client::ChatSend{c.st.OwnMask(), {}}));
}

void OnChatKeyPress(Client& c, int keyAscii) {
  MainForm& m = c.forms.main;
  Control& history = c.forms.talk.Text1;
  if (history.items.size() > kHistoryLimit) {
    history.items.clear();
    history.topindex = 0;
  }
  if (keyAscii != kKeyEnter || c.st.launch.SpectatorMode) return;
  ChatState& chat = c.st.chat;
  if (chat.ChatSendAllowed) {
    chat.ChatSendAllowed = false;
    m.TimerChat.interval = kChatGateMs;
    m.TimerChat.enabled = true;
    SendChatBox(c);
  } else if (!m.Chat.text.empty()) {
    // Too soon after the last line: this one is dropped, and only the history says so.
    history.items.push_back(kChatTooFast);
    m.Chat.text.clear();
    ScrollToLast(history);
  }
}

void OnChatTimer(Client& c) {
  c.forms.main.TimerChat.enabled = false;
  c.st.chat.ChatSendAllowed = true;
}

void OnChatMessage(Client& c, const wire::from_server::ChatLine& m) {
  TableState& st = c.st;
  const std::uint8_t speaker = m.speakerMask & 0x0F;
  // A notice has no speaker: it is shown as it came, unfiltered and whole.
  const bool notice = speaker == 0;
  int r = -1;
  std::string line;
  if (notice) {
    line = m.text;
  } else {
    r = (SeatFromBit(speaker) + 3 - SeatFromBit(st.OwnMask())) % 3;
    const PlayerProfile& who = st.Profiles[std::size_t(r)];
    line = r == 0 ? kOwnLinePrefix + m.text : "[" + who.Tag + "]" + who.Nickname + kSaysWord + m.text;
  }
  line = Printable(line);
  if (!notice) line = FilterChatLine(line, c.chatFilter);

  Control& history = c.forms.talk.Text1;
  AddWrappedLines(history, line, kChatWrapWidth);
  ScrollToLast(history);

  if (!notice) line = FirstChars(line, kStripChars);
  PutInStrip(c.forms.main, line);

  if (r == 1 || r == 2) {
    st.chat.ChatBlinkSteps = kChatBlinkSteps;
    ArmTask(st, BlinkTask, true);
  }
}

void RunBlinkTask(Client& c) {
  std::int16_t& steps = c.st.chat.ChatBlinkSteps;
  Control& button = c.forms.main.AnNiu[kButtonChat];
  const auto& faces = c.st.pictures.ButtonPictureIds;
  if (steps >= 1) {
    LoadPicture(button, faces, steps % 2 == 0 ? kChatButtonHover : kChatButtonNormal);
    --steps;
  } else {
    LoadPicture(button, faces, kChatButtonNormal);
    c.st.link.TaskArmed[BlinkTask] = false;
  }
}

void ToggleChatWindow(Client& c) {
  TalkForm& talk = c.forms.talk;
  if (talk.visible) {
    talk.visible = false;
    return;
  }
  ShowTalkOverTable(c);
  if (c.st.layout.ScaleY < 1) {
    const MainForm& m = c.forms.main;
    talk.top = 0.6 * m.height;
    talk.left = 0.27 * m.width;
  }
}

void OnTalkKeyDown(Client& c, int keyCode) {
  ChatState& chat = c.st.chat;
  if (keyCode == kKeyAlt) {
    chat.AltSeen = true;
  } else if (keyCode == kKeyC) {
    chat.CSeen = true;
  } else {
    chat.AltSeen = chat.CSeen = false;
  }
  if (chat.AltSeen && chat.CSeen) {
    chat.AltSeen = chat.CSeen = false;
    c.forms.talk.visible = false;
  }
}

void InstallChat(Client& c) {
  c.messages.chatLine = [&c](const wire::from_server::ChatLine& m) { OnChatMessage(c, m); };
  c.pumpTasks[BlinkTask] = [&c] { RunBlinkTask(c); };
  c.timers["TimerChat"] = [&c] { OnChatTimer(c); };
  c.input.On("MainForm", "Chat", InputKind::KeyPress, [&c](const InputEvent& e) { OnChatKeyPress(c, e.charCode); });
  c.input.On("MainForm", "Lbchat", InputKind::Click, [&c](const InputEvent&) { ToggleChatWindow(c); });
  c.input.On("Talk", "Label1", InputKind::Click, [&c](const InputEvent&) { c.forms.talk.visible = false; });
  c.input.On("Talk", "Text1", InputKind::KeyDown, [&c](const InputEvent& e) { OnTalkKeyDown(c, e.keyCode); });
}

}  // namespace zandorel
