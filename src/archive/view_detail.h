// The document view's line detail, its remarks edit, the receiving person
// picked from the buyer's contacts and the print options the prints read.
#pragma once
#include <optional>
#include <string>

namespace qel {
class Context;
}

namespace qel::archive {

class DocumentView;

// The current ROB row as the detail boxes show it.
struct LineDetail {
  std::string ind, naz, kdp, jm;
  double il = 0, cr = 0, ct = 0, vt = 0;      // old side
  double il2 = 0, cr2 = 0, ct2 = 0, vt2 = 0;  // new side
  std::string knot, knot_dt;
  double knot_nr = 0, rekord = 0;
};
LineDetail line_detail(Context& cx, const DocumentView& v);

// The right click on the remarks box (A and O, the question, the code):
// true when the box becomes editable.
bool unlock_remarks(Context& cx);
// The box left while editable: the entry's remarks; true when written.
bool store_remarks(Context& cx, const DocumentView& v, const std::string& text);

// "?" beside "Odbiera": the person chosen, first name before surname;
// nothing when refused.
std::optional<std::string> pick_contact(Context& cx, const DocumentView& v,
                                        const std::string& odbiera);

// What the print options give the prints.
struct PrintOptions {
  bool bez_cen = false, brut_dr = true, wz = false;
  std::string tp_cen = "Z";
};
PrintOptions print_options(bool det_ticked, bool wz_ticked, int price_choice);

}  // namespace qel::archive
