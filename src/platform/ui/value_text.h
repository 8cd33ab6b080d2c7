// How a grid shows a value when its column gives no format of its own:
// text as it stands, numbers with their decimals, dates as YYYY.MM.DD,
// date-times with seconds, logicals .T./.F., null as .NULL.
#pragma once
#include <QString>

#include "platform/core/value.h"

namespace qel::ui {

QString value_text(const Value& v);

}  // namespace qel::ui
