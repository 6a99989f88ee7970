// The look the window, its chart and the printed report share.
#pragma once

#include <QColor>
#include <QFont>

namespace gh::report {

// The text of every cell and of the banner, RGB 0, 0, 128.
QColor Navy();

// The program's face: a sans-serif with every Turkish letter, at `points`.
// The window's layout was drawn for a narrow bitmap sans-serif; Liberation
// Sans is the closest installed match in width.
QFont FaceFont(qreal points, bool bold = false);

}  // namespace gh::report
