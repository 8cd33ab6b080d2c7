#include "stock/stocktaking/rem_rob.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>

#include "data/files.h"
#include "data/open/open_tables.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/store/slice_hold.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "shell/services/state.h"
#include "stock/registration/printing.h"
#include "stock/stocktaking/bound_field.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

constexpr size_t kLocationLimit = 100000;
// Cards read or changed under one hold: other stations' writes wait at most this long.
constexpr uint32_t kSlice = 256;

std::string two(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

std::string dotted(const Value& v) {
  if (!v.is_date() || v.date().empty()) return "    .  .  ";
  const std::string d = v.date().dtos();
  return d.substr(0, 4) + "." + d.substr(4, 2) + "." + d.substr(6, 2);
}

std::string trimmed(const std::string& s) {
  return text::alltrim(s);
}

// The count's picture "9,999,999.999".
std::string grouped(double v) {
  std::string t = text::str(std::fabs(v), 20, 3);
  t = t.substr(t.find_first_not_of(' '));
  std::string whole = t.substr(0, t.find('.')), out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return (v < 0 ? "-" : "") + out + t.substr(t.find('.'));
}

std::string three(double v) {
  return trimmed(text::str(v, 20, 3));
}

}  // namespace

CountFigures count_figures(double stan, double remanent, bool uncounted_as_stock) {
  CountFigures f;
  if (remanent == kNotCounted) {
    f.counted = uncounted_as_stock ? stan : 0;
    f.shortage = uncounted_as_stock ? 0 : stan;
    return f;
  }
  f.counted = remanent;
  f.surplus = std::max(remanent - stan, 0.0);
  f.shortage = std::max(stan - remanent, 0.0);
  return f;
}

std::filesystem::path rem_file(Context& cx, int mg) {
  return data::data_file(cx, "MAG_" + two(mg) + "\\REM.MEM");
}

void read_rem(Context& cx, int mg) {
  trade::set_var(cx, "rem_status", Value(std::string()));
  trade::set_var(cx, "rem_data", Value(Date()));
  trade::set_var(cx, "rem_dataz", Value(Date()));
  const std::filesystem::path f = rem_file(cx, mg);
  std::error_code ec;
  if (std::filesystem::exists(f, ec))
    cx.vars->restore(f, vars::Restore::Additive);
  else
    save_rem(cx, mg);
}

bool save_rem(Context& cx, int mg) {
  const std::filesystem::path f = rem_file(cx, mg);
  std::error_code ec;
  std::filesystem::create_directories(f.parent_path(), ec);
  return cx.vars->save(f, vars::Selection::list({"rem_status", "rem_data", "rem_dataz"}));
}

StockCount::StockCount(Context& cx, int mg) : cx_(cx), mg_(mg) {}

bool StockCount::right(char letter, const char* text) {
  if (trade::var_text(cx_, "has_status").find(letter) != std::string::npos) return true;
  if (cx_.dialogs) cx_.dialogs->tell(text, "Nic z tego...", 4);
  return false;
}

void StockCount::activate() {
  // The count belongs to its warehouse: it is made current again when the
  // main window switched meanwhile.
  if (static_cast<int>(trade::var_num(cx_, "mag_akt", 1)) != mg_) data::open_mag(cx_, mg_, true);
  read_rem(cx_, mg_);
  pole_ref(status().empty() ? 0 : 1);
}

std::string StockCount::status() const {
  return trimmed(trade::var_text(cx_, "rem_status"));
}

std::string StockCount::header() const {
  std::string h = "Magazyn nr " + text::str(mg_, 2, 0);
  const std::string st = status();
  if (st.empty()) return h + "   -   Brak danych o remanencie";
  h += "   -   Remanent rozpoczęty w dniu: " + dotted(cx_.vars->get("rem_data"));
  if (st == "NEW") return h + "  -   W TOKU";
  return h + "  zakończony w dniu: " + dotted(cx_.vars->get("rem_dataz"));
}

bool StockCount::can_new() const {
  return status() != "NEW";
}
bool StockCount::can_del() const {
  return !status().empty();
}
bool StockCount::can_roz() const {
  return status() == "NEW";
}
bool StockCount::can_rej() const {
  return status() == "NEW";
}
bool StockCount::can_dop() const {
  return status() == "NEW";
}
bool StockCount::can_mode() const {
  return !status().empty();
}
bool StockCount::can_read() const {
  return status() == "NEW";
}

