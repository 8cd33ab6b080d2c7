// How a grid shows a value when its column gives no format of its own:
// text as it stands, numbers with their decimals, dates as YYYY.MM.DD,
// date-times with seconds, logicals .T./.F., null as .NULL.
//
// And how a form's box stands for a value of its model: the box shows the
// value while nobody types (box_text), what was typed is read as a value of
// the model's kind (box_value), and a box whose text already reads as the
// model's value keeps it while it has the focus (show_value), so "15." or
// "15.00" typed stays as typed while the model holds 15.
#pragma once
#include <QString>

#include "platform/core/value.h"

class QLineEdit;

namespace qel::ui {

QString value_text(const Value& v);

// Numbers without trailing zeros, dates YYYY.MM.DD (blank when empty), text as it stands.
QString box_text(const Value& v);
// `text` as a value of the kind of `model`: a comma reads as the point, a
// date is YYYY.MM.DD; a part of a date reads as the empty date.
Value box_value(const Value& model, const QString& text);
// Writes `v` into the box unless the box has the focus and its text reads
// as `v` already.
void show_value(QLineEdit* e, const Value& v);

}  // namespace qel::ui
