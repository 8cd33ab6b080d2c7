// The time-stamp repair of one warehouse: documents registered by older
// versions carry their registration date and time text instead of the stamp
// time_rej; the stamp is made from them and handed down to the document's
// movements and to its purchase or sales header. Keys are those of the
// tags named (REJESTR tag 1, OBROTY tag 4, DOSTAWY/FAKTURY/FAK_DEW tag 4),
// kept in memory for the pass, so the repair needs no index file.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "data/files.h"
#include "data/maintenance/check_sys.h"
#include "data/rebuild/folders.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::data {

namespace {

using store::Table;

std::unique_ptr<Table> open_exclusive(Context& cx, const std::string& name) {
  store::OpenOptions oo;
  oo.check_header = runtime(cx).check_header;
  oo.clock = &cx.clock();
  return Table::open(data_file(cx, name + ".DBF"), store::OpenMode::Exclusive, cx.errors(), oo);
}

// Field positions by name in one table; -1 when missing.
struct Cols {
  int magazyn, num_ewid, data, time_rej, rodzaj, data_rej, godzina;
  explicit Cols(const Table& t)
      : magazyn(t.field_index("MAGAZYN")),
        num_ewid(t.field_index("NUM_EWID")),
        data(t.field_index("DATA")),
        time_rej(t.field_index("TIME_REJ")),
        rodzaj(t.field_index("RODZAJ")),
        data_rej(t.field_index("DATA_REJ")),
        godzina(t.field_index("GODZINA")) {}
  bool usable() const { return num_ewid >= 0 && data >= 0 && time_rej >= 0; }
};

// The identity a tag's key prefix spells: warehouse, entry number, date.
using Ident = std::tuple<long, long, int32_t>;

long whole(const Table& t, int col) {
  return col < 0 ? 0 : std::lround(t.get(col).number());
}

Ident ident(const Table& t, const Cols& c, bool with_warehouse) {
  return {with_warehouse ? whole(t, c.magazyn) : 0, whole(t, c.num_ewid),
          t.get(c.data).date().jdn()};
}

// Record numbers of a table by identity, each group in record order.
std::map<Ident, std::vector<uint32_t>> group(Table& t, const Cols& c, bool with_warehouse) {
  std::map<Ident, std::vector<uint32_t>> out;
  for (uint32_t r = 1; r <= t.record_count(); ++r)
    if (t.read(r) && !t.deleted()) out[ident(t, c, with_warehouse)].push_back(r);
  return out;
}

// A group in key order: the stamp's text decides after the prefix, then the record.
std::vector<uint32_t> in_key_order(Table& t, const Cols& c, std::vector<uint32_t> recs) {
  std::vector<std::pair<std::string, uint32_t>> keyed;
  for (uint32_t r : recs)
    if (t.read(r)) keyed.emplace_back(text::ttoc(t.get(c.time_rej).datetime()), r);
  std::stable_sort(keyed.begin(), keyed.end());
  std::vector<uint32_t> out;
  for (auto& k : keyed) out.push_back(k.second);
  return out;
}

std::string kind(Table& t, const Cols& c) {
  return c.rodzaj < 0 ? std::string() : text::rtrim(t.get(c.rodzaj).text());
}

// data_rej followed by a blank and godzina, read as a date-time.
DateTime registered_at(Table& t, const Cols& c) {
  if (c.data_rej < 0) return {};
  Date d = t.get(c.data_rej).date();
  if (d.empty()) return {};
  std::string g = c.godzina < 0 ? std::string() : text::alltrim(t.get(c.godzina).text());
  int h = 0, m = 0, s = 0;
  if (g.size() >= 5) {
    h = std::atoi(g.substr(0, 2).c_str());
    m = std::atoi(g.substr(3, 2).c_str());
    if (g.size() >= 8) s = std::atoi(g.substr(6, 2).c_str());
  }
  if (h > 23 || m > 59 || s > 59) h = m = s = 0;
  return DateTime(d, ((h * 60 + m) * 60 + s) * 1000);
}

struct Header {
  std::unique_ptr<Table> t;
  std::unique_ptr<Cols> c;
  std::map<Ident, std::vector<uint32_t>> by_ident;
};

Header open_header(Context& cx, const std::string& name) {
  Header h;
  h.t = open_exclusive(cx, name);
  if (!h.t) return h;
  h.c = std::make_unique<Cols>(*h.t);
  if (h.c->usable()) h.by_ident = group(*h.t, *h.c, true);
  return h;
}

// The first header of the document, in key order, takes the stamp.
void stamp_header(Header& h, const Ident& id, DateTime stamp) {
  if (!h.t || !h.c->usable()) return;
  auto it = h.by_ident.find(id);
  if (it == h.by_ident.end()) return;
  auto order = in_key_order(*h.t, *h.c, it->second);
  if (!order.empty() && h.t->read(order.front())) h.t->replace(h.c->time_rej, Value(stamp));
}

// Headers of warehouse n still without a stamp get midnight of their date.
void midnight(Header& h, int n) {
  if (!h.t || !h.c->usable()) return;
  for (uint32_t r = 1; r <= h.t->record_count(); ++r) {
    if (!h.t->read(r) || h.t->deleted() || whole(*h.t, h.c->magazyn) != n) continue;
    if (h.t->get(h.c->time_rej).datetime().empty())
      h.t->replace(h.c->time_rej, Value(DateTime(h.t->get(h.c->data).date(), 0)));
  }
}

class StampPass {
 public:
  StampPass(Context& cx, int n) : cx_(cx), n_(n) {}