void StockCount::pole_ref(int with_list) {
  refresh(with_list, nullptr);
}

void StockCount::refresh(int with_list, const CardsRead* known) {
  list_shown_ = with_list == 1;
  rows_.clear();
  if (!list_shown_) return;
  if (mode_ == "S" && !gen_rempl(cx_)) mode_ = "C";
  build_rows(known);
  if (!rows_.empty()) current_ = rows_.front().indeks;
}

// What a row of the list takes from its stock card, kept by the card's
// index: the visible card of the lowest record number, the one a seek on
// the index tag finds. `usable` false: an index that is not a whole number
// was met, whose key the seek rounds; every row then seeks its card.
struct StockCount::CardsRead {
  struct Card {
    int64_t key = 0;
    uint32_t recno = 0;
    double stan = 0, remanent = 0;
    std::string lokal;
  };
  std::vector<Card> cards;
  bool usable = true;

  // The key of an index that the list can stand for the seek with.
  static bool key_of(double indeks, int64_t& key) {
    if (!(std::fabs(indeks) < 1e7) || indeks != std::floor(indeks)) return false;
    key = static_cast<int64_t>(indeks);
    return true;
  }
  void keep(double indeks, uint32_t recno, double stan, double remanent, std::string lokal) {
    int64_t key = 0;
    if (!key_of(indeks, key)) usable = false;
    else cards.push_back(Card{key, recno, stan, remanent, std::move(lokal)});
  }
  // After the pass: by key, the lowest record number first of each.
  void settle() {
    auto before = [](const Card& a, const Card& b) {
      return a.key != b.key ? a.key < b.key : a.recno < b.recno;
    };
    if (!std::is_sorted(cards.begin(), cards.end(), before))
      std::sort(cards.begin(), cards.end(), before);
  }
  // Rows in index order find their card next to the last one found.
  const Card* find(int64_t key) const {
    if (hint_ < cards.size() && cards[hint_].key == key) return &cards[hint_];
    if (hint_ + 1 < cards.size() && cards[hint_ + 1].key == key &&
        cards[hint_].key != key) {
      ++hint_;
      return &cards[hint_];
    }
    const auto it = std::lower_bound(cards.begin(), cards.end(), key,
                                     [](const Card& c, int64_t k) { return c.key < k; });
    if (it == cards.end() || it->key != key) return nullptr;
    hint_ = static_cast<size_t>(it - cards.begin());
    return &*it;
  }

 private:
  mutable size_t hint_ = 0;
};

// The fields a row of the list reads, looked up once for the whole list,
// and the way to each row's stock card.
struct StockCount::RowFields {
  RowFields(store::Session& s, const char* names)
      : stan(s, "MG", "stan"),
        remanent(s, "MG", "remanent"),
        lokal(s, "MG", "lokal"),
        card_indeks(s, "MG", "indeks"),
        nazwa(s, names, "nazwa"),
        kod_dostaw(s, names, "kod_dostaw"),
        kod_prod(s, names, "kod_prod"),
        jedn_miary(s, names, "jedn_miary"),
        s_(s) {}

  // The item's stock card made current by its index tag. Goods listed in
  // index order (the catalogue in that order, or codes given in it) find
  // their cards one after the other: the card after the last one found is
  // tried first, one step along the tag, and taken when it is the item's,
  // as the seek would find it (the tag is on the index: the card after the
  // first of a smaller index, when it has this index, is the first with
  // it). A step that misses is followed by the seek, and after a miss steps
  // wait 64 rows, so that a list in another order pays little for them.
  bool card(double indeks) const {
    store::WorkArea* mg = stan.area();
    if (!mg) return false;
    if (s_.order_number(*mg) != 1 && !s_.set_order(*mg, 1)) return false;
    if (on_last_ && indeks > last_ && wait_ == 0 && !mg->eof) {
      s_.skip(1, "MG");
      if (!mg->eof && card_indeks.num() == indeks) {
        mg->found = true;
        last_ = indeks;
        return true;
      }
      wait_ = 64;
    } else if (wait_ > 0) {
      --wait_;
    }
    on_last_ = s_.seek(*mg, Value(text::str(indeks, 8)));
    last_ = indeks;
    return on_last_;
  }

