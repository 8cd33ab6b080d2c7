/*
 * Builds the tag 4 keys of orders and uses them to reach an order's lines and its header. The
 * header's key is the lines' key with the warehouse in front, so a change to one changes both.
 */
#include "trade/posting/order_identity.h"

#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::trade {

std::string order_lines_key(double num_ewid, Date data, const std::string& godzina) {
  return text::str(num_ewid, 6) + text::dtoc(data) + text::pad_right(godzina, 5);
}

std::string order_header_key(double mg, double num_ewid, Date data, const std::string& godzina) {
  return text::str(mg, 2) + order_lines_key(num_ewid, data, godzina);
}

std::vector<uint32_t> order_line_records(Context& cx, const std::string& lines, double ne, Date dt,
                                         const std::string& godz) {
  std::vector<uint32_t> out;
  store::Session& s = *cx.session;
  if (!is_open(s, lines)) return out;
  AreaGuard guard(cx);
  if (!seek_in(s, lines, 4, Value(order_lines_key(ne, dt, godz)))) return out;
  // The key carries the time padded with blanks, so trailing blanks are dropped on both sides
  // before comparing.
  const std::string time = text::rtrim(godz);
  // Tag 4 keeps an order's lines together, so the first with another number, date or time ends the
  // run.
  while (!s.eof(lines) && num(s, lines, "num_ewid") == ne && val(s, lines, "data").date() == dt &&
         text::rtrim(txt(s, lines, "godzina")) == time) {
    out.push_back(s.recno(lines));
    s.skip(1, lines);
  }
  return out;
}

bool seek_order_header(Context& cx, const std::string& headers, double mg, double ne, Date dt,
                       const std::string& godz) {
  store::Session& s = *cx.session;
  if (!is_open(s, headers)) return false;
  AreaGuard guard(cx);
  return seek_in(s, headers, 4, Value(order_header_key(mg, ne, dt, godz)));
}

}  // namespace qel::trade
