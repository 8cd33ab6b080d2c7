// Registration of the date and time functions and the small procedures.
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "shell/lib/dates.h"
#include "shell/lib/firm_header.h"
#include "shell/lib/register_lib.h"

namespace qel::shell::lib {
namespace {

using A = const Args&;
using DateText = std::string (*)(Date);

void add_date_text(Registry& r, const char* name, DateText fn) {
  r.add(name, [fn](Context&, A a) { return Value(fn(a.date(0))); });
}

void register_formats(Registry& r) {
  r.add("mies", [](Context&, A a) { return Value(mies(a.whole(0))); });
  add_date_text(r, "dzien", dzien);
  add_date_text(r, "dzien_de", dzien_de);
  add_date_text(r, "dto_", dto_);
  add_date_text(r, "dat8", dat8);
  add_date_text(r, "dat6", dat6);
  r.add("rto2", [](Context&, A a) { return Value(rto2(a.date(0))); });
  r.add("is_dat_ok",
        [](Context& cx, A a) { return Value(is_dat_ok(cx, a.datetime(0), a.logical(1))); });
  add_date_text(r, "datpl", datpl);
  add_date_text(r, "dtogr", dtogr);
  add_date_text(r, "datplk", datplk);
  add_date_text(r, "dat8pl", dat8pl);
  add_date_text(r, "dt6", dt6);
  add_date_text(r, "dat_kres", dat_kres);
  add_date_text(r, "usdat", usdat);
  add_date_text(r, "usdat2", usdat2);
  add_date_text(r, "sdat", sdat);
}

void register_times(Registry& r) {
  r.add("ctot1", [](Context&, A a) { return Value(ctot1(a.text(0))); });
  r.add("new_godz", [](Context&, A a) { return Value(new_godz(a.text(0), a.whole(1))); });
  r.add("dif_time", [](Context&, A a) { return Value(dif_time(a.datetime(0), a.datetime(1))); });
  r.add("test_first_c", [](Context&, A a) {
    return Value(test_first_c(a.datetime(0), a.datetime(1), a.datetime(2), a.date(3)));
  });
  r.add("datuspl", [](Context&, A a) { return Value(datuspl(a.text(0))); });
  r.add("firm_header", [](Context& cx, A) { return Value(firm_header(cx)); });
}

}  // namespace

void register_date_functions(Registry& r) {
  register_formats(r);
  register_times(r);
}

}  // namespace qel::shell::lib
