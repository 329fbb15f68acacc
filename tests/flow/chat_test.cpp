// The chat: the Enter gate on virtual time, the lines the server relays with their prefixes, filter,
// wrapping and strip, the blink of the chat-window button, and the chat window's placement and keys.
#include "flow/chat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "flow/chat_filter.h"
#include "flow/table_buttons.h"
#include "link/table_keys.h"
#include "round_fixture.h"
#include "wire/text_codec.h"

namespace zandorel::testing {
namespace {

std::vector<std::string> ShippedWords() {
  std::ifstream in(std::string(ZANDOREL_SOURCE_DIR) + "/assets/chat-filter.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return ParseChatFilter(text.str());
}

// A character typed into the chat box.
void Type(FakeTable& t, int charCode) { t.KeyPress("MainForm", "Chat", charCode); }

void Enter(FakeTable& t, const std::string& text) {
  t.c.forms.main.Chat.text = text;
  Type(t, kKeyEnter);
}

std::vector<std::string> Texts(const std::vector<wire::from_client::ChatSend>& sent) {
  std::vector<std::string> out;
  for (const auto& s : sent) out.push_back(s.text);
  return out;
}

class Chat : public LoggedInTable {
 protected:
  void SetUp() override {
    LoggedInTable::SetUp();
    SeatAll(*this);
    t.c.chatFilter = ShippedWords();
    t.socket.sent.clear();
  }
  std::vector<std::string>& history() { return t.c.forms.talk.Text1.items; }
  std::vector<std::string> Strip() {
    std::vector<std::string> rows;
    for (const Control& row : main().Sysmsg) rows.push_back(row.items.empty() ? "" : row.items.back());
    return rows;
  }
  // A chat line from the seat with this mask, exactly as the bytes of its packet stand.
  void Hear(std::uint8_t mask, const std::vector<std::uint8_t>& text, std::uint8_t filler = 0) {
    Packet p = Packet::OfType(msg::ChatLine, mask);
    for (std::size_t i = 216; i < kPacketSize; ++i) p[i] = filler;
    for (std::size_t i = 0; i < text.size() && 16 + i < kPacketSize; ++i) p[16 + i] = text[i];
    ASSERT_FALSE(Receive(p));
  }
  void Hear(std::uint8_t mask, const std::string& utf8) {
    ASSERT_FALSE(Receive(wire::from_server::ChatLine{mask, utf8}));
  }
};

// Enter sends at once and closes the gate for 800 ms; Enter meanwhile drops the typed text and
// says so in the history only. An empty box sends nothing but closes the gate all the same.
TEST_F(Chat, TheEnterGateOnVirtualTime) {
  struct Press {
    int at;  // ms after the first press
    std::string text;
  };
  struct Case {
    std::vector<Press> presses;
    std::vector<std::string> sent;
    int notices;
  };
  const Case cases[] = {
      {{{0, "一"}, {500, "二"}, {900, "三"}}, {"一", "三"}, 1},
      {{{0, "一"}, {799, "二"}}, {"一"}, 1},
      {{{0, "一"}, {801, "二"}}, {"一", "二"}, 0},
      {{{0, ""}, {500, "二"}, {900, "三"}}, {"三"}, 1},
      {{{0, "一"}, {300, ""}, {600, "三"}}, {"一"}, 1},
  };
  for (const Case& k : cases) {
    LiveTable x;
    ASSERT_TRUE(x.Open());
    SeatAll(x);
    x.t.socket.sent.clear();
    const std::int64_t start = x.t.now;
    for (const Press& p : k.presses) x.t.At(start + p.at, [&x, p] { Enter(x.t, p.text); });
    x.t.Advance(k.presses.back().at + 200);
    EXPECT_EQ(Texts(SentOf<wire::from_client::ChatSend>(x.t)), k.sent) << k.presses.size() << k.presses[1].at;
    const auto& h = x.t.c.forms.talk.Text1;
    EXPECT_EQ(std::count(h.items.begin(), h.items.end(), kChatTooFast), k.notices);
    if (k.notices) {
      EXPECT_EQ(h.topindex, int(h.items.size()) - 1) << "the notice is scrolled to the top row";
    }
    EXPECT_TRUE(x.main().Chat.text.empty()) << "a dropped line is not kept in the box";
    EXPECT_TRUE(x.main().Sysmsg[0].items.empty() || x.main().Sysmsg[0].items[0] != kChatTooFast);
  }
}

TEST_F(Chat, TheSendButtonIgnoresTheGateAndSpectatorsSendOnlyWithIt) {
  Enter(t, "一");
  main().Chat.text = "二";
  t.Input("MainForm", "AnNiu", kButtonSend, InputKind::Click);
  t.Advance(200);
  EXPECT_EQ(Texts(SentOf<wire::from_client::ChatSend>(t)), (std::vector<std::string>{"一", "二"}));

  t.Advance(1000);
  t.socket.sent.clear();
  st().launch.SpectatorMode = true;
  Enter(t, "三");
  t.Advance(200);
  EXPECT_TRUE(SentOf<wire::from_client::ChatSend>(t).empty());
  EXPECT_EQ(main().Chat.text, "三") << "Enter leaves a spectator's line where it is";
  EXPECT_TRUE(st().chat.ChatSendAllowed);
  t.Input("MainForm", "AnNiu", kButtonSend, InputKind::Click);
  t.Advance(200);
  EXPECT_EQ(Texts(SentOf<wire::from_client::ChatSend>(t)), std::vector<std::string>{"三"});
}

// Any key typed into the box first clears a history of more than 100 lines.
TEST_F(Chat, ALongHistoryIsClearedAtTheNextKey) {
  for (std::size_t lines : {100u, 101u}) {
    history().assign(lines, "x");
    Type(t, 'a');
    EXPECT_EQ(history().size(), lines == 100 ? 100u : 0u);
  }
  history().assign(101, "x");
  t.c.st.launch.SpectatorMode = true;
  Type(t, kKeyEnter);
  EXPECT_TRUE(history().empty()) << "the check runs before anything else";
}

TEST_F(Chat, LinesArePrefixedByTheirSpeakerAndFiltered) {
  struct Case {
    std::uint8_t mask;
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {kOwnMask, "大家好", "你说道： 大家好"},
      {kLeftMask, "你好fuck", "[新手]昵称bob说道： 你好"},
      {kRightMask | 0xF0, "Fuck 婊子养的!", "[新手]昵称carol说道： Fuck !"},
      {0, "系统：fuck 婊子", "系统：fuck 婊子"},  // a notice: no prefix, no filter
  };
  for (const Case& k : cases) {
    history().clear();
    Hear(k.mask, k.text);
    EXPECT_EQ(history(), std::vector<std::string>{k.line});
    EXPECT_EQ(Strip().back(), k.line);
  }
}

// The two strip rows hold the two newest lines; a player's line is cut to 45 characters there, a
// notice is not.
TEST_F(Chat, TheStripKeepsTheTwoNewestLines) {
  for (Control& row : main().Sysmsg) row.items.clear();
  const std::string longText(60, 'z');
  Hear(kOwnMask, "一");
  EXPECT_EQ(Strip(), (std::vector<std::string>{"你说道： 一", ""}));
  Hear(kOwnMask, "二");
  EXPECT_EQ(Strip(), (std::vector<std::string>{"你说道： 一", "你说道： 二"}));
  Hear(kOwnMask, longText);
  EXPECT_EQ(Strip(), (std::vector<std::string>{"你说道： 二", "你说道： " + std::string(40, 'z')}));
  Hear(0, longText);
  EXPECT_EQ(Strip(), (std::vector<std::string>{"你说道： " + std::string(40, 'z'), longText}));
  for (const Control& row : main().Sysmsg) EXPECT_EQ(row.items.size(), 1u);
  EXPECT_EQ(history().size(), 6u) << "the long lines are wrapped in the history";
  EXPECT_EQ(t.c.forms.talk.Text1.topindex, 5);
}

// Whatever the peer sends, the line shows only what lies in the text field, one row per line.
TEST_F(Chat, ReceivedBytesAreDecodedSafely) {
  const std::vector<std::uint8_t> you = {0xC4, 0xE3};  // 你
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string text;
  };
  std::vector<std::uint8_t> full;  // 100 double-byte characters and no terminating zero
  for (int i = 0; i < 100; ++i) full.insert(full.end(), you.begin(), you.end());
  std::vector<std::uint8_t> cut(199, 'a');  // a lead byte in the field's last byte
  cut.push_back(0xC4);
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += "你";
  const Case cases[] = {
      {"200 bytes, no zero", full, hundred},
      {"cut at the field's end", cut, std::string(199, 'a') + "\uFFFD"},
      {"cut before the zero", {'a', 'b', 0xC4, 0, 'z'}, "ab\uFFFD"},
      {"no such pair", {'a', 0x81, 0x20, 'b'}, "a\uFFFDb"},
      {"control characters", {'a', '\n', 'b', '\t', 'c', '\r', 0x1B, 0x7F, 'd'}, "a b c   d"},
  };
  for (const Case& k : cases) {
    history().clear();
    Hear(0, k.bytes, 'X');
    std::string joined;
    for (const std::string& line : history()) joined += line.substr(joined.empty() ? 0 : 1);
    EXPECT_EQ(joined, k.text) << k.what;
    EXPECT_EQ(Strip().back(), k.text) << k.what;
  }
}

TEST_F(Chat, AnOverlongLineFromAPlayerWrapsAndIsCutInTheStrip) {
  Hear(kLeftMask, std::vector<std::uint8_t>(200, 'w'), 'X');
  const std::string line = "[新手]昵称bob说道： " + std::string(200, 'w');
  ASSERT_GE(history().size(), 5u);
  std::string joined;
  for (std::size_t i = 0; i < history().size(); ++i) {
    EXPECT_LE(CharCount(history()[i]), 47u);
    if (i > 0) {
      EXPECT_EQ(history()[i][0], ' ');
    }
    joined += history()[i].substr(i == 0 ? 0 : 1);
  }
  EXPECT_EQ(joined, line);
  EXPECT_EQ(Strip().back(), FirstChars(line, 45));
}

// Another player's line blinks the chat-window button: every 400 ms its hover face on even steps and
// its normal face on odd ones, eight steps, then the normal face and the task stops.
TEST_F(Chat, AnotherPlayersLineBlinksTheChatButton) {
  struct Case {
    bool small;
    std::uint8_t mask;
    bool blinks;
  };
  for (const Case& k : {Case{false, kLeftMask, true}, Case{true, kRightMask, true}, Case{false, kOwnMask, false},
                        Case{false, 0, false}}) {
    LiveTable x;
    if (k.small) x.t.UseSmallScreen();
    ASSERT_TRUE(x.Open());
    SeatAll(x);
    const int normal = k.small ? 283 : 152, hover = k.small ? 284 : 153;
    Control& button = x.main().AnNiu[kButtonChat];
    ASSERT_EQ(button.picture, normal);
    x.t.Deliver(wire::from_server::Encode(wire::from_server::ChatLine{k.mask, "hi"}));
    for (int i = 0; i < 200 && x.t.c.forms.talk.Text1.items.empty(); ++i) x.t.Step();
    ASSERT_FALSE(x.t.c.forms.talk.Text1.items.empty());
    EXPECT_EQ(x.st().link.TaskArmed[BlinkTask], k.blinks);
    if (!k.blinks) continue;
    std::vector<int> faces;
    for (int step = 0; step < 10; ++step) {
      x.t.Advance(399);
      EXPECT_EQ(button.picture, faces.empty() ? normal : faces.back()) << "nothing between the steps";
      x.t.Advance(1);
      faces.push_back(button.picture.value_or(0));
    }
    const std::vector<int> expected = {hover, normal, hover, normal, hover, normal, hover, normal, normal, normal};
    EXPECT_EQ(faces, expected);
    EXPECT_FALSE(x.st().link.TaskArmed[BlinkTask]);
    EXPECT_EQ(x.st().chat.ChatBlinkSteps, 0);
  }
}

// The chat window opens topmost over the lower middle of the table, or on a small screen by the
// table window's size; Alt and C on the table open it where the card areas put it at either scale.
TEST(ChatWindow, Placements) {
  struct Case {
    bool small;
    std::string control;
    int index;
    double top, left;
  };
  const Case cases[] = {
      {false, "Lbchat", -1, 300 + 0.66 * 11520, 120 + 0.3 * 15360},
      {false, "AnNiu", kButtonChat, 300 + 0.66 * 11520, 120 + 0.3 * 15360},
      {false, "Pic1", -1, 300 + 0.66 * 11520, 120 + 0.3 * 15360},
      {true, "Lbchat", -1, 0.6 * 9000, 0.27 * 12000},
      {true, "AnNiu", kButtonChat, 0.6 * 9000, 0.27 * 12000},
      {true, "Pic1", -1, 0.66 * 9000, 0.3 * 12000},
  };
  for (const Case& k : cases) {
    FakeTable t;
    if (k.small) t.UseSmallScreen();
    t.system.version = {2, 5, 1};
    ASSERT_TRUE(t.Start());
    const TalkForm& talk = t.c.forms.talk;
    if (k.control == "Pic1") {
      t.Input("MainForm", "Pic1", -1, InputKind::KeyDown, kKeyAlt);
      t.Input("MainForm", "Pic1", -1, InputKind::KeyDown, kKeyC);
    } else {
      t.Input("MainForm", k.control, k.index, InputKind::Click);
    }
    EXPECT_TRUE(talk.loaded && talk.visible && talk.topmost) << k.control << k.small;
    EXPECT_EQ(talk.alpha, 200) << "translucent where the system allows";
    EXPECT_DOUBLE_EQ(talk.top, k.top) << k.control << k.small;
    EXPECT_DOUBLE_EQ(talk.left, k.left) << k.control << k.small;
    if (k.control == "Pic1") continue;
    t.Input("MainForm", k.control, k.index, InputKind::Click);
    EXPECT_FALSE(talk.visible) << "a second click hides it";
  }
}

TEST(ChatWindow, CloseLabelAndTheAltCKeysInTheHistory) {
  struct Case {
    std::vector<int> keys;
    bool closes;
  };
  const Case cases[] = {
      {{kKeyAlt, kKeyC}, true}, {{kKeyC, kKeyAlt}, true},  {{kKeyAlt, 65, kKeyC}, false},
      {{kKeyC}, false},         {{kKeyAlt, kKeyEscape, kKeyC}, false},
  };
  for (const Case& k : cases) {
    FakeTable t;
    ASSERT_TRUE(t.Start());
    t.Input("MainForm", "Lbchat", -1, InputKind::Click);
    for (int key : k.keys) t.Input("Talk", "Text1", -1, InputKind::KeyDown, key);
    EXPECT_EQ(t.c.forms.talk.visible, !k.closes) << k.keys.size();
    EXPECT_FALSE(t.c.st.chat.AltSeen && t.c.st.chat.CSeen);
  }
  FakeTable t;
  ASSERT_TRUE(t.Start());
  t.Input("MainForm", "AnNiu", kButtonChat, InputKind::Click);
  t.Input("Talk", "Label1", -1, InputKind::Click);
  EXPECT_FALSE(t.c.forms.talk.visible);
}

TEST_F(Chat, LeavingTheTableClearsTheHistoryAndF1HidesTheWindow) {
  Hear(kLeftMask, "hi");
  t.Input("MainForm", "Lbchat", -1, InputKind::Click);
  t.Input("MainForm", "Chat", -1, InputKind::KeyDown, kKeyF1);
  EXPECT_FALSE(t.c.forms.talk.visible);
  t.Message(kMsgLeave);
  EXPECT_TRUE(history().empty());
}

TEST(ChatWrap, WidthsWithSingleAndDoubleByteCharacters) {
  auto rep = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 44, {}},
      {"a", 44, {"a"}},
      {rep("a", 45), 44, {rep("a", 45)}},
      {rep("a", 46), 44, {rep("a", 45), " a"}},
      {rep("a", 50), 44, {rep("a", 45), " " + rep("a", 5)}},
      {rep("a", 100), 44, {rep("a", 45), " " + rep("a", 43), " " + rep("a", 12)}},
      {rep("你", 23), 44, {rep("你", 23)}},
      {rep("你", 24), 44, {rep("你", 23), " 你"}},
      {rep("你", 30), 44, {rep("你", 23), " " + rep("你", 7)}},
      {rep("a", 43) + rep("你", 3), 44, {rep("a", 43) + rep("你", 2), " 你"}},
      {std::string("ab\0cd", 5), 44, {"ab"}},
      {std::string("\0ab", 3), 44, {}},
      {"abcdefghij", 4, {"abcde", " fgh", " ij"}},
  };
  for (const Case& k : cases) {
    Control list = MakeControl(ControlKind::ListBox);
    list.items = {"before"};
    AddWrappedLines(list, k.text, k.width);
    std::vector<std::string> expected = {"before"};
    expected.insert(expected.end(), k.lines.begin(), k.lines.end());
    EXPECT_EQ(list.items, expected) << k.text.size() << " " << k.width;
  }
}

