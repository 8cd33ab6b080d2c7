#include "platform/ui/menu_caption.h"

namespace qel::ui {

namespace {

bool word_start(const QString& s, int i) {
  return i == 0 || !s[i - 1].isLetterOrNumber();
}

// Where the access letter goes: the first word beginning with it, else its
// first occurrence; the letter's case counts before it is ignored.
int find_access(const QString& p, const QString& a) {
  for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
    int first = -1;
    for (int i = p.indexOf(a, 0, cs); i >= 0; i = p.indexOf(a, i + 1, cs)) {
      if (word_start(p, i)) return i;
      if (first < 0) first = i;
    }
    if (first >= 0) return first;
  }
  return -1;
}

}  // namespace

bool is_separator(const std::string& prompt) {
  return prompt == "\\-";
}

QString menu_caption(const std::string& prompt, const std::string& access) {
  QString p = QString::fromStdString(prompt);
  p.replace(QLatin1Char('&'), QStringLiteral("&&"));
  int marked = p.indexOf(QStringLiteral("\\<"));
  if (marked >= 0) return p.replace(marked, 2, QStringLiteral("&"));
  QString a = QString::fromStdString(access);
  if (a.isEmpty()) return p;
  int at = find_access(p, a);
  if (at >= 0) p.insert(at, QLatin1Char('&'));
  return p;
}

}  // namespace qel::ui
