#include "trade/posting/stock_card.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/blank.h"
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
using F = CardField;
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

// `mg`: MG's area as the card's values found it.
bool find_card(Context& cx, store::Session& s, const MgLine& l, store::WorkArea* mg) {
  if (mg && seek_index(s, *mg, l.ind)) {
    s.refresh_record(*mg);
    return true;
  }
  return post_append(cx, "MG",
                     {{"indeks", Value(l.ind, 0)},
                      {"cenas", Value(l.cs)},
                      {"cenaz", Value(l.cz)},
                      {"cenad", Value(l.cz)}});
}

// Field numbers of one alias's table, each asked for by its place in a
// fixed list of names, found once while the session's tables and the
// alias's area stay as they are; -1: no such field.
template <size_t N>
class KnownFields {
 public:
  explicit KnownFields(const std::array<const char*, N>& names) : names_(names) {
    at_.fill(kUnfound);
  }
  int of(store::Session& s, std::string_view a_name, size_t k) {
    bind(s, a_name);
    return at(s, k);
  }
  // of() in two steps, for a caller asking for several of one alias.
  void bind(store::Session& s, std::string_view a_name) {
    if (layout_ != s.layout() || alias_ != a_name) {
      const int a = s.area_of(a_name);
      if (layout_ != s.layout() || area_ != a) at_.fill(kUnfound);
      layout_ = s.layout();
      alias_.assign(a_name);
      area_ = a;
    }
  }
  int at(store::Session& s, size_t k) {
    if (at_[k] == kUnfound) found(s, k);
    return at_[k];
  }
  int area() const { return area_; }
  const char* name(size_t k) const { return names_[k]; }
  // Field k of `wa`'s current record (its table's field of()) as num()
  // reads it, a number field straight from the record's bytes.
  double number(const store::WorkArea& wa, size_t k) const {
    if (const store::FieldSlot* f = slot_[k]; f && wa.table.get() == table_[k]) {
      const auto& t = static_cast<const store::DbfTable&>(*wa.table);
      const std::string_view rec = t.raw();
      if (rec.size() >= t.record_length()) return store::record_number(*f, rec.data());
    }
    return wa.table->get(at_[k]).number();
  }

 private:
  static constexpr int kUnfound = -2;
  [[gnu::noinline]] void found(store::Session& s, size_t k) {
    store::WorkArea* wa = area_ > 0 ? s.area(area_) : nullptr;
    at_[k] = wa && wa->table ? wa->table->field_index(names_[k]) : -1;
    const auto* t = wa ? dynamic_cast<const store::DbfTable*>(wa->table.get()) : nullptr;
    const bool bytes = t && at_[k] >= 0 && store::reads_as_number(t->slot(at_[k]));
    slot_[k] = bytes ? &t->slot(at_[k]) : nullptr;
    table_[k] = t;
  }
  std::array<const char*, N> names_;
  uint64_t layout_ = 0;
  std::string alias_;  // the area an alias names stays while the layout does
  int area_ = 0;
  std::array<int, N> at_;
  std::array<const store::FieldSlot*, N> slot_{};
  std::array<const store::Table*, N> table_{};
};

// A card's fields besides its numbers (a receipt's dates and place).
enum CardExtra : size_t { kDataD, kLastDost, kPlace, kLastFakt };
constexpr std::array<const char*, 4> kCardExtras = {"data_d", "last_dost", "lokal", "last_fakt"};

// Their numbers in MG; -1: found by name at the write.
KnownFields<4>& card_fields(store::Session& s) {
  static thread_local KnownFields<4> known(kCardExtras);
  known.bind(s, "MG");
  return known;
}

// The fields of the line the card is posted from (its source alias).
enum SourceField : size_t { kCenaz1, kLokal, kCenaz, kCenaz2 };
constexpr std::array<const char*, 4> kSourceFields = {"cenaz1", "lokal", "cenaz", "cenaz_2"};
KnownFields<4>& source_fields() {
  static thread_local KnownFields<4> known(kSourceFields);
  return known;
}

