/*
 * Opens the link by the launch's route: a direct socket connect with the pump timer and connect
 * task armed, or a hand-off to the proxy starter.
 */
#include "session/connect.h"

#include "session/transport.h"

namespace zandorel {

void ConnectByRoute(Client& c) {
  TableState& st = c.st;
  SocketPort& socket = *c.ports.socket;
  st.link.LinkReady = true;
  if (st.launch.ConnectRoute == kRouteDirect) {
    socket.SetRemoteHost(st.launch.ServerHost);
    socket.SetRemotePort(st.launch.ServerPort);
    // Any socket not already closed is closed first, so Connect always starts from a closed
    // socket.
    if (socket.State() != sock::Closed) socket.Close();
    socket.Connect();
    c.forms.main.TimerBong.enabled = true;
    ArmTask(st, ConnectTask, true);
  } else if (st.launch.ConnectRoute == kRouteProxy) {
    // The connect task is disarmed here because the proxy handshake sends the login itself.
    ArmTask(st, ConnectTask, false);
    if (c.startProxy) c.startProxy();
  }
}

}  // namespace zandorel
