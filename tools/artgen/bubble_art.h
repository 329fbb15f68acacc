// Speech bubbles of the seats: bombs, the rocket, the landlord's claim, bids and the pass.
#pragma once
#include <QPainter>
#include <QSizeF>
#include <QString>

namespace zandorel::art {

enum class Saying { Bombard, Bomb, Rocket, Landlord, Bid10, Bid20, Pass };

// Caption of a saying as it stands in the bubble.
QString SayingText(Saying s);
// The bubble's picture size (wider for longer sayings).
QSize BubbleSize(Saying s);
// The bubble of a seat (0 own, 1 left, 2 right: its tail points at the speaker below it).
void PaintBubble(QPainter& p, QSizeF size, Saying s, int seat);

}  // namespace zandorel::art
