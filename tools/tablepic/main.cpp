// Draws the table in the middle of a round at both scales, with the client's own view, to PNG files.
//   zandorel-tablepic [FOLDER]    writes FOLDER/table-1.0.png and FOLDER/table-0.78.png (default docs),
//                                 and the table with its chat window open, FOLDER/chat-1.0.png and
//                                 FOLDER/chat-0.78.png
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <cstdio>

#include "demo_table.h"
#include "qt/form_view.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir folder(argc > 1 ? argv[1] : "docs");
  int status = 0;
  for (const bool chat : {false, true}) {
    for (const bool small : {false, true}) {
      zandorel::Client c{zandorel::Ports{}};
      zandorel::BuildDemoTable(c, small);
      if (chat) zandorel::AddDemoChat(c);
      zandorel::FormView view(c.forms.main, true, [](const zandorel::InputEvent&) {});
      view.Sync();
      QPixmap picture = view.grab();
      if (chat) {
        // The chat window lies over the table where the window system would put it.
        const zandorel::TalkForm& talk = c.forms.talk;
        zandorel::FormView talkView(c.forms.talk, false, [](const zandorel::InputEvent&) {});
        talkView.Sync();
        QPainter p(&picture);
        p.drawPixmap(int((talk.left - c.forms.main.left) / 15), int((talk.top - c.forms.main.top) / 15), talkView.grab());
      }
      const QString name = QString(chat ? "chat" : "table") + (small ? "-0.78.png" : "-1.0.png");
      const QString path = folder.filePath(name);
      if (picture.save(path)) {
        std::printf("%s\n", qPrintable(path));
      } else {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        status = 1;
      }
    }
  }
  return status;
}
