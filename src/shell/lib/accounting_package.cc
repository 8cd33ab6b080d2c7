#include "shell/lib/accounting_package.h"

#include <fstream>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/lib/dates.h"

namespace qel::shell::lib {
namespace {

// The value as the package writes what it holds: dates as YYYY-MM-DD.
std::string held(const Value& v) {
  switch (v.kind()) {
    case Kind::Text:
      return v.text();
    case Kind::Number:
      return text::number_text(v.number(), v.decimals());
    case Kind::Date:
      return dto_(v.date());
    case Kind::DateTime:
      return dto_(v.datetime().date());
    case Kind::Logical:
      return v.logical() ? "T" : "F";
    case Kind::Null:
      break;
  }
  return {};
}

bool blank(const Value& v) {
  switch (v.kind()) {
    case Kind::Text:
      return text::alltrim(v.text()).empty();
    case Kind::Number:
      return v.number() == 0;
    case Kind::Date:
      return v.date().empty();
    case Kind::DateTime:
      return v.datetime().empty();
    default:
      return true;
  }
}

std::string amount(const Value& v) {
  return text::number_text(v.number(), 2);
}

class Package {
 public:
  Package(store::Session& s, std::string postings, bool brief)
      : s_(s), p_(std::move(postings)), brief_(brief) {}

  void line(int indent, const std::string& s) { out_ += std::string(indent, ' ') + s + "\r\n"; }
  void tag(int indent, const char* key, const std::string& value) {
    line(indent, std::string("<#") + key + "=" + value);
  }
  // A posting field, blank when the table has none.
  Value f(const char* name) { return field_or(s_, p_, name, Value()); }
  std::string t(const char* name) { return text::alltrim(held(f(name))); }
  // Written unless brief and blank.
  bool wanted(const Value& v) const { return !brief_ || !blank(v); }

  void document(const std::optional<std::string_view>& vat);
  std::string text() const { return out_; }

 private:
  void posting();
  void contractor();
  void vat_lines(std::string_view vat, const Value& nr_dok, const Value& date);
  bool same_document(const Value& symbol, const Value& number, const Value& date) {
    return f("symbol") == symbol && f("dokument") == number && f("z_dnia") == date;
  }

