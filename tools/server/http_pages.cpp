/*
 * Answers the table client's web requests from pages held in memory. AnswerHttp waits for the
 * blank line that ends the request head, then takes the method and target from the request line
 * and drops any query string. It matches the path against a fixed list. Format puts a font size
 * into the advert page, and Response wraps each body in an HTTP/1.0 header that closes the
 * connection.
 */
#include "server/http_pages.h"

#include "server/advert_picture.h"

namespace zandorel::server {
namespace {

// A Format pattern: %s takes the font size, and each literal percent sign is written %% so that
// Format turns it back into one.
constexpr const char* kAdvertPage = R"(<!DOCTYPE html>
<html lang="zh"><head><meta charset="utf-8"><title>Zandorel</title>
<style>html,body{margin:0;height:100%%;overflow:hidden;font-family:sans-serif}
body{background-color:#9a3c18;background-image:linear-gradient(135deg,#7a1010,#c8962c);color:#fff8e0}
table{width:100%%;height:100%%;border:0}td{text-align:center;vertical-align:middle;font-size:%s;line-height:1.4}
small{font-size:70%%}</style></head>
<body bgcolor="#9a3c18"><table><tr><td><font color="#fff8e0">斗智斗勇<br>三人对局<br><img src="coin.png" alt=""> <small>每局结算扣税 3%%</small></font></td></tr></table></body></html>
)";

// Sent as it stands without Format, so its percent sign is written once.
constexpr const char* kRulesPage = R"(<!DOCTYPE html>
<html lang="zh"><head><meta charset="utf-8"><title>游戏规则</title>
<style>body{max-width:46em;margin:2em auto;padding:0 1em;font-family:sans-serif;line-height:1.6;color:#222}
h1,h2{color:#7a1010}td,th{border:1px solid #ccc;padding:.2em .6em}table{border-collapse:collapse}</style></head>
<body>
<h1>游戏规则</h1>
<p>三人对局：一名地主对两名农民。一副牌 54 张（含大小王），每人 17 张，余 3 张底牌归地主。</p>
<h2>叫分</h2>
<p>随机一家先叫，依次每家叫一次：10 分、20 分、30 分或不叫，后叫须高于先叫；叫 30 分立即成为地主。
叫分最高者为地主，所叫分为本局底分，并得 3 张底牌。三家都不叫则本局作废、重新发牌。</p>
<h2>百搭牌</h2>
<p>每局随机一个点数（3 至 2）为百搭点，该点数的四张牌可代替除大小王以外的任何点数。</p>
<h2>牌型</h2>
<table>
<tr><th>牌型</th><th>说明</th></tr>
<tr><td>单张、对子</td><td>一张；同点两张</td></tr>
<tr><td>顺子</td><td>5 至 12 张连续单牌，最大到 A</td></tr>
<tr><td>连对</td><td>三对或更多连续对子，最大到 A</td></tr>
<tr><td>三张、飞机</td><td>同点三张（可到 2）；两组或更多连续三张（到 A）</td></tr>
<tr><td>三带一、三带二</td><td>每组三张带一张单牌或一对</td></tr>
<tr><td>四带二</td><td>四张带两张单牌或两对</td></tr>
<tr><td>软炸弹</td><td>四张同点，含部分百搭牌</td></tr>
<tr><td>硬炸弹</td><td>四张同点，不含百搭牌或含全部百搭牌</td></tr>
<tr><td>火箭</td><td>大王加小王，最大</td></tr>
</table>
<p>跟牌须同牌型、同张数且更大；炸弹可压任何非炸弹，硬炸弹压软炸弹，火箭压一切。</p>
<h2>倍数与结算</h2>
<p>软炸弹翻 2 倍；有百搭牌的局里硬炸弹和火箭翻 4 倍，无百搭牌时翻 2 倍。
地主出完而农民一张未出，或农民先出完而地主只出过一手，再翻 2 倍。</p>
<p>每名农民的输赢为：房间番数 × 底分 ÷ 10 × 倍数；地主输赢为其两倍。
输家最多输掉自己的全部金币（封顶），赢家分得输家实付的金币，并扣税 3%。</p>
<p>积分随输赢增减，每 1000 积分升一级，共 40 级。游戏中途退出，扣三倍农民输赢。</p>
</body></html>
)";

// Copies the pattern, putting the argument in place of each %s and one % in place of each %%; a
// lone % is copied. Example: "a%%b%s" with "18px" gives "a%b18px".
std::string Format(const char* pattern, const char* argument) {
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    if (*p == '%' && p[1] == 's') {
      out += argument;
      // Steps onto the 's', so the loop's increment moves past the whole pair.
      ++p;
    } else if (*p == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// For HEAD the body is left out, but Content-Length still gives its size.
std::string Response(const char* status, const std::string& body, bool head,
                     const char* type = "text/html; charset=utf-8") {
  std::string out = std::string("HTTP/1.0 ") + status + "\r\nContent-Type: " + type +
                    "\r\nCache-Control: no-cache\r\n"
                    "X-Content-Type-Options: nosniff\r\nConnection: close\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n";
  if (!head) out += body;
  return out;
}

}  // namespace

std::optional<std::string> AnswerHttp(std::string_view received) {
  const auto end = received.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    // Under kMaxRequestHead bytes without a blank line, nothing is answered yet and the caller
    // waits for more input; at or past the limit the answer is 431.
    if (received.size() < kMaxRequestHead) return std::nullopt;
    return Response("431 Request Header Fields Too Large", "", false);
  }
  const auto lineEnd = received.find("\r\n");
  const std::string_view line = received.substr(0, lineEnd);
  const auto sp1 = line.find(' ');
  // The request line needs two spaces, as in "GET /ad/coin.png HTTP/1.0"; without a first space
  // the search still fails the check below.
  const auto sp2 = line.find(' ', sp1 == std::string_view::npos ? 0 : sp1 + 1);
  if (sp1 == std::string_view::npos || sp2 == std::string_view::npos) return Response("400 Bad Request", "", false);
  const std::string_view method = line.substr(0, sp1);
  std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const bool head = method == "HEAD";
  if (method != "GET" && !head) return Response("405 Method Not Allowed", "", false);
  // Only the path is compared, so "/gameinfo/kvo/?x=1" becomes "/gameinfo/kvo/"; with no '?' the
  // whole target is kept.
  target = target.substr(0, target.find('?'));
  // The panels are 160 × 120 pixels on a full-size table and 125 × 94 on the reduced one.
  if (target == "/ad/adkvo.php") return Response("200 OK", Format(kAdvertPage, "18px"), head);
  // The same page for the reduced panel, with a smaller font.
  if (target == "/ad/adkvo_86.php") return Response("200 OK", Format(kAdvertPage, "14px"), head);
  if (target == "/ad/coin.png") return Response("200 OK", AdvertPicturePng(), head, "image/png");
  if (target == "/gameinfo/kvo/index.php" || target == "/gameinfo/kvo/")
    return Response("200 OK", kRulesPage, head);
  // A HEAD request gets this 404 header without its body.
  return Response("404 Not Found", "<!DOCTYPE html><title>404</title><p>没有这个页面。</p>\n", head);
}

}  // namespace zandorel::server
