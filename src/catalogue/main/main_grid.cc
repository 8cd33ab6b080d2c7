/*
 * Describes the catalogue grid: which columns each layout shows, what they compute and how a row
 * is coloured. Most columns are expressions that the alias source evaluates for a row; the others
 * are C++ functions on the row's fields, wrapped by lambda. catalogue_columns builds the shared
 * columns once and arranges them by layout, then sorted_by_position ties header sorting to
 * positions. The column order therefore matters to the sorting and to stock_column, and a column
 * moved in a layout must be matched in both.
 */
#include "catalogue/main/main_grid.h"

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "shell/lib/lookups.h"

namespace qel::catalogue {

namespace {

using ui::GridColumn;
using ui::GridRow;

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

// The lowest byte is red, then green, then blue: 255 is pure red and 65280 pure green.
QColor from_rgb(int c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Makes a column whose text comes from a function on the row instead of an expression or a field.
GridColumn lambda(const QString& header, int width, std::function<std::string(const GridRow&)> f) {
  GridColumn c;
  c.header = header;
  c.width = width;
  c.compute = [f = std::move(f)](const GridRow& r) { return Value(f(r)); };
  return c;
}

// Header clicks sort by the column's position, whatever it shows.
std::vector<GridColumn> sorted_by_position(std::vector<GridColumn> cols) {
  // Positions count from 0. The other columns lose any tag they had, so their headers carry no
  // sort order.
  const std::pair<size_t, const char*> orders[] = {
      {0, "cennik1"}, {1, "cennik4"}, {2, "cennik2"}, {4, "cennik6"}};
  for (auto& c : cols) c.order.clear();
  for (const auto& [pos, tag] : orders)
    if (pos < cols.size()) cols[pos].order = tag;
  return cols;
}

}  // namespace

std::string remark(const std::string& s1) {
  const std::string t = trim(s1);
  if (t == "B") return "bubel";
  if (t == "P") return "promocja";
  if (t == "V") return "blokada rabatów";
  if (t == "M") return "cena sztywna wg marży";
  return {};
}

// The vehicle kind from s4 comes before the remark from s1: "O" with "P" gives "osobowe promocja".
// The space between them stays even when one part is empty.
std::string remark_m(const std::string& s4, const std::string& s1) {
  const std::string t = trim(s4);
  const std::string kind = t == "O" ? "osobowe" : t == "U" ? "użytkowe" : t == "S" ? "Smart" : "";
  return kind + " " + remark(s1);
}

// -1 has to be tested before the other negative values: -1 gives "zw", -2 gives "np", 23 gives "23
// %".
std::string vat_text(double vat) {
  if (vat == -1) return "zw";
  if (vat < 0) return "np";
  return trim(text::str(vat, 2)) + " %";
}

// The position counts from 1, unlike in sorted_by_position. It has to follow the lists in
// catalogue_columns: five shared columns and seven more come before the stock in the currency
// layout, ten columns in the others.
int stock_column(Layout layout) {
  return layout == Layout::Currency ? 13 : 11;
}

std::string stock_header(int warehouse) {
  return "Stan - Mag." + std::to_string(warehouse);
}

// The first matching rule wins: "U" at the start of uzup, then a remark or minimum margin, then a
// block or substitute, and last the colour looked up for status_5. An item with "U" and a
// promotion is therefore cyan, not yellow.
QColor row_colour(Context& cx, const std::string& uzup, const std::string& status_1, double marza_2,
                  const std::string& blok_typ, const std::string& blok_min,
                  const std::string& blok_licz, const std::string& zamiennik,
                  const std::string& status_5) {
  if (text::left(uzup, 1) == "U") return QColor(Qt::cyan);
  if (!trim(status_1).empty() || marza_2 > 0) return QColor(Qt::yellow);
  if (blok_typ == "T" || blok_min == "T" || blok_licz == "T" || !trim(zamiennik).empty())
    return QColor(Qt::gray);
  return from_rgb(shell::lib::line_kol(cx, trim(status_5)));
}

ui::RowStyler catalogue_rows(Context& cx) {
  // The styler keeps a reference to the context, which must outlive the grid that uses it.
  return [&cx](const GridRow& r) {
    ui::RowStyle st;
    st.background = row_colour(cx, r.text("UZUP"), r.text("STATUS_1"), r.number("MARZA_2"),
                               r.text("BLOK_TYP"), r.text("BLOK_MIN"), r.text("BLOK_LICZ"),
                               r.text("ZAMIENNIK"), r.text("STATUS_5"));
    const std::string s5 = r.text("STATUS_5");
    // Bold marks a status_5 of exactly one digit from 1 to 9; "0", a letter or a longer text stays
    // normal.
    st.bold = s5.size() == 1 && s5[0] >= '1' && s5[0] <= '9';
    return st;
  };
}

std::vector<GridColumn> catalogue_columns(ui::AliasGridSource& src, Layout layout, bool margin,
                                          int warehouse) {
  const QString stock = QString::fromStdString(stock_header(warehouse));
  GridColumn index = src.computed("TRANSFORM(indeks, glob_pic)", "Indeks", 70);
  GridColumn name = src.column("NAZWA", "Nazwa", 220);
  GridColumn code = src.computed("cnv_prod(kod_prod, SUBSTR(uzup, 2, 1))", "Oznaczenie", 140);
  GridColumn unit = src.column("JEDN_MIARY", "J.miary", 45);
  GridColumn group = src.computed("SUBSTR(uzup, 3, 2)", "Gr.", 30);
  GridColumn supplier =
      src.computed("'[' + STR(dostawca, 6) + '] ' + fun_klio('D', dostawca)", "Dostawca", 160);
  GridColumn net = src.computed("test_cena(indeks, glob_cen)", "Cena netto", 80);
  GridColumn vat = lambda("VAT", 40, [](const GridRow& r) { return vat_text(r.number("VAT")); });
  GridColumn gross = src.computed("test_cena(indeks, 'B')", "Cena brutto", 80);
  GridColumn stock_col = src.computed("test_stan(indeks, 'K')", stock, 90);
  GridColumn location = src.computed("test_stan(indeks, 'L')", "Lokalizacja", 90);
  // The marks add up: a product with both blocks shows "-!!" after its order type.
  GridColumn order_kind = src.computed(
      "test_stan(indeks, 'Z') + IIF(blok_min = 'T', '-!', '') + IIF(blok_typ = 'T', '!', '')",
      "Typ z.", 50);
  GridColumn minmax = src.computed("test_stan(indeks, 'M')", "Min / Max", 80);
  GridColumn branches = src.computed("info_odz(kod_prod)", "Oddziały", 100);
  GridColumn producer = src.column("PRODUCENT", "Producent", 80);
  // Without the margin flag this column shows a fixed "--.-", and no margin is computed for it.
  GridColumn margin_col = margin ? src.computed("test_cena(indeks, 'M')", "Marża", 60)
                                 : lambda("Marża", 60, [](const GridRow&) { return "--.-"; });
  std::vector<GridColumn> cols;
  if (layout == Layout::M) {
    cols = {index,
            name,
            src.computed("SUBSTR(uzup, 2, 1)", "Fl.", 25),
            code,
            group,
            unit,
            supplier,
            net,
            vat,
            gross,
            stock_col,
            location,
            src.computed("typ_zam + IIF(blok_min = 'T', '-!', '') + IIF(blok_typ = 'T', '!', '')",
                         "Typ z.", 50),
            minmax,
            src.computed("test_cena(indeks, 'M')", "Marża", 60),
            producer,
            branches,
            lambda("Uwagi", 140, [](const GridRow& r) {
              return remark_m(r.text("STATUS_4"), r.text("STATUS_1"));
            })};
    return sorted_by_position(std::move(cols));
  }
  // The remaining two layouts share these first five columns and the tail added after the branch;
  // only the middle differs.
  cols = {index, name, code, unit, group};
  if (layout == Layout::Pln) {
    cols.push_back(src.column("KOD_DOSTAW", "Oznacz.dost.", 120));
    cols.insert(cols.end(), {supplier, net, vat, gross, stock_col,
                             lambda("Zn.", 30,
                                    [](const GridRow& r) {
                                      // A marked item that also has a ZESTAW value shows both, "#"
                                      // first.
                                      return std::string(r.number("ZNACZNIK") == 1 ? "#" : "") +
                                             r.text("ZESTAW");
                                    }),
                             location, margin_col});
  } else {
    // Builds a column from test_dew, with tp as the code of the value wanted; tp goes into the
    // expression between quotes, so it must not contain one.
    auto dew = [&](const char* tp, const char* header) {
      return src.computed(std::string("test_dew(indeks, '") + tp + "')", header, 80);
    };
    GridColumn tariff = dew("TR", "Taryfa");
    cols.insert(cols.end(), {tariff, dew("CT", "Cena zak."), dew("WLT", "Waluta"),
                             dew("CH", "Cena hurt"), dew("WLH", "Waluta"), dew("CR", "Cena det."),
                             dew("WLR", "Waluta"), stock_col, dew("ST", "Stat.")});
  }
  // From here on the columns are the same for both layouts. Additions here leave the sort
  // positions and the stock column where they are.
  cols.insert(cols.end(), {order_kind, minmax, src.column("KOD_NC", "Kod mark.", 100), branches});
  for (int i = 1; i <= 6; ++i)
    cols.push_back(src.column("INFO_" + std::to_string(i), "Info-" + QString::number(i), 120));
  cols.insert(
      cols.end(),
      {src.computed("SUBSTR(uzup, 1, 1)", "Uz.", 25), src.computed("SUBSTR(uzup, 2, 1)", "Uz.", 25),
       src.column("ZAMIENNIK", "Zamiennik", 120),
       lambda("Marża min", 60,
              [](const GridRow& r) {
                // A minimum margin of zero or less is shown as an empty cell, in line with
                // row_colour, where only a positive one colours the row.
                const double m = r.number("MARZA_2");
                return m > 0 ? trim(text::str(m, 7, 3)) : std::string();
              }),
       producer, src.column("PIC_FILE", "Plik graficzny", 100),
       lambda("Uwagi", 140, [](const GridRow& r) { return remark(r.text("STATUS_1")); })});
  return sorted_by_position(std::move(cols));
}

}  // namespace qel::catalogue
