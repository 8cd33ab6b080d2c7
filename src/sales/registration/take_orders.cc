/*
 * Turns a customer's open order positions (kind ZM, table ZMP_O) or issue positions (kind WZ,
 * table WYP) into lines of the station's FAK. The open rows are first copied to the cursor ROBZ,
 * on which pok_zam runs; what it leaves in glob_rej, new_cen and the subkonto of the ROBZ rows
 * decides whether, at which prices and which positions are taken. The chosen ones are then read
 * again from the source table, priced, cut to the stock at hand and appended, with the reservation
 * and free stock changed as the lines are made. The customer and price level come from the
 * dialog's fields, so these must be filled before the call.
 */
#include "sales/registration/take_orders.h"

#include <algorithm>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "sales/registration/scoped_vars.h"
#include "sales/station/fields.h"
#include "sales/station/header.h"
#include "sales/station/lines.h"
#include "sales/station/pricing.h"
#include "shell/lib/dates.h"
#include "shell/lib/not_built.h"
#include "trade/documents/prices.h"
#include "trade/posting/kit_rows.h"
#include "trade/posting/sales_line.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::Fields;
using trade::num;
using trade::txt;

namespace {

std::string two(int n) {
  return text::pad_left(std::to_string(n), 2, '0');
}

// Scans the whole table, so its order does not matter, and keeps the rate with the latest date not
// after the day. Of two rows with the same date the first scanned wins. The result is 0 when
// TAB_KUR is not open or has no row that early.
double latest_rate(Context& cx, const std::string& wl, Date day) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "TAB_KUR")) return 0;
  trade::AreaGuard g(cx);
  double rate = 0;
  Date best;
  s.scan(*s.area("TAB_KUR"), [&] {
    const Date d = trade::val(s, "TAB_KUR", "data").date();
    if (text::alltrim(txt(s, "TAB_KUR", "waluta")) == wl && d <= day && (best.empty() || d > best))
      best = d, rate = num(s, "TAB_KUR", "kurs_sr");
    return true;
  });
  return rate;
}

}  // namespace

