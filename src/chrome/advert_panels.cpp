/*
 * When an advert page finishes loading in panel 1 or 2, moves that panel's browser over its
 * placeholder picture, shows it and raises it, unless that panel has failed.
 */
#include "chrome/advert_panels.h"

namespace zandorel {

void OnAdvertLoaded(Client& c, int panel) {
  MainForm& m = c.forms.main;
  if (panel == 1 && !m.AdPanel1Failed) {
    m.WebBrowser1.left = m.Bird.left + 2;
    m.WebBrowser1.top = m.Bird.top + 2;
    m.WebBrowser1.visible = true;
    m.BringToFront(m.WebBrowser1);
  } else if (panel == 2 && !m.AdPanel2Failed) {
    m.WebBrowser2.left = m.imgAd2.left;
    m.WebBrowser2.top = m.imgAd2.top;
    m.WebBrowser2.visible = true;
    m.BringToFront(m.WebBrowser2);
  }
}

}  // namespace zandorel
