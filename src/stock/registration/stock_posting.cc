// StockRegistration (stock_registration.h): the steps of a stock document's
// posting into a warehouse. A leg marked target posts the target side of a
// transfer into its warehouse with the quantities negated.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "data/files.h"
#include "data/open/open_tables.h"
#include "data/run_state.h"
#include "platform/store/bound_fields.h"
#include "platform/store/index_write_hold.h"
#include "platform/store/session_writes.h"
#include "platform/store/session.h"
#include "platform/text/blank.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/bound_vars.h"
#include "platform/vars/var_store.h"
#include "stock/registration/open_order_goods.h"
#include "stock/registration/stock_registration.h"
#include "stock/registration/stock_report.h"
#include "trade/documents/header_sets.h"
#include "trade/posting/batches.h"
#include "trade/posting/numbering.h"
#include "trade/posting/order_realisation.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/sales_line.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::Fields;
using trade::num;
using trade::txt;

namespace {

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The same as a view of `s`, for a text only looked at.
std::string_view trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool std_param(Context& cx, int pos) {
  const std::string p = trade::var_text(cx, "std_param");
  return static_cast<int>(p.size()) >= pos && p[pos - 1] == '1';
}

// The car-service sibling's issue list: LRW when the service sibling owns
// it, else its own file opened for the one record.
class ServiceIssueList {
 public:
  explicit ServiceIssueList(Context& cx) : s_(*cx.session) {
    const std::string pth = trim(trade::var_text(cx, "ser_pth"));
    if (pth.empty()) return;
    const std::filesystem::path folder = data::data_file(cx, pth);
    if (store::WorkArea* wa = s_.area("LRW")) {
      std::error_code ec;
      if (std::filesystem::equivalent(wa->table->path().parent_path(), folder, ec)) {
        alias_ = "LRW";
        return;
      }
    }
    store::UseOptions uo;
    uo.alias = "LRW_SER";
    uo.area = -1;
    const int back = s_.current();
    if (s_.use(s_.resolve_table_path(folder / "lista_rw"), uo)) {
      alias_ = "LRW_SER";
      own_ = s_.area_of("LRW_SER");
    }
    s_.select(back);
  }
  ~ServiceIssueList() {
    if (own_) s_.close(own_);
  }
  const std::string& alias() const { return alias_; }

 private:
  store::Session& s_;
  std::string alias_;
  int own_ = 0;
};

// One leg of the document: the snapshot with what the steps read of it.
struct Leg : StockDocument {
  bool target = false;  // the target leg of a transfer
  std::string sk;
  bool purchase = false;
};

Leg leg_of(const StockDocument& doc, bool target, int mg) {
  Leg l;
  static_cast<StockDocument&>(l) = doc;
  l.target = target;
  l.mg = mg;
  l.sk = doc.kind.substr(0, std::min<size_t>(2, doc.kind.size()));
  l.purchase = l.sk == "PZ";
  return l;
}

// What the posting makes as it goes.
struct Posted {
  double number = 0, fw = 0, fw_year = 0, ne = 0;
  int yy = 0;
  std::string series, suffix, doc_text;
  DateTime now;
  uint32_t rej_rec = 0;
  double wz = 0, wr = 0, ws = 0, wt = 0, svc_z = 0, svc_t = 0;
  std::string last_kat = "-------";
  Value last_dt = Value(Date());
  double last_nr = 0;
  int lp = 0;
};

// The fields of DOK the line steps read, found once per leg.
enum DokField : size_t {
  kIlosc,
  kStatus,
  kIndeks,
  kKontrKat,
  kCenaz,
  kCenar,
  kCenas,
  kCenat,
  kWaluta,
  kVat,
  kDataWaz,
  kKontrNr,
  kKontrDt,
  kSeria,
  kTaryfa,
  kKraj,
  kLokal,
  kKodProd,
  kCenaDewD,
  kCenaDewH,
  kCenaDewT,
  kWalDewD,
  kWalDewH,
  kWalDewT
};

store::BoundFields bind_dok(store::Session& s) {
  return store::BoundFields(
      s, "DOK", {"ilosc",      "status",     "indeks",     "kontr_kat", "cenaz",     "cenar",
                 "cenas",      "cenat",      "waluta",     "vat",       "data_waz",  "kontr_nr",
                 "kontr_dt",   "seria",      "taryfa",     "kraj",      "lokal",     "kod_prod",
                 "cena_dew_d", "cena_dew_h", "cena_dew_t", "wal_dew_d", "wal_dew_h", "wal_dew_t"});
}

// A list of fields and values appended line after line: the names stay,
// each value is put in its place (its room kept), and each field is
// numbered in the table once while the same name comes in its place: the
// record is appended by those numbers, or by the names where one is no
// field of it (refused then as the names are).
class LineFields {
 public:
  // The table the fields are numbered in: `alias`'s now (none: by names).
  void number_in(store::Session& s, std::string_view alias) {
    store::WorkArea* wa = s.area(alias);
    table_ = wa ? wa->table.get() : nullptr;
    wa_ = wa;
    layout_ = s.layout();
    given_.clear();
    a_.clear();
    n_ = 0;
    unnumbered_ = 0;
  }
  LineFields& put(const char* name, Value v) {
    next(name) = std::move(v);
    return *this;
  }
  // The same for a number or a text, set where the last line's value was.
  [[gnu::always_inline]] LineFields& num(const char* name, double x, int decimals) {
    next(name).set_number(x, decimals);
    return *this;
  }
  LineFields& text(const char* name, std::string_view x) {
    // Most texts are the line before's (its kind, currency, contract):
    // left as they are.
    Value& v = next(name);
    if (!v.is_text() || v.decimals() != -1 || v.text() != x) v.set_text(x);
    return *this;
  }
  // Appends the list put since the last one to `alias` (the table numbered in).
  bool append(Context& cx, std::string_view alias) {
    if (n_ != a_.size()) {
      a_.resize(n_);
      given_.resize(n_);
      unnumbered_ = count_unnumbered();
    }
    n_ = 0;
    // The area found once while no table opens or closes.
    store::WorkArea* wa = cx.session->layout() == layout_ ? wa_ : cx.session->area(alias);
    if (table_ && wa && wa->table.get() == table_ && unnumbered_ == 0)
      return trade::post_append_at(cx, alias, a_, wa);
    Fields named;
    for (size_t k = 0; k < a_.size(); ++k) named.emplace_back(given_[k], a_[k].second);
    return trade::post_append(cx, alias, named);
  }

