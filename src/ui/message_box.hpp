// The modal message boxes of the sheet: the error box and the two range
// messages.
#pragma once

#include <QString>

#include "sheet/sheet.hpp"

class QWidget;

namespace gh::ui {

// Shows the message modally over `window` and returns once OK is pressed.
// Failures: error icon, program title as caption, single OK. Range messages:
// no icon, program title as caption, single OK, centred on the screen.
void ShowSheetMessage(QWidget* window, MessageKind kind, const QString& text);

}  // namespace gh::ui