  store::Session& s_;
  std::string p_;
  bool brief_;
  std::string out_;
};

void Package::document(const std::optional<std::string_view>& vat) {
  const Value symbol = f("symbol"), number = f("dokument"), date = f("z_dnia");
  const Value paid = f("data_plat"), form = f("forma_plat"), nr = f("nr_dok");
  const Value id = f("dok_id"), rate = f("kurs"), mark = f("wskaznik");
  line(3, "<#DOKUMENT-START");
  tag(6, "symbol", held(symbol));
  tag(6, "dokument", held(number));
  tag(6, "z_dnia", held(date));
  if (wanted(mark)) tag(6, "wskaznik", text::alltrim(held(mark)));
  if (wanted(paid)) {
    tag(6, "data_plat", held(paid.is_null() ? Value(Date()) : paid));
    tag(6, "forma_plat", held(form));
  }
  if (rate.number() != 0) tag(6, "kurs", text::number_text(rate.number(), 6));
  if (!blank(id)) tag(6, "dok_id", held(id));
  while (!s_.eof(p_) && same_document(symbol, number, date)) {
    posting();
    s_.skip(1, p_);
  }
  if (vat) vat_lines(*vat, nr, date);
  line(3, "<#DOKUMENT-STOP");
}

void Package::posting() {
  line(6, "<#DEKRET-START");
  tag(9, "konto", held(f("konto")));
  tag(9, "strona", held(f("strona")));
  tag(9, "kwota", amount(f("kwota")));
  if (wanted(f("ilosc"))) {
    tag(9, "ilosc", amount(f("ilosc")));
    tag(9, "waluta", held(f("waluta")));
  }
  tag(9, "opis", t("opis"));
  if (wanted(f("opis_2"))) tag(9, "opis_2", t("opis_2"));
  if (wanted(f("kat_1"))) tag(9, "kat_1", t("kat_1"));
  if (wanted(f("kat_2"))) tag(9, "kat_2", t("kat_2"));
  if (!brief_ || !blank(f("symbol_k")) || !blank(f("dokument_k"))) {
    tag(9, "symbol_k", held(f("symbol_k")));
    tag(9, "dokument_k", t("dokument_k"));
    const Value corrected = f("z_dnia_k");
    tag(9, "z_dnia_k", held(corrected.is_null() ? Value(Date()) : corrected));
  }
  if (!blank(f("nazwa")) || !blank(f("nazwa_1"))) contractor();
  line(6, "<#DEKRET-STOP");
}

void Package::contractor() {
  line(9, "<#KONTRAHENT-START");
  tag(12, "konto", held(f("konto")));
  tag(12, "nazwa", t("nazwa"));
  tag(12, "nazwa_1", t("nazwa_1"));
  tag(12, "nazwa_2", t("nazwa_2"));
  tag(12, "nazwa_3", t("nazwa_3"));
  tag(12, "nazwa_4", t("nazwa_4"));
  tag(12, "nip", t("nip"));
  line(9, "<#KONTRAHENT-STOP");
}

void Package::vat_lines(std::string_view vat, const Value& nr_dok, const Value& date) {
  store::WorkArea* wa = open_area(s_, vat);
  if (!wa) return;
  const std::string alias(vat);
  store::Session* s = &s_;
  s_.set_filter(
      *wa, [s, alias, nr_dok] { return field_or(*s, alias, "nr_dok", Value()) == nr_dok; },
      "nr_dok = " + held(nr_dok));
  for (s_.go_top(alias); !s_.eof(alias); s_.skip(1, alias)) {
    auto v = [&](const char* name) { return field_or(s_, alias, name, Value(0)); };
    const Value rate = v("stawka");
    line(6, "<#VAT-START");
    tag(9, "data", held(date.is_null() ? Value(Date()) : date));
    tag(9, "stawka",
        rate.is_number() ? text::str(rate.number(), 2) : text::pad_right(rate.text(), 2));
    tag(9, "netto", amount(v("netto")));
    tag(9, "vat", amount(v("vat")));
    line(9, "<#waluta=PLN");
    tag(9, "netto_pln", amount(v("netto_pln")));
    tag(9, "vat_pln", amount(v("vat_pln")));
    line(6, "<#VAT-STOP");
  }
}

}  // namespace

std::string package_text(Context& cx, std::string_view postings, std::string_view stem, bool brief,
                         std::optional<std::string_view> vat) {
  store::Session& s = *cx.session;
  Package pkg(s, std::string(postings), brief);
  pkg.line(0, "<#PAKIET-START");
  pkg.line(0, "<#oznaczenie=" + text::left(stem, 2) + "    20" + text::substr(stem, 2, 6));
  for (s.go_top(postings); !s.eof(postings);) pkg.document(vat);
  pkg.line(0, "<#PAKIET-STOP");
  return pkg.text();
}

bool gen_cHIB(Context& cx, std::string_view postings, std::string_view file, bool brief,
              std::optional<std::string_view> vat) {
  if (!cx.session || !open_area(*cx.session, postings)) return false;
  AreaGuard area(*cx.session);
  const std::filesystem::path given = data::data_file(cx, file);
  const std::string stem = given.stem().string();
  const std::filesystem::path folder = store::find_case_insensitive(given.parent_path());
  const std::filesystem::path target = folder / (stem + ".cHIB");
  const std::string bytes =
      text::from_utf8(package_text(cx, postings, stem, brief, vat), text::CodePage::Win1250);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out.good()) return true;
  cx.errors().raise(err::kCannotCreate, error_text(err::kCannotCreate), target.string(),
                    "gen_cHIB");
  return false;
}

}  // namespace qel::shell::lib