  BoundField stan, remanent, lokal, card_indeks, nazwa, kod_dostaw, kod_prod, jedn_miary;

 private:
  store::Session& s_;
  // MG stands on the first card of the index `last_` (as the seek left it).
  mutable bool on_last_ = false;
  mutable double last_ = 0;
  mutable int wait_ = 0;
};

CountRow StockCount::row_of(double indeks, const RowFields& f, bool as_stock,
                            const CardsRead* known) {
  CountRow r;
  r.indeks = indeks;
  double rem = 0;
  int64_t key = 0;
  if (known && known->usable && CardsRead::key_of(indeks, key)) {
    if (const CardsRead::Card* c = known->find(key)) {
      r.card = true;
      r.stan = c->stan;
      rem = c->remanent;
      r.lokal = c->lokal;
    }
  } else if (f.card(indeks)) {
    r.card = true;
    r.stan = f.stan.num();
    rem = f.remanent.num();
    r.lokal = f.lokal.trimmed();
  }
  if (r.card) {
    r.is_counted = rem != kNotCounted;
    const CountFigures c = count_figures(r.stan, rem, as_stock);
    r.counted = c.counted;
    r.surplus = c.surplus;
    r.shortage = c.shortage;
  }
  if (!r.card || r.stan == 0)
    r.colour = 0x00ff20;
  else if (!r.is_counted)
    r.colour = 0x00ff7f;
  else if (r.stan > r.counted)
    r.colour = 0xff7f7f;
  else if (r.stan < r.counted)
    r.colour = 0xffff00;
  else
    r.colour = 0x00ff7f;
  return r;
}

void StockCount::build_rows(const CardsRead* known) {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  const bool as_stock = trade::var_num(cx_, "glob_rem", 1) == 1;
  auto fill_names = [&](CountRow& r, const RowFields& f) {
    r.nazwa = f.nazwa.trimmed();
    const std::string kd = f.kod_dostaw.trimmed();
    r.oznaczenie = f.kod_prod.trimmed();
    if (!kd.empty()) r.oznaczenie.append(" / ").append(kd);
    r.jm = f.jedn_miary.trimmed();
  };
  if (mode_ == "S") {
    store::WorkArea* gl = s.area("GRPL");
    if (!gl) return;
    s.set_order(*gl, zero_ == "N" ? "re2" : "re1");
    const RowFields f(s, "GRPL");
    const BoundField ind(s, "GRPL", "indeks"), sww(s, "GRPL", "sww"),
        partia_min(s, "GRPL", "partia_min");
    std::optional<shell::lib::RecordGuard> back(std::in_place, s, "GRPL");
    // Reads held a slice at a time; only the list, this station's own, changes.
    store::SliceHold slices(s, kSlice);
    s.scan(*gl, [&] {
      slices.step();
      CountRow r = row_of(ind.num(), f, as_stock, known);
      fill_names(r, f);
      r.lokal = sww.trimmed();
      if (partia_min.num() != r.stan) s.replace("GRPL", {{"partia_min", Value(r.stan, 3)}});
      rows_.push_back(std::move(r));
      return true;
    });
    slices.pause();
    back.reset();
    return;
  }
  store::WorkArea* cn = s.area("CN");
  if (!cn) return;
  const RowFields f(s, "CN");
  const BoundField ind(s, "CN", "indeks");
  std::optional<shell::lib::RecordGuard> back(std::in_place, s, "CN");
  // Only reads here: the indexes are checked once per slice of rows, not
  // once per row, and other stations' writes wait for one slice at most.
  store::SliceHold slices(s, kSlice);
  // One row a goods card: the list grows once, not by doubling over the catalogue.
  rows_.reserve(s.reccount("CN"));
  s.scan(*cn, [&] {
    slices.step();
    CountRow r = row_of(ind.num(), f, as_stock, known);
    fill_names(r, f);
    rows_.push_back(std::move(r));
    return true;
  });
  slices.pause();
  back.reset();
}

