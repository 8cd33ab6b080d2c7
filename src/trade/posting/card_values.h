// The numbers of the current record of an alias (a stock card), changed in
// memory and written back in one replace, so that a posting writes each
// card once.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/dbf_table.h"
#include "platform/store/field_codec.h"
#include "trade/trade_env.h"

namespace qel::trade {

// The fields of a stock card its postings work on, known by their place
// here instead of by name (the rest are asked for by name).
enum class CardField : uint16_t {
  cenad, cenaz, cenaz_bis,
  prm, prm_ws, prm_wz, prm_wz_2, prr, prr_ws, prr_wz, prr_wz_2,
  rom, rom_ws, rom_wz, rom_wz_2, ror, ror_ws, ror_wz, ror_wz_2, roznice_m, roznice_r,
  spm, spm_wr, spm_ws, spm_wz, spm_wz_2, spr, spr_wr, spr_ws, spr_wz, spr_wz_2,
  stan, stan_dp, stan_ws, stan_wz, stan_wz_2, zmm,
};
inline constexpr const char* kCardFieldNames[] = {
    "cenad", "cenaz", "cenaz_bis",
    "prm", "prm_ws", "prm_wz", "prm_wz_2", "prr", "prr_ws", "prr_wz", "prr_wz_2",
    "rom", "rom_ws", "rom_wz", "rom_wz_2", "ror", "ror_ws", "ror_wz", "ror_wz_2", "roznice_m",
    "roznice_r",
    "spm", "spm_wr", "spm_ws", "spm_wz", "spm_wz_2", "spr", "spr_wr", "spr_ws", "spr_wz",
    "spr_wz_2",
    "stan", "stan_dp", "stan_ws", "stan_wz", "stan_wz_2", "zmm"};
inline constexpr size_t kCardFields = std::size(kCardFieldNames);
static_assert(static_cast<size_t>(CardField::zmm) + 1 == kCardFields);

class CardValues {
 public:
  explicit CardValues(store::Session& s, std::string alias = "MG")
      : s_(s), alias_(std::move(alias)), ns_(names()) {}
  ~CardValues() {
    // Only this card's names cleared: the list stays as long as the names,
    // ready for the next card.
    for (const Slot& k : v_) slot_of_[k.name] = -1;
    v_.clear();
    order_.clear();
    spare().push_back(std::move(room_));
  }
  CardValues(const CardValues&) = delete;
  CardValues& operator=(const CardValues&) = delete;
  double operator[](std::string_view f) { return slot(f).v; }
  // The same without taking the field among those written.
  double peek(std::string_view f) {
    const uint16_t n = name_of(f);
    if (Slot* k = find(n)) return k->v;
    return read(n).v;
  }
  void set(std::string_view f, double x) {
    const uint16_t n = name_of(f);
    if (Slot* k = find(n))
      k->v = x;
    else
      put(Slot{n, number(n), x});
  }
  void add(std::string_view f, double x) { slot(f).v += x; }
  // set(f, fn((*this)[f])) with the name looked up once.
  template <class Fn>
  void change(std::string_view f, Fn fn) {
    Slot& k = slot(f);
    k.v = fn(k.v);
  }
  void add_all(std::initializer_list<const char*> fs, double x) {
    for (const char* f : fs) add(f, x);
  }
  // The same by a card field's place: no name compared.
  double operator[](CardField f) { return slot(id(f)).v; }
  double peek(CardField f) {
    const uint16_t n = id(f);
    if (Slot* k = find(n)) return k->v;
    return read(n).v;
  }
  void set(CardField f, double x) {
    const uint16_t n = id(f);
    if (Slot* k = find(n))
      k->v = x;
    else
      put(Slot{n, number(n), x});
  }
  void add(CardField f, double x) { slot(id(f)).v += x; }
  template <class Fn>
  void change(CardField f, Fn fn) {
    Slot& k = slot(id(f));
    k.v = fn(k.v);
  }
  void add_all(std::initializer_list<CardField> fs, double x) {
    for (CardField f : fs) add(f, x);
  }
  // By name.
  Fields fields() const {
    Fields out;
    out.reserve(v_.size());
    for (uint16_t i : order()) out.emplace_back(ns_.e[v_[i].name].name, Value(v_[i].v));
    return out;
  }
  // The field numbers of fields(), in its order (-1: not known, to be found
  // by its name).
  std::vector<int> numbers() const {
    std::vector<int> out;
    out.reserve(v_.size());
    for (uint16_t i : order()) out.push_back(v_[i].at >= 0 ? v_[i].at : -1);
    return out;
  }
  // The fields of fields() by their numbers into `out` (its room kept);
  // false when one has none (then by name).
  bool numbered(std::vector<std::pair<int, Value>>& out) const {
    out.resize(v_.size());
    size_t k = 0;
    for (uint16_t i : order()) {
      if (v_[i].at < 0) return false;
      out[k].first = v_[i].at;
      out[k++].second.set_number(v_[i].v);  // into the value there, its room kept
    }
    return true;
  }
  bool write() { return s_.replace(alias_, fields()); }
  // The alias's area (nullptr: not open), found once per card.
  store::WorkArea* work_area() { return area(); }

