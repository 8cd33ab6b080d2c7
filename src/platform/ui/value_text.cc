/*
 * Converts values to text in two ways: value_text gives a display form for each kind, while
 * box_text and box_value translate to and from what an edit box holds. show_value joins those two,
 * reading the box's text back to decide whether it must be overwritten.
 */
#include "platform/ui/value_text.h"

#include <QLineEdit>
#include <cmath>

#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::ui {

namespace {

QString date_text(Date d) {
  // The blanks and dots fill the same ten characters as a real date, so a time part lines up after
  // either.
  if (d.empty()) return QStringLiteral("    .  .  ");
  return QString::asprintf("%04d.%02d.%02d", d.year(), d.month(), d.day());
}

QString number_text(const Value& v) {
  double n = v.number();
  if (v.decimals() >= 0) return QString::number(n, 'f', v.decimals());
  // Without a set number of decimals, 15 significant digits hide binary noise: 0.1 + 0.2 gives
  // 0.3.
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

QString box_text(const Value& v) {
  if (v.is_number()) {
    const double n = v.number();
    if (n == std::floor(n) && std::fabs(n) < 1e15)
      return QString::fromStdString(text::alltrim(text::str(n, 20, 0)));
    std::string t = text::alltrim(text::str(n, 24, 4));
    while (!t.empty() && t.back() == '0') t.pop_back();
    // 2.5000 is 2.5 by now, but a whole number of 1e15 or more has lost all its decimals and still
    // ends in the point.
    if (!t.empty() && t.back() == '.') t.pop_back();
    return QString::fromStdString(t);
  }
  if (v.is_date()) return v.date().empty() ? QString() : date_text(v.date());
  if (v.is_text()) return QString::fromStdString(v.text());
  return {};
}

Value box_value(const Value& model, const QString& t) {
  if (model.is_number()) {
    QString n = t.trimmed();
    n.replace(',', '.');
    return Value(text::val(n.toStdString()));
  }
  if (model.is_date()) {
    const QStringList p = t.trimmed().split('.');
    // The year needs four characters, while month and day may be short: 2024.3.5 is read, 24.03.05
    // gives the empty date.
    if (p.size() == 3 && p[0].size() == 4)
      if (auto d = Date::from_ymd(p[0].toInt(), p[1].toInt(), p[2].toInt())) return Value(*d);
    return Value(Date());
  }
  return Value(t.toStdString());
}

void show_value(QLineEdit* e, const Value& v) {
  const QString t = box_text(v);
  // Even with equal text, setText would move the cursor and drop the undo history.
  if (e->text() == t) return;
  // The clerk's text stays while the box has the focus; once left, it shows the value.
  if (e->hasFocus() && box_value(v, e->text()) == v) return;
  e->setText(t);
  // A box not being typed in shows its text from the start: a value padded
  // to its field's width would otherwise scroll its first letters out.
  if (!e->hasFocus()) e->setCursorPosition(0);
}

}  // namespace qel::ui
