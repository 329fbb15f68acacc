// What the advertising panels may be sent to: web pages only. Every navigation of a panel goes
// through here, so a panel is never handed a local file or any other kind of address.
#pragma once
#include <string>
#include <string_view>

#include "session/client.h"

namespace zandorel {

// An http or https address with a host; the scheme in any letter case.
bool IsWebAddress(std::string_view address);

// Navigates panel 1 (`WebBrowser1`) or 2 (`WebBrowser2`) to `address`; any other address is a
// navigation that failed at once. False when the panel was not navigated.
bool NavigateAdvertPanel(Client& c, int panel, const std::string& address);

// A failed navigation: the panel is hidden, and its failed flag keeps later pages from showing it.
void OnAdvertFailed(Client& c, int panel);

}  // namespace zandorel
