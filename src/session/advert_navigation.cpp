/*
 * Keeps the advertising panels to web pages: an address is accepted only with an http or https
 * scheme followed by a host, and a rejected address counts as a failed navigation that hides its
 * panel.
 */
#include "session/advert_navigation.h"

#include <cctype>

namespace zandorel {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  std::string_view rest;
  if (StartsWithNoCase(address, "http://"))
    rest = address.substr(7);
  else if (StartsWithNoCase(address, "https://"))
    rest = address.substr(8);
  else
    return false;
  // The host comes first; an address without one names no web page.
  return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

bool NavigateAdvertPanel(Client& c, int panel, const std::string& address) {
  // A rejected address never reaches the browser port.
  if (!IsWebAddress(address)) {
    OnAdvertFailed(c, panel);
    return false;
  }
  c.ports.browser->Navigate(panel, address);
  return true;
}

void OnAdvertFailed(Client& c, int panel) {
  MainForm& m = c.forms.main;
  // Any panel number other than 1 or 2 changes nothing.
  if (panel == 1) {
    m.WebBrowser1.visible = false;
    m.AdPanel1Failed = true;
  } else if (panel == 2) {
    m.WebBrowser2.visible = false;
    m.AdPanel2Failed = true;
  }
}

}  // namespace zandorel
