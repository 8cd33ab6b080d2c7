#include "trade/exchange/partner_orders.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/store/bound_fields.h"
#include "platform/store/slice_hold.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/lib/win_text.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/exchange/keb_record.h"
#include "trade/exchange/order_files.h"
#include "trade/posting/new_record.h"
#include "trade/posting/numbering.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWaiting = "C Z E K A J . . . trwa wczytywanie zamówień";
// Records worked under one hold of the tables' locks: short, as other
// stations' appends to them wait meanwhile.
constexpr uint32_t kSlice = 1024;

struct Kind {
  const char* ktr;     // contractor cards
  const char* header;  // order headers
  const char* lines;   // order lines
  const char* counter;
  const char* line_kind;
  bool supplier;
};

Kind kind_of(const std::string& tp) {
  if (tp == "D") return {"DST", "ZMA_D", "ZMP_D", "ZD", "ZD", true};
  return {"ODB", "ZMA_O", "ZMP_O", "ZO", "ZO", false};
}

std::string two_digits(double mg) {
  return text::pad_left(int_text(mg), 2, '0');
}

std::string trimmed(const KebRecord& r, Keb f) {
  return text::alltrim(r.t(f));
}

std::string item_name(const KebRecord& r) {
  const std::string n = trimmed(r, Keb::nazwa);
  return n.empty() ? r.t(Keb::nazwa_brd) : r.t(Keb::nazwa);
}

// The order key text the lines keep as their comment.
std::string order_key(const KebRecord& r) {
  return text::pad_right(r.t(Keb::nr_zam), 30) + "|" + text::pad_right(r.t(Keb::anu), 4) + "|" +
         text::pad_right(r.t(Keb::ant), 4) + "|" + text::dtoc(r.d(Keb::data_zam)) + "|" +
         text::pad_right(r.t(Keb::data_real), 20);
}

// The order key of the last record asked for, made again only when one of
// the fields it is made of differs: an order's lines mostly share them.
class OrderKeys {
 public:
  const std::string& of(const KebRecord& r) {
    const bool same = made_ && r.t(Keb::nr_zam) == nr_ && r.t(Keb::anu) == anu_ &&
                      r.t(Keb::ant) == ant_ && r.d(Keb::data_zam) == data_ &&
                      r.t(Keb::data_real) == real_;
    if (!same) {
      nr_ = r.t(Keb::nr_zam);
      anu_ = r.t(Keb::anu);
      ant_ = r.t(Keb::ant);
      data_ = r.d(Keb::data_zam);
      real_ = r.t(Keb::data_real);
      key_ = order_key(r);
      made_ = true;
    }
    return key_;
  }

 private:
  bool made_ = false;
  std::string nr_, anu_, ant_, real_, key_;
  Date data_;
};

// A text without its trailing blanks (RTRIM), in place.
std::string_view without_trailing(std::string_view t) {
  size_t n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  return t.substr(0, n);
}

// What tells an order's records from the next order's: the number, the
// date and the contractor of its first record, kept once that record's
// room is read into again.
class OrderOf {
 public:
  explicit OrderOf(const KebRecord& first)
      : nr_(without_trailing(first.t(Keb::nr_zam))),
        data_(first.d(Keb::data_zam)),
        kontrahent_(first.n(Keb::kontrahent)) {}
  bool holds(const KebRecord& r) const {
    return without_trailing(r.t(Keb::nr_zam)) == nr_ && r.d(Keb::data_zam) == data_ &&
           r.n(Keb::kontrahent) == kontrahent_;
  }

 private:
  std::string nr_;
  Date data_;
  double kontrahent_;
};

// Whether a record after `run_code` (when `in_run`) writes its contractor:
// the first of each run of records with one code that names one.
bool starts_contractor(const KebOrderCheck& r, bool& in_run, double& run_code) {
  if (in_run && r.kontrahent == run_code) return false;
  if (!r.names_contractor) return false;
  in_run = true;
  run_code = r.kontrahent;
  return true;
}

