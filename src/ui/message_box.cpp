#include "ui/message_box.hpp"

#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include "session/texts.hpp"
#include "ui/style.hpp"
#include "report/utf8.hpp"

namespace gh::ui {

namespace {

enum class Look { Error, Notice };

// A message box that keeps within its screen's available area once its
// final size is known; a notice also places itself in the screen's middle.
// QMessageBox itself wraps a long text, inside a run without blanks too,
// at a width that leaves the screen's edges free.
class SheetBox : public QMessageBox {
 public:
  SheetBox(Look look, const QString& text, QWidget* window)
      : QMessageBox(look == Look::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromUtf8(kProgramTitle), QString(), QMessageBox::Ok, window),
        look_(look) {
    // Plain text: a quoted cell text is shown as it is, never as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    QScreen* screen = this->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    QRect frame = frameGeometry();
    if (look_ == Look::Notice) frame.moveCenter(screen->geometry().center());
    frame.moveRight(std::min(frame.right(), room.right()));
    frame.moveBottom(std::min(frame.bottom(), room.bottom()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    frame.moveTop(std::max(frame.top(), room.top()));
    if (frame.topLeft() != frameGeometry().topLeft()) move(frame.topLeft());
  }

 private:
  Look look_;
};

void Show(QWidget* window, Look look, const QString& name, const QString& text, const QString& details) {
  SheetBox box(look, text, window);
  box.setObjectName(name);
  if (!details.isEmpty()) box.setDetailedText(details);
  box.exec();
  // Back to the window, also where no window manager hands the focus back.
  if (window && window->isVisible() && !window->isActiveWindow()) window->activateWindow();
}

}  // namespace

void ShowSheetMessage(QWidget* window, const gh::Message& message) {
  if (IsErrorMessage(message.kind)) {
    Show(window, Look::Error, QStringLiteral("ErrorBox"), report::FromUtf8(message.text), report::FromUtf8(message.details));
  } else {
    Show(window, Look::Notice, QStringLiteral("RangeMessage"), report::FromUtf8(message.text), report::FromUtf8(message.details));
  }
}

void ShowActionMessages(QWidget* window, const QString& field, const QList<ActionMessage>& messages) {
  if (messages.isEmpty()) return;
  bool failure = false;
  QStringList lines;
  QStringList details;
  for (const ActionMessage& message : messages) {
    failure = failure || IsErrorMessage(message.kind);
    lines.append(QString::fromStdString(session::text::MessageLine(message.text.toStdString(), message.count)));
    if (!message.details.isEmpty()) details.append(message.details);
  }
  SheetBox box(failure ? Look::Error : Look::Notice, lines.join(QLatin1Char('\n')), window);
  box.setObjectName(failure ? QStringLiteral("ErrorBox") : QStringLiteral("RangeMessage"));
  if (!field.isEmpty()) box.setInformativeText(QString::fromStdString(session::text::EditedField(field.toStdString())));
  if (!details.isEmpty()) box.setDetailedText(details.join(QStringLiteral("\n\n")));
  box.exec();
  if (window && window->isVisible() && !window->isActiveWindow()) window->activateWindow();
}

void ShowNotice(QWidget* window, const QString& name, const QString& text) {
  Show(window, Look::Notice, name, text, {});
}

void ShowError(QWidget* window, const QString& text, const QString& name) {
  Show(window, Look::Error, name, text, {});
}

}  // namespace gh::ui
