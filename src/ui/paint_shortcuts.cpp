/*
 * Carries out the drawing shortcuts: asking the kernel to populate the window image's pages up
 * front, a cache of drawn text-box frames that a proxy style copies in place of PE_PanelLineEdit,
 * and a glyph-run path for numeric text. CellFrame and DrawNumber keep process-wide static state
 * that qAddPostRoutine releases when the application ends.
 */
#include "ui/paint_shortcuts.hpp"

#include <array>
#include <vector>

#include <QBackingStore>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRawFont>
#include <QStyleOptionFrame>
#include <QWidget>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace gh::ui {

void PutWindowImageInPlace(QBackingStore* store, std::pair<const void*, qsizetype>& prepared) {
#ifdef MADV_POPULATE_WRITE
  QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
  // Only an image-backed store is handled; any other paint device returns untouched.
  if (device == nullptr || device->devType() != QInternal::Image) return;
  const auto* image = static_cast<const QImage*>(device);
  const std::pair<const void*, qsizetype> pages{image->constBits(), image->sizeInBytes()};  // never a copy
  // The same address and size as last time means those pages were already requested.
  if (pages.first == nullptr || pages == prepared) return;
  prepared = pages;
  // The whole pages within the image; a kernel without the request refuses
  // it, and the pages then come as they are first written.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(pages.first);
  // Rounds the start up and the end down to whole pages: with 4096-byte pages, an image at 5000 of
  // 10000 bytes gives 8192 to 12288, one page.
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + static_cast<std::uintptr_t>(pages.second)) / page * page;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)store;
  (void)prepared;
#endif
}

QPixmap CellFrame(const QWidget* box, const QStyleOptionFrame& panel, const QStyle* style) {
  struct Frame {
    QSize size;
    qreal ratio;
    QStyle::State state;
    QRgb base, window, highlight;
    QPixmap pixmap;
  };
  // At most 64 entries, searched in order; when full, the oldest is dropped.
  static std::vector<Frame> frames;
  static const bool released = (qAddPostRoutine([] { frames.clear(); }), true);  // before Qt goes
  (void)released;
  const qreal ratio = box->devicePixelRatioF();
  const QSize size = panel.rect.size();
  const QRgb base = panel.palette.color(QPalette::Base).rgba();
  const QRgb window = panel.palette.color(QPalette::Window).rgba();
  const QRgb highlight = panel.palette.color(QPalette::Highlight).rgba();
  // Every key must match, the state included, so a focused and an unfocused box of one size are
  // two entries.
  for (const Frame& f : frames) {
    if (f.size == size && f.ratio == ratio && f.state == panel.state && f.base == base && f.window == window &&
        f.highlight == highlight) {
      return f.pixmap;
    }
  }
  // Sized in device pixels: an 80 × 21 box at ratio 2 gives 160 × 42.
  QPixmap frame(size * ratio);
  frame.setDevicePixelRatio(ratio);
  // On the window's colour, which every cell stands on: copying an opaque
  // frame costs far less than blending its rounded corners.
  frame.fill(panel.palette.color(QPalette::Window));
  QPainter painter(&frame);
  QStyleOptionFrame at = panel;
  // Drawn at the pixmap's origin; the caller places it at panel.rect's own position.
  at.rect.moveTo(0, 0);
  style->drawPrimitive(QStyle::PE_PanelLineEdit, &at, &painter, box);
  painter.end();
  if (frames.size() >= 64) frames.erase(frames.begin());  // a window resized many times
  frames.push_back({size, ratio, panel.state, base, window, highlight, frame});
  return frame;
}

namespace {

class InputCells : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // Only painters with at most a translation use the cache; scaled or rotated ones get the
    // style's own drawing.
    if (element == PE_PanelLineEdit && widget && painter->worldTransform().type() <= QTransform::TxTranslate) {
      if (const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
        // baseStyle draws the cached frame, so filling the cache never calls back into this proxy.
        painter->drawPixmap(panel->rect.topLeft(), CellFrame(widget, *panel, baseStyle()));
        return;
      }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
};

}  // namespace

QStyle* InputCellStyle() {
  // QPointer turns null if the style is deleted, so a later call makes a new one; the application,
  // as its parent, deletes it.
  static QPointer<InputCells> inputs;
  if (!inputs) {
    inputs = new InputCells;
    inputs->setParent(QCoreApplication::instance());
  }
  return inputs;
}

namespace {

// A number as the sheet writes it, as a run of its glyphs.
class NumberGlyphs {
 public:
  // The glyph run of `text` in `font`, or false when `text` holds another
  // character.
  bool Run(const QFont& font, const QString& text, QGlyphRun& run) {
    // Longer texts take the shaped path.
    if (text.size() > 64) return false;
    // Glyphs and advances are loaded again only for a different font, or while the last load
    // failed.
    if (font != font_ || !raw_.isValid()) Load(font);
    if (!raw_.isValid()) return false;
    indexes_.resize(text.size());
    positions_.resize(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const int slot = SlotOf(text[i]);
      // Any character outside the twelve returns false before the run is touched.
      if (slot < 0) return false;
      indexes_[i] = glyph_[static_cast<std::size_t>(slot)];
      positions_[i] = QPointF(x, 0);
      // Each glyph stands at the sum of the earlier advances: with 7 for a digit and 3 for ',',
      // "1,5" puts glyphs at 0, 7 and 10.
      x += advance_[static_cast<std::size_t>(slot)];
    }
    run.setRawFont(raw_);
    run.setGlyphIndexes(indexes_);
    run.setPositions(positions_);
    return true;
  }

 private:
  // Order matches SlotOf: digits in slots 0 to 9, ',' in 10, '-' in 11.
  static constexpr char kCharacters[] = "0123456789,-";
  static int SlotOf(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u == ',') return 10;
    if (u == '-') return 11;
    return -1;
  }
  void Load(const QFont& font) {
    font_ = font;
    raw_ = QRawFont::fromFont(font);
    if (!raw_.isValid()) return;
    const QList<quint32> glyphs = raw_.glyphIndexesForString(QString::fromLatin1(kCharacters));
    // A count other than twelve or a missing glyph (index 0) makes the font unusable, so Run
    // returns false for it.
    if (glyphs.size() != static_cast<qsizetype>(glyph_.size()) || glyphs.contains(0u)) {
      raw_ = QRawFont();
      return;
    }
    const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs);
    for (std::size_t i = 0; i < glyph_.size(); ++i) {
      glyph_[i] = glyphs[static_cast<qsizetype>(i)];
      advance_[i] = advances[static_cast<qsizetype>(i)].x();
    }
  }

  QFont font_;
  QRawFont raw_;
  std::array<quint32, 12> glyph_{};
  std::array<qreal, 12> advance_{};
  // Kept between calls so a number needs no new lists.
  QList<quint32> indexes_;
  QList<QPointF> positions_;
};

}  // namespace

bool DrawNumber(QPainter& painter, const QPointF& baseline, const QFont& font, const QString& text) {
  // Kept while Qt runs: its font must go before Qt's font cache does.
  static NumberGlyphs* numbers = [] {
    auto* kept = new NumberGlyphs;
    qAddPostRoutine([] {
      delete numbers;
      numbers = nullptr;
    });
    return kept;
  }();
  QGlyphRun run;
  // Null once the post routine has run, so late calls return false.
  if (!numbers || !numbers->Run(font, text, run)) return false;
  painter.drawGlyphRun(baseline, run);
  return true;
}

}  // namespace gh::ui
