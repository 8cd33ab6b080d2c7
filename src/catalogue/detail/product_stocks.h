// The stock of one product in every warehouse, pok_stany, without its
// window: every warehouse 1..99 whose database exists is opened in turn as
// the current one (its tables reopened), its figures for the product go
// into ST_TMP, and the warehouse current before is made current again.
// Figures are read without locks, as each warehouse stands when opened.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr const char* kWarehouseStocks = "ST_TMP";
// `stan` of a warehouse without a stock card of the product.
inline constexpr double kNoCard = -999;

// ST_TMP made empty.
bool make_product_stocks(Context& cx);

// ST_TMP made again, one row per warehouse examined, on its first row.
// False when there is no session.
bool build_product_stocks(Context& cx, double ind);

// "[" + index + "]   " + producer code + "   " + name, read through CNZ so
// that the caller's goods record stays where it is.
std::string product_stocks_info(Context& cx, double ind);

// The order figures of a product in the current warehouse: the ordered
// minus the realised quantity over all lines of ZMP_O or ZMP_D.
double ordered_not_realised(Context& cx, const char* alias, double ind);

}  // namespace qel::catalogue
