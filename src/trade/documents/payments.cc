/*
 * Copies one document's payments into a work table named after the user, shows the copy in a list
 * window and deletes it when the window closes. pok_wpl runs the whole path: it builds the caption
 * from the caller's current record, fills the copy, picks the columns its structure allows and
 * cleans up. def_user takes part only by name, inside a column expression handed to the window,
 * while def_dok stands apart as a plain text table.
 */
#include "trade/documents/payments.h"

#include <filesystem>

#include "data/catalogue/catalogue.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/documents/lookup_pickers.h"

namespace qel::trade {
namespace {

std::string name_lines(store::Session& s, const char* alias, double code) {
  if (!seek_in(s, alias, 1, Value(text::str(code, 6)))) return "";
  std::string out;
  for (const char* f : {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"}) {
    // The blank is added only once there is some text, so an empty first line leaves no leading
    // blank. Later empty lines still add theirs: "A", "", "B", "" give "A  B ".
    if (!out.empty()) out += " ";
    out += text::alltrim(txt(s, alias, f));
  }
  return out;
}

std::string two_digits(double v) {
  // Takes a year of two or four digits alike: 2024 gives "24" and 7 gives "07". The value must not
  // be negative.
  const int n = static_cast<int>(v) % 100;
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

std::string no_blanks(std::string s) {
  std::erase(s, ' ');
  return s;
}

bool has_field(store::Session& s, const std::string& alias, const char* name) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  // An alias without an open table counts as lacking the field.
  if (!wa) return false;
  for (const store::FieldDef& d : wa->table->fields())
    if (text::upper(d.name) == text::upper(name)) return true;
  return false;
}

// Copies the matching payments into `file`, left open as `alias`.
bool copy_payments(Context& cx, const std::filesystem::path& file, const std::string& alias,
                   double mg, double ne, Date dd, const std::string& tm) {
  store::Session& s = *cx.session;
  // Area 0 stands for a free work area, so creating the copy does not push out a table in use.
  s.select(0);
  if (!s.create(file, data::structure_of("WPLATY"), alias)) return false;
  // Warehouse 1 and number 123 give " 1   123", followed by the date.
  const std::string key = text::str(mg, 2) + text::str(ne, 6) + text::dtoc(dd);
  // A document without payments is no failure: the copy stays empty and the list is shown without
  // rows.
  if (!seek_in(s, "WPL", 1, Value(key))) return true;
  for (; !s.eof("WPL"); s.skip(1, "WPL")) {
    if (num(s, "WPL", "magazyn") != mg || num(s, "WPL", "num_ewid") != ne ||
        val(s, "WPL", "data_dok").date() != dd ||
        text::alltrim(txt(s, "WPL", "godz_dok")) != text::alltrim(tm))
      break;
    store::WorkArea* from = s.area(s.area_of("WPL"));
    Fields f;
    // Values go over by field name, and a field that cannot be read is written as an empty value.
    // The field list is that of the open WPL, whereas the copy was created from the catalogue's
    // WPLATY.
    for (const store::FieldDef& d : from->table->fields())
      f.emplace_back(d.name, s.field("WPL", d.name).value_or(Value()));
    if (!s.append_blank(alias) || !s.replace(alias, f)) return false;
  }
  // Appending leaves the copy on its last record; the list should open on the first.
  s.go_top(alias);
  return true;
}

}  // namespace

std::string payments_caption(Context& cx, const std::string& src) {
  store::Session& s = *cx.session;
  if (src == "KST") {
    // The contractor code of a KST record belongs to PRAC when typ_zak is 5 and to DST otherwise,
    // so the same number can name two different parties.
    const bool worker = num(s, "KST", "typ_zak") == 5;
    return text::alltrim(txt(s, "KST", "dokument")) +
           " z dnia: " + text::dtoc(val(s, "KST", "data").date()) +
           "  od: " + name_lines(s, worker ? "PRAC" : "DST", num(s, "KST", "kontrahent"));
  }
  // Every src other than "KST" ends here. Invoice 123 of 2024 with opis "A" begins "123/24/A z
  // dnia: ".
  return no_blanks(text::str(num(s, "FAKT", "faktura"), 10)) + "/" +
         two_digits(num(s, "FAKT", "rok")) + "/" + text::alltrim(txt(s, "FAKT", "opis")) +
         " z dnia: " + text::dtoc(val(s, "FAKT", "data").date()) +
         "  dla: " + name_lines(s, "ODB", num(s, "FAKT", "platnik"));
}

void pok_wpl(Context& cx, const std::string& src, double mg, double ne, Date dd,
             const std::string& tm) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  std::string code = no_blanks(var_text(cx, "has_user"));
  std::erase_if(code, [](char c) { return c == '/' || c == '\\' || c == '.'; });  // stays a name
  const std::string alias = "WPL_" + text::upper(code);
  const std::filesystem::path file = cx.data_dir() / ("wpl_" + code + ".dbf");
  // Reads the record the caller is positioned on in KST or FAKT, so the caller must not have moved
  // it.
  const std::string caption = payments_caption(cx, src);
  if (copy_payments(cx, file, alias, mg, ne, dd, tm)) {
    // The catalogue's WPLATY may lack the basis and the user: the description
    // stands for the one and the placeholder name for the other.
    const std::string basis = has_field(s, alias, "podstawa") ? "podstawa" : "opis";
    const std::string user = has_field(s, alias, "user") ? "def_user(user)" : "def_user('')";
    // After the caption and the alias come seven pairs, each a column heading and the field or
    // expression shown under it.
    show_class(cx, "lista_wpl",
               {Value(caption), Value(alias), Value("Kwota"), Value("kwota"), Value("Dnia"),
                Value("data"), Value("Data rej."), Value("data_rej"), Value("Godz.rej."),
                Value("godzina"), Value("Rodz."), Value("kierunek"), Value("Podstawa"),
                Value(basis), Value("Rejestrował"), Value(user)});
  }
  // Runs after a failed copy as well: the table may already be open when an append fails, and it
  // has to be closed before its files are removed.
  if (const int a = s.area_of(alias)) s.close(a);
  store::remove_table_files(file);
}

std::string def_user(Context& cx, const std::string& code) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (!is_open(s, "KODY")) return kUnknownUser;
  // The key is four characters wide, so "JK" is sought as "JK  ". An empty code becomes four
  // blanks and normally ends as the unknown user.
  if (!seek_in(s, "KODY", 1, Value(text::pad_right(text::alltrim(code), 4)))) return kUnknownUser;
  return text::alltrim(txt(s, "KODY", "imie")) + " " + text::alltrim(txt(s, "KODY", "nazwisko"));
}