 private:
  static constexpr int kUnknown = -2;
  struct Slot {
    uint16_t name;  // in names()
    int at;         // the field's number in the table, -1 when it has none
    double v;
  };
  // Every name a card's posting has asked for in this thread, with the
  // field's number in the table and area it was last found in. A posting
  // asks for the same thirty names in the same order card after card: the
  // order is kept too (seq), and each name asked for is first compared
  // with the one expected there.
  struct Name {
    std::string name;
    uint32_t rank = 0;  // its place in name order among all the names
    uint64_t layout = 0;
    int area = 0;
    int at = kUnknown;
    const store::FieldSlot* slot = nullptr;  // a number field's, read from its bytes
  };
  // The name asked for is the one expected: compared in words, without a
  // call, for the short names of a card.
  static bool same_name(const std::string& a, std::string_view b) {
    const size_t n = b.size();
    if (a.size() != n) return false;
    const char *p = a.data(), *q = b.data();
    if (n >= 8 && n <= 16) {
      uint64_t x, y, u, v;
      std::memcpy(&x, p, 8), std::memcpy(&y, q, 8);
      std::memcpy(&u, p + n - 8, 8), std::memcpy(&v, q + n - 8, 8);
      return x == y && u == v;
    }
    if (n >= 4 && n < 8) {
      uint32_t x, y, u, v;
      std::memcpy(&x, p, 4), std::memcpy(&y, q, 4);
      std::memcpy(&u, p + n - 4, 4), std::memcpy(&v, q + n - 4, 4);
      return x == y && u == v;
    }
    if (n < 4) {
      for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
      return true;
    }
    return std::string_view(a) == b;
  }
  struct Names {
    std::vector<Name> e;
    std::vector<uint16_t> seq;  // the names in the order the last card asked for them
    // The last card's slots by name, and the names of its slots as they
    // were put: a card putting the same ones takes that order as it is.
    std::vector<uint16_t> put_names, by_name;
    // The area of the alias last asked for, while the session's tables stay.
    const store::Session* session = nullptr;
    uint64_t layout = 0;
    std::string alias;
    int area = 0;
    const store::Table* table = nullptr;
    const store::DbfTable* dbf = nullptr;  // table, when it is one
  };
  // The card fields first, each at its place in CardField: a name asked
  // for finds the same entry either way.
  static Names& names() {
    static thread_local Names n = [] {
      Names made;
      for (const char* f : kCardFieldNames) made.e.push_back(Name{f});
      rank_all(made);
      return made;
    }();
    return n;
  }
  // Ranks in name order, made again for all: a new name is rare.
  static void rank_all(Names& ns) {
    std::vector<uint16_t> all(ns.e.size());
    for (size_t k = 0; k < all.size(); ++k) all[k] = static_cast<uint16_t>(k);
    std::sort(all.begin(), all.end(),
              [&](uint16_t a, uint16_t b) { return ns.e[a].name < ns.e[b].name; });
    for (size_t k = 0; k < all.size(); ++k) ns.e[all[k]].rank = static_cast<uint32_t>(k);
  }
  static uint16_t id(CardField f) { return static_cast<uint16_t>(f); }
  static constexpr size_t kSeq = 256;

