#include "ui/style.hpp"

#include <algorithm>
#include <dlfcn.h>

#include <QApplication>
#include <QFontMetrics>
#include <QIconEngine>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace gh::ui {

QColor Silver() { return QColor(192, 192, 192); }

namespace {

void SetForAllGroups(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, role, colour);
  }
}

}  // namespace

void StyleCellArea(QWidget* area) {
  area->setFont(FaceFont(8, true));
  QPalette palette = area->palette();
  SetForAllGroups(palette, QPalette::Text, Navy());
  SetForAllGroups(palette, QPalette::ButtonText, Navy());
  area->setPalette(palette);
}

void StyleLabel(QLabel* label, LabelStyle style) {
  QColor text = Qt::black;
  QColor background = Silver();
  switch (style) {
    case LabelStyle::HeaderText:
      label->setFont(FaceFont(8));
      background = Qt::white;
      break;
    case LabelStyle::Table:
      label->setFont(FaceFont(9));
      break;
    case LabelStyle::TableSmall:
      label->setFont(FaceFont(8));
      break;
    case LabelStyle::BannerName:
      label->setFont(FaceFont(18, true));
      text = Navy();
      break;
    case LabelStyle::BannerLine:
      label->setFont(FaceFont(10));
      text = Navy();
      break;
  }
  QPalette palette = label->palette();
  SetForAllGroups(palette, QPalette::WindowText, text);
  SetForAllGroups(palette, QPalette::Window, background);
  label->setPalette(palette);
  // Only the header labels have a background of their own; the others
  // show the silver beneath them.
  label->setAutoFillBackground(style == LabelStyle::HeaderText);
}

namespace {

// The platform style draws a menu bar item highlighted only while its menu
// is open; an item without a menu ("ÇIKIŞ") would never show it. The item
// the bar marks as current (keyboard or mouse) is drawn as an open one.
class MenuBarStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_MenuBarItem && (option->state & State_Selected) && (option->state & State_Enabled)) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        QStyleOptionMenuItem current = *item;
        current.state |= State_Sunken;
        QProxyStyle::drawControl(element, &current, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

}  // namespace

void HighlightActiveMenuItem(QMenuBar* bar) {
  auto* style = new MenuBarStyle;
  style->setParent(bar);
  bar->setStyle(style);
}

namespace {

// An icon of the style that is made when it is first needed.
class DeferredIconEngine : public QIconEngine {
 public:
  DeferredIconEngine(QProxyStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Made().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Made().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Made().pixmap(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Made().availableSizes(mode, state);
  }
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("gh-deferred"); }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  const QIcon& Made() {
    if (!made_) {
      made_ = true;
      if (style_) icon_ = style_->baseStyle()->standardIcon(which_);
    }
    return icon_;
  }

  QPointer<QProxyStyle> style_;
  QStyle::StandardPixmap which_;
  bool made_ = false;
  QIcon icon_;
};

class ApplicationStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (option == nullptr &&
        (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)) {
      return QIcon(new DeferredIconEngine(const_cast<ApplicationStyle*>(this), which));
    }
    return QProxyStyle::standardIcon(which, option, widget);
  }
};

}  // namespace

QStyle* NewApplicationStyle() { return new ApplicationStyle(QApplication::style()->name()); }

std::jthread ReadFontConfigurationAhead() {
  return std::jthread([] {
    // Qt's fonts come through fontconfig, so the library is loaded already;
    // FcInit reads the configuration once for the whole process.
    if (void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD)) {
      if (auto* init = reinterpret_cast<int (*)()>(dlsym(library, "FcInit"))) init();
      dlclose(library);
    }
  });
}

// The widest stretch in steps of 2 from 98 down to 70 at which the text
// fits. Every stretch tried loads a font of its own. A text's width follows
// the stretch within a pixel or so, so the search starts at the widest
// stretch that could fit by the width at 100 with 2 pixels to spare, and
// the stretch taken always fits as measured.
void FitTextToWidth(QLabel* label) {
  QFont font = label->font();
  const int room = label->width() - 2 * label->margin();
  const int width = QFontMetrics(font).horizontalAdvance(label->text());
  if (width <= room) return;
  const int widest = 100 * (room + 2) / width;
  for (int stretch = std::min(98, widest / 2 * 2); stretch >= 70; stretch -= 2) {
    font.setStretch(stretch);
    if (QFontMetrics(font).horizontalAdvance(label->text()) <= room) break;
  }
  label->setFont(font);
}

}  // namespace gh::ui
