// The two advertising panels on the table: where a loaded page shows, and a failed one never again.
#pragma once
#include "session/advert_navigation.h"
#include "session/client.h"

namespace zandorel {

// panel 1 (`WebBrowser1`, over `Bird`) or 2 (`WebBrowser2`, over `imgAd2`).
void OnAdvertLoaded(Client& c, int panel);

}  // namespace zandorel
