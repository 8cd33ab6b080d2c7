#include "trade/documents/stock_lookups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data/files.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/text/scaled_round.h"
#include "platform/vars/var_store.h"

namespace qel::trade {
namespace {

std::string stock_picture(double v) {
  return amount_picture(v, "999,999,999.99");
}

std::string whole(double v) {
  return int_text(std::round(v));
}

constexpr const char* kVarNames[LookupTables::kVars] = {
    "glob_stan",  "glob_stan_dp", "glob_smin",  "glob_smax", "glob_cenas", "glob_cenar",
    "glob_cenab", "glob_cenaz",   "glob_cenah", "glob_cs",   "glob_cen",   "glob_odb"};

using T = LookupTables;

// An index whose key (STR(indeks, 8)) is its own: no other index has it.
bool whole_key(double ind) {
  return ind == std::trunc(ind) && std::fabs(ind) < 1e7;
}

// Book stock of the goods in the branches other than our own (std_param 26-27).
double other_branches(Context& cx, T& t, const std::string& kod_prod) {
  store::Session& s = *cx.session;
  // The area found once, not by its name on every row.
  store::WorkArea* wa = t.odz().area();
  if (!wa || (s.order_number(*wa) != 1 && !s.set_order(*wa, 1)) || !s.seek(*wa, Value(kod_prod)))
    return 0;
  const std::string param = var_text(cx, "std_param");
  const int own = param.size() >= 27 ? static_cast<int>(text::val(param.substr(25, 2))) : 0;
  double sum = 0;
  for (int b = 0; b <= 4; ++b)
    if (b != own) sum += t.odz().num(b);
  return sum;
}

std::string stock_text(Context& cx, T& t, const RecordFields& g) {
  if (g.txt(T::kZestaw).starts_with("Z")) {
    const std::string typ = g.txt(T::kTypZest);
    if (!(typ.starts_with("P") && var_flag(cx, "test_prd_stan"))) return " zestaw (" + typ + ")";
  }
  const double stan = t.mg().num(T::kStan), dp = t.mg().num(T::kStanDp);
  t.set(T::kGlobStan, Value(stan));
  t.set(T::kGlobStanDp, Value(dp));
  if (stan == dp) return stock_picture(stan);
  return "(" + text::alltrim(stock_picture(dp)) + ")/" + text::alltrim(stock_picture(stan));
}

std::string card_text(Context& cx, T& t, const RecordFields& g, const std::string& tp_co) {
  const RecordFields& mg = t.mg();
  if (tp_co == "L") return text::alltrim(mg.txt(T::kLokal));
  if (tp_co == "Z") return mg.txt(T::kTypZam);
  if (tp_co == "M") {
    const double lo = mg.num(T::kStanMin), hi = mg.num(T::kStanMax);
    if (lo == 0) return "";
    return hi != 0 ? whole(lo) + " / " + whole(hi) : whole(lo);
  }
  return stock_text(cx, t, g);
}

}  // namespace

std::string amount_picture(double v, std::string_view picture) {
  // One pass over the picture: it is asked for on every row of a grid.
  size_t point = std::string_view::npos;
  int slots = 0;
  bool plain = true;
  for (size_t i = 0; i < picture.size() && plain; ++i) {
    const char c = picture[i];
    if (c == '9') {
      if (point == std::string_view::npos) ++slots;
    } else if (c == '.') {
      plain = point == std::string_view::npos;  // a second point is no plain picture
      point = i;
    } else {
      plain = c == ',';
    }
  }
  const std::string_view head = picture.substr(0, point);
  const size_t dec = point == std::string_view::npos ? 0 : picture.size() - point - 1;
  uint64_t n = 0;
  if (!plain || slots == 0 || dec > 9 || !text::scaled_round(v, static_cast<int>(dec), n))
    return text::transform(Value(v), picture);
  uint64_t scale = 1;
  for (size_t i = 0; i < dec; ++i) scale *= 10;
  uint64_t whole = n / scale, frac = n % scale;
  char digits[24];  // the whole part, lowest digit first
  int len = 0;
  do {
    digits[len++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  bool sign = v < 0 && n != 0;
  if (len + (sign ? 1 : 0) > slots) return text::transform(Value(v), picture);  // asterisks
  std::string out(picture);
  int placed = 0;
  for (size_t i = head.size(); i-- > 0;) {
    char& c = out[i];
    if (c == ',')
      c = placed < len ? ',' : ' ';
    else if (placed < len)
      c = digits[placed++];
    else
      c = sign ? (sign = false, '-') : ' ';
  }
  for (size_t i = out.size(); dec > 0 && i-- > point + 1;) {
    out[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  return out;
}

RecordFields::RecordFields(store::Session& s, const std::string& alias,
                           std::initializer_list<const char*> names)
    : f_(s, alias, names), slots_(names.size()) {
  const store::WorkArea* wa = f_.area();
  if (!wa) return;
  // The fields lie in the record one after another, past the delete flag;
  // a table with null flags (a hidden field among them) is not kept, and a
  // text field lying elsewhere than counted keeps none.
  const store::Structure& fields = wa->table->fields();
  std::vector<size_t> offsets(fields.size());
  size_t at = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].nullable() || std::string_view("VQW").find(fields[i].type) != std::string_view::npos)
      return;
    size_t off = 0, len = 0;
    if (wa->table->text_slot(static_cast<int>(i), off, len) && off != at) return;
    offsets[i] = at;
    at += fields[i].len;
  }
  if (at != wa->table->record_length()) return;
  for (size_t k = 0; k < slots_.size(); ++k) {
    const int i = f_.at(k);
    if (i < 0 || static_cast<size_t>(i) >= fields.size()) continue;
    const store::FieldDef& d = fields[i];
    if (d.nullable() || std::string_view("CNFDLIYBT").find(d.type) == std::string_view::npos)
      continue;
    slots_[k].offset = offsets[i];
    slots_[k].len = static_cast<size_t>(d.len);
  }
}

const Value& RecordFields::val(size_t k) const {
  const store::WorkArea* wa = f_.area();
  Slot& s = slots_[k];
  if (s.len == 0 || !wa || wa->eof || wa->table->recno() == 0) return uncached_ = f_.val(k);
  const std::string_view raw = wa->table->raw();
  if (raw.size() < s.offset + s.len) return uncached_ = f_.val(k);
  const std::string_view bytes = raw.substr(s.offset, s.len);
  if (s.have && bytes == s.bytes) return s.value;
  s.value = f_.val(k);
  s.bytes.assign(bytes);
  s.have = true;
  return s.value;
}

const std::string& RecordFields::txt(size_t k) const {
  static const std::string none;
  const Value& v = val(k);
  return v.is_text() ? v.text() : none;
}

namespace {

// step_to_index over either kind of bound fields.
template <typename Fields>
bool step_to(store::Session& s, const Fields& f, size_t k, uint32_t from, double from_ind,
             double ind) {
  store::WorkArea* wa = f.area();
  if (!wa || from == 0 || ind == from_ind || !whole_key(ind) || !whole_key(from_ind) || wa->eof ||
      wa->table->recno() != from || s.order_number(*wa) != 1 || f.num(k) != from_ind)
    return false;
  if (!s.skip(1, wa->alias) || wa->eof || f.num(k) != ind) return false;
  wa->found = true;
  return true;
}

}  // namespace

bool seek_index(store::Session& s, const store::BoundFields& f, double ind) {
  store::WorkArea* wa = f.area();
  if (!wa || (s.order_number(*wa) != 1 && !s.set_order(*wa, 1))) return false;
  return s.seek(*wa, Value(text::str(ind, 8)));
}

bool step_to_index(store::Session& s, const store::BoundFields& f, size_t k, uint32_t from,
                   double from_ind, double ind) {
  return step_to(s, f, k, from, from_ind, ind);
}

LookupTables::LookupTables(Context& cx)
    : cx_(cx), vars_(std::vector<std::string>(std::begin(kVarNames), std::end(kVarNames))) {}

LookupTables& LookupTables::of(Context& cx) {
  LookupTables& t = cx.slot<LookupTables>();
  if (t.session_ != cx.session.get() || t.layout_ != cx.session->layout()) t.bind();
  return t;
}

void LookupTables::bind() {
  store::Session& s = *cx_.session;
  session_ = &s;
  layout_ = s.layout();
  const std::initializer_list<const char*> goods = {"indeks",   "kod_prod", "uzup",     "zestaw",
                                                    "typ_zest", "vat",      "status_1", "marza_2"};
  cn_.emplace(s, "CN", goods);
  cnz_.emplace(s, "CNZ", goods);
  mg_.emplace(s, "MG",
              std::initializer_list<const char*>{"indeks", "stan", "stan_dp", "lokal", "typ_zam",
                                                 "stan_min", "stan_max", "cenas", "cenar", "cenaz",
                                                 "stan_wz", "cenad"});
  odz_.emplace(s, "ODZ",
               std::initializer_list<const char*>{"odz_0_ks", "odz_1_ks", "odz_2_ks", "odz_3_ks",
                                                  "odz_4_ks"});
  dew_.emplace(
      s, "DEW",
      std::initializer_list<const char*>{"cenar", "cenah", "waluta", "waluta_h", "waluta_r"});
  card_at_ = 0;
}

LookupTables::GoodsRecord LookupTables::goods(double ind) {
  store::WorkArea* cn = cn_->area();
  if (cn && !cn->eof && cn_->num(kIndeks) == ind) return {&*cn_, true};
  const bool found = cnz_->open() && seek_index(*session_, "CNZ", ind);
  return {&*cnz_, found};
}

bool LookupTables::card(double ind) {
  store::Session& s = *session_;
  store::WorkArea* wa = mg_->area();
  if (!wa) return false;
  // The card read again (another station's change) is what a seek would find.
  if (card_at_ != 0 && ind == card_ind_ && !wa->eof && wa->table->recno() == card_at_ &&
      s.order_number(*wa) == 1 && wa->table->read(card_at_) && s.visible(*wa) &&
      mg_->num(kMgIndeks) == ind) {
    wa->found = true;
    return true;
  }
  // The grid asks for its rows in the index order.
  const bool found =
      step_to(s, *mg_, kMgIndeks, card_at_, card_ind_, ind) || seek_index(s, mg_->bound(), ind);
  card_at_ = found ? wa->table->recno() : 0;
  card_ind_ = ind;
  return found;
}

void LookupTables::card_found(double ind) {
  store::WorkArea* wa = mg_->area();
  const bool on = wa && !wa->eof && session_->order_number(*wa) == 1;
  card_at_ = on ? wa->table->recno() : 0;
  card_ind_ = ind;
}

std::string test_stan(Context& cx, double ind, const std::string& tp_co) {
  AreaGuard guard(cx);
  LookupTables& t = LookupTables::of(cx);
  const RecordFields& g = *t.goods(ind).fields;
  if (g.txt(T::kUzup).starts_with("U")) return tp_co == "K" ? "usługa" : "";
  t.set(T::kGlobStan, Value(0));
  t.set(T::kGlobStanDp, Value(0));
  std::string out;
  if (!t.card(ind)) {
    t.set(T::kGlobSmin, Value(0));
    t.set(T::kGlobSmax, Value(0));
    if (tp_co != "L" && tp_co != "M" && tp_co != "Z") out = "---.--";
  } else {
    out = card_text(cx, t, g, tp_co);
    const RecordFields& mg = t.mg();
    const double cenas = mg.num(T::kCenas);
    t.set(T::kGlobCenas, Value(cenas));
    t.set(T::kGlobCenar, Value(cenas));
    t.set(T::kGlobSmin, Value(mg.num(T::kStanMin)));
    t.set(T::kGlobSmax, Value(mg.num(T::kStanMax)));
  }
  if (tp_co == "K" && other_branches(cx, t, g.txt(T::kKodProd)) > 0) out += "*";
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
