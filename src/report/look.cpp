/*
 * Supplies the shared navy colour and a sans-serif face, falling back through listed families when
 * one is missing.
 */
#include "report/look.hpp"

#include <QString>

namespace gh::report {

QColor Navy() { return QColor(0, 0, 128); }

QFont FaceFont(qreal points, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  // The list replaces the constructor's family, so Liberation Sans must stay first here.
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace gh::report