  void run() {
    std::string folder = warehouse_folder(n_);
    obroty_ = open_exclusive(cx_, folder + "OBROTY");
    rejestr_ = open_exclusive(cx_, folder + "REJESTR");
    dostawy_ = open_header(cx_, "DOSTAWY");
    faktury_ = open_header(cx_, "FAKTURY");
    fak_dew_ = open_header(cx_, "FAK_DEW");
    if (!rejestr_ || !obroty_) return;
    rc_ = std::make_unique<Cols>(*rejestr_);
    oc_ = std::make_unique<Cols>(*obroty_);
    if (!rc_->usable() || !oc_->usable()) return;
    movements_ = group(*obroty_, *oc_, false);
    for (uint32_t r : documents_by_date()) document(r);
    midnight(faktury_, n_);
    midnight(dostawy_, n_);
    midnight(fak_dew_, n_);
  }

 private:
  // REJESTR in the order of its tag 1 (the date), equal dates in record order.
  std::vector<uint32_t> documents_by_date() {
    std::vector<std::pair<int32_t, uint32_t>> keyed;
    for (uint32_t r = 1; r <= rejestr_->record_count(); ++r)
      if (rejestr_->read(r) && !rejestr_->deleted())
        keyed.emplace_back(rejestr_->get(rc_->data).date().jdn(), r);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<uint32_t> out;
    for (auto& k : keyed) out.push_back(k.second);
    return out;
  }

  void document(uint32_t r) {
    if (!rejestr_->read(r)) return;
    Ident id = ident(*rejestr_, *rc_, false);
    DateTime stamp = rejestr_->get(rc_->time_rej).datetime();
    std::string doc_kind = kind(*rejestr_, *rc_);
    if (stamp.empty()) {
      stamp = registered_at(*rejestr_, *rc_);
      if (stamp.empty()) {
        stamp = cx_.clock().now();
        pause(cx_, 500);  // the next stamp made this way differs
      }
      std::vector<uint32_t> moves = movements_[id];
      if (doc_kind.empty()) doc_kind = kind_from_first_movement(moves);
      stamp_movements(moves, doc_kind, stamp);
      rejestr_->read(r);
      std::vector<std::pair<int, Value>> set = {{rc_->time_rej, Value(stamp)}};
      if (rc_->rodzaj >= 0) set.emplace_back(rc_->rodzaj, Value(doc_kind));
      rejestr_->replace(set);
    }
    Ident with_warehouse{n_, std::get<1>(id), std::get<2>(id)};
    if (doc_kind.rfind("PZ", 0) == 0) {
      stamp_header(dostawy_, with_warehouse, stamp);
    } else if (!doc_kind.empty() && (doc_kind[0] == 'N' || doc_kind[0] == 'F')) {
      stamp_header(faktury_, with_warehouse, stamp);
      stamp_header(fak_dew_, with_warehouse, stamp);
    }
  }

  // A document without kind takes that of its first movement ("X1" for a
  // movement without one), or "X0" when it has none.
  std::string kind_from_first_movement(const std::vector<uint32_t>& moves) {
    auto order = in_key_order(*obroty_, *oc_, moves);
    if (order.empty() || !obroty_->read(order.front())) return "X0";
    std::string k = kind(*obroty_, *oc_);
    if (k.empty()) {
      k = "X1";
      obroty_->replace(oc_->rodzaj, Value(k));
    }
    return k;
  }

  // Record numbers are gathered first: the stamp is part of the key visited.
  void stamp_movements(const std::vector<uint32_t>& moves, const std::string& doc_kind,
                       DateTime stamp) {
    std::vector<uint32_t> chosen;
    for (uint32_t m : in_key_order(*obroty_, *oc_, moves)) {
      if (!obroty_->read(m)) continue;
      std::string k = kind(*obroty_, *oc_);
      if (k.empty() && oc_->rodzaj >= 0) {
        obroty_->replace(oc_->rodzaj, Value(doc_kind));
        k = doc_kind;
      }
      bool both_f = !k.empty() && !doc_kind.empty() && k[0] == 'F' && doc_kind[0] == 'F';
      if (k == doc_kind || both_f) chosen.push_back(m);
    }
    for (uint32_t m : chosen)
      if (obroty_->read(m)) obroty_->replace(oc_->time_rej, Value(stamp));
  }

  Context& cx_;
  int n_;
  std::unique_ptr<Table> obroty_, rejestr_;
  std::unique_ptr<Cols> rc_, oc_;
  Header dostawy_, faktury_, fak_dew_;
  std::map<Ident, std::vector<uint32_t>> movements_;
};

}  // namespace

void repair_stamps(Context& cx, int n) {
  show_line(cx, "czekaj - weryfikacja wskaźników czasowych...");
  StampPass(cx, n).run();
  show_line(cx, "");
}

}  // namespace qel::data
