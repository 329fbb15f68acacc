/*
 * Builds each window of the client: constructors set captions, sizes and control defaults, then
 * register their controls by member name so Form::Find and ForEachControl reach them. The
 * registered pointers refer to members of the same window object itself. Forms::All lists the ten
 * windows, main first, and Forms::Find searches that list by name.
 */
#include "ui/forms.h"

namespace zandorel {

// The caption label alone gets text and colour here; 0xFFFFFF is white in the 0xRRGGBB form
// forecolor uses.
MainForm::MainForm() : Form("MainForm") {
  caption = "Zandorel";
  lcaption.caption = "Vorlane";
  lcaption.forecolor = 0xFFFFFF;
  Register("Skin", Skin);
  Register("ImgIcon", ImgIcon);
  Register("lcaption", lcaption);
  Register("LbMove", LbMove);
  Register("ImgMin", ImgMin);
  Register("ImgClose", ImgClose);
  Register("imgDinglan", imgDinglan);
  Register("imgDilan", imgDilan);
  Register("Pic1", Pic1);
  Register("Pic2", Pic2);
  Register("pic3", pic3);
  Register("pic4", pic4);
  Register("Sysmsg", Sysmsg);
  Register("Location", Location);
  Register("imgLocation", imgLocation);
  Register("Tou", Tou);
  Register("Nid", Nid);
  Register("Cash", Cash);
  Register("Level", Level);
  Register("OK", OK);
  Register("Speak", Speak);
  Register("AnNiu", AnNiu);
  Register("Operation", Operation);
  Register("btnJiaofen", btnJiaofen);
  Register("cardImage0", cardImage0);
  Register("cardImage1", cardImage1);
  Register("cardImage2", cardImage2);
  Register("shanImage", shanImage);
  Register("imgDipai", imgDipai);
  Register("imgWugo", imgWugo);
  Register("imgWugokuang", imgWugokuang);
  Register("Wugo", Wugo);
  Register("imgDizhu", imgDizhu);
  Register("lblWild", lblWild);
  Register("lblDifen", lblDifen);
  Register("lblBeishu", lblBeishu);
  Register("imgDifen", imgDifen);
  Register("imgBeishu", imgBeishu);
  Register("Time_Img", Time_Img);
  Register("Number", Number);
  Register("Chat", Chat);
  Register("Lbchat", Lbchat);
  Register("WebBrowser1", WebBrowser1);
  Register("WebBrowser2", WebBrowser2);
  Register("Bird", Bird);
  Register("imgAd2", imgAd2);
  // Intervals are in milliseconds, 5000 being five seconds; setting them leaves each timer
  // disabled as MakeControl made it.
  TimerBong.interval = 50;
  TimerKeepAlive.interval = 5000;
  Timerformer.interval = 3000;
  TimerChat.interval = 800;
  TimerMusic.interval = 500;
  Register("TimerBong", TimerBong);
  Register("TimerKeepAlive", TimerKeepAlive);
  Register("Timerformer", Timerformer);
  Register("TimerChat", TimerChat);
  Register("TimerMusic", TimerMusic);
  Register("Winsock1", Winsock1);
}

FrmSelect::FrmSelect() : SmallForm("frmSelect") {
  caption = "请选择出牌方式";
  width = 3000;
  height = 3300;
  // Element 0 is set up once and then serves as the template for the whole array.
  Control& first = lbSelect[0];
  first.visible = false;
  first.enabled = false;
  first.left = 300;
  first.top = 600;
  first.width = 2400;
  first.height = 360;
  first.fontsize = 12;
  first.twips = true;
  // Copying the template would set exists = true too; restoring the flag keeps elements 1..8
  // unloaded, as loaded = 1 made them.
  for (std::size_t i = 1; i < lbSelect.size(); ++i) {
    bool exists = lbSelect[i].exists;
    lbSelect[i] = first;
    lbSelect[i].exists = exists;
  }
  // Both labels sit in twips on the window; at left 300 and 1700, 1000 wide each, 400 separates
  // them.
  lbNext.twips = lbCancel.twips = true;
  lbNext.caption = "下一页";
  lbNext.left = 300;
  lbNext.top = 2500;
  lbNext.width = 1000;
  lbNext.height = 300;
  lbCancel.caption = "取 消";
  lbCancel.left = 1700;
  lbCancel.top = 2500;
  lbCancel.width = 1000;
  lbCancel.height = 300;
  Register("lbSelect", lbSelect);
  Register("lbNext", lbNext);
  Register("lbCancel", lbCancel);
}
ChuPaiForm::ChuPaiForm() : SmallForm("ChuPai") {
  caption = "出牌非法";
  width = 3000;
  height = 1500;
  Label1.twips = true;
  Label1.caption = "出牌非法";
  // Left 600 plus width 1800 leaves 600 on each side of the 3000-wide window.
  Label1.left = 600;
  Label1.top = 450;
  Label1.width = 1800;
  Label1.height = 360;
  Label1.fontsize = 12;
  Register("Label1", Label1);
}
FrmExit::FrmExit() : SmallForm("frmExit") {
  caption = "退出";
  width = 4200;
  height = 2250;
  Label1.caption = "您真的要退出吗？";
  // These controls keep twips false, unlike the chooser's; the two buttons below get a position
  // only, width and height staying 0.
  Label1.left = 70;
  Label1.top = 34;
  Label1.width = 160;
  Label1.height = 22;
  Label1.fontsize = 12;
  Label1.forecolor = 0xFFFFFF;
  Label2.caption = "游戏正在进行，逃跑会扣分！";
  Label2.left = 50;
  Label2.top = 64;
  Label2.width = 200;
  Label2.height = 20;
  Label2.forecolor = 0xFFD060;
  pbCloseMe.left = 52;
  pbCloseMe.top = 100;
  pbCancel.left = 163;
  pbCancel.top = 100;
  Register("Label1", Label1);
  Register("Label2", Label2);
  Register("pbCloseMe", pbCloseMe);
  Register("pbCancel", pbCancel);
}
FrmReconnect::FrmReconnect() : SmallForm("frmReconnect") {
  caption = "重连";
  width = 4200;
  height = 2250;
  // Both timers stay disabled from MakeControl; TimerCount's 3000 ms matches one attempt every
  // three seconds.
  TimerReconnect.interval = 1;
  TimerCount.interval = 3000;
  lbReconnect.caption = "发现网络断开，需要重连吗？";
  lbReconnect.left = 40;
  lbReconnect.top = 30;
  lbReconnect.width = 200;
  lbReconnect.height = 22;
  lbReconnect.forecolor = 0xFFFFFF;
  lbTime.caption = "30 秒后自动重连";
  lbTime.left = 70;
  lbTime.top = 62;
  lbTime.width = 140;
  lbTime.height = 20;
  lbTime.forecolor = 0xFFD060;
  pbReconnect.left = 52;
  pbReconnect.top = 100;
  pbCancel.left = 163;
  pbCancel.top = 100;
  Register("TimerReconnect", TimerReconnect);
  Register("TimerCount", TimerCount);
  Register("lbTime", lbTime);
  Register("lbReconnect", lbReconnect);
  Register("pbReconnect", pbReconnect);
  Register("pbCancel", pbCancel);
}
TalkForm::TalkForm() : SmallForm("Talk") {
  // No geometry or text here: both controls keep MakeControl's defaults.
  Register("Text1", Text1);
  Register("Label1", Label1);
}
VosSetForm::VosSetForm() : SmallForm("VosSet") {
  caption = "音效设置";
  width = 3600;
  height = 4800;
  // kOptions gives one caption per Image1 element; both have four entries and must change
  // together.
  static const char* const kOptions[] = {"背景音乐", "游戏音效", "语音提示", "桌面背景"};
  for (std::size_t i = 0; i < Image1.size(); ++i) {
    Control& label = Image1[i];
    label.caption = kOptions[i];
    label.left = 30;
    // Rows start at 60 and step 50: element 3 sits at top 210.
    label.top = 60 + 50.0 * double(i);
    label.width = 90;
    label.height = 24;
    label.fontsize = 11;
    label.forecolor = 0xFFF2C0;
  }
  Register("Image1", Image1);
  Register("Command2", Command2);
  Register("Command1", Command1);
}
InformationForm::InformationForm() : SmallForm("Information") {
  // Label1, Inf and kCaptions all hold nine entries, so one index serves all three.
  static const char* const kCaptions[] = {"玩家昵称", "性    别", "所 在 地", "积    分", "信 用 度",
                                          "登录次数", "掉线次数", "胜场次数", "败场次数"};
  for (std::size_t i = 0; i < Label1.size(); ++i) {
    Label1[i].caption = kCaptions[i];
    // Autosize makes each value as wide as its caption, whatever width says.
    Inf[i].autosize = true;
    Inf[i].fontsize = 12;
  }
  Register("Label1", Label1);
  Register("Inf", Inf);
}
// Where the boards' controls lie and how large they are is set when they load, at the table's scale.
ScoreForm::ScoreForm() : SmallForm("Score") {
  caption = "战绩板";
  // Copies the caption set on the line above, so the order of these two lines matters.
  Label1.caption = caption;
  // Element 3 separates upper lists from lower; marked unloaded, Find still returns it, ignoring
  // exists.
  State[3].exists = false;
  Register("Label1", Label1);
  Register("Image1", Image1);
  Register("Tou", Tou);
  Register("ID", ID);
  Register("State", State);
}
HeroForm::HeroForm() : SmallForm("Hero") {
  caption = "英雄榜";
  Label1.caption = "局 数";
  Label2.caption = caption;
  Register("Label1", Label1);
  Register("Label2", Label2);
  Register("Image1", Image1);
  Register("Tou", Tou);
  Register("ID", ID);
  Register("Num", Num);
  Register("Grade", Grade);
}

std::vector<Form*> Forms::All() {
  return {&main, &frmSelect, &chuPai, &frmExit, &frmReconnect, &talk, &vosSet, &information, &score, &hero};
}

// The names the constructors pass are all distinct, so the first match is the only one; an unknown
// name gives nullptr.
Form* Forms::Find(const std::string& name) {
  for (Form* f : All())
    if (f->Name() == name) return f;
  return nullptr;
}

}  // namespace zandorel
