#include "data/legacy_import/derived_fields.h"

#include <map>
#include <utility>

#include "data/files.h"
#include "data/open/slots.h"
#include "data/tables/append.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/copy.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"

namespace qel::data {

namespace {

// The date and a time text "HH:MM[:SS]" as one date-time; no date, none.
DateTime stamp(Date d, const std::string& godzina) {
  if (d.empty()) return DateTime();
  int part[3] = {0, 0, 0};
  size_t k = 0;
  for (char c : godzina) {
    if (c >= '0' && c <= '9')
      part[k] = part[k] * 10 + (c - '0');
    else if (c == ':' && k < 2)
      ++k;
  }
  if (part[0] > 23 || part[1] > 59 || part[2] > 59) part[0] = part[1] = part[2] = 0;
  return DateTime(d, ((part[0] * 60 + part[1]) * 60 + part[2]) * 1000);
}

Value get(store::Session& s, const std::string& alias, const char* field) {
  return s.field(alias, field).value_or(Value());
}

// Visits every record in file order with the record loaded.
template <class Fn>
void each_record(store::Session& s, const std::string& alias, Fn fn) {
  for (uint32_t r = 1; r <= s.reccount(alias); ++r)
    if (s.go(r, alias) && !s.deleted(alias)) fn();
}

bool open_exclusive(Context& cx, const std::string& base, const std::string& file,
                    const std::string& alias, int area) {
  cx.session->select(area);
  DbcRequest r;
  r.baza = base;
  r.a_plik = file;
  r.stato = "E";
  r.ali = alias;
  return open_dbc(cx, r);
}

constexpr int kHelperArea = 2;  // beside the table being imported, which is in area 1

}  // namespace

void fill_stamps(Context& cx, const std::string& alias, const char* date_field,
                 const char* time_field, const char* stamp_field) {
  store::Session& s = *cx.session;
  each_record(s, alias, [&] {
    DateTime t = stamp(get(s, alias, date_field).date(), get(s, alias, time_field).text());
    s.replace(alias, {{stamp_field, Value(t)}});
  });
}

void clear_passwords(Context& cx) {
  store::Session& s = *cx.session;
  each_record(s, "KODY", [&] { s.replace("KODY", {{"pasword", Value("")}}); });
}

std::vector<int> tidy_warehouses(Context& cx) {
  store::Session& s = *cx.session;
  const std::string a = "MAGAZYNY";
  bool one = false;
  each_record(s, a, [&] {
    int n = static_cast<int>(get(s, a, "magazyn").number());
    if (n == 0) s.delete_record(a);
    one = one || n == 1;
  });
  s.pack(a);
  if (!one) {
    s.select(a);
    app_bl(cx);
    s.replace(a, {{"magazyn", Value(1)}, {"nazwa", Value("Magazyn podstawowy - nr 1")}});
  }
  std::vector<int> numbers;
  each_record(s, a, [&] {
    int n = static_cast<int>(get(s, a, "magazyn").number());
    if (n >= 1 && n <= 99) numbers.push_back(n);
  });
  return numbers;
}

void split_orders(Context& cx, const std::string& base, const std::string& folder,
                  const std::string& part, const std::string& old_whole, const char* rodzaj) {
  store::Session& s = *cx.session;
  int back = s.current();
  if (open_exclusive(cx, base, folder + part, part, kHelperArea)) {
    s.zap(part);
    if (data_file_exists(cx, old_whole + ".DBF")) {
      store::AppendSpec spec;
      // Evaluated with the old table's record current.
      spec.condition = [&s, rodzaj]() -> std::optional<bool> {
        auto kind = s.field("", "rodzaj");
        return kind && text::alltrim(kind->text()) == rodzaj;
      };
      store::append_from(s, part, old_whole, spec);
    }
    s.pack(part);
    s.close(s.area_of(part));
  }
  s.select(back);
}

void payment_stamps(Context& cx) {
  store::Session& s = *cx.session;
  const std::string a = "WPLATY";
  fill_stamps(cx, a, "data_dok", "godz_dok", "time_dok");
  int back = s.current();
  s.select(kHelperArea);
  DbcRequest r;
  r.baza = "QEL";
  r.a_plik = "FAKTURY";
  r.ali = "FAKT_IMP";
  bool headers = open_dbc(cx, r);
  store::WorkArea* fakt = headers ? s.area(s.area_of("FAKT_IMP")) : nullptr;
  if (fakt && fakt->indexes && s.set_order(*fakt, 4)) {
    each_record(s, a, [&] {
      if (!get(s, a, "time_dok").datetime().empty()) return;
      std::string key = number_key(get(s, a, "magazyn").number(), 2) +
                        number_key(get(s, a, "num_ewid").number(), 6);
      if (!s.seek(*fakt, Value(key))) return;
      s.replace(a, {{"time_dok", get(s, "FAKT_IMP", "time_rej")},
                    {"data_dok", get(s, "FAKT_IMP", "data_rej")},
                    {"godz_dok", get(s, "FAKT_IMP", "godzina")}});
    });
  }
  if (headers) s.close(s.area_of("FAKT_IMP"));
  s.select(back);
}

void stock_locations(Context& cx) {
  store::Session& s = *cx.session;
  each_record(s, "MAGAZYN", [&] {
    s.replace("MAGAZYN", {{"lokal", get(s, "MAGAZYN", "last_fakt")}});
  });
}

void movement_stamps(Context& cx, const std::string& base, const std::string& folder) {
  store::Session& s = *cx.session;
  int back = s.current();
  std::map<std::pair<double, int32_t>, DateTime> registered;
  s.select(kHelperArea);
  DbcRequest r;
  r.baza = base;
  r.a_plik = folder + "REJESTR";
  r.ali = "REJ_IMP";
  if (open_dbc(cx, r)) {
    each_record(s, "REJ_IMP", [&] {
      auto key = std::make_pair(get(s, "REJ_IMP", "num_ewid").number(),
                                get(s, "REJ_IMP", "data").date().jdn());
      registered.emplace(key, get(s, "REJ_IMP", "time_rej").datetime());
    });
    s.close(s.area_of("REJ_IMP"));
  }
  s.select(back);
  each_record(s, "OBROTY", [&] {
    auto it = registered.find(
        {get(s, "OBROTY", "num_ewid").number(), get(s, "OBROTY", "data").date().jdn()});
    if (it != registered.end()) s.replace("OBROTY", {{"time_rej", Value(it->second)}});
  });
}

}  // namespace qel::data
