// Card faces, the face-down card and the fanned backs of a hidden hand.
#pragma once
#include <QPainter>
#include <QSizeF>

namespace zandorel::art {

// A card face drawn into the whole picture: suit 0..3 and rank 3..15 (3..10, J, Q, K, A, 2), or
// rank 16 (small joker) and 17 (big joker), whose suit is ignored.
void PaintCardFace(QPainter& p, QSizeF size, int suit, int rank);

// Back styles: A the everyday red back, B the blue and gold back of the wealthy.
enum class BackStyle { A, B };

// One card back filling the rect.
void PaintCardBack(QPainter& p, const QRectF& r, BackStyle style);

// The backs of a hidden hand of n cards (1..20), fanned out and fitted to the picture.
void PaintBackFan(QPainter& p, QSizeF size, int n, BackStyle style);

// Size of the fan picture of n cards.
QSize FanSize(int n, BackStyle style);

}  // namespace zandorel::art
