#include "report/page.hpp"

#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

#include "report/look.hpp"
#include "report/maker.hpp"
#include "report/utf8.hpp"
#include "session/texts.hpp"

namespace gh::report {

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

void DrawBanner(Page& page, const QDate& date) {
  page.Text(page.Rect(0, 0, kPageWidth * 0.7, 20), QString::fromUtf8(maker::kName), 15, Qt::AlignLeft, true, Navy());
  page.Text(page.Rect(kPageWidth * 0.7, 0, kPageWidth * 0.3, 20),
            FromUtf8(session::text::kDatePrefix) + date.toString(QStringLiteral("dd.MM.yyyy")), 8, Qt::AlignRight);
  page.Text(page.Rect(0, 21, kPageWidth, 11), QString::fromUtf8(maker::kAddress), 8, Qt::AlignLeft, false, Navy());
  page.Text(page.Rect(0, 32, kPageWidth, 11),
            FromUtf8(session::text::kPhonePrefix) + QString::fromUtf8(maker::kPhone) + QStringLiteral("    ") +
                FromUtf8(session::text::kFaxPrefix) + QString::fromUtf8(maker::kFax) + QStringLiteral("    ") +
                QString::fromUtf8(maker::kEmail),
            8, Qt::AlignLeft, false, Navy());
  page.Rule(0, 47, kPageWidth, 47, Navy(), 1.2);
}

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
