// The work-order parts lista_zlp of one product without the window: the
// positions of ZLC_PART (ZLP) in which the product was received, with the
// number texts of their work order (ZLW) and main order (ZLT), in the work
// list ZLP_TMP; its export to c:\raporty\<index in 8 digits>.xls.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr const char* kPartsList = "ZLP_TMP";
inline constexpr const char* kExportFolder = "c:\\raporty";

// Builds the work list; the number of rows.
int build_parts(Context& cx, double ind);

// PZ + MM - wyd. of a row: il_pz + il_mm1 + il_mm2 + il_zwr - il_wyd.
double parts_balance(double il_pz, double il_mm1, double il_mm2, double il_zwr, double il_wyd);

// "Eksport": the file written and its message, or the refusal when the
// folder cannot be made.
bool export_parts(Context& cx, double ind);

// The window's caption.
std::string parts_caption(Context& cx, double ind);

}  // namespace qel::catalogue