// A file's text checked: the first line that is no whole order record, and
// why; else the lines whose records write their contractor (pass 1 reads
// only these).
struct Checked {
  std::optional<text::Damage> damage;
  std::vector<std::string_view> contractor_lines;
};

Checked checked_text(std::string_view utf8) {
  Checked out;
  LineReader lines(utf8);
  size_t n = 0;
  std::string why;
  bool in_run = false;
  double run_code = 0;
  for (std::string_view l; lines.next(n, l);) {
    const std::optional<KebOrderCheck> r = check_keb_order(l, why);
    if (!r) {
      out.damage = text::Damage{n, std::move(why)};
      out.contractor_lines.clear();
      return out;
    }
    if (starts_contractor(*r, in_run, run_code)) out.contractor_lines.push_back(l);
  }
  return out;
}

// The records of a checked file's text one at a time, the next one seen
// ahead (an order is a run of records): a long file is not held as records.
// Two rooms take turns: the record taken stays until the next take, and the
// one seen ahead is read into the room of the one taken before it.
class Records {
 public:
  explicit Records(std::string_view utf8) : lines_(utf8) { advance(); }
  bool done() const { return !has_next_; }
  const KebRecord& peek() const { return room_[ahead_]; }
  // The record seen ahead, valid until the next take.
  const KebRecord& take() {
    const size_t taken = ahead_;
    ahead_ ^= 1;
    advance();
    return room_[taken];
  }

 private:
  void advance() {
    size_t n = 0;
    std::string_view l;
    has_next_ = lines_.next(n, l) && parse_keb_record(l, room_[ahead_]);
  }
  LineReader lines_;
  KebRecord room_[2];
  size_t ahead_ = 0;
  bool has_next_ = false;
};

// The slices of pass 2, and what their records found in the tables under
// them. While a slice holds its reads and its tables' locks, a key found
// once stays there to its end, so a later record of the same goods or
// category asks nothing again; a new slice (or a pause) forgets it all, as
// does a slice that could not have its locks. Steps are counted as
// SliceHold counts them.
class Slices {
 public:
  Slices(store::Session& s, std::vector<std::string> locked)
      : hold_(s, kSlice, std::move(locked)) {}
  void step() {
    if (!taken_ || ++done_ >= kSlice) forget();
    taken_ = true;
    hold_.step();
  }
  void pause() {
    hold_.pause();
    taken_ = false;
    forget();
  }
  // Whether what a record found may be kept for the next ones.
  bool keeps() const { return taken_ && hold_.held(); }
  std::unordered_map<std::string, KebContract> contracts;
  std::unordered_set<double> priced, no_kit;
  // Goods whose card a record left as it was: the record's texts the card
  // was held against, and what it had to say of the name.
  struct Card {
    std::string texts, other;
  };
  std::unordered_map<double, Card> cards;

 private:
  void forget() {
    done_ = 0;
    cards.clear();
    contracts.clear();
    priced.clear();
    no_kit.clear();
  }
  store::SliceHold hold_;
  uint32_t done_ = 0;
  bool taken_ = true;
};

}  // namespace

void keb_contractor(store::Session& s, const char* alias, const KebRecord& r) {
  std::string status = r.t(Keb::ktr_typ);
  if (status != "K" && status != "Z" && status != "U") status = "K";
  find_or_append(s, alias, 1, Value(text::str(r.n(Keb::kontrahent), 6)),
                 {{"kod", Value(r.n(Keb::kontrahent), 0)},
                  {"nazwa", Value(text::left(r.t(Keb::ktr_skrot), 25))},
                  {"nazwa_1", Value(text::left(r.t(Keb::ktr_nazwa), 50))},
                  {"nazwa_2", Value(text::substr(r.t(Keb::ktr_nazwa), 50, 50))},
                  {"nazwa_3", Value(r.t(Keb::ktr_miasto))},
                  {"nazwa_4", Value(r.t(Keb::ktr_adres))},
                  {"nip", Value(r.t(Keb::ktr_nip))},
                  {"status", Value(status)}});
}