void pole_zam(Context& cx, const std::string& kind) {
  if (kind != "ZM" && kind != "WZ") return;
  store::Session& s = *cx.session;
  const char* table = kind == "ZM" ? "ZMP_O" : "WYP";
  if (!trade::is_open(s, table) || !trade::is_open(s, "FAK")) return;
  fset(cx, "pole_notref", Value("X"));
  const double ktr = fnum(cx, "pole_ktr");
  trade::AreaGuard guard(cx);
  std::vector<uint32_t> open;
  int count = 0;
  // The key is the customer number in six places and a blank status, "   123 " for 123. The walk
  // therefore ends at the first row of another customer or with a status filled in.
  if (trade::seek_in(s, table, 2, Value(text::str(ktr, 6) + " "))) {
    for (; !s.eof(table); s.skip(1, table)) {
      if (num(s, table, "kontrahent") != ktr || !text::alltrim(txt(s, table, "status")).empty())
        break;
      trade::RecordLock lock(s, table);
      // The row's own record number travels with its copy into ROBZ; it is the way back from a
      // chosen copy to the source position.
      s.replace(table, {{"rekord", Value(static_cast<double>(s.recno(table)), 0)}});
      if (num(s, table, "ilosc") > num(s, table, "realizacja")) {
        ++count;
        open.push_back(s.recno(table));
      }
    }
  }
  if (count == 0) {
    cx.dialogs->tell("Ten kontrahent nie ma zarejestrowanych żadnych niezrealizowanych zamówień...",
                     "Nic z tego....", 3);
    return;
  }
  fun_zap_mag(cx, 1);
  store::WorkArea* src = s.area(table);
  const store::Structure fields = src->table->fields();
  if (s.area_of("ROBZ")) s.close(s.area_of("ROBZ"));
  s.select(0);
  if (!s.create_cursor("ROBZ", fields)) return;
  for (uint32_t rec : open) {
    s.go(rec, table);
    s.append_blank("ROBZ");
    Fields f;
    for (const store::FieldDef& fd : fields) f.emplace_back(fd.name, trade::val(s, table, fd.name));
    s.replace("ROBZ", f);
  }
  // Order 0 is set after the three tags are built, so ROBZ starts in the order its rows were
  // appended.
  store::WorkArea* robz = s.area("ROBZ");
  s.index_on(*robz, "z1", "STR(indeks,8)");
  s.index_on(*robz, "z2", "STR(num_ewid,6)");
  s.index_on(*robz, "z3", "DTOS(data)");
  s.set_order(*robz, 0);
  // Both names get their starting values here and go back to their former state when the method
  // ends. With glob_rej at 0 nothing is taken unless pok_zam sets it to -1.
  ScopedVars shared(cx, {{"new_cen", Value("T")}, {"glob_rej", Value(0)}});
  shell::lib::run_or_tell(cx, "pok_zam", {Value(kind), Value(ktr, 0)});
  const bool current_prices = trade::var_text(cx, "new_cen") == "T";
  if (!current_prices) fset(cx, "pole_rab", Value(0));
  // One day serves both the price and the currency rate: with flag 39 it is the day before the
  // document's date, 14 March for a document of 15 March.
  const Date day = std_flag(cx, 39) ? fdate(cx, "pole_data").plus_days(-1) : today(cx);
  if (trade::var_num(cx, "glob_rej") == -1) {
    std::vector<uint32_t> chosen;
    for (bool more = s.go_top("ROBZ"); more && !s.eof("ROBZ"); more = s.skip(1, "ROBZ"))
      if (num(s, "ROBZ", "subkonto") != 0)
        chosen.push_back(static_cast<uint32_t>(num(s, "ROBZ", "rekord")));
    const double pricing = trade::var_text(cx, "std_censp") == "O" ? ktr : fnum(cx, "pole_nbc");
    const std::string level = price_type(ftxt(cx, "pole_typc"));
    for (uint32_t rec : chosen) {
      if (!s.go(rec, table)) continue;
      const double ind = num(s, table, "indeks");
      const double open_qty = num(s, table, "ilosc") - num(s, table, "realizacja");
      const double held = num(s, table, "rezerwacja");
      const double price = num(s, table, "cenar");
      std::string wl = kind == "ZM" ? text::alltrim(txt(s, table, "waluta_r")) : "";
      if (wl.empty()) wl = "PLN";
      Fields line;
      if (!trade::seek_index(s, "CN", ind)) continue;
      const std::string uzup = txt(s, "CN", "uzup");
      const bool service = text::left(uzup, 1) == "U";
      const std::string kit = text::alltrim(txt(s, "CN", "zestaw"));
      const std::string kit_type = text::alltrim(txt(s, "CN", "typ_zest"));
      // A product with no stock row gets one holding just its index, so the later seeks in MG find
      // it with zero stock.
      if (!trade::seek_index(s, "MG", ind)) {
        s.append_blank("MG");
        s.replace("MG", {{"indeks", Value(ind, 0)}});
      }
      // A service gets a stock so large that the open quantity alone limits it. A kit of type P or
      // K takes both figures from ask_stan_zest, the variables being zeroed first so that the last
      // kit's values cannot linger. A kit of another type stays at 0 and is passed over below.
      double stan = 0, stan_dp = 0, cost = 0;
      if (service) {
        stan = stan_dp = 99999999;
      } else if (kit == "Z") {
        if (kit_type == "P" || kit_type == "K") {
          cx.vars->set("sstk", Value(0));
          cx.vars->set("sstp", Value(0));
          trade::ask_stan_zest(cx, ind);
          stan = trade::var_num(cx, "sstk");
          stan_dp = trade::var_num(cx, "sstp");
        }
      } else {
        trade::seek_index(s, "MG", ind);
        stan = num(s, "MG", "stan");
        stan_dp = num(s, "MG", "stan_dp");
        cost = stan != 0 ? text::round_half(num(s, "MG", "stan_wz") / stan, 2)
                         : std::max(num(s, "MG", "cenaz"), num(s, "MG", "cenad"));
      }
      trade::set_var(cx, "glob_odb", Value(pricing, 0));
      trade::seek_index(s, "CN", ind);
      const double list = text::val(trade::test_cena(cx, ind, "D", day));
      double net = 0, cur = 0;
      // A position without a price takes the current one even when the order's prices were asked
      // for.
      if (price == 0 || current_prices) {
        trade::seek_index(s, "CN", ind);
        net = cur = text::val(trade::test_cena(cx, ind, level, day));
      } else {
        cur = price;
        net = price;
        // cur keeps the amount in the order's currency for cenat, while net becomes its value in
        // PLN for cenar: 10.50 at a rate of 4.32 gives 45.36.
        if (wl != "PLN") {
          net = text::round_half(cur * latest_rate(cx, wl, day), 2);
          fset(cx, "pole_off", Value("X"));
        }
      }
      // The position's own reservation counts as available on top of the free stock. With 10 open,
      // stock 8, free 3 and 2 reserved, 5 are taken. A result of 0 or less leaves the position and
      // its reservation as they were.
      const double take = std::min({open_qty, stan, stan_dp + held});
      if (take <= 0) continue;
      s.go(rec, table);
      {
        // The row is read again under its lock, so the reservation is lowered from its present
        // value, and never below 0.
        trade::RecordLock lock(s, table);
        s.refresh_record(table);
        s.replace(table,
                  {{"rezerwacja", Value(std::max(num(s, table, "rezerwacja") - take, 0.0), 3)}});
      }
      // Free stock is drawn for the part the reservation does not cover: taking 5 with 2 reserved
      // draws 3, and the cost returned replaces the average worked out above. When the reservation
      // covers everything, that average stands.
      if (take > held && !service) cost = trade::zdejm_stan_dp(cx, ind, take - held);
      s.go(rec, table);
      // The order of the first twelve entries matters: the contract fields at places 9 to 11 are
      // cut out by position for the kit's components. rek_part and src_zam tie the line to its
      // source position.
      line = {{"indeks", Value(ind, 0)},
              {"ilosc", Value(take, 3)},
              {"cenar", Value(net, 4)},
              {"cenas", Value(list, 4)},
              {"cenaz", Value(cost, 4)},
              {"cenat", Value(cur, 4)},
              {"waluta", Value(wl)},
              {"rek_part", Value(static_cast<double>(rec), 0)},
              {"src_zam", Value(kind)},
              {"kontr_kat", trade::val(s, table, "kontr_kat")},
              {"kontr_dt", trade::val(s, table, "kontr_dt")},
              {"kontr_nr", trade::val(s, table, "kontr_nr")},
              {"status", Value(kit == "Z" ? kit_type : std::string())},
              {"line_dr", Value("T")}};
      // The discount in percent against the list price: list 50 and net 40 give 20. A list price
      // of 0 is left out, as it would be the divisor.
      if (list != 0 && net < list)
        line.emplace_back("rabat_dod", Value((list - net) / list * 100, 3));
      if (kind == "ZM" && !std_flag(cx, 31))
        line.emplace_back("koment", trade::val(s, table, "komentarz"));
      {
        // The source header: the position's identity in tag 4 of ZMA_O or WYD.
        const char* head = kind == "ZM" ? "ZMA_O" : "WYD";
        // The parts must keep the widths and sequence of the tag's expression. When no header
        // matches, the line is still added, without its document fields.
        const std::string key = text::str(trade::var_num(cx, "mag_akt", 1), 2) +
                                text::str(num(s, table, "num_ewid"), 6) +
                                text::dtoc(trade::val(s, table, "data").date()) +
                                txt(s, table, "godzina");
        const Date pos_day = trade::val(s, table, "data").date();
        if (trade::is_open(s, head) && trade::seek_in(s, head, 4, Value(key))) {
          const std::string doc =
              trade::int_text(num(s, head, kind == "ZM" ? "zamowienie" : "wydanie")) + "/" +
              two(static_cast<int>(num(s, head, "rok"))) + "-" + shell::lib::sdat(pos_day);
          line.emplace_back("dokument", Value(doc));
          line.emplace_back("wg_zam",
                            Value(kind == "ZM" ? text::alltrim(txt(s, head, "zam_ktr")) : doc));
          line.emplace_back("wg_zam_d", trade::val(s, head, "data"));
        }
      }
      trade::seek_index(s, "CN", ind);
      for (const char* n : {"nazwa", "kod_prod", "kod_dostaw", "jedn_miary", "pkwiu"})
        line.emplace_back(n, Value(text::rtrim(txt(s, "CN", n))));
      // With ch_oo ticked, -2 goes in place of the product card's rate.
      line.emplace_back("vat", Value(fbox(cx, "ch_oo") ? -2.0 : num(s, "CN", "vat"), 0));
      if (trade::seek_index(s, "MG", ind)) {
        line.emplace_back("lokal", Value(text::rtrim(txt(s, "MG", "lokal"))));
        line.emplace_back("lokal_rez", Value(text::rtrim(txt(s, "MG", "lokal_rez"))));
      }
      const Fields contract(line.begin() + 9, line.begin() + 12);
      s.append_blank("FAK");
      s.replace("FAK", line);
      // A K kit is followed by its components, unpriced and with status E, since the kit's own
      // line carries the price. Taking 3 kits with 2 of a component each writes 6 and lowers that
      // component's free stock by 6. Their rek_part is 0, so they point to no order position.
      if (kit == "Z" && kit_type == "K") {
        const auto rows = trade::kit_rows(s, ind);
        for (size_t i = 0; i < rows.size(); ++i) {
          const double q = take * rows[i].qty;
          if (trade::seek_index(s, "MG", rows[i].ind)) {
            trade::RecordLock lock(s, "MG");
            s.replace("MG", {{"stan_dp", Value(num(s, "MG", "stan_dp") - q, 3)}});
          }
          Fields c = {{"indeks", Value(rows[i].ind, 0)},
                      {"ilosc", Value(q, 3)},
                      {"cenar", Value(0)},
                      {"cenas", Value(0)},
                      {"status", Value("E")},
                      {"rek_part", Value(0)}};
          c.insert(c.end(), contract.begin(), contract.end());
          if (trade::seek_index(s, "CN", rows[i].ind))
            for (const char* n :
                 {"nazwa", "nazwa_brd", "kod_prod", "kod_dostaw", "jedn_miary", "pkwiu"})
              c.emplace_back(n, Value(text::rtrim(txt(s, "CN", n))));
          // Among the components the last alone gets this mark; the kit's own line has one
          // already.
          if (i + 1 == rows.size()) c.emplace_back("line_dr", Value("T"));
          s.append_blank("FAK");
          s.replace("FAK", c);
        }
      }
    }
  }
  // These closing steps run also when nothing was chosen; the lines are refreshed last, after all
  // appends to FAK.
  edit_state(cx).print = true;
  if (s.area_of("ROBZ")) s.close(s.area_of("ROBZ"));
  fset(cx, "pole_zestaw", Value(0));
  fset(cx, "pole_lok", Value(""));
  refresh_lines(cx);
}

}  // namespace qel::sales
