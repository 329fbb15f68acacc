#include "ui/forms.h"

namespace zandorel {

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
  Register("LocationPic", LocationPic);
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
  Register("imgDizhu", imgDizhu);
  Register("lblWild", lblWild);
  Register("lblDifen", lblDifen);
  Register("lblBeishu", lblBeishu);
  Register("Time_Img", Time_Img);
  Register("Number", Number);
  Register("Chat", Chat);
  Register("Lbchat", Lbchat);
  Register("WebBrowser1", WebBrowser1);
  Register("WebBrowser2", WebBrowser2);
  Register("Bird", Bird);
  Register("imgAd2", imgAd2);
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

FrmSelect::FrmSelect() : SmallForm("frmSelect") {}
ChuPaiForm::ChuPaiForm() : SmallForm("ChuPai") {}
FrmExit::FrmExit() : SmallForm("frmExit") {
  caption = "退出";
  width = 4200;
  height = 2250;
  Label1.caption = "您真的要退出吗？";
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
FrmReconnect::FrmReconnect() : SmallForm("frmReconnect") {}
TalkForm::TalkForm() : SmallForm("Talk") {
  Register("Text1", Text1);
  Register("Label1", Label1);
}
VosSetForm::VosSetForm() : SmallForm("VosSet") {}
InformationForm::InformationForm() : SmallForm("Information") {}
ScoreForm::ScoreForm() : SmallForm("Score") {}
HeroForm::HeroForm() : SmallForm("Hero") {}

std::vector<Form*> Forms::All() {
  return {&main, &frmSelect, &chuPai, &frmExit, &frmReconnect, &talk, &vosSet, &information, &score, &hero};
}

Form* Forms::Find(const std::string& name) {
  for (Form* f : All())
    if (f->Name() == name) return f;
  return nullptr;
}

}  // namespace zandorel