namespace {

// Pass 1: the contractor of each run of records with one code.
void add_contractors(store::Session& s, const Kind& k, const std::vector<std::string_view>& lines) {
  if (!is_open(s, k.ktr)) return;
  store::SliceHold slices(s, kSlice, {k.ktr});
  for (std::string_view l : lines) {
    slices.step();
    if (const std::optional<KebRecord> r = parse_keb_record(l)) keb_contractor(s, k.ktr, *r);
  }
}

}  // namespace

KebContract keb_contract(Context& cx, const KebRecord& r) {
  store::Session& s = *cx.session;
  KebContract c{r.n(Keb::kontr_nr), r.d(Keb::kontr_dt), r.t(Keb::kontr_kat)};
  if (c.nr != 0 && !c.dt.empty()) return c;
  if (!is_open(s, "KNOT")) return {0, Date(), c.kat};
  const Value key(text::pad_right(c.kat, 7));
  auto found = [&] {
    if (!seek_in(s, "KNOT", 2, key)) return false;
    c.nr = num(s, "KNOT", "kontr_nr");
    c.dt = val(s, "KNOT", "kontr_dt").date();
    return true;
  };
  if (found()) return c;
  FileLock lock(s, "KNOT");
  if (!lock.held() || found()) return c;
  const Date today = cx.clock().today();
  const double nr = append_fresh(
      s, "KNOT",
      [&] {
        double top = 0;
        s.scan(*s.area("KNOT"), [&] {
          top = std::max(top, num(s, "KNOT", "kontr_nr"));
          return true;
        });
        return std::max(top, static_cast<double>(s.reccount("KNOT"))) + 1;
      },
      [&](double nr) {
        return Fields{
            {"kontr_nr", Value(nr, 0)}, {"kontr_dt", Value(today)}, {"kontr_kat", Value(c.kat)}};
      });
  // A contract the register does not hold is none: the line names no number.
  if (nr == 0) return {0, Date(), c.kat};
  return {nr, today, c.kat};
}