bool StockCount::bt_new() {
  if (!cx_.dialogs ||
      !cx_.dialogs->ask_yes_no("Czy na pewno chcesz rozpocząć nowy remanent?", "Ruszamy?"))
    return false;
  store::Session& s = *cx_.session;
  // Every card changes: the whole table is locked once for the run (not each
  // card in turn) and let go at its end, unless the station held it already.
  // The count field only, no posting: MG's file lock alone is right.
  store::WorkArea* mg = s.area("MG");
  const bool held = !mg || mg->table->holds_file_lock();
  if (!held && !s.flock_wait("MG")) return false;
  trade::set_var(cx_, "rem_status", Value("NEW"));
  trade::set_var(cx_, "rem_data", Value(cx_.clock().now().date()));
  trade::set_var(cx_, "rem_dataz", Value(Date()));
  save_rem(cx_, mg_);
  CardsRead cards;
  if (mg) {
    store::AreaGuard guard(s);
    std::optional<shell::lib::RecordGuard> back(std::in_place, s, "MG");
    {
      // Under the table's lock the reads are held too: no index is checked
      // again card by card. Only MG changes.
      store::SliceHold slices(s, kSlice, {"MG"});
      const store::BoundFields count(s, "MG", {"remanent"});
      const BoundField indeks(s, "MG", "indeks"), stan(s, "MG", "stan"),
          remanent(s, "MG", "remanent"), lokal(s, "MG", "lokal");
      const Value uncounted(kNotCounted, 3);
      cards.cards.reserve(s.reccount("MG"));
      // Every visible card once, in the order the records lie: no tag is walked.
      const int order = s.order_number(*mg);
      s.set_order(*mg, 0);
      s.scan(*mg, [&] {
        slices.step();
        count.replace({{0, uncounted}});
        // The list's figures of this card as the lock leaves it: the list
        // need not find the card again.
        cards.keep(indeks.num(), mg->table->recno(), stan.num(), remanent.num(),
                   lokal.trimmed());
        return true;
      });
      s.set_order(*mg, order);
      cards.settle();
    }
    back.reset();
    if (!held) s.unlock("MG");
  }
  refresh(1, mg ? &cards : nullptr);
  return true;
}

bool StockCount::bt_del() {
  if (!right('D', "Żeby skasować remanent musisz mieć uprawnienia 'dyspozytora'")) return false;
  if (!cx_.dialogs || !cx_.dialogs->ask_yes_no(
                          "Czy na pewno chcesz usunąć z pamięci bieżący remanent?", "Skasować?!"))
    return false;
  trade::set_var(cx_, "rem_status", Value(std::string()));
  trade::set_var(cx_, "rem_data", Value(Date()));
  trade::set_var(cx_, "rem_dataz", Value(Date()));
  save_rem(cx_, mg_);
  pole_ref(0);
  return true;
}

bool StockCount::reopen() {
  if (!right('D', "Żeby przywrócić remanent musisz mieć uprawnienia 'dyspozytora'")) return false;
  read_rem(cx_, mg_);
  if (status() != "REJ") return false;
  if (!cx_.dialogs ||
      !cx_.dialogs->ask_yes_no("Czy na pewno chcesz na nowo otworzyć remanent?", "Otworzyć?!"))
    return false;
  trade::set_var(cx_, "rem_status", Value("NEW"));
  save_rem(cx_, mg_);
  return true;
}

void StockCount::set_opc_typ(int choice) {
  trade::set_var(cx_, "glob_rem", Value(choice == 2 ? 0 : 1));
  pole_ref(list_shown_ ? 1 : 0);
}

int StockCount::opc_typ() const {
  return trade::var_num(cx_, "glob_rem", 1) == 1 ? 1 : 2;
}

void StockCount::pole_uklad(const std::string& mode) {
  mode_ = mode == "S" ? "S" : "C";
  pole_ref(1);
}

void StockCount::pole_zero(const std::string& filter) {
  zero_ = filter == "N" ? "N" : "W";
  pole_ref(list_shown_ ? 1 : 0);
}

bool StockCount::pole_seek(const std::string& typed) {
  store::Session& s = *cx_.session;
  store::WorkArea* cn = s.area("CN");
  if (!cn) return false;
  const std::string key = text::upper(trimmed(typed));
  if (key.empty()) return false;
  // Producer code, supplier code, name, information, then the index.
  for (const char* tag : {"cennik2", "cennik6", "cennik4", "cennik3"}) {
    if (!s.set_order(*cn, tag)) continue;
    if (s.seek(*cn, Value(key))) {
      set_current(trade::num(s, "CN", "indeks"));
      return true;
    }
  }
  s.set_order(*cn, "cennik1");
  const double ind = text::val(key);
  if (ind > 0 && trade::seek_index(s, "CN", ind)) {
    set_current(ind);
    return true;
  }
  s.set_order(*cn, "cennik2");
  const bool near = s.near;
  s.near = true;
  s.seek(*cn, Value(key));
  s.near = near;
  if (!s.eof("CN")) current_ = trade::num(s, "CN", "indeks");
  return false;
}