 private:
  int number(const char* name) const { return table_ ? table_->field_index(name) : -1; }
  size_t count_unnumbered() const {
    return static_cast<size_t>(
        std::count_if(a_.begin(), a_.end(), [](const auto& f) { return f.first < 0; }));
  }
  // The value of the field put next, in its place: the same name as the
  // line before's in the common case, the rest apart.
  [[gnu::always_inline]] Value& next(const char* name) {
    if (n_ < a_.size() && given_[n_] == name) return a_[n_++].second;
    return next_other(name);
  }
  [[gnu::noinline]] Value& next_other(const char* name) {
    if (n_ == a_.size()) {
      a_.emplace_back(number(name), Value());
      given_.push_back(name);
    } else if (given_[n_] != name) {
      given_[n_] = name;
      a_[n_].first = number(name);
    }
    unnumbered_ = count_unnumbered();
    return a_[n_++].second;
  }
  const store::Table* table_ = nullptr;
  store::WorkArea* wa_ = nullptr;  // the alias's area as number_in found it
  uint64_t layout_ = 0;            // the session's tables then
  std::vector<std::pair<int, Value>> a_;
  std::vector<const char*> given_;
  size_t n_ = 0;
  size_t unnumbered_ = 0;  // fields of a_ with no number in the table
};

// The values of the DOK line the steps after its card read, read once
// (the card's step may have set its cost).
struct LineValues {
  double cz = 0, cr = 0, cs = 0, ct = 0, vat = 0, kontr_nr = 0;
  std::string waluta;
  Value data_waz, kontr_dt;
  // `known`: the line's numbers as the checks read them, or null.
  void read(const store::BoundFields& dok, const DocumentLines::Numbers* known = nullptr) {
    cz = dok.num(kCenaz), cs = dok.num(kCenas), ct = dok.num(kCenat);
    cr = known ? known->cenar : dok.num(kCenar);
    vat = known ? known->vat : dok.num(kVat);
    kontr_nr = dok.num(kKontrNr);
    waluta = dok.txt(kWaluta);
    data_waz = dok.val(kDataWaz), kontr_dt = dok.val(kKontrDt);
  }
};

struct Step {
  Context& cx;
  store::Session& s;
  const Leg& d;
  Posted& p;
  const char* goods;
  const store::BoundFields* dok = nullptr;  // while the lines are posted
  const store::BoundFields* mg = nullptr;   // MG's indeks and stan, the same
  LineFields obr = {}, dsp = {};            // a turnover line's and a batch's
  LineValues line = {};                     // the DOK line's, while it is posted
  std::string room = {};                    // a text of DOK read as a view (text_view)
  // Settings the line steps follow, read once as the lines start.
  bool contracts = false;        // test_keb: batches by contract
  bool cheaper_supplier = false;  // std_param 40: a cheaper purchase names the goods' supplier
};

// Stock check of issues (RW, DW; not on a target leg).
bool stock_check(Step& st) {
  if (st.d.target || (st.d.sk != "RW" && st.d.sk != "DW")) return true;
  trade::set_var(st.cx, "error_ktrk", Value(std::string()));
  if (trade::check_ktrk(st.cx, "DOK", "FV")) return true;
  refuse_stock(st.cx, trade::var_text(st.cx, "error_ktrk"), false);
  return false;
}

void take_number(Step& st) {
  const Leg& d = st.d;
  const bool correction = d.kind.size() == 3 && d.kind[2] == 'K';
  const std::string counter =
      correction && trade::var_text(st.cx, "std_oskorm") == "T" ? d.kind : d.sk;
  st.p.number = trade::get_fnum(st.cx, d.mg, counter);
  st.p.yy = d.dt.empty() ? 0 : d.dt.year() % 100;
  st.p.series = trade::stock_series(trade::var_text(st.cx, "glob_opis"), d.mg);
  st.p.suffix = trade::var_text(st.cx, "pex_cent_dop");
  if (d.purchase && trade::var_text(st.cx, "mm_unia") == "U" && !d.dnf) {
    st.p.fw = trade::get_fnum(st.cx, 0, "FW");
    st.p.fw_year = st.p.yy;
  }
  st.p.doc_text = trade::number_text(st.p.number, d.dt, st.p.series, st.p.suffix);
}

bool register_entry(Step& st) {
  st.p.now = st.cx.clock().now();
  st.p.ne = trade::open_entry(st.cx, "REJ",
                              {{"data", Value(st.d.dt)},
                               {"data_rej", Value(st.p.now.date())},
                               {"godzina", Value(trade::time_of_day(st.p.now))},
                               {"time_rej", Value(st.d.tm)}});
  if (st.p.ne == 0) return false;
  st.p.rej_rec = st.s.recno("REJ");
  return true;
}

// DOK back on the line `rec` where a step moved it; the record the step
// left current is the line as it was written (the line's table is ours).
void back_to_line(Step& st, uint32_t rec) {
  const store::WorkArea* wa = st.dok->area();
  if (wa->eof || wa->table->recno() != rec) st.s.go(rec, "DOK");
}

// The variables the line steps preset and read back (the card's cost and
// its cost before), found by name once while no variable comes or goes.
enum LineVar : size_t { kCenZak, kOldCenaz };
vars::BoundVars& line_vars() {
  static thread_local vars::BoundVars v({"cen_zak", "old_cenaz"});
  return v;
}

// Stock card and batches of the current DOK line (record `rec`, its values
// read in st.line); its cost left in cen_zak.
bool card_and_batches(Step& st, uint32_t rec, double ind, double il0, bool service,
                      const std::string& kat, const trade::CardGoods& goods) {
  const Leg& d = st.d;
  const bool contract = st.contracts && !service;
  vars::BoundVars& handed = line_vars();
  handed.set(st.cx, kCenZak, Value(0.0));
  handed.set(st.cx, kOldCenaz, Value(0.0));
  if (contract && !d.target) {
    handed.set(st.cx, kCenZak, Value(trade::upd_dsp(st.cx, d.sk, ind, il0, kat)));
    back_to_line(st, rec);
  }
  const LineValues& v = st.line;
  const bool ok = trade::upd_mg(
      st.cx,
      trade::MgLine{d.kind, ind, d.target ? -il0 : il0, v.cz, v.cr, v.cs, v.ct, v.waluta,
                    service ? "U" : "F", st.p.now.date()},
      goods);
  back_to_line(st, rec);
  // A purchase returns only from the batches; its own batch record is
  // written for what came in.
  if (!contract && !d.target && (!d.purchase || !service)) {
    trade::upd_dsp(st.cx, d.sk, ind, il0, kat);
    back_to_line(st, rec);
  }
  return ok;
}

void turnover_line(Step& st, double ind, double il, bool service, const std::string& status,
                   const std::string& kat) {
  store::Session& s = st.s;
  const LineValues& v = st.line;
  const double cz = v.cz, cr = v.cr, cs = v.cs, ct = v.ct;
  LineFields& obr = st.obr;
  obr.num("indeks", ind, 0)
      .num("ilosc", il, 3)
      .num("vat", v.vat, 0)
      .text("rodzaj", st.d.sk)
      .put("data", Value(st.d.dt))
      .num("num_ewid", st.p.ne, 0)
      .put("time_rej", Value(st.d.tm))
      .num("cenaz", cz, 4)
      .num("cenar", cr, 4)
      .num("cenas", cs, 4)
      .num("cenat", ct, 4)
      .text("waluta", v.waluta)
      .num("kontrahent", st.d.ktr, 0)
      .put("data_waz", v.data_waz)
      .num("kontr_nr", v.kontr_nr, 0)
      .put("kontr_dt", v.kontr_dt)
      .text("kontr_kat", kat)
      .text("status", status == "U" ? "U" : "")
      .num("licz_porz", ++st.p.lp, 0);
  // The card the line was just posted to is where its stock card step left
  // MG: its stock is read there, not sought again.
  const store::BoundFields& mg = *st.mg;
  const store::WorkArea* mg_wa = mg.area();
  const bool on_card = mg_wa && !mg_wa->eof && mg_wa->table->recno() != 0 && mg.num(0) == ind;
  if (!service && (on_card || trade::seek_index(s, "MG", ind))) obr.num("stan", mg.num(1), 3);
  obr.append(st.cx, "OBR");
}

// A purchase line: the supplier of cheaper goods and the delivery batch.
void purchase_batch(Step& st, double ind, double il, bool service, const std::string& kat) {
  store::Session& s = st.s;
  const store::BoundFields& dok = *st.dok;
  const double cz = st.line.cz;
  if (st.cheaper_supplier && !service && st.d.ktr != 0) {
    const double old = line_vars().num(st.cx, kOldCenaz);
    if (old != 0 && old > cz && trade::seek_index(s, st.goods, ind))
      trade::post_replace(st.cx, st.goods, {{"dostawca", Value(st.d.ktr, 0)}});
  }
  if (il <= 0 || st.d.target) return;
  st.dsp.num("num_ewid", st.p.ne, 0)
      .put("data", Value(st.d.dt))
      .put("z_dnia", Value(st.d.datas))
      .num("dostawca", st.d.ktr, 0)
      .num("indeks", ind, 0)
      .num("weszlo", il, 3)
      .num("weszlo_l", il, 3)
      .num("stan", il, 3)
      .num("stan_l", il, 3)
      .num("cenaz", cz, 4)
      .text("seria", dok.text_view(kSeria, st.room))
      .text("taryfa", dok.text_view(kTaryfa, st.room))
      .text("kraj", dok.text_view(kKraj, st.room))
      .num("kontr_nr", st.line.kontr_nr, 0)
      .put("kontr_dt", st.line.kontr_dt)
      .text("kontr_kat", kat)
      .text("lokal", dok.text_view(kLokal, st.room))
      .put("time_rej", Value(st.d.tm));
  st.dsp.append(st.cx, "DSP");
}

void serial_number(Step& st, double ind, double il0) {
  const store::BoundFields& dok = *st.dok;
  if (text::all_spaces(dok.text_view(kSeria, st.room))) return;
  const std::string seria = dok.txt(kSeria);
  trade::post_append(st.cx, "SER",
                     {{"indeks", Value(ind, 0)},
                      {"kod_prod", Value(dok.txt(kKodProd))},
                      {"ilosc", Value(il0, 3)},
                      {"seria", Value(seria)},
                      {"data_waz", dok.val(kDataWaz)},
                      {"rodzaj", Value(st.d.sk)},
                      {"data", Value(st.d.dt)},
                      {"num_ewid", Value(st.p.ne, 0)},
                      {"time_rej", Value(st.d.tm)}});
}

void currency_prices(Step& st, double ind) {
  store::Session& s = st.s;
  const store::BoundFields& dok = *st.dok;
  // The line's currency as read for its turnover line: DOK is on the line.
  const std::string_view wal = trimmed(st.line.waluta);
  if (wal.empty() || wal == "PLN" || wal == "ZLP" || !trade::is_open(s, "DEW")) return;
  const bool blocked =
      trade::seek_index(s, st.goods, ind) && trade::txt(s, st.goods, "status_2") == "T";
  const std::string user = trade::var_text(st.cx, "has_user");
  if (trade::seek_index(s, "DEW", ind)) {
    trade::post_replace(
        st.cx, "DEW",
        {{"time_upd", Value(st.d.tm)}, {"user_upd", Value(user)}, {"jak_upd", Value("m")}});
  } else {
    trade::post_append(st.cx, "DEW",
                       {{"indeks", Value(ind, 0)},
                        {"kod_prod", Value(dok.txt(kKodProd))},
                        {"time_rej", Value(st.d.tm)},
                        {"user_rej", Value(user)},
                        {"jak_rej", Value("m")}});
  }
  Fields f = {{"taryfa", Value(dok.txt(kTaryfa))}};
  const std::pair<DokField, DokField> pairs[] = {
      {kCenaDewD, kWalDewD}, {kCenaDewH, kWalDewH}, {kCenaDewT, kWalDewT}};
  const std::pair<const char*, const char*> into[] = {
      {"cenar", "waluta_r"}, {"cenah", "waluta_h"}, {"cenat", "waluta"}};
  for (int i = 0; i < 3; ++i) {
    const double p = dok.num(pairs[i].first);
    if (p != 0 && (trade::num(s, "DEW", into[i].first) == 0 || !blocked)) {
      f.push_back({into[i].first, Value(p, 3)});
      f.push_back({into[i].second, Value(dok.txt(pairs[i].second))});
    }
  }
  trade::post_replace(st.cx, "DEW", f);
}

// What the card steps read of each line's goods, read before the lines are
// posted, in one hold of the reads (nothing is changed under it): the goods
// file is shared and not under the posting's locks, so each seek of it
// otherwise checks its index again. Each goods is sought once, in index
// order; one not in the file reads as ordinary goods.
struct LineGoods {
  struct Goods {
    double ind = 0;
    bool service = false;    // in the goods file the posting reads
    trade::CardGoods card;   // what the stock card's posting reads (CNZ)
  };
  std::vector<Goods> by_ind;  // each goods of the lines once, by index
  std::vector<uint32_t> of_line;  // by_ind's place of each line the checks read
  // The goods of the line at `place` among those the checks read, when it
  // is `ind`; else sought.
  const Goods* of(size_t place, double ind) const {
    if (place < of_line.size() && by_ind[of_line[place]].ind == ind) return &by_ind[of_line[place]];
    return find(ind);
  }
  const Goods* find(double ind) const {
    const auto it = std::lower_bound(by_ind.begin(), by_ind.end(), ind,
                                     [](const Goods& g, double i) { return g.ind < i; });
    return it != by_ind.end() && it->ind == ind ? &*it : nullptr;
  }
};

LineGoods line_goods(Step& st) {
  store::Session& s = st.s;
  LineGoods out;
  const bool cnz = trade::is_open(s, "CNZ");
  const std::string goods = st.goods;
  // The fields found once for all the lines.
  const trade::CardGoodsFields card(s);
  const store::BoundFields kind(s, goods, {"uzup", "indeks"});
  store::ReadHold hold(s);
  // Each goods is read once, its fields taken at once: the hold keeps no
  // copy of its record.
  struct ReadOnce {
    store::Table* t;
    ~ReadOnce() {
      if (t) t->read_once(false);
    }
  } once{nullptr};
  if (store::WorkArea* wa = s.area(goods)) (once.t = wa->table.get())->read_once(true);
  std::vector<std::pair<double, size_t>> inds;  // each line's goods and its place
  // The lines as the checks before the posting read them, when DOK has not
  // changed since.
  const std::vector<double>& read = document_lines(st.cx).goods;
  inds.reserve(read.size());
  for (const double ind : read) inds.emplace_back(ind, inds.size());
  std::sort(inds.begin(), inds.end());
  // The goods file is left on the goods met first last among the lines, as
  // when they were sought in the lines' order.
  double last_new = 0;
  size_t last_place = 0;
  out.by_ind.reserve(inds.size());
  auto seek = [&](double ind) {
    LineGoods::Goods g;
    g.ind = ind;
    if (cnz) {
      // The card's seek tells the service too: CNZ is the goods file then.
      g.card = trade::card_goods(s, ind, card);
      g.service = g.card.service;
    } else {
      g.service = trade::seek_index(s, goods, ind) && kind.txt(0).starts_with("U");
    }
    return g;
  };
  out.of_line.resize(inds.size());
  for (size_t k = 0; k < inds.size(); ++k) {
    if (k > 0 && inds[k].first == inds[k - 1].first) {
      out.of_line[inds[k].second] = static_cast<uint32_t>(out.by_ind.size() - 1);
      continue;
    }
    out.of_line[inds[k].second] = static_cast<uint32_t>(out.by_ind.size());
    out.by_ind.push_back(seek(inds[k].first));
    if (k == 0 || inds[k].second >= last_place) last_new = inds[k].first, last_place = inds[k].second;
  }
  if (!out.by_ind.empty() && out.by_ind.back().ind != last_new) seek(last_new);
  return out;
}

// Every line of DOK; false when a line's stock card could not be posted.
bool lines(Step& st) {
  const Leg& d = st.d;
  store::Session& s = st.s;
  const LineGoods goods = line_goods(st);
  const store::IndexWriteHold held(s, {"MG", "DSP", "OBR", "SER"});
  const store::BoundFields dok = bind_dok(s);
  const store::BoundFields mg(s, "MG", {"indeks", "stan"});
  st.dok = &dok;
  st.mg = &mg;
  // DOK's area found once: the line steps open and close no table.
  store::WorkArea* const dok_wa = dok.area();
  st.contracts = trade::var_flag(st.cx, "test_keb");
  st.cheaper_supplier = std_param(st.cx, 40);
  st.obr.number_in(s, "OBR");
  st.dsp.number_in(s, "DSP");
  struct Unbind {
    Step& st;
    ~Unbind() { st.dok = nullptr, st.mg = nullptr; }
  } unbind{st};
  // The lines' numbers the checks before the posting read, taken as they
  // are while DOK has not changed since, not decoded from its text again.
  const DocumentLines& checked = document_lines(st.cx);
  size_t place = 0;  // the line's among those the checks read
  s.go_top("DOK");
  while (dok_wa && !dok_wa->eof) {
    const uint32_t rec = dok_wa->table->recno();
    const size_t k = place++;
    const DocumentLines::Numbers* known =
        k < checked.numbers.size() && checked.numbers[k].recno == rec &&
                checked.table == dok_wa->table.get() &&
                checked.changes == dok_wa->table->change_count()
            ? &checked.numbers[k]
            : nullptr;
    const double il0 = known ? known->ilosc : dok.num(kIlosc);
    const std::string status = dok.txt(kStatus);
    if (il0 == 0 || status == "X") {
      s.skip(*dok_wa, 1);
      continue;
    }
    const double ind = known ? checked.goods[k] : dok.num(kIndeks);
    const LineGoods::Goods* g = known ? goods.of(k, ind) : goods.find(ind);
    const bool service = g && g->service;
    const std::string kat = dok.txt(kKontrKat);
    st.line.read(dok, known);
    if (!card_and_batches(st, rec, ind, il0, service, kat, g ? g->card : trade::CardGoods{}))
      return false;
    double il = il0;
    // Only these kinds write the line's cost back (a transfer's card step
    // too): the steps after read it again.
    if (d.sk == "RW" || d.sk == "DW" || d.sk == "MM") {
      const double cost = line_vars().num(st.cx, kCenZak);
      if (!d.target) {
        Fields back = {{"cenaz", Value(cost, 4)}};
        if (d.sk != "MM") back.push_back({"cenar", Value(cost, 4)});
        trade::post_replace(st.cx, "DOK", back);
      }
      if (!d.target && (d.kind == "MM-" || d.kind == "MM.")) il = -il0;
      st.line.read(dok);
    }
    turnover_line(st, ind, il, service, status, kat);
    const double cz = st.line.cz, cr = st.line.cr;
    const double cs = st.line.cs, ct = st.line.ct;
    if (status == "U") {
      st.p.svc_z += il * cz;
      st.p.svc_t += il * ct;
    }
    if (d.purchase) purchase_batch(st, ind, il, service, kat);
    st.p.wz += il * cz;
    st.p.wr += il * cr;
    st.p.ws += il * cs;
    st.p.wt += il * ct;
    serial_number(st, ind, il0);
    currency_prices(st, ind);
    st.p.last_kat = kat;
    st.p.last_dt = st.line.kontr_dt;
    st.p.last_nr = st.line.kontr_nr;
    back_to_line(st, rec);
    s.skip(*dok_wa, 1);
  }
  return true;
}

// The register entry's values (and the document's VAT totals in mm_*).
void entry_values(Step& st) {
  const Leg& d = st.d;
  const Posted& p = st.p;
  Context& cx = st.cx;
  double vat_sum = 0;
  Fields rej = {
      {"dokument", Value(p.doc_text)},
      {"rodzaj", Value(d.sk)},
      {"kontrahent",
       Value(d.sk == "PW" && d.production ? trade::var_num(cx, "std_pw_pr", 8000) : d.ktr, 0)},
      {"dokument_k", Value(d.dok)},
      {"z_dnia", Value(d.datas)},
      {"wart_z", Value(p.wz, 3)},
      {"wart_r", Value(p.wr, 3)},
      {"wart_s", Value(p.ws, 3)},
      {"wart_t", Value(p.wt, 3)},
      {"waluta", Value(trade::var_text(cx, "mm_waluta", "PLN"))},
      {"termin", Value(d.termin)},
      {"user", Value(trade::var_text(cx, "has_user"))},
      {"uwagi", Value(d.uwagi)},
      {"koszt_trk", Value(p.svc_z, 3)},
      {"wart_r_us", Value(p.svc_z, 3)},
      {"koszt_trz", Value(p.svc_t, 3)},
      {"dost_nf", Value(d.purchase && d.dnf ? "T" : "")},
      {"stat_pot", Value(d.purchase && d.own_asset ? "T" : "")},
      {"kurs_sr", Value(trade::var_num(cx, "mm_kurs", 1), 6)},
      {"tabela", Value(trade::var_text(cx, "mm_tab"))},
      {"tab_data", cx.vars->get("mm_tabd")},
      {"kontr_kat", Value(p.last_kat)},
      {"kontr_dt", p.last_dt},
      {"kontr_nr", Value(p.last_nr, 0)},
      {"vin", Value(d.vin)},
      {"komis", Value(d.kom)},
      {"nr_rej", Value(d.nrj)}};
  for (const auto& [r, v] : d.vat) {
    const std::string k = std::to_string(r);
    vat_sum += v;
    rej.push_back({"vat_" + k, Value(v, 3)});
    trade::set_var(cx, "mm_v" + k, Value(v));
  }
  for (const auto& [k, v] : d.net) {
    rej.push_back({"wart_r_" + k, Value(v, 3)});
    trade::set_var(cx, "mm_r" + k, Value(v));
  }
  trade::set_var(cx, "mm_brutto", Value(d.brutto));
  trade::set_var(cx, "mm_vat", Value(trade::r2(vat_sum)));
  if (d.sk == "RW") {
    std::string pos = text::str(d.pozycja, 6);
    for (char& ch : pos)
      if (ch == ' ') ch = '0';
    const std::string line = d.system == "YOP"   ? "YOP-" + pos
                             : d.system == "VUD" ? "VUD-" + pos
                             : d.production      ? "JUX"
                                                 : "QEL";
    rej.push_back({"order_line", Value(line)});
  }
  st.s.go(p.rej_rec, "REJ");
  trade::post_replace(cx, "REJ", rej);
}

// An RW for the car-service sibling: its issue list learns of it.
void service_issue(Step& st) {
  const Leg& d = st.d;
  const Posted& p = st.p;
  if (d.sk != "RW" || d.system != "VUD") return;
  ServiceIssueList list(st.cx);
  if (list.alias().empty()) return;
  trade::post_append(st.cx, list.alias(),
                     {{"pozycja", Value(d.pozycja, 0)},
                      {"zlecenie", Value(0)},
                      {"serwis", Value(0)},
                      {"wart_z", Value(p.wz, 3)},
                      {"wart_s", Value(p.ws, 3)},
                      {"magazyn", Value(d.mg)},
                      {"system", Value(0)},
                      {"firma", Value(0)},
                      {"num_ewid", Value(p.ne, 0)},
                      {"data", Value(d.dt)},
                      {"dokument", Value(p.doc_text)},
                      {"dokument_k", Value(d.dok)},
                      {"kategoria", Value(d.ktr, 0)},
                      {"rodzaj", Value("RW")},
                      {"data_rej", Value(p.now.date())},
                      {"godz_rej", Value(trade::time_of_day(p.now))},
                      {"data_upd", Value(p.now.date())},
                      {"godz_upd", Value(trade::time_of_day(p.now))},
                      {"time_rej", Value(d.tm)},
                      {"kod_sp", Value(0)},
                      {"nr_nadwoz", Value(d.dok.substr(std::min<size_t>(1, d.dok.size()), 17))}});
}

void purchase_header(Step& st) {
  const Leg& d = st.d;
  const Posted& p = st.p;
  Context& cx = st.cx;
  if (!d.purchase) return;
  trade::post_append(cx, "DOST",
                     {{"num_ewid", Value(p.ne, 0)},
                      {"time_rej", Value(d.tm)},
                      {"faktura", Value(p.number, 0)},
                      {"rok", Value(p.yy)},
                      {"opis", Value(p.series)},
                      {"opis_dod", Value(p.suffix)},
                      {"data", Value(d.dt)},
                      {"data_wp", Value(d.dt)},
                      {"magazyn", Value(d.mg)},
                      {"wartosc_z", Value(d.brutto, 3)},
                      {"dostawca", Value(d.ktr, 0)},
                      {"termin", Value(d.termin)},
                      {"platnosc", Value(trade::var_text(cx, "mm_forma"))},
                      {"data_rej", Value(p.now.date())},
                      {"godzina", Value(trade::time_of_day(p.now))},
                      {"dokument", Value(d.dok)},
                      {"z_dnia", Value(d.datas)},
                      {"uwagi", Value(trade::var_text(cx, "mm_uw1"))},
                      {"stat_ue", Value(trade::var_text(cx, "mm_unia"))},
                      {"kurs_euro", Value(trade::var_num(cx, "mm_kurs", 1), 4)},
                      {"kurs_eurov", Value(trade::var_num(cx, "mm_kurs2", 1), 4)},
                      {"tabela", Value(trade::var_text(cx, "mm_tab"))},
                      {"tabelav", Value(trade::var_text(cx, "mm_tab2"))},
                      {"tab_data", cx.vars->get("mm_tabd")},
                      {"tab_datav", cx.vars->get("mm_tabd2")},
                      {"wart_ue", Value(p.wt, 3)},
                      {"waluta_ue", Value(trade::var_text(cx, "mm_waluta"))},
                      {"dost_nf", Value(d.dnf ? "T" : "")},
                      {"rejestr", Value(d.dnf ? "N" : "")},
                      {"num_wewn", Value(p.fw, 0)},
                      {"rok_wewn", Value(p.fw_year, 0)},
                      {"kontr_kat", Value(p.last_kat)},
                      {"kontr_dt", p.last_dt},
                      {"kontr_nr", Value(p.last_nr, 0)}});
}

// Supplier orders, then the substitutes of the item with what is left;
// inside the posting, so that an undone receipt leaves its orders open.
void supplier_orders(Step& st) {
  const Leg& d = st.d;
  store::Session& s = st.s;
  if (!d.purchase) return;
  const OpenOrderGoods open(s, "ZMP_D", d.ktr);
  // Without an open line of the supplier no line or substitute realises
  // anything: the lines and the goods file are not read at all.
  const bool none_open = open.empty();
  auto realise = [&](double ind, double ma, const std::string& kat) {
    return open.has(ind) ? trade::zdejm_zam(st.cx, "D", d.ktr, ind, ma, kat) : ma;
  };
  const store::BoundFields dok = bind_dok(s);
  auto taken = [&] { return dok.num(kIlosc) >= 0 && dok.txt(kStatus) != "X"; };
  // The substitutes' group of each line's goods, read before any order is
  // realised, in one hold of the reads (nothing is changed under it, and
  // realising orders changes no goods card): the goods file is shared, each
  // seek of it otherwise checks its index again.
  std::map<double, std::string> groups;  // by goods, only those the file has
  if (!none_open) {
    store::ReadHold hold(s);
    s.scan(*s.area("DOK"), [&] {
      const double ind = dok.num(kIndeks);
      if (taken() && !groups.count(ind) && trade::seek_index(s, "CN", ind))
        groups[ind] = trim(trade::txt(s, "CN", "zamiennik"));
      return true;
    });
  }
  if (!none_open) s.go_top("DOK");
  while (!none_open && !s.eof("DOK")) {
    const double il = dok.num(kIlosc);
    const uint32_t rec = s.recno("DOK");
    if (taken()) {
      const double ind = dok.num(kIndeks);
      const std::string kat = dok.txt(kKontrKat);
      double left = realise(ind, il, kat);
      const auto g = groups.find(ind);
      if (left > 0 && g != groups.end()) {
        const std::string& group = g->second;
        if (!group.empty()) {
          std::vector<double> members;
          store::WorkArea* cn = s.area("CN");
          const int order = s.order_number(*cn);
          s.set_order(*cn, 5);
          if (s.seek(*cn, Value(group)))
            while (!s.eof("CN") && trim(trade::txt(s, "CN", "zamiennik")) == group) {
              members.push_back(trade::num(s, "CN", "indeks"));
              s.skip(1, "CN");
            }
          s.set_order(*cn, order);
          for (double m : members) {
            if (left <= 0) break;
            if (m == ind) continue;
            left = realise(m, left, kat);
          }
        }
      }
    }
    s.go(rec, "DOK");
    s.skip(1, "DOK");
  }
  if (trade::seek_in(s, "DST", 1, Value(text::str(d.ktr, 6))))
    trade::post_replace(st.cx, "DST",
                        {{"data_opr", Value(st.p.now.date())}, {"system_opr", Value("QEL")}});
}

// The document's customer's orders, once: on the source leg.
bool customer_orders(Step& st) {
  return st.d.target || realise_customer_orders(st.cx, st.d.customer);
}

void not_posted(Context& cx) {
  if (cx.dialogs)
    cx.dialogs->tell(
        "Rejestracja dokumentu nie powiodła się, dokument pozostaje w przygotowaniu - spróbuj "
        "ponownie...",
        "Nic z tego...", 4);
}

enum class LegEnd { Posted, NoEntry, Failed };

// One leg's number, entry, lines and headers. No entry: its lock error told.
LegEnd post_leg(Step& st) {
  take_number(st);
  if (!register_entry(st)) return LegEnd::NoEntry;
  if (!lines(st) || !trade::active_posting(st.cx)->ok()) return LegEnd::Failed;
  entry_values(st);
  service_issue(st);
  purchase_header(st);
  supplier_orders(st);
  if (!customer_orders(st)) return LegEnd::Failed;
  return trade::active_posting(st.cx)->ok() ? LegEnd::Posted : LegEnd::Failed;
}

PostedNumber number_of(const Posted& p) {
  return PostedNumber{p.number, p.yy, p.series, p.suffix, p.fw, p.fw_year};
}

// The warehouse is the current one and its tables are open on its own
// files, as a window working on it keeps them: the posting then reopens
// none of them before or after (a shared table shows other stations'
// changes as it is; closing it only loses its caches). Otherwise the
// tables are closed and opened on this warehouse as before.
bool opened_here(Context& cx, int mg) {
  if (static_cast<int>(trade::var_num(cx, "mag_akt")) != mg) return false;
  store::Session& s = *cx.session;
  char folder[8];
  std::snprintf(folder, sizeof folder, "MAG_%02d", mg);
  std::string parent;
  // The tables open_mag opens, each in the same folder.
  for (const char* a :
       {"MG", "OBR", "DSP", "OBR_K", "SER", "REJ", "ZMP_D", "ZMP_O", "WYP", "PAR"}) {
    store::WorkArea* wa = s.area(a);
    if (!wa || !wa->table) return false;
    const std::string p = wa->table->path().parent_path().native();
    if (parent.empty())
      parent = p;
    else if (p != parent)
      return false;
  }
  std::error_code ec;
  return std::filesystem::equivalent(parent, data::data_file(cx, folder), ec);
}

void tell_open_failed(Context& cx) {
  if (cx.dialogs)
    cx.dialogs->tell("Uruchom program ponownie...",
                     "Błąd otwarcia danych... " + data::text_var(cx, "glob_file"));
}

}  // namespace

