// The lobby stand-in's window "Brannoch": the form a client is started with, the buttons that post
// the lobby's messages to the client's window, and the message log.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include "lobby.h"

namespace zandorel {

class LobbyWindow : public QWidget {
  Q_OBJECT
 public:
  explicit LobbyWindow(Lobby& lobby, QWidget* parent = nullptr);
  ~LobbyWindow() override;

 private:
  void AddLogRow(const LogEntry& e);
  void ShowClientState();
  QString TicketDescription() const;

  Lobby& lobby_;
  QLineEdit* server_;
  QLineEdit* account_;
  QComboBox* route_;
  QLineEdit* location_;
  QPushButton* start_;
  QLabel* clientState_;
  QTreeWidget* log_;
};

}  // namespace zandorel
