#include "ui/message_box.hpp"

#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include "ui/style.hpp"

namespace gh::ui {

namespace {

// A message box that places itself in the middle of its screen once its
// final size is known.
class ScreenCentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (QScreen* screen = this->screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->geometry().center());
      move(frame.topLeft());
    }
  }
};

}  // namespace

void ShowSheetMessage(QWidget* window, MessageKind kind, const QString& text) {
  const QString title = QString::fromUtf8(kProgramTitle);
  if (IsErrorMessage(kind)) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
  } else {
    ScreenCentredBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("RangeMessage"));
    box.exec();
  }
}

}  // namespace gh::ui
