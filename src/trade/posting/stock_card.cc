#include "trade/posting/stock_card.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vars/bound_vars.h"
#include "platform/vars/var_store.h"
#include "trade/posting/card_values.h"
#include "trade/posting/posting_journal.h"

namespace qel::trade {
namespace {

enum class Group { None, Receipt, Transfer, Issue, Sale };

constexpr std::string_view kReceipt = "PZ.|PZK|PW.|PWK|MM+|PK.|PKK";
constexpr std::string_view kTransfer = "MM.|MM-|MM!";
constexpr std::string_view kIssue = "RW.|RWK|GW.|GWK|DW.|DWK|KM.|KMK|WD.|WDK";
constexpr std::string_view kSale = "FV|FR";

bool occurs(std::string_view what, std::string_view list) {
  return !what.empty() && list.find(what) != std::string_view::npos;
}

Group group_of(std::string_view rdz) {
  if (occurs(rdz, kReceipt)) return Group::Receipt;
  if (occurs(rdz, kTransfer)) return Group::Transfer;
  if (occurs(rdz, kIssue)) return Group::Issue;
  if (occurs(rdz, kSale)) return Group::Sale;
  return Group::None;
}

using Card = CardValues;
using Goods = CardGoods;

// The variables a card's posting hands back (and the caller's cost it
// reads), each found by name once while no variable comes or goes: a
// document sets them for every line.
enum CardVar : size_t { kCenZak, kCenZak2, kOldCenaz, kMmData };
vars::BoundVars& card_vars() {
  static thread_local vars::BoundVars v({"cen_zak", "cen_zak2", "old_cenaz", "mm_data"});
  return v;
}
void hand_back(Context& cx, CardVar v, double x) { card_vars().set(cx, v, Value(x)); }

// CNZ is opened for reading only: the mark is cleared through CN, whose
// record pointer the main window's grid keeps.
void clear_dud_mark(Context& cx, store::Session& s, double ind) {
  if (!is_open(s, "CN")) return;
  const uint32_t back = s.recno("CN");
  if (seek_index(s, "CN", ind)) {
    RecordLock lock(s, "CN");
    if (lock.held()) post_replace(cx, "CN", {{"status_1", Value("")}});
  }
  s.go(back, "CN");
  s.refresh_record("CNZ");
}

bool find_card(Context& cx, store::Session& s, const MgLine& l) {
  if (seek_index(s, "MG", l.ind)) {
    s.refresh_record("MG");
    return true;
  }
  return post_append(cx, "MG",
                     {{"indeks", Value(l.ind, 0)},
                      {"cenas", Value(l.cs)},
                      {"cenaz", Value(l.cz)},
                      {"cenad", Value(l.cz)}});
}

// Field numbers of one alias's table found once while the session's tables
// and the alias's area stay as they are; -1: no such field.
struct KnownFields {
  uint64_t layout = 0;
  std::string alias;  // the area an alias names stays while the layout does
  int area = 0;
  std::vector<std::pair<std::string, int>> at;
  int of(store::Session& s, std::string_view a_name, std::string_view name) {
    if (layout != s.layout() || alias != a_name) {
      const int a = s.area_of(a_name);
      if (layout != s.layout() || area != a) at.clear();
      layout = s.layout();
      alias.assign(a_name);
      area = a;
    }
    for (const auto& [n, i] : at)
      if (n == name) return i;
    store::WorkArea* wa = area > 0 ? s.area(area) : nullptr;
    const int i = wa && wa->table ? wa->table->field_index(name) : -1;
    if (at.size() < 16) at.emplace_back(std::string(name), i);
    return i;
  }
};

// The number of a card's field besides its numbers (a receipt's dates and
// place); -1: found by name at the write.
int card_field(store::Session& s, const std::string& name) {
  static thread_local KnownFields known;
  return known.of(s, "MG", name);
}

// A field of the line the card is posted from (its source alias), read as
// num() and txt() read it, its number found once.
Value source_value(store::Session& s, std::string_view src, std::string_view name) {
  static thread_local KnownFields known;
  const int i = known.of(s, src, name);
  store::WorkArea* wa = i >= 0 ? s.area(known.area) : nullptr;
  if (!wa || wa->eof || wa->table->recno() == 0) return val(s, src, name);
  return wa->table->get(i);
}

std::string_view source_alias(const std::string& kr) {
  if (kr.starts_with("K")) return "ROB";
  if (kr.starts_with("R")) return "DOK_R";
  return "DOK";
}

struct Posting {
  Context& cx;
  store::Session& s;
  const MgLine& l;
  Goods g;
  Card card;
  std::string_view src;
  Fields& extra;  // other fields of the card, written with its numbers in one replace
  bool service() const { return g.service || l.kr == "U"; }
  bool kor_dp() const {
    return occurs(l.rdz, var_text(cx, "lista_kor_dp", "RW.|MM-|MM.|DW.|GW.|PZK|PWK"));
  }
  double avg(double fallback) {
    return card_average(card["stan"], card["stan_wz"], card["cenaz"], fallback);
  }
  double avg2(double fallback) {
    return card_average(card["stan"], card["stan_wz_2"], card["cenaz_bis"], fallback);
  }
  // The caller's cen_zak wins when it is above 0; else it takes c.
  double caller_cost(double c) {
    const double given = card_vars().num(cx, kCenZak);
    if (given <= 0) {
      hand_back(cx, kCenZak, c);
      return c;
    }
    return given;
  }
};

void receipt(Posting& p) {
  const double q = p.l.szt, c = p.l.cz, c2 = source_value(p.s, p.src, "cenaz1").number();
  Card& k = p.card;
  if (!p.service()) {
    k.add("stan", q);
    k.add("stan_wz", c * q);
    k.add("stan_ws", p.l.cs * q);
    if (p.l.rdz != "PZK" && p.l.rdz != "PWK") k.add("stan_dp", q);
  }
  k.add_all({"prm", "prr"}, q);
  k.add_all({"prm_wz", "prr_wz"}, c * q);
  k.add_all({"prm_ws", "prr_ws"}, p.l.cs * q);
  k.add_all({"stan_wz_2", "prm_wz_2", "prr_wz_2"}, c2 * q);
  k.set("cenad", p.l.cz);
  k.change("zmm", [q](double z) { return std::max(z - q, 0.0); });
  Fields& extra = p.extra;
  extra.emplace_back("data_d", Value(p.l.day.empty() ? p.cx.clock().today() : p.l.day));
  const Value* last = card_vars().get(p.cx, kMmData);
  extra.emplace_back("last_dost", last ? *last : p.cx.vars->get("mm_data"));
  const Value lokal = source_value(p.s, p.src, "lokal");
  const std::string& place = lokal.text();
  if (place.find_first_not_of(' ') != std::string::npos) {
    extra.emplace_back("lokal", lokal);
    extra.emplace_back("last_fakt", Value(place.substr(0, 10)));
  }
  hand_back(p.cx, kCenZak, c);
  hand_back(p.cx, kCenZak2, c2);
}

void transfer(Posting& p) {
  const double q = p.l.szt;
  double c, c2;
  if (q > 0) {
    c = p.avg(p.l.cz);
    c2 = p.avg2(source_value(p.s, p.src, "cenaz1").number());
    if (is_open(p.s, p.src))
      post_replace(p.cx, p.src, {{"cenaz", Value(c)}, {"cenaz_2", Value(c2)}});
  } else {
    c = source_value(p.s, p.src, "cenaz").number();
    c2 = source_value(p.s, p.src, "cenaz_2").number();
  }
  Card& k = p.card;
  if (!p.service() && (!p.kor_dp() || p.l.kr.starts_with("K"))) k.add("stan_dp", -q);
  if (!p.service()) {
    k.add("stan", -q);
    k.add("stan_wz", -c * q);
    k.add("stan_ws", -p.l.cs * q);
    if (q < 0) k.add("stan_dp", -q);
  }
  k.add_all({"prm", "prr"}, -q);
  k.add_all({"prm_wz", "prr_wz"}, -c * q);
  k.add_all({"prm_ws", "prr_ws"}, -p.l.cs * q);
  k.add_all({"stan_wz_2", "prm_wz_2", "prr_wz_2"}, -c2 * q);
  hand_back(p.cx, kCenZak, c);
  hand_back(p.cx, kCenZak2, c2);
}

void issue(Posting& p) {
  const double q = p.l.szt;
  double c = p.avg(p.l.cz);
  const double c2 = p.avg2(source_value(p.s, p.src, "cenaz1").number());
  if (p.l.kr.ends_with("1") && p.l.cz != 0) c = p.l.cz;
  c = p.caller_cost(c);
  hand_back(p.cx, kCenZak2, c2);
  Card& k = p.card;
  const bool kr_kr = p.l.kr.starts_with("K") || p.l.kr.starts_with("R");
  if (!p.service() && (!p.kor_dp() || kr_kr)) k.add("stan_dp", -q);
  if (!p.service()) {
    k.add("stan_wz", -c * q);
    k.add("stan_ws", -p.l.cs * q);
    k.add("stan", -q);
  }
  k.add_all({"rom", "ror"}, q);
  k.add_all({"rom_wz", "ror_wz"}, c * q);
  k.add_all({"rom_ws", "ror_ws"}, p.l.cs * q);
  k.add("stan_wz_2", -c2 * q);
  k.add_all({"rom_wz_2", "ror_wz_2"}, c2 * q);
}

void sale(Posting& p) {
  const double q = p.l.szt;
  double c = 0, c2 = 0;
  if (p.l.kr != "U" && p.l.kr != "K") {
    c = p.avg(p.l.cz);
    c2 = p.avg2(0);
  }
  if (p.l.kr.ends_with("1") && p.l.cz != 0) c = p.l.cz;
  c = p.caller_cost(c);
  hand_back(p.cx, kCenZak2, c2);
  Card& k = p.card;
  if (!p.service() && !p.g.kit_kd) {
    k.add("stan_wz", -c * q);
    k.add("stan_ws", -p.l.cs * q);
    k.add("stan", -q);
    if (p.l.kr.starts_with("K")) k.add("stan_dp", -q);
  }
  k.add_all({"spm", "spr"}, q);
  k.add_all({"spm_wz", "spr_wz"}, c * q);
  k.add_all({"spm_ws", "spr_ws"}, p.l.cs * q);
  k.add_all({"spm_wr", "spr_wr"}, p.l.cr * q);
  k.add("stan_wz_2", -c2 * q);
  k.add_all({"spm_wz_2", "spr_wz_2"}, c2 * q);
}

}  // namespace

double card_average(double stan, double stan_wz, double cenaz, double fallback) {
  if (stan != 0) return r4(std::fabs(stan_wz / stan));
  return cenaz != 0 ? cenaz : fallback;
}

CardGoodsFields::CardGoodsFields(store::Session& s)
    : f(s, "CNZ", {"uzup", "typ_zest", "zestaw", "status_1"}) {}

CardGoods card_goods(store::Session& s, double ind, const CardGoodsFields& fields) {
  CardGoods g;
  if (!seek_index(s, "CNZ", ind)) return g;
  const store::BoundFields& f = fields.f;
  std::string room, tz_room;  // tz's own: it is looked at beside another field
  g.service = f.text_view(0, room).starts_with("U");
  const std::string_view tz = f.text_view(1, tz_room);
  g.kit_kd = f.text_view(2, room).starts_with("Z") && (tz.starts_with("K") || tz.starts_with("D"));
  g.dud = f.text_view(3, room).starts_with("B");
  return g;
}

CardGoods card_goods(store::Session& s, double ind) {
  return card_goods(s, ind, CardGoodsFields(s));
}

bool upd_mg(Context& cx, const MgLine& line) {
  AreaGuard guard(cx);
  PostingLock lock(cx);
  if (!lock.held()) return false;
  if (!is_open(*cx.session, "MG")) return true;
  return upd_mg(cx, line, card_goods(*cx.session, line.ind));
}

bool upd_mg(Context& cx, const MgLine& line, const CardGoods& goods) {
  AreaGuard guard(cx);
  PostingLock lock(cx);
  store::Session& s = *cx.session;
  if (!lock.held()) return false;
  if (!is_open(s, "MG")) return true;
  if (line.rdz == "PZ." && goods.dud) clear_dud_mark(cx, s, line.ind);
  // The other fields' list kept for its room from card to card.
  static thread_local Fields extra;
  extra.clear();
  Posting p{cx, s, line, goods, Card(s), source_alias(line.kr), extra};
  if (!find_card(cx, s, line)) return false;
  hand_back(cx, kOldCenaz, p.card.peek("cenaz"));
  switch (group_of(line.rdz)) {
    case Group::Receipt:
      receipt(p);
      break;
    case Group::Transfer:
      transfer(p);
      break;
    case Group::Issue:
      issue(p);
      break;
    case Group::Sale:
      sale(p);
      break;
    case Group::None:
      hand_back(cx, kCenZak, line.cz);
      break;
  }
  close_card(p.card, 4, true);
  // By the fields' numbers where each is known (the card's numbers and
  // the receipt's other fields).
  static thread_local std::vector<std::pair<int, Value>> numbered;
  if (p.card.numbered(numbered)) {
    bool known = true;
    for (const auto& [name, v] : p.extra) {
      const int i = card_field(s, name);
      known = known && i >= 0;
      numbered.emplace_back(i, v);
    }
    if (known) return post_replace_at(cx, "MG", numbered);
  }
  Fields all = p.card.fields();
  std::vector<int> at = p.card.numbers();
  all.insert(all.end(), p.extra.begin(), p.extra.end());
  for (const auto& [name, v] : p.extra) at.push_back(card_field(s, name));
  return post_replace(cx, "MG", all, at);
}

}  // namespace qel::trade
