// One line of text on the stale cells' background (the count of stale
// figures, the "Ekonomi" window's notice); screen readers read it by its
// name.
#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <QWidget>

namespace gh::ui {

class NoticeLine : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  void SetText(const QString& text);
  const QString& text() const { return text_; }
  // Another ground than the stale cells' (the line of surplus heat).
  void SetBackground(const QColor& colour) { background_ = colour; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  std::optional<QColor> background_;
};

}  // namespace gh::ui