void StockCount::set_current(double indeks) {
  current_ = indeks;
}

StockCount::Item StockCount::pole_pok() const {
  store::Session& s = *cx_.session;
  Item it;
  if (current_ == 0) return it;
  it.indeks = trade::int_text(current_);
  if (trade::seek_index(s, "CN", current_)) {
    it.kod_prod = trimmed(trade::txt(s, "CN", "kod_prod"));
    it.nazwa = trimmed(trade::txt(s, "CN", "nazwa"));
    it.jm = trimmed(trade::txt(s, "CN", "jedn_miary"));
  }
  if (!trade::seek_index(s, "MG", current_)) {
    it.stan = it.rem = "brak danych";
    return it;
  }
  s.refresh_record("MG");
  const double stan = trade::num(s, "MG", "stan"), rem = trade::num(s, "MG", "remanent");
  it.stan = grouped(stan);
  it.rem = rem == kNotCounted ? "nie podano" : grouped(rem);
  if (rem != kNotCounted && rem != stan)
    it.dif = std::string(rem > stan ? "NADWYŻKA  " : "BRAK  ") + three(std::fabs(rem - stan)) +
             " " + it.jm;
  it.cenaz = trade::num(s, "MG", "cenaz");
  return it;
}

bool StockCount::add_to_card(double indeks, double qty, double price) {
  store::Session& s = *cx_.session;
  if (!trade::seek_index(s, "MG", indeks)) {
    // a new card for the count, no posting: the file lock covers the append
    trade::FileLock lock(s, "MG");
    if (!lock.held()) return false;
    if (!trade::seek_index(s, "MG", indeks)) {
      if (!s.append_blank("MG")) return false;
      s.replace("MG", {{"indeks", Value(indeks, 0)}, {"remanent", Value(0.0, 3)}});
    }
  }
  trade::RecordLock lock(s, "MG");
  if (!lock.held()) return false;
  s.refresh_record("MG");
  const double rem = trade::num(s, "MG", "remanent");
  trade::Fields f = {{"remanent", Value(trade::r3(rem == kNotCounted ? qty : rem + qty), 3)}};
  if (price > 0 && trade::num(s, "MG", "cenaz") == 0) f.push_back({"cenaz", Value(price, 4)});
  // A count too large for the card's field leaves the card as it was.
  if (!s.replace("MG", f)) {
    too_large_ = true;
    return false;
  }
  s.flush();
  return true;
}

bool StockCount::bt_dop(double qty, double price, bool& price_needed) {
  price_needed = false;
  if (current_ == 0 || !can_dop()) return false;
  store::Session& s = *cx_.session;
  if (!trade::seek_index(s, "MG", current_)) {
    trade::FileLock lock(s, "MG");
    if (!lock.held()) return false;
    if (!trade::seek_index(s, "MG", current_)) {
      if (!s.append_blank("MG")) return false;
      s.replace("MG", {{"indeks", Value(current_, 0)}, {"remanent", Value(0.0, 3)}});
    }
  }
  if (price <= 0) {
    price_needed = true;
    return false;
  }
  too_large_ = false;
  if (!add_to_card(current_, qty, price)) {
    if (too_large_ && cx_.dialogs)
      cx_.dialogs->tell("Ilość nie mieści się w polu spisu - nie dopisano...", "Nic z tego...", 4);
    return false;
  }
  const double item = current_;
  pole_ref(1);
  current_ = item;  // the item counted stays in the boxes
  return true;
}

std::filesystem::path StockCount::count_file() const {
  std::string folder = trimmed(trade::var_text(cx_, "czyt_pth", "c:\\import"));
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return data::data_file(cx_,
                         folder + trimmed(trade::var_text(cx_, "czyt_plk", "Pal.INV")) + ".csv");
}

