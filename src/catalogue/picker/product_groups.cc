#include "catalogue/picker/product_groups.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/core/error.h"
#include "platform/store/bound_fields.h"
#include "platform/store/slice_hold.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/settings/folder_settings.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

std::string group_key(int n) {
  return text::str(n, 3);
}

void tell(Context& cx, const std::string& text) {
  if (cx.dialogs) cx.dialogs->tell(text, "Nic z tego...", 4);
}

// The exclusive opening as a quiet try: a table held elsewhere is the
// window's own message, not the error handler's.
bool open_exclusive(Context& cx) {
  store::Session& s = *cx.session;
  const auto file = shell::settings::file_in(cx.data_dir(), "LIST_TOW.DBF");
  if (file.empty()) return false;
  ErrorSink& errors = cx.errors();
  const ErrorHandler keep = errors.handler();
  errors.set_handler(nullptr);
  store::UseOptions uo;
  uo.alias = kGroupList;
  uo.mode = store::OpenMode::Exclusive;
  uo.area = -1;
  const bool ok = s.use(file, uo);
  errors.set_handler(keep);
  // Held exclusively, read only through this alias and emptied and filled
  // afresh every time: its rows may wait in memory and go out together, and
  // its close need not wait for a list of every goods to reach the disk.
  if (ok) s.area(kGroupList)->table->set_private(true);
  return ok;
}

}  // namespace

void ensure_group_zero(Context& cx) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "GRP") || trade::seek_in(s, "GRP", 1, Value(group_key(0)))) return;
  if (s.append_blank("GRP"))
    s.replace("GRP", {{"pozycja", Value(0)}, {"nazwa", Value("wszystkie towary")}});
}

std::optional<int> propose_group(Context& cx) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "GRP")) return std::nullopt;
  std::set<int> used;
  s.scan(*s.area("GRP"),
         [&] { return used.insert(static_cast<int>(num(s, "GRP", "pozycja"))), true; });
  const int highest = used.empty() ? 0 : *used.rbegin();
  if (highest < kLastGroup) return highest + 1;
  // 999 is taken: the proposal must not rename it, so the lowest free one.
  for (int n = 1; n < kLastGroup; ++n)
    if (!used.count(n)) return n;
  tell(cx, "Wszystkie numery grup od 1 do 999 są już zajęte...");
  return std::nullopt;
}

bool save_group(Context& cx, int number, const std::string& name) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "GRP")) return false;
  if (!trade::seek_in(s, "GRP", 1, Value(group_key(number)))) {
    if (!s.append_blank("GRP")) return false;
    s.replace("GRP", {{"pozycja", Value(number)}, {"data", Value(cx.clock().today())}});
  }
  return s.replace("GRP", {{"nazwa", Value(text::upper(name))}});
}

bool delete_group(Context& cx, int number) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!group_ranges(cx, number).empty()) {
    tell(cx, "Najpierw usuń zawartość grupy...");
    return false;
  }
  if (!trade::is_open(s, "GRP") || !trade::seek_in(s, "GRP", 1, Value(group_key(number))))
    return false;
  return s.delete_record("GRP");
}

std::vector<IndexRange> group_ranges(Context& cx, int group) {
  std::vector<IndexRange> out;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "GRI")) return out;
  shell::lib::RecordGuard keep(s, "GRI");
  if (!trade::seek_in(s, "GRI", 1, Value(group_key(group)))) return out;
  for (; !s.eof("GRI") && num(s, "GRI", "pozycja") == group; s.skip(1, "GRI"))
    out.push_back({s.recno("GRI"), num(s, "GRI", "indeks_od"), num(s, "GRI", "indeks_do")});
  std::sort(out.begin(), out.end(),
            [](const IndexRange& a, const IndexRange& b) { return a.rec < b.rec; });
  return out;
}

uint32_t save_range(Context& cx, int group, uint32_t rec, double from, double to) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "GRI")) return 0;
  if (rec == 0) {
    if (!s.append_blank("GRI")) return 0;
    s.replace("GRI", {{"pozycja", Value(group)}});
  } else {
    s.go(rec, "GRI");
  }
  s.replace("GRI", {{"indeks_od", Value(from, 0)}, {"indeks_do", Value(to, 0)}});
  return s.recno("GRI");
}

