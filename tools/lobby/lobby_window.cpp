/*
 * Builds the lobby's window over a Lobby that must outlive it. Edit fields write back into the
 * lobby's LaunchForm at every change. Labels show read-only options, buttons start the client or
 * post fixed messages, and a tree lists log entries as they arrive. Lobby signals update the
 * client-state label and restore or minimise the window when the client asks. The window takes the
 * log's single onEntry slot and clears it when destroyed.
 */
#include "lobby_window.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "session/lobby_calls.h"

namespace zandorel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

LobbyWindow::LobbyWindow(Lobby& lobby, QWidget* parent) : QWidget(parent), lobby_(lobby) {
  setWindowTitle(kLobbyTitle);
  const LaunchForm& form = lobby.Form();
  const LobbyOptions& options = lobby.Options();

  auto* table = new QGroupBox("Table");
  auto* fields = new QFormLayout(table);
  server_ = new QLineEdit(Q(form.server));
  server_->setPlaceholderText("HOST:PORT");
  account_ = new QLineEdit(Q(form.account));
  route_ = new QComboBox;
  // Each item carries its route number as data, which is read back when the selection changes.
  route_->addItem("0 — direct", kRouteDirect);
  route_->addItem("5 — through the proxy", kRouteProxy);
  // Any route other than the proxy route shows as direct.
  route_->setCurrentIndex(form.route == kRouteProxy ? 1 : 0);
  location_ = new QLineEdit(Q(form.location));
  // The proxy is shown but cannot be edited, since StartClient takes it from the options.
  QString proxy = options.proxy ? Q(options.proxy->host + ":" + std::to_string(options.proxy->port)) : "none";
  if (options.proxy && !options.proxyUser.empty()) proxy += ", user " + Q(options.proxyUser);
  fields->addRow("Server", server_);
  fields->addRow("Account", account_);
  fields->addRow("Route", route_);
  fields->addRow("Location", location_);
  fields->addRow("Proxy", new QLabel(proxy));
  fields->addRow("Ticket", new QLabel(TicketDescription()));
  fields->addRow("Client", new QLabel(Q(lobby.ClientProgram())));

  // Every keystroke updates the form, and StartClient reads the form afresh, so the next start
  // uses exactly what is shown.
  connect(server_, &QLineEdit::textChanged, this, [this](const QString& t) { lobby_.Form().server = t.toStdString(); });
  connect(account_, &QLineEdit::textChanged, this,
          [this](const QString& t) { lobby_.Form().account = t.toStdString(); });
  connect(location_, &QLineEdit::textChanged, this,
          [this](const QString& t) { lobby_.Form().location = t.toStdString(); });
  connect(route_, &QComboBox::currentIndexChanged, this,
          [this](int) { lobby_.Form().route = route_->currentData().toInt(); });

  start_ = new QPushButton("Start client");
  start_->setDefault(true);
  clientState_ = new QLabel;
  // The result is ignored here; a refusal appears as a note in the log.
  connect(start_, &QPushButton::clicked, this, [this] { lobby_.StartClient(); });
  auto* startRow = new QHBoxLayout;
  startRow->addWidget(start_);
  startRow->addWidget(clientState_, 1);

  auto* post = new QGroupBox(QString("Post to the client window \"%1\"").arg(kTableTitle));
  auto* postRow = new QHBoxLayout(post);
  // One button per message, labelled with its number and its name, e.g. "771  MsgLinkUp".
  for (std::uint32_t message : {kMsgRejoin, kMsgStandUp, kMsgLeave, kMsgRoundBusy}) {
    auto* b = new QPushButton(QString("%1  %2").arg(message).arg(Q(MessageName(Direction::ToClient, message, 0))));
    connect(b, &QPushButton::clicked, this, [this, message] { lobby_.PostToClient(message); });
    postRow->addWidget(b);
  }

  auto* logBox = new QGroupBox("Messages");
  auto* logLayout = new QVBoxLayout(logBox);
  log_ = new QTreeWidget;
  log_->setRootIsDecorated(false);
  log_->setAlternatingRowColors(true);
  log_->setUniformRowHeights(true);
  log_->setHeaderLabels({"Time", "Direction", "Kind", "Number", "Message"});
  log_->header()->setStretchLastSection(true);
  log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  logLayout->addWidget(log_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table);
  layout->addLayout(startRow);
  layout->addWidget(post);
  layout->addWidget(logBox, 1);

  // Replays the entries already kept, then takes the onEntry slot, replacing any earlier listener.
  for (const LogEntry& e : lobby.Log().Entries()) AddLogRow(e);
  lobby.Log().onEntry = [this](const LogEntry& e) { AddLogRow(e); };
  connect(&lobby, &Lobby::clientStateChanged, this, &LobbyWindow::ShowClientState);
  connect(&lobby, &Lobby::restoreRequested, this, [this] {
    showNormal();
    raise();
    activateWindow();
  });
  connect(&lobby, &Lobby::minimizeRequested, this, [this] { showMinimized(); });
  ShowClientState();

  const QFontMetrics metrics(log_->font());
  // Column widths come from sample text in the fixed font plus 16 pixels of padding.
  log_->setColumnWidth(0, metrics.horizontalAdvance("00:00:00.000") + 16);
  log_->setColumnWidth(1, metrics.horizontalAdvance("client->lobby") + 16);
  log_->setColumnWidth(2, metrics.horizontalAdvance("post") + 16);
  log_->setColumnWidth(3, metrics.horizontalAdvance("1125 (0x465)") + 16);
  resize(900, 660);
}

// Cleared so that the log never calls into a window that is gone.
LobbyWindow::~LobbyWindow() { lobby_.Log().onEntry = nullptr; }

QString LobbyWindow::TicketDescription() const {
  const LobbyOptions& o = lobby_.Options();
  if (o.ticket) return "as given on the command line";
  if (!o.secretFile.empty()) return QString("issued at each start, valid %1 s").arg(o.validity);
  return "none (start the lobby with --secret-file or --ticket)";
}

void LobbyWindow::AddLogRow(const LogEntry& e) {
  auto* row = new QTreeWidgetItem;
  row->setText(0, Q(e.time));
  if (e.direction) {
    row->setText(1, Q(DirectionText(*e.direction)));
    row->setText(2, e.send ? "send" : "post");
    row->setText(3, Q(NumberText(e.number)));
    row->setText(4, Q(e.text));
  } else {
    row->setText(1, "note");
    row->setText(4, Q(e.text));
    // Notes are greyed, so that they stand apart from messages.
    for (int column : {1, 4}) row->setForeground(column, palette().color(QPalette::PlaceholderText));
  }
  row->setToolTip(4, Q(e.text));
  // The row count is trimmed to the log's own limit, so the tree and the deque hold the same
  // entries.
  log_->addTopLevelItem(row);
  while (log_->topLevelItemCount() > int(LobbyLog::kKeptEntries)) delete log_->takeTopLevelItem(0);
  log_->scrollToBottom();
}

// Reads the process state live, so it is right after both starts and ends.
void LobbyWindow::ShowClientState() {
  if (lobby_.ClientRunning())
    clientState_->setText(QString("Client running (pid %1)").arg(lobby_.ClientPid()));
  else
    clientState_->setText("Client not running");
}

}  // namespace zandorel