namespace {

// One field of a comma-delimited line, quotes taken off.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      out.push_back(cur);
      cur.clear();
    } else if (c != '\r' && c != '\n') {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

}  // namespace

int StockCount::bt_read() {
  if (!can_read()) return 0;
  const std::filesystem::path path = count_file();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Brak pliku: " + path.string(), "Nic z tego, wprowadzaj ręcznie...", 4);
    return 0;
  }
  store::Session& s = *cx_.session;
  store::WorkArea* cn = s.area("CN");
  if (!cn) return 0;
  struct Line {
    double indeks, qty;
  };
  std::vector<Line> lines;
  std::string missing;
  int unknown = 0;
  std::string raw;
  store::AreaGuard guard(s);
  std::optional<shell::lib::RecordGuard> back(std::in_place, s, "CN");
  s.set_order(*cn, "cennik2");
  const bool exact = s.exact;
  while (std::getline(in, raw)) {
    if (trimmed(raw).empty()) continue;
    const std::vector<std::string> f = fields_of(raw);
    std::string code = text::to_utf8(f[0].substr(0, 20), text::CodePage::Win1250);
    const double qty = f.size() > 1 ? trade::r3(text::val(trimmed(f[1]))) : 0;
    // Codes are kept upper case in the catalogue's key: lower case finds nothing.
    code.resize(std::max<size_t>(code.size(), 20), ' ');
    s.exact = true;
    const bool found = trimmed(code) != "" && s.seek(*cn, Value(code));
    s.exact = exact;
    if (found) {
      lines.push_back({trade::num(s, "CN", "indeks"), qty});
    } else {
      missing += std::to_string(++unknown) + ".   " + trimmed(code) + "\n";
    }
  }
  in.close();
  back.reset();
  if (unknown > 0 &&
      (!cx_.dialogs || !cx_.dialogs->ask_yes_no("W pliku pojawiły się nieznane oznaczenia\n" +
                                                    missing + "\nWczytać mimo to?",
                                                "Mam wątpliwości...")))
    return 0;
  int read = 0;
  for (const Line& l : lines)
    if (add_to_card(l.indeks, l.qty, 0)) ++read;
  // A line the card could not take is not read either.
  const bool all = unknown == 0 && read == static_cast<int>(lines.size());
  if (cx_.dialogs &&
      cx_.dialogs->ask_yes_no(
          std::string("Dane wczytane") + (all ? "" : " (nie wszystkie)") +
              ", usunąć plik źródłowy?",
          "Wczytano " + std::to_string(read) + " pozycji - ten plik jest już zbędny...")) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  pole_ref(1);
  return read;
}

int StockCount::bt_roz(int opc_hr, const std::filesystem::path& pdf) {
  store::Session& s = *cx_.session;
  store::WorkArea* cn = s.area("CN");
  if (!cn || !s.area("MG")) return 0;
  store::AreaGuard guard(s);
  const bool as_stock = trade::var_num(cx_, "glob_rem", 1) == 1;
  std::optional<shell::lib::RecordGuard> back(std::in_place, s, "CN");
  const int order = s.order_number(*cn);
  s.set_order(*cn, opc_hr == 1 ? "cennik1" : "cennik2");
  s.close(s.area_of("REM_ROZ"));
  s.select(0);
  s.create_cursor("REM_ROZ", {{"INDEKS", 'N', 8, 0},
                              {"KOD_PROD", 'C', 20, 0},
                              {"NAZWA", 'C', 50, 0},
                              {"JEDN_MIARY", 'C', 4, 0},
                              {"LOKAL", 'C', 20, 0},
                              {"STAN", 'N', 11, 3},
                              {"REMANENT", 'N', 11, 3},
                              {"CENAZ", 'N', 14, 4},
                              {"ROZNICA", 'N', 11, 3}});
  int rows = 0;
  s.scan(*cn, [&] {
    const double ind = trade::num(s, "CN", "indeks");
    if (!trade::seek_index(s, "MG", ind)) return true;
    const double stan = trade::num(s, "MG", "stan"), rem = trade::num(s, "MG", "remanent");
    const bool counted = rem != kNotCounted;
    if (!(counted ? rem != stan : !as_stock && stan != 0)) return true;
    const double c = count_figures(stan, rem, as_stock).counted;
    s.append_blank("REM_ROZ");
    s.replace("REM_ROZ", {{"indeks", Value(ind, 0)},
                          {"kod_prod", Value(trade::txt(s, "CN", "kod_prod"))},
                          {"nazwa", Value(trade::txt(s, "CN", "nazwa"))},
                          {"jedn_miary", Value(trade::txt(s, "CN", "jedn_miary"))},
                          {"lokal", Value(trade::txt(s, "MG", "lokal"))},
                          {"stan", Value(stan, 3)},
                          {"remanent", Value(c, 3)},
                          {"cenaz", Value(trade::num(s, "MG", "cenaz"), 4)},
                          {"roznica", Value(trade::r3(c - stan), 3)}});
    ++rows;
    return true;
  });
  s.set_order(*cn, order);
  back.reset();
  if (auto layout = report::read_layout(stock_layouts(cx_) / "rem_roz.xml", cx_.errors())) {
    s.go_top("REM_ROZ");
    report::AliasReportData data(cx_, {}, "REM_ROZ");
    if (auto doc = report::render(*layout, data)) {
      if (!pdf.empty()) {
        report::write_pdf(*doc, pdf, cx_.errors());
      } else if (cx_.dialogs) {
        trade::print_on_chosen(cx_, [&] { return std::optional(std::move(*doc)); });
      }
    }
  }
  s.close(s.area_of("REM_ROZ"));
  pole_ref(1);
  return rows;
}

