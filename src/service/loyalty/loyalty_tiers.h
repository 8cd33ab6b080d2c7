// The loyalty programme's tiers (LOJ.MEM, group loj_*) and its parts list
// NIS_PAR (alias NISP) of the current folder's VUD.DBC, without a window.
//
// The import reads QX_PAR.DBF whole before it touches the list, so a file
// that cannot be read leaves the list as it was; the list is opened shared
// again after it, up to three tries.
#pragma once
#include <array>
#include <functional>
#include <string>

namespace qel {
class Context;
}

namespace qel::service {

struct LoyaltyForm {
  std::array<double, 10> uslugi{};    // loj_u1 .. loj_u10
  std::array<double, 10> towary{};    // loj_t1 .. loj_t10
  std::array<std::string, 3> teksty;  // loj_tekst1 .. 3
  std::string lista = "T";            // "N" all goods, "T" the list
  std::string pth;                    // loj_pth
};

// Opening: LOJ.MEM of the current folder read over the values in memory.
LoyaltyForm read_loyalty(Context& cx);
// "Zapisz rabaty": the variables set and the whole group written.
bool save_loyalty(Context& cx, const LoyaltyForm& f);
// Whether the logged-in user may save the tiers or import the list (right A or D).
bool may_change_loyalty(Context& cx);

struct ImportResult {
  enum class Step { Imported, NoFile, Unreadable, Busy, NotReopened } step = Step::Imported;
  int records = 0, matched = 0;
};
// "Pobierz": the list replaced from QX_PAR.DBF of `folder`; `progress` is
// told the records left at each one.
ImportResult import_loyalty_list(Context& cx, const std::string& folder,
                                 const std::function<void(int)>& progress = {});

}  // namespace qel::service
