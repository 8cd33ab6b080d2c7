// Registration of the text, key, number and code-page functions.
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "shell/lib/letters.h"
#include "shell/lib/producer_code.h"
#include "shell/lib/register_lib.h"
#include "shell/lib/text.h"

namespace qel::shell::lib {
namespace {

using A = const Args&;

// cnv_nip is registered by the data layer, whose tags call it (data/library/cnv_nip.h).
void register_keys(Registry& r) {
  r.add("if", [](Context&, std::vector<Value>& v) {
    return v.size() < 3 ? Value() : if_(v[0], v[1], v[2]);
  });
  r.add("only_asc", [](Context&, A a) { return Value(only_asc(a.text(0), a.text(1, "N"))); });
  r.add("del_space", [](Context&, A a) { return Value(del_space(a.text(0))); });
  r.add("del_znak", [](Context&, A a) { return Value(del_znak(a.text(0), a.text(1))); });
  r.add("cnv_prod", [](Context& cx, A a) { return Value(cnv_prod(cx, a.text(0), a.text(1))); });
  r.add("trans_9", [](Context&, A a) { return Value(trans_9(a.text(0))); });
  r.add("fk_dop", [](Context&, A a) { return Value(fk_dop(a.text(0))); });
  r.add("vals", [](Context&, A a) { return Value(vals(a.text(0))); });
  r.add("val_coma",
        [](Context&, A a) { return Value(val_coma(a.number(0), a.whole(1, 10), a.whole(2, 0))); });
  r.add("no_krop", [](Context&, A a) { return Value(no_krop(a.text(0))); });
}

void register_unused(Registry& r) {
  r.add("only_dig", [](Context&, A a) { return Value(only_dig(a.text(0))); });
  r.add("check_letters", [](Context&, A a) { return Value(check_letters(a.text(0))); });
  r.add("test_dos", [](Context&, A a) { return Value(test_dos(a.text(0))); });
  r.add("del_ch13", [](Context&, A a) { return Value(del_ch13(a.text(0))); });
  r.add("rep_znak", [](Context&, A a) { return Value(rep_znak(a.text(0), a.text(1), a.text(2))); });
  r.add("fill_space", [](Context&, A a) { return Value(fill_space(a.text(0))); });
  r.add("add_zero", [](Context&, A a) { return Value(add_zero(a.text(0))); });
  r.add("to_tel", [](Context&, A a) { return Value(to_tel(a.text(0))); });
  r.add("kw_krop",
        [](Context&, A a) { return Value(kw_krop(a.number(0), a.whole(1, 10), a.whole(2, 0))); });
  r.add("round_spec", [](Context&, A a) { return Value(round_spec(a.number(0), a.whole(1))); });
  r.add("por_kod", [](Context&, A a) { return Value(por_kod(a.text(0), a.text(1), a.whole(2))); });
  r.add("ko_yop", [](Context&, A a) { return Value(ko_yop(a.text(0))); });
  r.add("chartobin", [](Context&, A a) { return Value(char_to_bin(a.text(0)), 0); });
}

void register_letters(Registry& r) {
  r.add("cnv_pl",
        [](Context& cx, A a) { return Value(cnv_pl(cx, a.text(0), a.text(1), a.text(2))); });
  r.add("up_pl", [](Context&, A a) { return Value(up_pl(a.text(0))); });
  r.add("only_pl", [](Context&, A a) { return Value(only_pl(a.text(0))); });
  r.add("utf8encode", [](Context&, A a) { return Value(utf8encode(a.text(0))); });
  r.add("s_xml", [](Context&, A a) { return Value(s_xml(a.text(0))); });
}

}  // namespace

void register_text_functions(Registry& r) {
  register_keys(r);
  register_unused(r);
  register_letters(r);
}

}  // namespace qel::shell::lib
