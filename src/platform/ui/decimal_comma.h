// Number boxes where the clerk types a decimal comma: it becomes the point
// as it is typed, and the value reads either.
#pragma once

class QLineEdit;

namespace qel::ui {

// A typed comma is the decimal point.
void comma_is_point(QLineEdit* e);

// The box's number, a comma read as the point; 0 when it is none.
double typed_number(const QLineEdit* e);

}  // namespace qel::ui
