// `?` and LIST: one value as the console shows it.
#include "platform/text/format.h"

namespace qel::text {

std::string display(const Value& v) {
  switch (v.kind()) {
    case Kind::Null:
      return ".NULL.";
    case Kind::Text:
      return v.text();
    case Kind::Number:
      return number_text(v.number(), v.decimals());
    case Kind::Date:
      return dtoc(v.date());
    case Kind::DateTime:
      return ttoc(v.datetime());
    case Kind::Logical:
      return v.logical() ? ".T." : ".F.";
  }
  return {};
}

}  // namespace qel::text