bool realise_customer_orders(Context& cx, double customer) {
  store::Session& s = *cx.session;
  if (customer == 0 || !s.area("DOK") || !trade::is_open(s, "ZMP_O")) return true;
  trade::DocumentPosting* posting = trade::active_posting(cx);
  const OpenOrderGoods open(s, "ZMP_O", customer);
  bool ok = true;
  s.go_top("DOK");
  while (ok && !s.eof("DOK")) {
    const uint32_t rec = s.recno("DOK");
    const double rek = num(s, "DOK", "rek_part");
    const double ind = num(s, "DOK", "indeks");
    const double il = num(s, "DOK", "ilosc");
    if (rek != 0) {
      if (rek <= s.reccount("ZMP_O") && s.go(static_cast<uint32_t>(rek), "ZMP_O") &&
          num(s, "ZMP_O", "indeks") == ind && num(s, "ZMP_O", "kontrahent") == customer) {
        std::optional<trade::RecordLock> lock;
        const bool held = posting ? posting->hold_record("ZMP_O") : lock.emplace(s, "ZMP_O").held();
        if (held) {
          s.refresh_record("ZMP_O");
          ok = trade::post_replace(
              cx, "ZMP_O",
              {{"realizacja", Value(num(s, "ZMP_O", "realizacja") + std::fabs(il), 3)}});
        } else if (posting) {
          trade::post_failed(cx);
          ok = false;
        }
      }
    } else if (open.has(ind)) {
      trade::zdejm_zam(cx, "O", customer, ind, il, "");
      ok = !posting || posting->ok();
    }
    s.go(rec, "DOK");
    s.skip(1, "DOK");
  }
  return ok;
}

