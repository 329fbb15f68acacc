// All pictures on one page, each under its id, on a neutral checkered ground.
#pragma once
#include <QImage>
#include <utility>
#include <vector>

namespace zandorel::art {

QImage ContactSheet(const std::vector<std::pair<int, QImage>>& pictures, int width = 1600);

}  // namespace zandorel::art
