// The window's modal message boxes: the error box and the two range
// messages of the sheet, and the window's own notices and errors.
#pragma once

#include <QList>
#include <QString>

#include "sheet/sheet.hpp"

class QWidget;

namespace gh::ui {

// Shows a sheet message modally over `window` and returns once OK is
// pressed. Failures: error box ("ErrorBox": error icon, program title as
// caption, single OK). Range messages: "RangeMessage" (no icon, program
// title as caption, single OK, centred on the screen). A message's details
// (the whole text a shortened quote stands for) are the box's detailed text.
void ShowSheetMessage(QWidget* window, const gh::Message& message);

// The messages one user action raised, shown in one box once its cascade
// has ended: each distinct text in the order it first came, followed by
// " (×N)" when it came N > 1 times, one a line; below them the field the
// person edited ("Değiştirilen alan: KİŞİ SAYISI"), when there is one. An
// error box when one of them is a failure, else a range message's box.
struct ActionMessage {
  gh::MessageKind kind;
  QString text;
  QString details;
  int count = 1;
};
void ShowActionMessages(QWidget* window, const QString& field, const QList<ActionMessage>& messages);

// A notice of the window itself, shown like a range message, under the
// object name `name`.
void ShowNotice(QWidget* window, const QString& name, const QString& text);

// A failure of the window itself, shown like a sheet failure, under the
// object name `name`.
void ShowError(QWidget* window, const QString& text, const QString& name = QStringLiteral("ErrorBox"));

// Every box stays within its screen: its text wraps, and the box is moved
// inside the screen's available area.

}  // namespace gh::ui