std::string def_dok(const std::string& kind) {
  static constexpr std::pair<const char*, const char*> kKinds[] = {
      {"PZ.", "Przyjęcie - zakup"},        {"PZK", "Zakup - korekta"},
      {"PW.", "Przychód wewnętrzny"},      {"PWK", "Przychód wewn.korekta"},
      {"RW.", "Rozchód wewnętrzny"},       {"RWK", "Rozchód wewn.korekta"},
      {"DW.", "Wydanie do klienta"},       {"DWK", "Korekta wydania"},
      {"MM-", "Przes.międzymag. Wydanie"}, {"MM+", "Przes.międzymag. Przyjęcie"}};
  for (const auto& [k, d] : kKinds)
    if (kind == k) return d;
  // Both directions were matched exactly above, so this general text is left for other MM kinds,
  // such as "MMK".
  if (kind.starts_with("MM")) return "Przesunięcie międzymagaz.";
  // The comparison is exact, dots included: "PT" is found here, but "PT." falls through to the
  // question marks.
  static constexpr std::pair<const char*, const char*> kLater[] = {
      {"ZL.", "Zlecenie-zamówienie"},
      {"ZLK", "Zlec.-zamówienie.korekta"},
      {"PT", "Potwierdzenie zamówienia"},
      {"ZW", "Zwrot materiałów"},
      {"WD", "Wydanie materiałów"}};
  for (const auto& [k, d] : kLater)
    if (kind == k) return d;
  return "???";
}

}  // namespace qel::trade
