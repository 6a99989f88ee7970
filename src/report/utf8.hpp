// The program's texts (cell texts, labels, items) are UTF-8; Qt's are UTF-16.
#pragma once

#include <QString>
#include <string_view>

namespace gh::report {

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace gh::report
