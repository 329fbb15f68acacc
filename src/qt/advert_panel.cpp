/*
 * Picks the advert panel class at compile time and screens addresses. A URL passes only if it is
 * valid, is http or https in any letter case, and has a host.
 */
#include "qt/advert_panel.h"

#ifdef ZANDOREL_WEBENGINE
#include "qt/webengine_advert_panel.h"
#else
#include "qt/light_advert_panel.h"
#endif

namespace zandorel {

bool IsWebUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

AdvertPanel* MakeAdvertPanel(QWidget* parent) {
#ifdef ZANDOREL_WEBENGINE
  return new WebEngineAdvertPanel(parent);
#else
  return new LightAdvertPanel(parent);
#endif
}

}  // namespace zandorel
