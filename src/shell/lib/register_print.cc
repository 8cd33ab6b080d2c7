// Registration of what printouts use: amounts in words, the fiscal control
// sum, barcodes and the technology card, the VAT footer.
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "shell/lib/barcode_picture.h"
#include "shell/lib/barcodes.h"
#include "shell/lib/fiscal_sum.h"
#include "shell/lib/register_lib.h"
#include "shell/lib/tech_card.h"
#include "shell/lib/vat_footer.h"
#include "shell/lib/win_text.h"
#include "shell/lib/words.h"

namespace qel::shell::lib {
namespace {

using A = const Args&;

void register_words(Registry& r) {
  r.add("slownie", [](Context& cx, A a) {
    const std::string short_ = a.text(2);
    return Value(slownie(cx, a.number(0), a.text(1, "ZL "),
                         a.has(2) ? std::optional<std::string_view>(short_) : std::nullopt));
  });
  r.add("slowo", [](Context&, A a) { return Value(slowo(a.whole(0)).text); });
  r.add("wortlich", [](Context&, A a) { return Value(wortlich(a.number(0))); });
  r.add("cnv_fisk", [](Context&, A a) { return Value(cnv_fisk(a.text(0))); });
  r.add("numxor", [](Context&, A a) {
    return Value(static_cast<double>(
                     numxor(static_cast<int64_t>(a.number(0)), static_cast<int64_t>(a.number(1)))),
                 0);
  });
  r.add("btoh", [](Context&, A a) { return Value(btoh(static_cast<int64_t>(a.number(0, -1)))); });
}

void register_barcodes(Registry& r) {
  r.add("k_sum", [](Context&, A a) { return Value(k_sum(a.text(0))); });
  r.add("gen_ean8", [](Context& cx, A a) { return Value(gen_ean8(cx, a.text(0))); });
  r.add("gen_ean13", [](Context& cx, A a) { return Value(gen_ean13(cx, a.text(0))); });
  r.add("check_ean", [](Context&, A a) { return Value(check_ean(a.text(0))); });
  // The picture's bytes as a text of those codes, as the language holds binary data.
  r.add("draw_ean", [](Context&, A a) {
    return Value(from_win_bytes(draw_ean(a.text(0), a.whole(1, 1), a.number(2, 1), a.logical(3))));
  });
  r.add("def_k_tch", [](Context& cx, A a) {
    def_k_tch(cx, a.number(0), a.number(1), a.text(2, "YES"));
    return Value(true);
  });
  r.add("fill_stopka", [](Context& cx, A) {
    fill_stopka(cx);
    return Value(true);
  });
}

}  // namespace

void register_print_functions(Registry& r) {
  register_words(r);
  register_barcodes(r);
}

}  // namespace qel::shell::lib
