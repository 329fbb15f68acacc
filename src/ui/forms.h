// The model of every window of the client. Members are the windows' named controls (control
// arrays as arrays), under the names the system gives them, each with a word on what it is;
// geometry of windows in twips, of table controls in pixels.
#pragma once
#include "ui/form.h"

namespace zandorel {

struct MainForm : Form {
  MainForm();
  // Frame and chrome.
  Control Skin = MakeControl(ControlKind::PictureBox, false);  // the frame pieces, sliced from one picture
  Control ImgIcon = MakeControl(ControlKind::Image);  // window icon
  Control lcaption = MakeControl(ControlKind::Label);  // window caption
  Control LbMove = MakeControl(ControlKind::Label);  // drag strip: dragging it moves the window
  // Minimise picture: 0 the visible button, 1..3 its normal, hover and pressed faces.
  ControlArray ImgMin = MakeControlArray(ControlKind::Image, 4);
  ControlArray ImgClose = MakeControlArray(ControlKind::Image, 4);  // close picture, the same four elements
  Control imgDinglan = MakeControl(ControlKind::Image);  // top bar of the frame
  Control imgDilan = MakeControl(ControlKind::Image);  // bottom bar of the frame
  // The play area and the hidden table pictures.
  Control Pic1 = MakeControl(ControlKind::PictureBox);  // the table: play area, cards and buttons sit on it
  Control Pic2 = MakeControl(ControlKind::PictureBox, false);  // the reduced-scale table picture
  Control pic3 = MakeControl(ControlKind::PictureBox, false);  // the green table picture
  Control pic4 = MakeControl(ControlKind::PictureBox, false);  // the blue table picture
  // Message strip and location.
  // System-message lists: 0 progress, 1 notices.
  ControlArray Sysmsg = MakeControlArray(ControlKind::ListBox, 2);
  Control Location = MakeControl(ControlKind::Label);  // the room and table name
  Control imgLocation = MakeControl(ControlKind::Image);  // plate behind the location
  // Seats.
  // Head pictures, by relative seat (0 own, 1 left, 2 right).
  ControlArray Tou = MakeControlArray(ControlKind::Image, 3, true, 1);
  ControlArray Nid = MakeControlArray(ControlKind::Label, 3, true, 1);  // nicknames
  ControlArray Cash = MakeControlArray(ControlKind::Label, 3, true, 1);  // wealth marks
  ControlArray Level = MakeControlArray(ControlKind::Label, 3, true, 1);  // level names
  ControlArray OK = MakeControlArray(ControlKind::Image, 3, false, 1);  // ready marks
  ControlArray Speak = MakeControlArray(ControlKind::Image, 3, false, 1);  // speech bubbles
  // Buttons.
  // Table buttons: send, chat, start, settings, hide, record, history, rules, exit.
  ControlArray AnNiu = MakeControlArray(ControlKind::Image, 9);
  // Play controls: play, hint, pass, sort, previous trick, deselect.
  ControlArray Operation = MakeControlArray(ControlKind::Image, 6, false);
  // Bid buttons: 10, 20, 30 points and no bid.
  ControlArray btnJiaofen = MakeControlArray(ControlKind::Image, 4, false);
  // Cards.
  // The own hand and played cards.
  ControlArray cardImage0 = MakeControlArray(ControlKind::Image, 20, false, 1);
  // The left seat's revealed and played cards.
  ControlArray cardImage1 = MakeControlArray(ControlKind::Image, 20, false, 1);
  // The right seat's revealed and played cards.
  ControlArray cardImage2 = MakeControlArray(ControlKind::Image, 20, false, 1);
  // Fans of the hidden hands: 0 left, 1 right.
  ControlArray shanImage = MakeControlArray(ControlKind::Image, 2, false);
  ControlArray imgDipai = MakeControlArray(ControlKind::Image, 3, false);  // the three bottom cards
  ControlArray imgWugo = MakeControlArray(ControlKind::Image, 4, false);  // the round's wild cards
  ControlArray imgWugokuang = MakeControlArray(ControlKind::Image, 4, false);  // frames around the wild cards
  Control Wugo = MakeControl(ControlKind::Image, false);  // caption picture over the round's wild cards
  Control imgDizhu = MakeControl(ControlKind::Image, false);  // the landlord marker
  Control lblWild = MakeControl(ControlKind::Label);  // the wild rank
  // Scores and clock.
  Control lblDifen = MakeControl(ControlKind::Label, false);  // base score
  Control lblBeishu = MakeControl(ControlKind::Label, false);  // multiplier
  Control imgDifen = MakeControl(ControlKind::Label, false);   // the words before the base score
  Control imgBeishu = MakeControl(ControlKind::Label, false);  // the words before the multiplier
  Control Time_Img = MakeControl(ControlKind::Image, false);  // the turn clock
  // The clock's seconds: element 0 shows them as its caption; element 1 is not used.
  ControlArray Number = MakeControlArray(ControlKind::Label, 2, false);
  // Chat.
  Control Chat = MakeControl(ControlKind::TextBox);  // chat line input
  Control Lbchat = MakeControl(ControlKind::Label);  // opens the chat window
  // Advertising panels and their anchor pictures.
  Control WebBrowser1 = MakeControl(ControlKind::Browser, false);  // advert panel over Bird
  Control WebBrowser2 = MakeControl(ControlKind::Browser, false);  // advert panel over imgAd2
  Control Bird = MakeControl(ControlKind::Image);  // anchor of the first advert panel
  Control imgAd2 = MakeControl(ControlKind::Image);  // anchor of the second advert panel
  // Timers and the socket.
  Control TimerBong = MakeControl(ControlKind::Timer);  // the 50 ms pump: moves packets, runs the pump tasks
  Control TimerKeepAlive = MakeControl(ControlKind::Timer);  // keep-alive while no round runs
  Control Timerformer = MakeControl(ControlKind::Timer);  // closes the previous-trick view
  Control TimerChat = MakeControl(ControlKind::Timer);  // chat send gate
  Control TimerMusic = MakeControl(ControlKind::Timer);  // a sound played half a second later
  Control Winsock1 = MakeControl(ControlKind::Socket);  // the link to the game server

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
  ControlArray lbSelect = MakeControlArray(ControlKind::Label, 9, false, 1);  // one reading each
  Control lbNext = MakeControl(ControlKind::Label, false);  // next or previous page
  Control lbCancel = MakeControl(ControlKind::Label);  // closes the chooser
};
// The illegal-play notice.
struct ChuPaiForm : SmallForm {
  ChuPaiForm();
  Control Label1 = MakeControl(ControlKind::Label);
};
// The exit confirmation.
struct FrmExit : SmallForm {
  FrmExit();
  Control Label1 = MakeControl(ControlKind::Label);
  Control Label2 = MakeControl(ControlKind::Label);
  Control pbCloseMe = MakeControl(ControlKind::Image);
  Control pbCancel = MakeControl(ControlKind::Image);
};
// The reconnect window: counts the attempts after a lost link.
struct FrmReconnect : SmallForm {
  FrmReconnect();
  Control TimerReconnect = MakeControl(ControlKind::Timer);  // counts down to the first attempt
  Control TimerCount = MakeControl(ControlKind::Timer);  // one attempt every three seconds
  Control lbTime = MakeControl(ControlKind::Label);  // seconds until the automatic attempt
  Control lbReconnect = MakeControl(ControlKind::Label);  // what happened
  Control pbReconnect = MakeControl(ControlKind::Image);
  Control pbCancel = MakeControl(ControlKind::Image);
};
// The chat history.
struct TalkForm : SmallForm {
  TalkForm();
  Control Text1 = MakeControl(ControlKind::ListBox);
  Control Label1 = MakeControl(ControlKind::Label);
};
// The sound settings.
struct VosSetForm : SmallForm {
  VosSetForm();
  // What each option is: music, effects, voices, table background.
  ControlArray Image1 = MakeControlArray(ControlKind::Label, 4);
  // The toggles, one per option; their pictures say what a click will do. Element 0 is there from
  // the start, the others are made when the window loads.
  ControlArray Command2 = MakeControlArray(ControlKind::Image, 4, true, 1);
  ControlArray Command1 = MakeControlArray(ControlKind::Image, 2);  // OK and Cancel
};
// A player's information pop-up: nine captions and, beside them, nine values.
struct InformationForm : SmallForm {
  InformationForm();
  ControlArray Label1 = MakeControlArray(ControlKind::Label, 9);  // what each value is
  ControlArray Inf = MakeControlArray(ControlKind::Label, 9);  // the values, sized to their text
};
// The record board: the last round's score sheet, one column per seat.
struct ScoreForm : SmallForm {
  ScoreForm();
  Control Label1 = MakeControl(ControlKind::Label);  // the board's name
  Control Image1 = MakeControl(ControlKind::Image);  // closes the board
  ControlArray Tou = MakeControlArray(ControlKind::Image, 3);  // heads, by relative seat
  ControlArray ID = MakeControlArray(ControlKind::Label, 3);  // nicknames
  // The score sheet, one column per relative seat: upper lists 0..2, lower lists 4..6 (3 is none).
  ControlArray State = MakeControlArray(ControlKind::ListBox, 7);
};
// The hero board: every round at this table, a line each, one result column per seat.
struct HeroForm : SmallForm {
  HeroForm();
  Control Label1 = MakeControl(ControlKind::Label);  // the caption over the round numbers
  Control Label2 = MakeControl(ControlKind::Label);  // the board's name
  Control Image1 = MakeControl(ControlKind::Image);  // closes the board
  ControlArray Tou = MakeControlArray(ControlKind::Image, 3);  // heads, by relative seat
  ControlArray ID = MakeControlArray(ControlKind::Label, 3);  // nicknames
  Control Num = MakeControl(ControlKind::ListBox);  // round numbers
  ControlArray Grade = MakeControlArray(ControlKind::ListBox, 3);  // each seat's result, by relative seat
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