TEST(ChatWrap, SingleByteCharactersAndSeatBits) {
  for (char32_t ch : {U'a', U'~', U'\u20AC', U'\uFFFD'}) EXPECT_TRUE(IsSingleByteChar(ch)) << std::uint32_t(ch);
  for (char32_t ch : {U'你', U'，', U'Ａ'}) EXPECT_FALSE(IsSingleByteChar(ch)) << std::uint32_t(ch);
  const std::pair<int, int> bits[] = {{0, 0}, {1, 0}, {2, 1}, {4, 2}, {3, 1}, {8, 3}};
  for (auto [in, out] : bits) EXPECT_EQ(SeatFromBit(std::uint8_t(in)), out) << in;
}

TEST(ChatFilter, TheShippedListLeavesFourSlotsAndKeepsItsOrder) {
  const std::vector<std::string> expected = {"法轮功", "他妈的", "她妈的", "它妈的", "婊子养的", "婊子",
                                             "淫",     "色情",   "黄色",   "shit",   "fuck"};
  EXPECT_EQ(ShippedWords(), expected);
  EXPECT_EQ(ParseChatFilter("\xEF\xBB\xBF# remark\r\n\r\n甲\r\n\n乙\n#丙"), (std::vector<std::string>{"甲", "乙"}));
  EXPECT_EQ(ParseChatFilter("甲\n\n\n\n法轮功"), (std::vector<std::string>{"甲", "法轮功"})) << "a filled slot counts";
}

TEST(ChatFilter, OnePassInTheListsOrder) {
  const std::vector<std::string> words = ShippedWords();
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"婊子养的", ""},                      // the longer word goes first, whole
      {"你这婊子养的东西", "你这东西"},
      {"婊婊子养的子", ""},                  // the pieces join into a word later in the list
      {"fufuckck", "fuck"},                  // a word is looked for once
      {"shfuckit", "shit"},                  // pieces that join into an earlier word stay
      {"黄色情", "黄"},                      // 色情 comes before 黄色
      {"Fuck FUCK fuck", "Fuck FUCK "},      // capitals count
      {"他妈的他妈的她妈的它妈的", ""},
      {"淫淫淫", ""},
      {"hello", "hello"},
  };
  for (const Case& k : cases) EXPECT_EQ(FilterChatLine(k.in, words), k.out) << k.in;
  EXPECT_EQ(FilterChatLine("fuck", {}), "fuck") << "no words, no filtering";
  EXPECT_EQ(FilterChatLine("ab", {"", "b"}), "a") << "an empty entry is skipped";
}

}  // namespace
}  // namespace zandorel::testing
