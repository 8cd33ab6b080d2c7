#include "kits/definition/kit_print.h"

#include "catalogue/picker/picker_work_cursor.h"
#include "data/tables/append.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/lib/resources.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::kits {
namespace {

namespace fs = std::filesystem;
using trade::num;
using trade::txt;

constexpr const char* kLayout = "def_zest.xml";
constexpr const char* kRows = "ZS_DRK";

fs::path layouts(const Context& cx) {
  return shell::lib::resource_folder(cx,
                                     {"qel_reports_dir", "reports", "kits", [](const fs::path& t) {
                                        std::error_code ec;
                                        return fs::exists(t / kLayout, ec);
                                      }});
}

// The goods' name and code, empty when it is not in the catalogue.
std::pair<std::string, std::string> goods_of(store::Session& s, double ind) {
  if (!trade::seek_index(s, "CNZ", ind)) return {};
  return {text::rtrim(txt(s, "CNZ", "nazwa")), text::rtrim(txt(s, "CNZ", "kod_prod"))};
}

// ZS's rows as printed, names looked up through the second handle of the
// catalogue so that CN stays where the window's lookups put it.
bool fill_rows(Context& cx, double kit, bool all) {
  store::Session& s = *cx.session;
  if (!catalogue::make_cursor(
          cx, kRows,
          catalogue::structure_of({"INDEKS,N,8", "NAZ_ZEST,C,50", "KOD_ZEST,C,20", "INDEKS_BIS,N,8",
                                   "NAZWA,C,50", "KOD_PROD,C,20", "JEDN_MIARY,C,4",
                                   "ILOSC,N,12,5"})))
    return false;
  store::WorkArea* zs = s.area("ZS");
  if (!zs || !s.set_order(*zs, 1)) return false;
  if (all)
    s.go_top("ZS");
  else if (!s.seek(*zs, Value(text::str(kit, 8))))
    return true;
  for (; !s.eof("ZS") && (all || num(s, "ZS", "indeks") == kit); s.skip(1, "ZS")) {
    const double k = num(s, "ZS", "indeks");
    const double c = num(s, "ZS", "indeks_bis");
    const auto [kn, kc] = goods_of(s, k);
    const auto [cn, cc] = goods_of(s, c);
    const std::string jm =
        trade::seek_index(s, "CNZ", c) ? text::rtrim(txt(s, "CNZ", "jedn_miary")) : "";
    s.select(kRows);
    data::app_bl(cx);
    if (!s.replace(kRows, {{"indeks", Value(k, 0)},
                           {"naz_zest", Value(kn)},
                           {"kod_zest", Value(kc)},
                           {"indeks_bis", Value(c, 0)},
                           {"nazwa", Value(cn)},
                           {"kod_prod", Value(cc)},
                           {"jedn_miary", Value(jm)},
                           {"ilosc", Value(num(s, "ZS", "ilosc"), 5)}}))
      return false;
  }
  return true;
}

}  // namespace

std::optional<report::Document> render_kit_definition(Context& cx, double kit, bool all) {
  if (!cx.session || !trade::is_open(*cx.session, "ZS")) return std::nullopt;
  store::Session& s = *cx.session;
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  trade::set_var(cx, "glob_indeks", Value(kit, 0));
  std::optional<report::Document> doc;
  {
    store::AreaGuard guard(s);
    shell::lib::RecordGuard keep(s, "ZS");
    const fs::path folder = layouts(cx);
    if (!folder.empty() && fill_rows(cx, kit, all)) {
      if (auto l = report::read_layout(folder / kLayout, cx.errors())) {
        s.go_top(kRows);
        report::AliasReportData rows(cx, {}, kRows);
        doc = report::render(*l, rows);
      }
    }
    catalogue::close_alias(cx, kRows);
  }
  fs::current_path(here, ec);
  return doc;
}

bool print_kit_definition(Context& cx, double kit, bool all) {
  if (!cx.session || !trade::is_open(*cx.session, "ZS")) return false;
  return trade::print_on_chosen(cx, [&] { return render_kit_definition(cx, kit, all); });
}

}  // namespace qel::kits