// One of them read as num() and txt() read it, its number found once.
Value source_value(store::Session& s, std::string_view src, SourceField f) {
  KnownFields<4>& known = source_fields();
  const int i = known.of(s, src, f);
  store::WorkArea* wa = i >= 0 ? s.area(known.area()) : nullptr;
  if (!wa || wa->eof || wa->table->recno() == 0) return val(s, src, known.name(f));
  return wa->table->get(i);
}
double source_number(store::Session& s, std::string_view src, SourceField f) {
  KnownFields<4>& known = source_fields();
  const int i = known.of(s, src, f);
  store::WorkArea* wa = i >= 0 ? s.area(known.area()) : nullptr;
  if (!wa || wa->eof || wa->table->recno() == 0) return val(s, src, known.name(f)).number();
  return known.number(*wa, f);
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
  // other fields of the card, written with its numbers in one replace
  std::vector<std::pair<CardExtra, Value>>& extra;
  bool service() const { return g.service || l.kr == "U"; }
  bool kor_dp() const {
    return occurs(l.rdz, var_text(cx, "lista_kor_dp", "RW.|MM-|MM.|DW.|GW.|PZK|PWK"));
  }
  double avg(double fallback) {
    return card_average(card[F::stan], card[F::stan_wz], card[F::cenaz], fallback);
  }
  double avg2(double fallback) {
    return card_average(card[F::stan], card[F::stan_wz_2], card[F::cenaz_bis], fallback);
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
  const double q = p.l.szt, c = p.l.cz, c2 = source_number(p.s, p.src, kCenaz1);
  Card& k = p.card;
  if (!p.service()) {
    k.add(F::stan, q);
    k.add(F::stan_wz, c * q);
    k.add(F::stan_ws, p.l.cs * q);
    if (p.l.rdz != "PZK" && p.l.rdz != "PWK") k.add(F::stan_dp, q);
  }
  k.add_all({F::prm, F::prr}, q);
  k.add_all({F::prm_wz, F::prr_wz}, c * q);
  k.add_all({F::prm_ws, F::prr_ws}, p.l.cs * q);
  k.add_all({F::stan_wz_2, F::prm_wz_2, F::prr_wz_2}, c2 * q);
  k.set(F::cenad, p.l.cz);
  k.change(F::zmm, [q](double z) { return std::max(z - q, 0.0); });
  auto& extra = p.extra;
  extra.emplace_back(kDataD, Value(p.l.day.empty() ? p.cx.clock().today() : p.l.day));
  const Value* last = card_vars().get(p.cx, kMmData);
  extra.emplace_back(kLastDost, last ? *last : p.cx.vars->get("mm_data"));
  Value lokal = source_value(p.s, p.src, kLokal);
  const std::string& place = lokal.text();
  if (!text::all_spaces(place)) {
    Value first(place.substr(0, 10));
    extra.emplace_back(kPlace, std::move(lokal));
    extra.emplace_back(kLastFakt, std::move(first));
  }
  hand_back(p.cx, kCenZak, c);
  hand_back(p.cx, kCenZak2, c2);
}

void transfer(Posting& p) {
  const double q = p.l.szt;
  double c, c2;
  if (q > 0) {
    c = p.avg(p.l.cz);
    c2 = p.avg2(source_number(p.s, p.src, kCenaz1));
    if (is_open(p.s, p.src))
      post_replace(p.cx, p.src, {{"cenaz", Value(c)}, {"cenaz_2", Value(c2)}});
  } else {
    c = source_number(p.s, p.src, kCenaz);
    c2 = source_number(p.s, p.src, kCenaz2);
  }
  Card& k = p.card;
  if (!p.service() && (!p.kor_dp() || p.l.kr.starts_with("K"))) k.add(F::stan_dp, -q);
  if (!p.service()) {
    k.add(F::stan, -q);
    k.add(F::stan_wz, -c * q);
    k.add(F::stan_ws, -p.l.cs * q);
    if (q < 0) k.add(F::stan_dp, -q);
  }
  k.add_all({F::prm, F::prr}, -q);
  k.add_all({F::prm_wz, F::prr_wz}, -c * q);
  k.add_all({F::prm_ws, F::prr_ws}, -p.l.cs * q);
  k.add_all({F::stan_wz_2, F::prm_wz_2, F::prr_wz_2}, -c2 * q);
  hand_back(p.cx, kCenZak, c);
  hand_back(p.cx, kCenZak2, c2);
}

void issue(Posting& p) {
  const double q = p.l.szt;
  double c = p.avg(p.l.cz);
  const double c2 = p.avg2(source_number(p.s, p.src, kCenaz1));
  if (p.l.kr.ends_with("1") && p.l.cz != 0) c = p.l.cz;
  c = p.caller_cost(c);
  hand_back(p.cx, kCenZak2, c2);
  Card& k = p.card;
  const bool kr_kr = p.l.kr.starts_with("K") || p.l.kr.starts_with("R");
  if (!p.service() && (!p.kor_dp() || kr_kr)) k.add(F::stan_dp, -q);
  if (!p.service()) {
    k.add(F::stan_wz, -c * q);
    k.add(F::stan_ws, -p.l.cs * q);
    k.add(F::stan, -q);
  }
  k.add_all({F::rom, F::ror}, q);
  k.add_all({F::rom_wz, F::ror_wz}, c * q);
  k.add_all({F::rom_ws, F::ror_ws}, p.l.cs * q);
  k.add(F::stan_wz_2, -c2 * q);
  k.add_all({F::rom_wz_2, F::ror_wz_2}, c2 * q);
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
    k.add(F::stan_wz, -c * q);
    k.add(F::stan_ws, -p.l.cs * q);
    k.add(F::stan, -q);
    if (p.l.kr.starts_with("K")) k.add(F::stan_dp, -q);
  }
  k.add_all({F::spm, F::spr}, q);
  k.add_all({F::spm_wz, F::spr_wz}, c * q);
  k.add_all({F::spm_ws, F::spr_ws}, p.l.cs * q);
  k.add_all({F::spm_wr, F::spr_wr}, p.l.cr * q);
  k.add(F::stan_wz_2, -c2 * q);
  k.add_all({F::spm_wz_2, F::spr_wz_2}, c2 * q);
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
  // Sought in the area the fields were bound in: CNZ stays open there.
  const store::BoundFields& f = fields.f;
  if (!f.area() || !seek_index(s, *f.area(), ind)) return g;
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
  static thread_local std::vector<std::pair<CardExtra, Value>> extra;
  extra.clear();
  Posting p{cx, s, line, goods, Card(s), source_alias(line.kr), extra};
  if (!find_card(cx, s, line, p.card.work_area())) return false;
  hand_back(cx, kOldCenaz, p.card.peek(F::cenaz));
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
    // Each other field's number asked for once: all known, or all by name.
    std::array<int, kCardExtras.size()> at{};
    bool known = p.extra.size() <= at.size();
    KnownFields<4>& extras = card_fields(s);
    for (size_t k = 0; known && k < p.extra.size(); ++k)
      known = (at[k] = extras.at(s, p.extra[k].first)) >= 0;
    if (known) {
      for (size_t k = 0; k < p.extra.size(); ++k)
        numbered.emplace_back(at[k], std::move(p.extra[k].second));
      return post_replace_at(cx, "MG", numbered, p.card.work_area());
    }
  }
  Fields all = p.card.fields();
  std::vector<int> at = p.card.numbers();
  KnownFields<4>& extras = card_fields(s);
  for (const auto& [f, v] : p.extra) {
    all.emplace_back(kCardExtras[f], v);
    at.push_back(extras.at(s, f));
  }
  return post_replace(cx, "MG", all, at);
}

}  // namespace qel::trade
