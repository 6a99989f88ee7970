/*
 * Measures and draws on a Page whose coordinates are points from the top left of its area.
 * ScaleFor gives one factor that fits the whole kPageWidth × kPageHeight page into the area.
 * Width, LineHeight and Paragraph measure with font metrics on the painter's device. Paragraph can
 * also measure without drawing, so a caller can size a space before filling it. DrawBanner and
 * DrawFooter build the page's top and bottom strips from these calls.
 */
#include "report/page.hpp"

#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

#include "report/look.hpp"
#include <QImageReader>

#include "report/utf8.hpp"
#include "session/texts.hpp"

namespace gh::report {

// perPoint is device pixels per point. At 1200 dpi it is 16.67, so the 510.2-point page width
// needs about 8504 pixels, and an 8000-pixel area gives a shrink of about 0.94. The 1.0 keeps a
// larger area from enlarging the page.
PointScale Page::ScaleFor(const QPainter& painter, const QRectF& area) {
  const qreal perPoint = painter.device()->logicalDpiY() / 72.0;
  const qreal shrink = std::min({1.0, area.width() / (kPageWidth * perPoint), area.height() / (kPageHeight * perPoint)});
  return PointScale::Of(*painter.device(), shrink);
}

qreal Page::Width(const QString& text, qreal size, bool bold) const {
  return QFontMetricsF(pt_.Font(size, bold), p_.device()).horizontalAdvance(text) / pt_(1);
}

qreal Page::LineHeight(qreal size, bool bold) const {
  return QFontMetricsF(pt_.Font(size, bold), p_.device()).height() / pt_(1);
}

// The loop stops once maxLines lines are laid and text is still left; cutFrom then marks that last
// line, which is drawn apart with the rest of the text elided. For maxLines 3 and text needing
// five lines, three lines' height is returned and the third line ends in "…".
qreal Page::Paragraph(qreal x, qreal y, qreal width, const QString& text, qreal size, bool bold,
                      const QColor& colour, int maxLines, bool draw) {
  const QFont font = pt_.Font(size, bold);
  QTextLayout layout(text, font, p_.device());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  qreal height = 0;
  int lines = 0;
  int cutFrom = -1;  // where the last line, cut with "…", starts
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(pt_(width));
    line.setPosition(QPointF(0, height));
    height += line.height();
    // Text that ends exactly on the last allowed line leaves nothing past it, so it is drawn whole
    // and not cut.
    if (++lines == maxLines && line.textStart() + line.textLength() < text.size()) {
      cutFrom = line.textStart();
      break;
    }
  }
  layout.endLayout();
  if (draw) {
    p_.setPen(colour);
    p_.setFont(font);
    const QPointF at(X(x), Y(y));
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      // drawText takes a baseline, so the ascent is added to meet where line.draw would place the
      // line. Whitespace is collapsed so the breaks of the dropped lines vanish.
      if (line.textStart() == cutFrom) {
        const QFontMetricsF metrics(font, p_.device());
        const QString rest = metrics.elidedText(text.mid(cutFrom).simplified(), Qt::ElideRight, pt_(width));
        p_.drawText(QPointF(at.x(), at.y() + line.y() + line.ascent()), rest);
      } else {
        line.draw(&p_, at);
      }
    }
  }
  return height / pt_(1);
}

// Tries 6 down to 4 points in quarter steps and keeps the first size whose wrapped text fits the
// box less a point each side. If none fits, the text is drawn in the painter's current font.
void Page::Heading(const QRectF& box, const QString& text) {
  for (qreal size = 6; size >= 4; size -= 0.25) {
    const QFont font = pt_.Font(size, true);
    const QFontMetricsF metrics(font, p_.device());
    const QRectF needed =
        metrics.boundingRect(box.adjusted(pt_(1), 0, -pt_(1), 0), Qt::AlignCenter | Qt::TextWordWrap, text);
    if (needed.width() <= box.width() - pt_(2) && needed.height() <= box.height()) {
      p_.setFont(font);
      break;
    }
  }
  p_.setPen(Qt::black);
  p_.drawText(box.adjusted(pt_(1), 0, -pt_(1), 0), Qt::AlignCenter | Qt::TextWordWrap, text);
}

// Everything stays above the rule at 47. With a logo, the date's box shrinks from 20 to 10 points
// and the logo takes 12 to 45 at the right. An unreadable logo leaves logo null, and the banner is
// laid out as without one.
void DrawBanner(Page& page, const QDate& date, const Letterhead& head) {
  // A logo stands at the right under the date, its shape kept.
  QImage logo;
  if (!head.logo.empty()) {
    QImageReader reader(QString::fromStdString(head.logo));
    reader.setAutoTransform(true);
    logo = reader.read();
  }
  const qreal textWidth = kPageWidth * (logo.isNull() ? 0.7 : 0.62);
  page.Text(page.Rect(0, 0, textWidth, 20), QString::fromStdString(head.name), 15, Qt::AlignLeft, true, Navy());
  page.Text(page.Rect(kPageWidth * 0.7, 0, kPageWidth * 0.3, logo.isNull() ? 20 : 10),
            FromUtf8(session::text::kDatePrefix) + date.toString(QStringLiteral("dd.MM.yyyy")), 8, Qt::AlignRight);
  // Two lines as the maker's banner has them; three closer together.
  const qreal step = head.lines.size() > 2 ? 8.5 : 11;
  const qreal size = head.lines.size() > 2 ? 7.2 : 8;
  // Three lines start at 21, 29.5 and 38 and end by 46.5; two lines end at 43. Any line after the
  // third is left out.
  for (std::size_t i = 0; i < std::min<std::size_t>(head.lines.size(), 3); ++i)
    page.Text(page.Rect(0, 21 + step * static_cast<qreal>(i), textWidth, step), QString::fromStdString(head.lines[i]),
              size, Qt::AlignLeft, false, Navy());
  if (!logo.isNull()) {
    const QRectF box = page.Rect(kPageWidth * 0.64, 12, kPageWidth * 0.36, 33);
    // KeepAspectRatio gives the largest size inside the box, and the image is then set against the
    // box's right edge.
    const QSizeF fitted = QSizeF(logo.size()).scaled(box.size(), Qt::KeepAspectRatio);
    page.painter().drawImage(QRectF(box.right() - fitted.width(), box.top(), fitted.width(), fitted.height()), logo);
  }
  page.Rule(0, 47, kPageWidth, 47, Navy(), 1.2);
}

// With several pages, the "number/pages" mark takes its own width plus a point at the right, and
// the left text loses that width plus an 8-point gap. A left text that is too long is cut by Text,
// which records it as the page's Cut.
void DrawFooter(Page& page, const QString& text, int number, int pages) {
  constexpr qreal kSize = 6.5;
  qreal width = kPageWidth;
  if (pages > 1) {
    const QString of = QStringLiteral("%1/%2").arg(number).arg(pages);
    const qreal ofWidth = page.Width(of, kSize) + 1;
    page.Text(page.Rect(kPageWidth - ofWidth, kPageHeight - kFooter, ofWidth, kFooter), of, kSize, Qt::AlignRight,
              false, kFooterColour);
    width -= ofWidth + 8;
  }
  page.Text(page.Rect(0, kPageHeight - kFooter, width, kFooter), text, kSize, Qt::AlignLeft, false, kFooterColour);
}

}  // namespace gh::report
