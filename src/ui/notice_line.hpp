// One line of text on the stale cells' background (the count of stale
// figures, the "Ekonomi" window's notice); screen readers read it by its
// name.
#pragma once

#include <QString>
#include <QWidget>

namespace gh::ui {

class NoticeLine : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  void SetText(const QString& text);
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace gh::ui