namespace {

// The goods card of the record's index, made when missing and completed
// from the record. A name that differs from the catalogue's is returned, to
// be shown once no lock is held.
// The record of `key` in tag 1 of the area, found without what
// find_or_append adds around its seek (the alias looked for, the lock for a
// missing key), the area keeping its order: a file's records name the same
// goods again and again. Found, Failed (no such tag, reported), or nullopt
// when it is not there and find_or_append is to make it.
std::optional<Keyed> found_at(store::Session& s, store::WorkArea* wa, const Value& key) {
  if (!wa) return std::nullopt;
  shell::lib::OrderGuard by_key(s, *wa, 1);
  if (!by_key.ok()) return Keyed::Failed;
  if (s.seek(*wa, key)) return Keyed::Found;
  return std::nullopt;
}

// The goods card's fields the records read and complete, found once a file.
struct CardFields {
  explicit CardFields(store::Session& s)
      : f(s, "CN", {"nazwa", "nazwa_brd", "uzup", "kod_prod", "jedn_miary", "vat"}) {}
  enum : size_t { nazwa, nazwa_brd, uzup, kod_prod, jedn_miary, vat };
  store::BoundFields f;
};

// The texts of a record that goods_card holds against a card it leaves.
std::string card_texts(const KebRecord& r) {
  return r.t(Keb::nazwa) + '\x1f' + r.t(Keb::nazwa_brd) + '\x1f' + r.t(Keb::ind_typ);
}

std::string goods_card(Context& cx, Slices& slices, const Kind& k, const CardFields& cf,
                       const KebRecord& r) {
  store::Session& s = *cx.session;
  using F = CardFields;
  const store::BoundFields& cn = cf.f;
  const double ind = r.n(Keb::indeks);
  if (const auto it = slices.cards.find(ind); it != slices.cards.end()) {
    if (it->second.texts == card_texts(r)) return it->second.other;
    slices.cards.erase(it);
  }
  Fields made;
  if (k.supplier) made.emplace_back("dostawca", Value(r.n(Keb::kontrahent), 0));
  const std::optional<Keyed> there = found_at(s, cn.area(), Value(text::str(ind, 8)));
  if (there == Keyed::Failed || (!there && goods_card_at(cx, ind, made) == Keyed::Failed))
    return {};
  RecordLock lock(s, "CN");
  if (!lock.held()) return {};
  s.refresh_record("CN");
  const std::string card_name = cn.txt(F::nazwa), card_second = cn.txt(F::nazwa_brd);
  const std::string card_uzup = cn.txt(F::uzup), card_code = cn.txt(F::kod_prod);
  std::string name = card_name, second = card_second;
  const std::string rec_name = item_name(r);
  if (text::alltrim(name).empty() || text::alltrim(second).empty()) {
    name = rec_name;
    second = r.t(Keb::nazwa_brd);
  }
  const std::string card = text::alltrim(name), file = text::alltrim(rec_name);
  std::string other;
  if (!card.empty() && !card.starts_with(file))
    other = "Dobrze byłoby żebyś miał tego świadomość...\rIndeks: " + text::str(ind, 8) +
            "  Oznaczenie: " + card_code + "\rNazwa w katalogu: " + card_name +
            "\rNazwa w pliku: " + rec_name;
  if (text::alltrim(name).empty()) name = second;
  std::string uzup = text::pad_right(card_uzup, 10);
  uzup[0] = r.t(Keb::ind_typ) == "U" ? 'U' : ' ';
  const std::string code = text::alltrim(card_code);
  const bool completed = code.empty() || code == kKitPlaceholder;
  // A card the record leaves as it is is not written again (the same goods
  // come on many lines); a text stands in its field filled with spaces.
  auto same = [](const std::string& v, const std::string& field) {
    return text::rtrim(v) == text::rtrim(field);
  };
  if (!completed && same(uzup, card_uzup) && same(name, card_name) && same(second, card_second)) {
    if (slices.keeps()) slices.cards[ind] = {card_texts(r), other};
    return other;
  }
  std::vector<std::pair<size_t, Value>> f = {
      {F::nazwa, Value(name)}, {F::nazwa_brd, Value(second)}, {F::uzup, Value(uzup)}};
  if (completed) {
    f.emplace_back(F::kod_prod, Value(r.t(Keb::kod_prod)));
    f.emplace_back(F::jedn_miary, Value(text::left(r.t(Keb::jedn_miary), 4)));
    f.emplace_back(F::vat, Value(r.n(Keb::vat), 0));
  }
  cn.replace(std::move(f));
  return other;
}

// The price of the record's goods in DEW (`dew`, found once a file).
void currency_price(store::Session& s, Slices& slices, store::WorkArea* dew, const KebRecord& r) {
  const double ind = r.n(Keb::indeks);
  if (slices.priced.count(ind)) return;
  const bool list = r.n(Keb::cenar) == 0;
  const Value key(text::str(ind, 8));
  auto keep = [&] {
    if (slices.keeps()) slices.priced.insert(ind);
  };
  if (const std::optional<Keyed> there = found_at(s, dew, key)) {
    if (there == Keyed::Found) keep();
    return;  // found, or no such tag (reported)
  }
  const Keyed made = find_or_append(s, "DEW", 1, key,
                 {{"indeks", Value(ind, 0)},
                  {"taryfa", Value(r.t(Keb::taryfa))},
                  {"cenar", Value(list ? r.n(Keb::cenas) : r.n(Keb::cenar), 3)},
                  {"waluta_r", Value(list ? r.t(Keb::waluta_s) : r.t(Keb::waluta_r))},
                  {"cenat", Value(r.n(Keb::cenas), 3)},
                  {"waluta", Value(r.t(Keb::waluta_s))}});
  if (made != Keyed::Failed) keep();
}

bool has_components(store::Session& s, double kit) {
  return is_open(s, "ZS") && seek_in(s, "ZS", 1, Value(text::str(kit, 8)));
}

// Whether the record is a component of the current kit, which it then
// leaves without a line; a kit record makes itself the current kit.
bool kit_component(store::Session& s, Slices& slices, const KebRecord& r, double& kit) {
  const double ind = r.n(Keb::indeks);
  const bool none = slices.no_kit.count(ind) || !has_components(s, ind);
  if (none && slices.keeps()) slices.no_kit.insert(ind);
  if (!none) {
    kit = ind;
    if (seek_index(s, "CN", ind) &&
        (txt(s, "CN", "zestaw") != "Z" || txt(s, "CN", "typ_zest") != "K")) {
      RecordLock lock(s, "CN");
      if (lock.held()) s.replace("CN", {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
    }
    return false;
  }
  if (kit == 0) return false;
  if (seek_in(s, "ZS", 1, Value(text::str(kit, 8) + text::str(ind, 8)))) return true;
  kit = 0;
  return false;
}

// The record's contract, its category's found in KNOT once a slice.
KebContract contract_of(Context& cx, Slices& slices, const KebRecord& r) {
  if (r.n(Keb::kontr_nr) != 0 && !r.d(Keb::kontr_dt).empty()) return keb_contract(cx, r);
  const std::string& kat = r.t(Keb::kontr_kat);
  if (const auto it = slices.contracts.find(kat); it != slices.contracts.end()) return it->second;
  const KebContract c = keb_contract(cx, r);
  if (c.nr != 0 && slices.keeps()) slices.contracts.emplace(kat, c);
  return c;
}

struct Header {
  double num_ewid = 0;
  std::string godzina;
  DateTime stamp;
  Date termin;
  Date data;
};

// The header fields an order file fills, found once for a file.
struct HeaderFields {
  HeaderFields(store::Session& s, const Kind& k)
      : f(s, k.header,
          {"magazyn",   "zamowienie", "rok",      "opis",      "kontrahent", "platnik",
           "zam_ktr",   "data",       "godzina",  "data_rej",  "rodzaj",     "user",
           "user_rej",  "time_rej",   "info_1",   "info",      "termin",     "data_rez",
           "priorytet", "wartosc_nz", "blok",     "dost_data", "dost_baza",  "dost_spos",
           "dost_plat", "dost_gwar",  "dost_inne"}) {}
  enum : size_t {
    magazyn,
    zamowienie,
    rok,
    opis,
    kontrahent,
    platnik,
    zam_ktr,
    data,
    godzina,
    data_rej,
    rodzaj,
    user,
    user_rej,
    time_rej,
    info_1,
    info,
    termin,
    data_rez,
    priorytet,
    wartosc_nz,
    blok,
    dost_data,
    dost_baza,
    dost_spos,
    dost_plat,
    dost_gwar,
    dost_inne
  };
  EntryFields f;
};

bool append_header(Context& cx, const HeaderFields& hf, const Kind& k, const std::string& tp,
                   const KebRecord& r, Header& h) {
  double nr = get_fnum(cx, 0, k.counter);
  if (nr < 0) return false;
  nr = std::min(nr, 999999.0);
  const double mg = var_num(cx, "mag_akt", 1);
  h.stamp = cx.clock().now();
  h.godzina = time_of_day(h.stamp).substr(0, 5);
  h.data = r.d(Keb::data_zam);
  h.termin = text::ctod(r.t(Keb::data_real)).value_or(Date());
  const std::string user = var_text(cx, "has_user");
  using F = HeaderFields;
  const std::vector<std::pair<size_t, Value>> f = {
      {F::magazyn, Value(mg, 0)},
      {F::zamowienie, Value(nr, 0)},
      {F::rok, Value(cx.clock().today().year() - 2000)},
      {F::opis, Value("_" + two_digits(mg))},
      {F::kontrahent, Value(r.n(Keb::kontrahent), 0)},
      {F::platnik, Value(r.n(Keb::kontrahent), 0)},
      {F::zam_ktr, Value(r.t(Keb::nr_zam))},
      {F::data, Value(h.data)},
      {F::godzina, Value(h.godzina)},
      {F::data_rej, Value(cx.clock().today())},
      {F::rodzaj, Value(tp)},
      {F::user, Value(user)},
      {F::user_rej, Value(user)},
      {F::time_rej, Value(h.stamp)},
      {F::info_1, Value("")},
      {F::info, Value(r.t(Keb::zam_koment))},
      {F::termin, Value(h.termin)},
      {F::data_rez, Value(Date())},
      {F::priorytet, Value("S")},
      {F::wartosc_nz, Value(0.0, 2)},
      {F::blok, Value("N")},
      {F::dost_data, Value(r.t(Keb::data_real))},
      {F::dost_baza, Value(r.t(Keb::zam_baza))},
      {F::dost_spos, Value(r.t(Keb::zam_spos))},
      {F::dost_plat, Value(r.t(Keb::zam_plat))},
      {F::dost_gwar, Value(r.t(Keb::zam_gwar))},
      {F::dost_inne, Value(text::left(r.t(Keb::zam_inne), 20))},
  };
  h.num_ewid = open_entry(cx, hf.f, f);
  return h.num_ewid > 0;
}

// The fields of an order line, found once for a file: a file's lines are
// many, and a lookup by name costs more than the value's write.
struct LineFields {
  LineFields(store::Session& s, const Kind& k, std::string user)
      : f(s, k.lines,
          {"indeks",     "cenas",     "cenar",     "waluta_s",  "waluta_r",   "ilosc",
           "rezerwacja", "data",      "godzina",   "num_ewid",  "kontrahent", "rodzaj",
           "vat",        "termin",    "priorytet", "komentarz", "typ_zam",    "time_rej",
           "user_rej",   "kontr_kat", "kontr_nr",  "kontr_dt",  "cenaz"}),
        user_rej(std::move(user)) {}
  enum : size_t {
    indeks,
    cenas,
    cenar,
    waluta_s,
    waluta_r,
    ilosc,
    rezerwacja,
    data,
    godzina,
    num_ewid,
    kontrahent,
    rodzaj,
    vat,
    termin,
    priorytet,
    komentarz,
    typ_zam,
    time_rej,
    user_rej_,
    kontr_kat,
    kontr_nr,
    kontr_dt,
    cenaz
  };
  store::BoundFields f;
  std::string user_rej;
  mutable OrderKeys keys;
  // A line's values by field number, set in place line after line: their
  // texts keep their room and the list allocates nothing. Not numbered when
  // a name is not in the table (then by name, which reports it).
  mutable std::vector<std::pair<int, Value>> assign;
  bool numbered = false;
  void bind(bool supplier) {
    const size_t n = supplier ? cenaz + 1 : cenaz;
    numbered = f.area() != nullptr;
    for (size_t k = 0; k < n; ++k) {
      assign.emplace_back(f.area() ? f.at(k) : -1, Value());
      numbered = numbered && assign.back().first >= 0;
    }
  }
};

void append_line(store::Session& s, const Kind& k, const LineFields& lf, const KebRecord& r,
                 const Header& h, const KebContract& c) {
  const bool list = r.n(Keb::cenar) == 0;
  const double cenar = list ? r.n(Keb::cenas) : r.n(Keb::cenar);
  auto currency = [](const std::string& v) -> std::string_view {
    return text::alltrim_view(v).empty() ? std::string_view("PLN") : std::string_view(v);
  };
  const std::string_view waluta_s = currency(r.t(Keb::waluta_s));
  const std::string_view waluta_r = list ? waluta_s : currency(r.t(Keb::waluta_r));
  const std::string& format = r.t(Keb::zam_format);
  const bool known = format == "B" || format == "C" || format == "E" || format == "T";
  using F = LineFields;
  auto& a = lf.assign;
  a[F::indeks].second.set_number(r.n(Keb::indeks), 0);
  a[F::cenas].second.set_number(r.n(Keb::cenas), 2);
  a[F::cenar].second.set_number(cenar, 2);
  a[F::waluta_s].second.set_text(waluta_s);
  a[F::waluta_r].second.set_text(waluta_r);
  a[F::ilosc].second.set_number(r.n(Keb::ilosc), 3);
  a[F::rezerwacja].second.set_number(0.0, 3);
  a[F::data].second = Value(h.data);
  a[F::godzina].second.set_text(h.godzina);
  a[F::num_ewid].second.set_number(h.num_ewid, 0);
  a[F::kontrahent].second.set_number(r.n(Keb::kontrahent), 0);
  a[F::rodzaj].second.set_text(k.line_kind);
  a[F::vat].second.set_number(r.n(Keb::vat), 0);
  a[F::termin].second = Value(h.termin);
  a[F::priorytet].second.set_text("1");
  a[F::komentarz].second.set_text(lf.keys.of(r));
  a[F::typ_zam].second.set_text(known ? std::string_view(format) : std::string_view("T"));
  a[F::time_rej].second = Value(h.stamp);
  a[F::user_rej_].second.set_text(lf.user_rej);
  a[F::kontr_kat].second.set_text(c.kat);
  a[F::kontr_nr].second.set_number(c.nr, 0);
  a[F::kontr_dt].second = Value(c.dt);
  if (k.supplier) a[F::cenaz].second.set_number(cenar, 2);
  if (lf.numbered) {
    store::append_values(s, *lf.f.area(), a);
    return;
  }
  // A field missing: the bound append reports it.
  std::vector<std::pair<size_t, Value>> by_name;
  by_name.reserve(a.size());
  for (size_t i = 0; i < a.size(); ++i) by_name.emplace_back(i, a[i].second);
  lf.f.append(std::move(by_name));
}

// Pass 2: one header per order, one line per record but kit components.
bool add_orders(Context& cx, const Kind& k, const std::string& tp, std::string_view utf8) {
  store::Session& s = *cx.session;
  const int pause = note_pause_ms(cx, 2000);
  // Every table a record changes, in slices of records. A wait for the
  // clerk (the note's pause, a message) lets go of them first.
  Slices slices(s, {k.header, k.lines, "CN", "DEW", "NPR", "KNOT"});
  LineFields line_fields(s, k, var_text(cx, "has_user"));
  line_fields.bind(k.supplier);
  const CardFields card_fields(s);
  const HeaderFields header_fields(s, k);
  store::WorkArea* const dew = s.area(s.area_of("DEW"));
  double kit = 0;
  for (Records recs(utf8); !recs.done();) {
    const KebRecord& first = recs.take();
    if (first.d(Keb::data_zam).empty() && trimmed(first, Keb::nazwa).empty() &&
        first.n(Keb::ilosc) == 0)
      continue;
    if (pause > 0) slices.pause();
    ui::Notice note = waiting_note(cx, std::string(kWaiting) + " - " + order_key(first), pause);
    slices.step();
    Header h;
    if (!append_header(cx, header_fields, k, tp, first, h)) return false;
    // `first` is read into again once the order's second record is taken.
    const OrderOf order(first);
    for (const KebRecord* at = &first; at; slices.step()) {
      const KebRecord& r = *at;
      const KebContract c = contract_of(cx, slices, r);
      if (r.n(Keb::indeks) != 0) {  // index 0 is no goods: no card, no price
        if (const std::string other = goods_card(cx, slices, k, card_fields, r);
            !other.empty() && cx.dialogs) {
          slices.pause();
          cx.dialogs->tell(other, "Uwaga: Inna nazwa!", 10);
          slices.step();
        }
        if (dew) currency_price(s, slices, dew, r);
      }
      if (!kit_component(s, slices, r, kit)) append_line(s, k, line_fields, r, h, c);
      at = nullptr;
      if (!recs.done() && order.holds(recs.peek())) at = &recs.take();
    }
    note.close();
  }
  return true;
}

bool name_fits(const fs::path& file, double mg) {
  const std::string name = file.filename().string();
  return text::length(name) >= 12 && name.substr(0, 2) == two_digits(mg) && name[6] == '_';
}

}  // namespace

FileRead one_KEB(Context& cx, const std::string& tp, const fs::path& file, text::Damage* damage) {
  // Checked whole where it lies: a refused file is left as it is, unclaimed.
  device::ImportFile checked = check_waiting(file, kKebMaxLine);
  const std::string utf8 = checked.ok() ? shell::lib::from_win_bytes(checked.bytes) : "";
  Checked text = checked.ok() ? checked_text(utf8) : Checked{checked.damage, {}};
  if (text.damage) {
    if (damage) *damage = *text.damage;
    return FileRead::Refused;
  }
  const auto claimed = claim_checked(file, checked.bytes);
  if (!claimed) return FileRead::Gone;
  AreaGuard guard(cx);
  const Kind k = kind_of(tp);
  add_contractors(*cx.session, k, text.contractor_lines);
  const bool whole = add_orders(cx, k, tp == "D" ? "D" : "O", utf8);
  // Read again, the orders already written would come twice: it counts as read.
  settle_file(*claimed, read_name(file));
  return whole ? FileRead::Read : FileRead::Stopped;
}

std::string check_KEB(Context& cx, const std::string& tp) {
  shell::settings::read_group(cx, shell::settings::groups::kImpz);
  const std::string folder = text::alltrim(var_text(cx, "impz_pth"));
  const std::string shown = folder.empty() || folder.back() == '\\' ? folder : folder + "\\";
  const fs::path dir = data_path(cx, folder);
  const char* ext = tp == "D" ? ".csd" : ".cso";
  set_aside_interrupted(cx, dir, ext);
  const std::vector<fs::path> files = files_with_ext(dir, ext);
  if (files.empty()) return "Nie znaleziono żadnych plików z zamówieniami w lokalizacji: " + shown;
  const double mg = var_num(cx, "mag_akt", 1);
  const Kind k = kind_of(tp);
  if (!is_open(*cx.session, k.lines)) {
    if (cx.dialogs)
      cx.dialogs->tell("Brak dostępu do magazynu nr: " + int_text(mg), "Nic z tego...", 4);
    return "";
  }
  if (!cx.dialogs ||
      !cx.dialogs->ask_yes_no(std::string("Znalazłem pliki z zamówieniami ") +
                                  (tp == "D" ? "do dostawców" : "od odbiorców") +
                                  ", czy mam je wczytać do magazynu nr: " + int_text(mg) + "?",
                              "Ilość znalezionych plików: " + std::to_string(files.size())))
    return "";
  ui::Notice note = cx.dialogs->notice(kWaiting);
  size_t read = 0;
  std::string skipped;
  for (const fs::path& f : files) {
    const std::string name = f.filename().string();
    if (!name_fits(f, mg)) {
      skipped += name + "\r";
      continue;
    }
    text::Damage damage;
    switch (one_KEB(cx, tp, f, &damage)) {
      case FileRead::Read:
        ++read;
        break;
      case FileRead::Refused:
        skipped += name + " - błędny zapis, nie wczytano (" + text::damage_text(damage) + ")\r";
        break;
      case FileRead::Stopped:
        ++read;
        skipped += name + " - przerwano (tabela zajęta), sprawdź wczytane zamówienia\r";
        break;
      case FileRead::Gone:
        break;
    }
  }
  note.close();
  return "Plików zamówień: " + std::to_string(files.size()) +
         "   Wczytano: " + std::to_string(read) + "\rPliki pominięte:\r" +
         (skipped.empty() ? "brak" : skipped);
}

}  // namespace qel::trade
