// The program's UTF-8 text as Qt's text, for captions, messages and names
// of controls.
#pragma once
#include <QString>
#include <string_view>

namespace qel::ui {

inline QString q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace qel::ui
