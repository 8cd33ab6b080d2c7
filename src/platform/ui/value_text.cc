#include "platform/ui/value_text.h"

namespace qel::ui {

namespace {

QString date_text(Date d) {
  if (d.empty()) return QStringLiteral("    .  .  ");
  return QString::asprintf("%04d.%02d.%02d", d.year(), d.month(), d.day());
}

QString number_text(const Value& v) {
  double n = v.number();
  if (v.decimals() >= 0) return QString::number(n, 'f', v.decimals());
  return QString::number(n, 'g', 15);
}

}  // namespace

QString value_text(const Value& v) {
  switch (v.kind()) {
    case Kind::Null:
      return QStringLiteral(".NULL.");
    case Kind::Text:
      return QString::fromStdString(v.text());
    case Kind::Number:
      return number_text(v);
    case Kind::Date:
      return date_text(v.date());
    case Kind::DateTime: {
      DateTime t = v.datetime();
      if (t.empty()) return date_text(Date()) + QStringLiteral("   :  :  ");
      return date_text(t.date()) +
             QString::asprintf(" %02d:%02d:%02d", t.hour(), t.minute(), t.second());
    }
    case Kind::Logical:
      return v.logical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
  }
  return {};
}

}  // namespace qel::ui