bool delete_range(Context& cx, uint32_t rec) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "GRI") || rec == 0 || !s.go(rec, "GRI")) return false;
  return s.delete_record("GRI");
}

namespace {

// SUBSTR(PADR(uzup, 10), 3, 2); an ASCII head is cut by bytes.
std::string group_of(std::string_view uzup) {
  const size_t n = std::min<size_t>(uzup.size(), 4);
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(uzup[i]) >= 0x80)
      return text::substr(text::pad_right(uzup, 10), 2, 2);
  std::string g(2, ' ');
  for (size_t i = 2; i < n; ++i) g[i - 2] = uzup[i];
  return g;
}

// LEFT(s, 18); an ASCII head is cut by bytes.
std::string_view left_18(std::string_view s, std::string& room) {
  constexpr size_t kWidth = 18;
  if (s.size() <= kWidth) return s;
  for (size_t i = 0; i < kWidth; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return room = text::left(s, kWidth);
  return s.substr(0, kWidth);
}

}  // namespace

double department(double ind, int digits) {
  if (digits < 2) return ind;
  // 10^(digits-2) by products, exact as pow's: asked for every row of the list.
  double unit = 1;
  for (int i = 2; i < digits; ++i) unit *= 10;
  return std::floor(ind / unit);
}

std::optional<int> build_group_list(Context& cx, int group) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, kGroupList) && !open_exclusive(cx)) {
    tell(cx, "Z tej opcji może korzystać w tej samej chwili tylko jeden użytkownik...");
    return std::nullopt;
  }
  s.zap(kGroupList);
  if (!trade::is_open(s, "CN")) return 0;
  const std::vector<IndexRange> ranges = group_ranges(cx, group);
  int rows = 0;
  {
    shell::lib::RecordGuard keep(s, "CN");
    store::WorkArea* cn = s.area("CN");
    shell::lib::OrderGuard order(s, *cn, 1);
    s.go_bottom("CN");
    const double highest = s.eof("CN") ? 0 : num(s, "CN", "indeks");
    const int digits = static_cast<int>(text::alltrim(text::str(highest, 8)).size());
    store::WorkArea* grl = s.area(kGroupList);
    s.set_order(*grl, 1);
    const bool near = s.near;
    s.near = true;
    enum { kInd, kNazwa, kKodProd, kKodDostaw, kVat, kDostawca, kUzup, kProducent };
    // Decoded into room kept from row to row: every goods of the ranges is read.
    const trade::RecordFields g(
        s, "CN",
        {"indeks", "nazwa", "kod_prod", "kod_dostaw", "vat", "dostawca", "uzup", "producent"});
    enum {
      kLInd,
      kLNazwa,
      kLKod,
      kLKodDostaw,
      kLVat,
      kLDostawca,
      kLGrupa,
      kLDzial,
      kLUzup,
      kLProducent,
      kLStan,
      kLStanWz,
      kLCenaz
    };
    const store::BoundFields list(
        s, kGroupList,
        {"indeks", "nazwa", "kod_prod", "kod_dostaw", "vat", "dostawca", "grupa", "dzial", "uzup",
         "producent", "stan", "stan_wz", "cenaz"});
    enum { kCardInd, kStan, kStanWz, kCenaz };
    const trade::RecordFields mg(s, "MG", {"indeks", "stan", "stan_wz", "cenaz"});
    store::WorkArea* mg_area = mg.area();
    // The stock cards are walked beside the goods (both tags are the index):
    // sought at a range's start, then stepped to, and put back once at the end.
    // Whole indexes of up to 8 digits order their keys as numbers; others
    // are compared by key.
    struct CardKey {
      double ind = 0;
      std::string key;
      bool whole = false;
    };
    const auto key_of = [](double ind) {
      const bool whole = ind == std::trunc(ind) && ind >= 0 && ind < 1e8;
      return CardKey{ind, whole ? std::string() : text::str(ind, 8), whole};
    };
    const auto before = [](const CardKey& a, const CardKey& b) {
      if (a.whole && b.whole) return a.ind < b.ind;
      return (a.whole ? text::str(a.ind, 8) : a.key) < (b.whole ? text::str(b.ind, 8) : b.key);
    };
    const auto same = [&](const CardKey& a, const CardKey& b) {
      return !before(a, b) && !before(b, a);
    };
    // The row's values by the list's field numbers, kept from row to row
    // (no list of its own per row); with a field missing the bound append
    // reports it.
    std::vector<std::pair<int, Value>> row(kLCenaz + 1);
    std::string cut;  // a supplier's code cut to 18 letters of more than one byte
    bool numbered = list.open();
    for (size_t k = kLInd; k < row.size(); ++k) {
      row[k].first = list.at(k);
      numbered = numbered && row[k].first >= 0;
    }
    std::optional<shell::lib::RecordGuard> keep_mg;
    if (mg.open()) keep_mg.emplace(s, "MG");
    // The goods and their cards are read in held slices: each index checked
    // once a slice, not at every seek.
    store::SliceHold hold(s, 256);
    std::vector<IndexRange> listed;  // ranges walked so far: their goods are in the list
    for (const IndexRange& r : ranges) {
      if (r.from > r.to) continue;
      s.seek(*cn, Value(text::str(r.from, 8)));
      bool card_sought = false;
      CardKey card_key;            // the tag's key of the card MG is on
      std::optional<double> last;  // goods of one index listed once
      bool whole = true;
      for (; !cn->eof; s.skip(1, "CN")) {
        const double ind = g.num(kInd);
        if (ind > r.to) break;
        if (ind < r.from || ind == last) continue;
        if (std::any_of(listed.begin(), listed.end(),
                        [&](const IndexRange& d) { return d.from <= ind && ind <= d.to; }))
          continue;  // an overlapping range
        last = ind;
        double stan = 0, stan_wz = 0, cenaz = 0;
        if (mg_area) {
          const CardKey key = key_of(ind);
          if (!card_sought) {
            trade::seek_index(s, "MG", ind);
            card_sought = true;
            card_key = key_of(mg.num(kCardInd));
          }
          while (!mg_area->eof && before(card_key, key)) {
            s.skip(1, "MG");
            card_key = key_of(mg.num(kCardInd));
          }
          if (!mg_area->eof && same(card_key, key))
            stan = mg.num(kStan), stan_wz = mg.num(kStanWz), cenaz = mg.num(kCenaz);
        }
        // Set in place: the texts, seen in the record, are copied once, into
        // the room of the row before.
        const std::string_view uzup = g.text(kUzup);
        row[kLInd].second.set_number(ind, 0);
        row[kLNazwa].second.set_text(g.text(kNazwa));
        row[kLKod].second.set_text(g.text(kKodProd));
        row[kLKodDostaw].second.set_text(left_18(g.text(kKodDostaw), cut));
        row[kLVat].second.set_number(g.num(kVat), 0);
        row[kLDostawca].second.set_number(g.num(kDostawca), 0);
        row[kLGrupa].second.set_text(group_of(uzup));
        row[kLDzial].second.set_number(department(ind, digits), 0);
        row[kLUzup].second.set_text(uzup);
        row[kLProducent].second.set_text(g.text(kProducent));
        row[kLStan].second.set_number(stan);
        row[kLStanWz].second.set_number(stan_wz);
        row[kLCenaz].second.set_number(cenaz);
        const uint32_t before = grl->table->record_count();
        bool added = false;
        if (numbered) {
          added = store::append_values(s, *grl, row);
        } else {
          std::vector<std::pair<size_t, Value>> values;
          values.reserve(row.size());
          for (size_t k = 0; k < row.size(); ++k) values.emplace_back(k, std::move(row[k].second));
          added = list.append(std::move(values));
        }
        // A failed REPLACE leaves its blank record and the list goes on, as before.
        if (!added && grl->table->record_count() == before) {
          whole = false;
          break;
        }
        ++rows;
        hold.step();
      }
      if (whole) listed.push_back(r);
    }
    s.near = near;
  }
  s.go_top(kGroupList);
  return rows;
}

void close_group_list(Context& cx) {
  close_alias(cx, kGroupList);
}

}  // namespace qel::catalogue
