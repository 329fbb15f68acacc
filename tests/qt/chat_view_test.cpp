// The chat on screen: Enter typed into the chat box sends the line, the chat window's keys reach its
// history, a history scrolled to its last line still fills the list, and the filter file beside the
// program is read, or its absence leaves chat unfiltered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdio>
#include <fstream>

#include "flow/chat.h"
#include "qt/chat_filter_file.h"
#include "qt/form_view.h"
#include "support/fake_table.h"
#include "wire/from_client.h"

namespace zandorel::testing {
namespace {

void Type(QWidget* target, int qtKey, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
  QApplication::sendEvent(target, &press);
}

TEST(ChatView, EnterInTheChatBoxSendsTheLine) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  t.Advance(300);
  FormView view(t.c.forms.main, true, [&t](const InputEvent& e) { t.c.input.Dispatch(e); });
  view.Sync();
  auto* box = view.findChild<QLineEdit*>();
  ASSERT_TRUE(box);
  box->setText("hello");
  t.c.forms.main.Chat.text = "hello";
  Type(box, Qt::Key_Return, "\r");
  EXPECT_TRUE(t.c.forms.main.Chat.text.empty());
  EXPECT_FALSE(t.c.st.chat.ChatSendAllowed) << "Enter went through the gate";
  t.Advance(100);
  ASSERT_FALSE(t.socket.sent.empty());
  EXPECT_EQ(t.socket.sent.back()[3], msg::ChatSend);
}

TEST(ChatView, AltAndCTypedIntoTheChatWindowCloseIt) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  t.Input("MainForm", "Lbchat", -1, InputKind::Click);
  FormView view(t.c.forms.talk, false, [&t](const InputEvent& e) { t.c.input.Dispatch(e); });
  view.Sync();
  Type(&view, Qt::Key_Alt, {}, Qt::AltModifier);
  EXPECT_TRUE(t.c.forms.talk.visible);
  Type(&view, Qt::Key_C, "c", Qt::AltModifier);
  EXPECT_FALSE(t.c.forms.talk.visible);
}

// A history scrolled to its last line shows as many lines as fit, the last at the bottom, as a
// list box does: the rendering of a list with the top index at its last line equals that of the
// same list with the top index where the lines just fill the box.
TEST(ChatView, AHistoryAtItsLastLineStillFillsTheList) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  TalkForm& talk = t.c.forms.talk;
  t.Input("MainForm", "Lbchat", -1, InputKind::Click);
  for (int i = 0; i < 30; ++i) talk.Text1.items.push_back("line " + std::to_string(i));
  FormView view(talk, false, [](const InputEvent&) {});
  auto shot = [&](int top) {
    talk.Text1.topindex = top;
    view.Sync();
    return view.grab().toImage();
  };
  const QImage atLast = shot(29);
  bool same = false;
  for (int top = 10; top < 29 && !same; ++top) same = shot(top) == atLast;
  EXPECT_TRUE(same);
  EXPECT_NE(shot(0), atLast);
}

TEST(ChatFilterFile, ReadsTheWordsOrNoneWhenTheFileIsMissing) {
  const std::string path = ::testing::TempDir() + "/chat-filter-test.txt";
  {
    std::ofstream out(path, std::ios::binary);
    out << "# words\n\n甲\r\nshit\n";
  }
  EXPECT_EQ(LoadChatFilterFile(path), (std::vector<std::string>{"甲", "shit"}));
  std::remove(path.c_str());
  EXPECT_TRUE(LoadChatFilterFile(path).empty());
}

}  // namespace
}  // namespace zandorel::testing
