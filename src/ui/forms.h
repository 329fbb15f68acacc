// The model of every window of the client. Members are the windows' named controls (control
// arrays as arrays); geometry of windows in twips, of table controls in pixels.
#pragma once
#include "ui/form.h"

namespace zandorel {

struct MainForm : Form {
  MainForm();
  // Frame and chrome.
  Control Skin = MakeControl(ControlKind::PictureBox, false);
  Control ImgIcon = MakeControl(ControlKind::Image);
  Control lcaption = MakeControl(ControlKind::Label);
  Control LbMove = MakeControl(ControlKind::Label);
  ControlArray ImgMin = MakeControlArray(ControlKind::Image, 4);
  ControlArray ImgClose = MakeControlArray(ControlKind::Image, 4);
  Control imgDinglan = MakeControl(ControlKind::Image);
  Control imgDilan = MakeControl(ControlKind::Image);
  // The play area and the hidden table pictures.
  Control Pic1 = MakeControl(ControlKind::PictureBox);
  Control Pic2 = MakeControl(ControlKind::PictureBox, false);
  Control pic3 = MakeControl(ControlKind::PictureBox, false);
  Control pic4 = MakeControl(ControlKind::PictureBox, false);
  // Message strip and location.
  ControlArray Sysmsg = MakeControlArray(ControlKind::ListBox, 2);
  Control Location = MakeControl(ControlKind::Label);
  Control LocationPic = MakeControl(ControlKind::Image);
  // Seats.
  ControlArray Tou = MakeControlArray(ControlKind::Image, 3, true, 1);
  ControlArray Nid = MakeControlArray(ControlKind::Label, 3, true, 1);
  ControlArray Cash = MakeControlArray(ControlKind::Label, 3, true, 1);
  ControlArray Level = MakeControlArray(ControlKind::Label, 3, true, 1);
  ControlArray OK = MakeControlArray(ControlKind::Image, 3, false, 1);
  ControlArray Speak = MakeControlArray(ControlKind::Image, 3, false, 1);
  // Buttons.
  ControlArray AnNiu = MakeControlArray(ControlKind::Image, 9);
  ControlArray Operation = MakeControlArray(ControlKind::Image, 6, false);
  ControlArray btnJiaofen = MakeControlArray(ControlKind::Image, 4, false);
  // Cards.
  ControlArray cardImage0 = MakeControlArray(ControlKind::Image, 20, false, 1);
  ControlArray cardImage1 = MakeControlArray(ControlKind::Image, 20, false, 1);
  ControlArray cardImage2 = MakeControlArray(ControlKind::Image, 20, false, 1);
  ControlArray shanImage = MakeControlArray(ControlKind::Image, 2, false);
  ControlArray imgDipai = MakeControlArray(ControlKind::Image, 3, false);
  ControlArray imgWugo = MakeControlArray(ControlKind::Image, 4, false);
  ControlArray imgWugokuang = MakeControlArray(ControlKind::Image, 4, false);
  Control imgDizhu = MakeControl(ControlKind::Image, false);
  Control lblWild = MakeControl(ControlKind::Label);
  // Scores and clock.
  Control lblDifen = MakeControl(ControlKind::Label, false);
  Control lblBeishu = MakeControl(ControlKind::Label, false);
  Control Time_Img = MakeControl(ControlKind::Image, false);
  ControlArray Number = MakeControlArray(ControlKind::Image, 2, false);
  // Chat.
  Control Chat = MakeControl(ControlKind::TextBox);
  Control Lbchat = MakeControl(ControlKind::Label);
  // Advertising panels and their anchor pictures.
  Control WebBrowser1 = MakeControl(ControlKind::Browser, false);
  Control WebBrowser2 = MakeControl(ControlKind::Browser, false);
  Control Bird = MakeControl(ControlKind::Image);
  Control imgAd2 = MakeControl(ControlKind::Image);
  // Timers and the socket.
  Control TimerBong = MakeControl(ControlKind::Timer);
  Control TimerKeepAlive = MakeControl(ControlKind::Timer);
  Control Timerformer = MakeControl(ControlKind::Timer);
  Control TimerChat = MakeControl(ControlKind::Timer);
  Control TimerMusic = MakeControl(ControlKind::Timer);
  Control Winsock1 = MakeControl(ControlKind::Socket);

  bool firstPhase = false;         // set while the load handler sizes the window
  bool ChromeFacesNormal = true;
  bool AdPanel1Failed = false;
  bool AdPanel2Failed = false;
};

// The small windows. Each registers the controls it has; later work adds to them.
struct SmallForm : Form {
  using Form::Form;
};

// The wild-card chooser: one label per reading on two pages (geometry in twips, like the window).
struct FrmSelect : SmallForm {
  FrmSelect();
  ControlArray lbSelect = MakeControlArray(ControlKind::Label, 9, false, 1);
  Control lbNext = MakeControl(ControlKind::Label, false);
  Control lbCancel = MakeControl(ControlKind::Label);
};
// The illegal-play notice.
struct ChuPaiForm : SmallForm {
  ChuPaiForm();
  Control Label1 = MakeControl(ControlKind::Label);
};
struct FrmExit : SmallForm {
  FrmExit();
  Control Label1 = MakeControl(ControlKind::Label);
  Control Label2 = MakeControl(ControlKind::Label);
  Control pbCloseMe = MakeControl(ControlKind::Image);
  Control pbCancel = MakeControl(ControlKind::Image);
};
struct FrmReconnect : SmallForm {
  FrmReconnect();
};
struct TalkForm : SmallForm {
  TalkForm();
  Control Text1 = MakeControl(ControlKind::ListBox);
  Control Label1 = MakeControl(ControlKind::Label);
};
struct VosSetForm : SmallForm {
  VosSetForm();
};
struct InformationForm : SmallForm {
  InformationForm();
};
struct ScoreForm : SmallForm {
  ScoreForm();
};
struct HeroForm : SmallForm {
  HeroForm();
};

struct Forms {
  MainForm main;
  FrmSelect frmSelect;
  ChuPaiForm chuPai;
  FrmExit frmExit;
  FrmReconnect frmReconnect;
  TalkForm talk;
  VosSetForm vosSet;
  InformationForm information;
  ScoreForm score;
  HeroForm hero;

  // By the window's name as the system names it ("MainForm", "frmSelect", "ChuPai", ...).
  Form* Find(const std::string& name);
  template <class F>
  void ForEach(F&& fn) {
    for (Form* f : All()) fn(*f);
  }
  std::vector<Form*> All();
};

}  // namespace zandorel
