#include "trade/documents/stock_lookups.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "data/files.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"

namespace qel::trade {
namespace {

std::string stock_picture(double v) {
  return text::transform(Value(v), "999,999,999.99");
}

std::string whole(double v) {
  return int_text(std::round(v));
}

// Book stock of the goods in the branches other than our own (std_param 26-27).
double other_branches(Context& cx, const std::string& kod_prod) {
  store::Session& s = *cx.session;
  if (!is_open(s, "ODZ") || !seek_in(s, "ODZ", 1, Value(kod_prod))) return 0;
  const std::string param = var_text(cx, "std_param");
  const int own = param.size() >= 27 ? static_cast<int>(text::val(param.substr(25, 2))) : 0;
  double sum = 0;
  for (int b = 0; b <= 4; ++b)
    if (b != own) sum += num(s, "ODZ", "odz_" + std::to_string(b) + "_ks");
  return sum;
}

std::string stock_text(Context& cx, store::Session& s) {
  const std::string typ = txt(s, "CNZ", "typ_zest");
  const bool kit = txt(s, "CNZ", "zestaw").starts_with("Z");
  if (kit && !(typ.starts_with("P") && var_flag(cx, "test_prd_stan")))
    return " zestaw (" + typ + ")";
  const double stan = num(s, "MG", "stan"), dp = num(s, "MG", "stan_dp");
  set_var(cx, "glob_stan", Value(stan));
  set_var(cx, "glob_stan_dp", Value(dp));
  if (stan == dp) return stock_picture(stan);
  return "(" + text::alltrim(stock_picture(dp)) + ")/" + text::alltrim(stock_picture(stan));
}

std::string card_text(Context& cx, store::Session& s, const std::string& tp_co) {
  if (tp_co == "L") return text::alltrim(txt(s, "MG", "lokal"));
  if (tp_co == "Z") return txt(s, "MG", "typ_zam");
  if (tp_co == "M") {
    const double lo = num(s, "MG", "stan_min"), hi = num(s, "MG", "stan_max");
    if (lo == 0) return "";
    return hi != 0 ? whole(lo) + " / " + whole(hi) : whole(lo);
  }
  return stock_text(cx, s);
}

}  // namespace

std::string test_stan(Context& cx, double ind, const std::string& tp_co) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  seek_index(s, "CNZ", ind);
  const std::string kod_prod = txt(s, "CNZ", "kod_prod");
  if (txt(s, "CNZ", "uzup").starts_with("U")) return tp_co == "K" ? "usługa" : "";
  set_var(cx, "glob_stan", Value(0));
  set_var(cx, "glob_stan_dp", Value(0));
  std::string out;
  if (!seek_index(s, "MG", ind)) {
    set_var(cx, "glob_smin", Value(0));
    set_var(cx, "glob_smax", Value(0));
    if (tp_co != "L" && tp_co != "M" && tp_co != "Z") out = "---.--";
  } else {
    out = card_text(cx, s, tp_co);
    set_var(cx, "glob_cenas", Value(num(s, "MG", "cenas")));
    set_var(cx, "glob_cenar", Value(num(s, "MG", "cenas")));
    set_var(cx, "glob_smin", Value(num(s, "MG", "stan_min")));
    set_var(cx, "glob_smax", Value(num(s, "MG", "stan_max")));
  }
  if (tp_co == "K" && other_branches(cx, kod_prod) > 0) out += "*";
  return out;
}

std::string rej_tow(Context& cx, double ind, const std::string& tp) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (!is_open(s, "CN")) return "";
  const bool on_record = !s.eof("CN");
  const uint32_t back = s.recno("CN");
  std::string out;
  if (seek_index(s, "CN", ind)) {
    if (tp == "N") out = txt(s, "CN", "nazwa");
    if (tp == "JM") out = txt(s, "CN", "jedn_miary");
    if (tp == "KP") out = txt(s, "CN", "kod_prod");
  }
  if (on_record) s.go(back, "CN");
  return out;
}

std::string pok_ind(Context& cx, double ind, const std::string& co) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  seek_index(s, "CN", ind);
  if (co == "N") return txt(s, "CN", "nazwa");
  if (co == "O") return txt(s, "CN", "kod_prod");
  if (co == "JM") return txt(s, "CN", "jedn_miary");
  return "???";
}

std::string rej_zam(Context& cx, const std::string& kto, const std::string& tp, double ne, Date dt,
                    const std::string& gd) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  const char* alias = kto == "O" ? "ZMA_O" : "ZMA_D";
  const std::string key =
      text::str(var_num(cx, "mag_akt", 1), 2) + text::str(ne, 6) + text::dtoc(dt) + gd;
  if (!seek_in(s, alias, 4, Value(key))) return "";
  if (tp == "Z") return txt(s, alias, "zam_ktr");
  if (tp != "N") return "";
  char rok[8];
  std::snprintf(rok, sizeof rok, "%02d", static_cast<int>(num(s, alias, "rok")) % 100);
  return text::str(num(s, alias, "zamowienie"), 5) + "/" + rok + "/" + txt(s, alias, "opis");
}

std::string stn_rozl(Context& cx) {
  store::Session& s = *cx.session;
  const std::string kind = txt(s, "REJ", "rodzaj");
  const std::string key = text::str(var_num(cx, "mag_akt", 1), 2) +
                          text::str(num(s, "REJ", "num_ewid"), 6) +
                          text::dtoc(val(s, "REJ", "data").date());
  double rest = 0;
  if (kind == "FV" || kind == "FR" || kind == "NV" || kind == "NR") {
    if (seek_in(s, "FAKT", 4, Value(key)))
      rest = num(s, "FAKT", "wartosc") -
             (num(s, "FAKT", "zaplacono") + num(s, "FAKT", "doplata") + num(s, "FAKT", "zal_kwt"));
  } else if (kind == "PZ") {
    if (seek_in(s, "DOST", 4, Value(key)))
      rest =
          num(s, "DOST", "wartosc_z") - (num(s, "DOST", "zaplacono") + num(s, "DOST", "doplata"));
  }
  s.select("REJ");
  rest = r2(rest);
  return rest != 0 ? text::number_text(rest, 2) : "";
}

std::string note_file(const std::string& tp, double kd) {
  char code[32] = "0";
  const long long k = static_cast<long long>(kd);
  if (k < 10000)
    std::snprintf(code, sizeof code, "%04lld", k);
  else if (k < 100000)
    std::snprintf(code, sizeof code, "%05lld", k);
  else if (k < 1000000)
    std::snprintf(code, sizeof code, "%06lld", k);
  return "notes\\" + tp + "_" + code + ".TXT";
}

std::string fun_not(Context& cx, const std::string& tp, double kd) {
  std::ifstream in(data::data_file(cx, note_file(tp, kd)), std::ios::binary);
  if (!in) return "";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return text::to_utf8(bytes.str(), text::CodePage::Win1250);
}

}  // namespace qel::trade