  uint16_t name_of(std::string_view f) {
    Names& ns = ns_;
    if (pos_ < ns.seq.size()) {
      const uint16_t n = ns.seq[pos_];
      if (same_name(ns.e[n].name, f)) {
        ++pos_;
        return n;
      }
    }
    return name_sought(f);
  }
  // A name not the one expected: sought among all (made when new).
  [[gnu::noinline]] uint16_t name_sought(std::string_view f) {
    Names& ns = ns_;
    uint16_t n = 0;
    while (n < ns.e.size() && ns.e[n].name != f) ++n;
    if (n == ns.e.size()) {
      ns.e.push_back(Name{std::string(f)});
      rank_all(ns);
    }
    // The order asked for from here on is this card's.
    if (pos_ < kSeq) {
      ns.seq.resize(pos_);
      ns.seq.push_back(n);
      ++pos_;
    }
    return n;
  }
  Slot* find(uint16_t n) {
    if (n < slot_of_.size() && slot_of_[n] >= 0) return &v_[static_cast<size_t>(slot_of_[n])];
    return nullptr;
  }
  Slot& put(Slot k) {
    if (slot_of_.size() <= k.name) slot_of_.resize(ns_.e.size(), -1);
    slot_of_[k.name] = static_cast<int16_t>(v_.size());
    v_.push_back(k);
    return v_.back();
  }
  // The slots in name order (by their names' ranks), worked out when the
  // card is written: no slot moves as it is put.
  const std::vector<uint16_t>& order() const {
    if (order_.size() == v_.size()) return order_;
    Names& ns = ns_;
    bool same = ns.put_names.size() == v_.size();
    for (size_t i = 0; same && i < v_.size(); ++i) same = ns.put_names[i] == v_[i].name;
    if (same) return order_ = ns.by_name;
    order_.resize(v_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint16_t>(i);
    std::sort(order_.begin(), order_.end(), [&](uint16_t a, uint16_t b) {
      return ns.e[v_[a].name].rank < ns.e[v_[b].name].rank;
    });
    ns.put_names.resize(v_.size());
    for (size_t i = 0; i < v_.size(); ++i) ns.put_names[i] = v_[i].name;
    ns.by_name = order_;
    return order_;
  }
  Slot& slot(std::string_view f) { return slot(name_of(f)); }
  // A field asked for again (most of a card's steps) found in place; the
  // first time it is read from the card.
  Slot& slot(uint16_t n) {
    if (Slot* k = find(n)) return *k;
    return first_slot(n);
  }
  [[gnu::noinline]] Slot& first_slot(uint16_t n) { return put(read(n)); }
  // The alias looked up once per card: its steps open and close no table.
  // The area and its table kept for the next card while the session's
  // tables stay as they are.
  store::WorkArea* area() {
    if (area_ == 0) {
      Names& ns = ns_;
      if (ns.session != &s_ || ns.layout != s_.layout() || ns.alias != alias_) {
        ns.session = &s_;
        ns.layout = s_.layout();
        ns.alias = alias_;
        ns.area = s_.area_of(alias_);
        ns.table = nullptr;
      }
      wa_ = ns.area > 0 ? s_.area(ns.area) : nullptr;
      // Another warehouse's tables swapped in answer to the same alias.
      if (!wa_ || wa_->alias != alias_) {
        ns.area = s_.area_of(alias_);
        wa_ = ns.area > 0 ? s_.area(ns.area) : nullptr;
      }
      area_ = ns.area;
      const store::Table* t = wa_ ? wa_->table.get() : nullptr;
      if (t != ns.table) {
        ns.table = t;
        ns.dbf = t ? dynamic_cast<const store::DbfTable*>(t) : nullptr;
      }
      dbf_ = ns.dbf;
    }
    return wa_;
  }
  // The field of the current record as num() reads it (0 when not there),
  // its number found once.
  Slot read(uint16_t n) {
    store::WorkArea* wa = area();
    if (!wa) return {n, kUnknown, 0};
    const int at = number_of(*wa, n);
    if (at < 0 || wa->eof || wa->table->recno() == 0) return {n, at, 0};
    // A number field's value straight from the card's bytes.
    if (const store::FieldSlot* f = ns_.e[n].slot; f && dbf_ == wa->table.get()) {
      const std::string_view rec = dbf_->raw();
      if (rec.size() >= dbf_->record_length()) return {n, at, store::record_number(*f, rec.data())};
    }
    return read_value(*wa, n, at);
  }
  // Another field through its value.
  [[gnu::noinline]] Slot read_value(store::WorkArea& wa, uint16_t n, int at) {
    wa.table->get_into(at, got_);
    return {n, at, got_.number()};
  }
  // The field's number without reading it (a value set, not added to).
  int number(uint16_t n) {
    store::WorkArea* wa = area();
    return wa ? number_of(*wa, n) : kUnknown;
  }
  // Kept while the tables open stay as they are (the session's layout) and
  // the alias in its area.
  int number_of(store::WorkArea& wa, uint16_t n) {
    const Name& e = ns_.e[n];
    if (e.layout == s_.layout() && e.area == area_) return e.at;
    return number_found(wa, n);
  }
  [[gnu::noinline]] int number_found(store::WorkArea& wa, uint16_t n) {
    Name& e = ns_.e[n];
    e.at = wa.table->field_index(e.name);
    e.layout = s_.layout();
    e.area = area_;
    const auto* t = dynamic_cast<const store::DbfTable*>(wa.table.get());
    e.slot = t && e.at >= 0 && store::reads_as_number(t->slot(e.at)) ? &t->slot(e.at) : nullptr;
    return e.at;
  }

  // A card's lists, kept for their room from card to card in this thread.
  struct Room {
    std::vector<Slot> v;
    std::vector<uint16_t> order;
    std::vector<int16_t> slot_of;
  };
  static std::vector<std::unique_ptr<Room>>& spare() {
    static thread_local std::vector<std::unique_ptr<Room>> r;
    return r;
  }
  static std::unique_ptr<Room> take() {
    std::vector<std::unique_ptr<Room>>& r = spare();
    if (r.empty()) {
      auto room = std::make_unique<Room>();
      room->v.reserve(32);
      room->order.reserve(32);
      return room;
    }
    std::unique_ptr<Room> room = std::move(r.back());
    r.pop_back();
    return room;
  }

  store::Session& s_;
  std::string alias_;
  int area_ = 0;
  store::WorkArea* wa_ = nullptr;
  const store::DbfTable* dbf_ = nullptr;  // wa_'s table, when it is one
  Names& ns_;
  size_t pos_ = 0;  // how many names this card has asked for
  std::unique_ptr<Room> room_ = take();
  std::vector<Slot>& v_ = room_->v;
  std::vector<uint16_t>& order_ = room_->order;  // v_ by name, once asked for (order())
  std::vector<int16_t>& slot_of_ = room_->slot_of;  // by name, the slot in v_ (-1: none)
  Value got_;                                      // the last field read, its room kept
};

// The closing step of a posting on the stock card: the fields rounded as the
// card stores them, the average cost (`cost_decimals` places) taken while
// there is stock, and the value of a zero stock moved into the differences.
// `round_reserved` also rounds `stan_dp` to its 3 places.
void close_card(CardValues& k, int cost_decimals, bool round_reserved);

}  // namespace qel::trade
