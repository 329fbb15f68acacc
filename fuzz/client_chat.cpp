// The chat, through the core where a player meets it: a filter file parsed as the front end parses
// the shipped one, then chat lines from the server with any seat bits and any bytes in their body
// (dispatcher, filter, wrap into the history, the strip, the blink), lines typed into the chat box
// and sent with Enter through the gate, other keys on the box, and the wrap alone at any width.
//
// Input: [flags][filter length lo][hi][filter file], then records until the input ends:
//   op 0 [mask][length][time][body]   a chat line; the body fills the packet from byte 16 on (length
//                                     0: all 256 bytes of it)
//   op 1 [length][time][text]         the chat box's text, then Enter
//   op 2 [key][time]                  a key typed into the chat box
//   op 3 [width lo][hi][length][text] the text wrapped at that signed width into a list of its own
// Time × 10 ms passes after each record, so that the pump dispatches, the gate opens again and the
// blink runs. Flags: bit 0 seats the three players first, bit 1 starts the table as a watcher.
#include <algorithm>
#include <string>

#include "client_table.h"
#include "flow/chat.h"
#include "flow/chat_filter.h"
#include "flow/table_fixture.h"
#include "wire/text_codec.h"

namespace {

using namespace zandorel;
using namespace zandorel::fuzz;

std::string Text(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }


// Whatever the width, the wrapped rows hold the text up to its first NUL, every character once and in
// order: the first row as it stands, every later row behind one space of indent.
void CheckWrap(const std::string& text, int width) {
  Control list;
  AddWrappedLines(list, text, width);
  std::u32string chars = Utf8ToCodePoints(text);
  chars.resize(std::min(chars.size(), chars.find(U'\0')));
  std::string joined;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const std::string& row = list.items[i];
    if (i > 0 && (row.empty() || row[0] != ' ')) __builtin_trap();
    joined += i == 0 ? row : row.substr(1);
  }
  if (joined != CodePointsToUtf8(chars)) __builtin_trap();
  if (chars.empty() != list.items.empty()) __builtin_trap();
}

// The parsed filter keeps no empty entry, no remark and no line end inside an entry.
void CheckFilter(const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (w.empty() || w[0] == '#' || w.find('\n') != std::string::npos) __builtin_trap();
}

// A table logged in (as a player, or with bit 1 as a watcher) and, with bit 0, the three players
// seated: one saved start for each, made on first use.
ReusedTable::Lease Prepared(int flags) {
  auto prepare = [](int f) {
    return [f](zandorel::testing::FakeTable& t) {
      const std::string line = (f & 2) ? "alice$t1$127.0.0.1$4000$东区一号桌$0$$0$$" : zandorel::testing::FakeTable::LaunchLine();
      if (!t.Start(line)) return false;
      bool ended = true;
      RunTable([&] {
        t.Advance(100);
        t.Deliver(zandorel::testing::MakeEnterResult(1, 20));
        t.Advance(150);
        if (f & 1)
          for (std::uint8_t mask : {2, 4, 1}) {
            t.Deliver(wire::from_server::Encode(zandorel::testing::Seat(2, mask, mask == 2 ? "alice" : mask == 4 ? "bob" : "carol")));
            t.Advance(150);
          }
        ended = false;
      });
      return !ended;
    };
  };
  switch (flags) {
    case 0: {
      static ReusedTable reused(prepare(0));
      return reused.Fresh();
    }
    case 1: {
      static ReusedTable reused(prepare(1));
      return reused.Fresh();
    }
    case 2: {
      static ReusedTable reused(prepare(2));
      return reused.Fresh();
    }
    default: {
      static ReusedTable reused(prepare(3));
      return reused.Fresh();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Records in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::size_t filterLength = in.Byte() | (std::size_t(in.Byte()) << 8);
  const std::vector<std::string> words = ParseChatFilter(Text(in.Take(filterLength)));
  CheckFilter(words);

  const ReusedTable::Lease table = Prepared(flags & 3);
  if (!table) return 0;
  zandorel::testing::FakeTable& t = *table;
  t.c.chatFilter = words;
  RunTable([&] {
    while (!in.Done()) {
      std::uint8_t time = 0;
      switch (in.Byte() % 4) {
        case 0: {
          const std::uint8_t mask = in.Byte();
          const std::size_t length = std::min<std::size_t>(in.ChunkLength(), kPacketSize - 16);
          time = in.Byte();
          Packet p = Packet::OfType(msg::ChatLine, mask);
          const auto body = in.Take(length);
          std::copy(body.begin(), body.end(), p.bytes.begin() + 16);
          t.Deliver(p);
          break;
        }
        case 1: {
          const std::size_t length = in.Byte();
          time = in.Byte();
          t.c.forms.main.Chat.text = Text(in.Take(length));
          t.KeyPress("MainForm", "Chat", kKeyEnter);
          break;
        }
        case 2: {
          const std::uint8_t key = in.Byte();
          time = in.Byte();
          t.KeyPress("MainForm", "Chat", key);
          break;
        }
        case 3: {
          const auto width = std::int16_t(in.Byte() | (in.Byte() << 8));
          const std::size_t length = in.Byte();
          CheckWrap(Text(in.Take(length)), width);
          break;
        }
      }
      t.Advance(time * 10);
    }
    t.Advance(1000);
  });
  return 0;
}