StockRegistration::StockRegistration(Context& cx, StockDocument document)
    : cx_(cx), d_(std::move(document)) {}

bool StockRegistration::post(int back, const std::function<bool(const PostedNumber&)>& registered) {
  store::Session& s = *cx_.session;
  // The document's lines, written as they were entered, go to the disk
  // while the posting works: its FLUSH forces them with the rest.
  store::write_behind(s, {"DOK"});
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice("Inicjowanie magazynu, czekaj...");
  const bool opened = data::open_mag(cx_, d_.mg, !opened_here(cx_, d_.mg));
  wait.close();
  if (!opened) {
    tell_open_failed(cx_);
    data::open_mag(cx_, back, true);
    return false;
  }
  // A transfer's target: its tables beside the source's, under one posting.
  std::unique_ptr<trade::OtherWarehouse> target;
  if (d_.transfer_to != 0 && !d_.target_leg) {
    target = std::make_unique<trade::OtherWarehouse>(cx_, d_.transfer_to);
    if (!target->opened()) {
      data::set_text_var(cx_, "glob_file", target->failed());
      target.reset();
      tell_open_failed(cx_);
      data::open_mag(cx_, back, true);
      return false;
    }
  }
  const char* goods = trade::is_open(s, "CNZ") ? "CNZ" : "CN";
  const Leg source = leg_of(d_, d_.target_leg, d_.mg);
  Posted p;
  Step st{cx_, s, source, p, goods};
  bool ok = false;
  {
    std::vector<trade::OtherWarehouse*> others;
    if (target) others.push_back(target.get());
    trade::DocumentPosting posting(cx_,
                                   d_.kind + " " + std::to_string(d_.mg) + " " +
                                       d_.tm.date().dtos() + " " + std::to_string(d_.tm.msecs()),
                                   others);
    // Its reads held to its end: the cards a line changes go out together.
    posting.hold_reads();
    LegEnd end = posting.held() && stock_check(st) ? LegEnd::Posted : LegEnd::NoEntry;
    // A production receipt's components go first: the receipt takes their cost.
    if (end == LegEnd::Posted && d_.issue && !d_.target_leg) {
      const Issue issued = components();
      if (issued == Issue::Refused) end = LegEnd::NoEntry;
      if (issued == Issue::Failed) end = LegEnd::Failed;
    }
    if (end == LegEnd::Posted) end = post_leg(st);
    if (end == LegEnd::Posted && target) {
      const Leg to = leg_of(d_, true, d_.transfer_to);
      Posted tp;
      Step tst{cx_, s, to, tp, goods};
      target->swap();
      end = post_leg(tst) == LegEnd::Posted ? LegEnd::Posted : LegEnd::Failed;
      target->swap();
      p = tp;
    }
    posted_ = number_of(p);
    if (end == LegEnd::Posted && registered && !registered(posted_)) end = LegEnd::Failed;
    if (end != LegEnd::NoEntry) {
      if (end == LegEnd::Failed) posting.fail();
      s.flush();
      ok = posting.commit();
      if (!ok) not_posted(cx_);
    }
  }
  target.reset();
  if (!ok) {
    data::open_mag(cx_, back, true);
    return false;
  }
  s.flush();
  ui::Notice again;
  if (cx_.dialogs) again = cx_.dialogs->notice("Inicjowanie aktywnego magazynu, czekaj...");
  if (!data::open_mag(cx_, back, !opened_here(cx_, back))) tell_open_failed(cx_);
  again.close();
  return true;
}

}  // namespace qel::stock