bool StockCount::bt_rej() {
  if (!right('D', "Żeby zarejestrować remanent musisz mieć uprawnienia 'dyspozytora'"))
    return false;
  shell::lib::run_or_tell(cx_, "rem_rej");
  read_rem(cx_, mg_);
  if (status() != "NEW") return true;
  pole_ref(1);
  return false;
}

void StockCount::drukuj() {
  shell::lib::run_or_tell(cx_, "rem_drk", {Value(mode_ == "S" ? 1 : 0), Value(opc_typ())});
}

bool gen_rempl(Context& cx) {
  store::Session& s = *cx.session;
  if (s.area_of("GRPL") != 0) return true;
  store::WorkArea* cn = s.area("CN");
  store::WorkArea* mg = s.area("MG");
  if (!cn || !mg) return false;
  std::optional<ui::Notice> wait;
  if (cx.dialogs)
    wait.emplace(cx.dialogs->notice("C Z E K A J . . . trwa przygotowanie pliku tymczasowego"));
  store::AreaGuard guard(s);
  s.select(0);
  store::Structure f = cn->table->fields();
  bool has_sww = false, has_pm = false;
  for (const auto& fd : f) {
    has_sww |= text::upper(fd.name) == "SWW";
    has_pm |= text::upper(fd.name) == "PARTIA_MIN";
  }
  if (!has_sww) f.push_back({"SWW", 'C', 10, 0});
  if (!has_pm) f.push_back({"PARTIA_MIN", 'N', 10, 3});
  if (!s.create_cursor("GRPL", f)) return false;
  store::WorkArea* gl = s.area("GRPL");
  s.index_on(*gl, "re1", "sww + kod_prod");
  s.index_on(*gl, "re2", "sww + kod_prod", "partia_min <> 0");
  std::optional<shell::lib::RecordGuard> back(std::in_place, s, "MG");
  const int order = s.order_number(*mg);
  s.set_order(*mg, 1);
  size_t n = 0;
  s.scan(*mg, [&] {
    if (++n > kLocationLimit) return false;
    const double ind = trade::num(s, "MG", "indeks");
    const bool known = trade::seek_index(s, "CN", ind);
    auto t = [&](const char* field) { return Value(known ? trade::txt(s, "CN", field) : ""); };
    s.append_blank("GRPL");
    s.replace("GRPL", {{"indeks", Value(ind, 0)},
                       {"nazwa", t("nazwa")},
                       {"kod_prod", t("kod_prod")},
                       {"kod_dostaw", t("kod_dostaw")},
                       {"jedn_miary", t("jedn_miary")},
                       {"sww", Value(trade::txt(s, "MG", "lokal").substr(0, 10))},
                       {"partia_min", Value(trade::num(s, "MG", "stan"), 3)}});
    return true;
  });
  s.set_order(*mg, order);
  back.reset();
  s.set_order(*gl, "re1");
  s.go_top("GRPL");
  return true;
}

}  // namespace qel::stock
