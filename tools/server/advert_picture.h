// The picture on the operator's advert pages: a gold coin, drawn here as a PNG file, so that the
// pages carry a picture as real operators' pages do.
#pragma once
#include <string>

namespace zandorel::server {

inline constexpr int kAdvertPictureSide = 24;
// The coin's colour, 0xRRGGBB, and the colour around it (the page's own background).
inline constexpr unsigned kAdvertCoinColour = 0xF0C030;
inline constexpr unsigned kAdvertPictureBackground = 0x9A3C18;

// The PNG file's bytes.
std::string AdvertPicturePng();

}  // namespace zandorel::server
