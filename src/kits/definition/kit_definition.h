// The kit definition def_zest without its window: the component rows of one
// kit in ZESTAWY (ZS) loaded with their names, units and stock, a typed or
// picked index looked up, and the rows saved back. Rows beyond the 100
// places the window shows are carried by the form and kept by a save.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "trade/posting/kit_rows.h"

namespace qel {
class Context;
}

namespace qel::kits {

inline constexpr int kKitPlaces = 100;  // five pages of 20 rows
inline constexpr int kPageRows = 20;

// One row of the window as loading, typing or picking fills it.
struct ComponentRow {
  double indeks = 0;
  std::string nazwa = "brak";
  std::string jm;
  std::string stan;           // the stock box's text
  bool stock_hidden = false;  // loaded with a component that is itself a kit
  bool red = false;           // the component is itself a kit
  bool locked = false;        // the quantity is read-only (the kit's own index typed)
  double ilosc = 0;
};

struct KitDefinition {
  double kit = 0;
  std::string caption;
  bool cost_editable = false;  // a kit of type P
  double koszt_wyr = 0;
  double sztuk_wyr = 0;
  std::vector<ComponentRow> rows;        // the loaded rows, at most kKitPlaces
  std::vector<trade::KitRow> not_shown;  // stored rows past the places shown
};

// Opening: caption, cost add-on and rows from CN (standing on the kit) and ZS;
// CN is left on the kit's record.
KitDefinition load_kit_definition(Context& cx, double kit);

// The row after `ind` was typed into its index box: name, unit, colour and
// lock from the catalogue, quantity 0; the stock text stays `before`'s.
ComponentRow typed_index(Context& cx, double kit, double ind, const ComponentRow& before);

// The row after the product picker confirmed the goods in glob_indeks,
// glob_nazwa_1, glob_kod_prod and glob_jm; stock is the card's stan or -999.
ComponentRow picked_goods(Context& cx, const ComponentRow& before);

// What "Zapisz" hands over: the places as typed, in page order.
struct KitForm {
  double kit = 0;
  std::vector<trade::KitRow> places;  // index and quantity of every place
  double koszt_wyr = 0;
  double sztuk_wyr = 0;
  std::vector<trade::KitRow> not_shown;
};

// Replaces the kit's rows by the places whose index and quantity are both
// non-zero (then the rows not shown) and flushes; the number of places
// saved, or nullopt when ZS is not open.
std::optional<int> save_kit_definition(Context& cx, const KitForm& f);

// The stock box's text of a number (3 decimals; the -999 mark as it stands).
std::string stock_text(double v);

}  // namespace qel::kits
