// The customer-order filter (zam_filt), with no display: the choices of the
// window, how ticking one box sets the others, and the copying of the
// matching headers of ZMA_O into ZMA_T for the customer-order window, which
// lists ZMA_T then, or every order when pok_all is true.
#pragma once
#include <array>
#include <string>

namespace qel {
class Context;
}

namespace qel::orders {

enum class FilterBox {
  wszyscy,        // "wszyscy odbiorcy"
  wybrany,        // "wybrany odbiorca"
  wszystkie_zam,  // "wszystkie zamówienia"
  zreal,          // "tylko zrealizowane"
  niezreal,       // "tylko niezrealizowane"
  wszystkie,      // "wszystkie"
  gotowe,         // "gotowe do realizacji"
  pelne,          // "tylko w pełni gotowe "
  moje,           // "tylko moje"
  zadnych,        // "ŻADNYCH FILTRÓW!"
};
inline constexpr size_t kFilterBoxes = 10;

struct OrderFilter {
  double kontrahent = 0;
  std::array<bool, kFilterBoxes> box{false, true,  true,  false, false,
                                     false, false, false, false, false};
  std::string dost = "???";  // a delivery term, "???" for all
  int starsze = 0;           // days at least
  int mlodsze = 99999;       // days at most

  bool on(FilterBox b) const { return box[static_cast<size_t>(b)]; }
  // The user ticks or unticks `b`: the others follow as the window has it.
  // "tylko moje" and "ŻADNYCH FILTRÓW!" touch nothing else.
  void set(FilterBox b, bool ticked);
  // The customer picker ("?") is offered with a chosen customer.
  bool picker_enabled() const { return on(FilterBox::wybrany); }
};

// The caption of each box, in FilterBox order.
const char* filter_box_caption(FilterBox b);

enum class FilterOutcome { All, Listed, Nothing };

// "Ustaw filtr": All when "ŻADNYCH FILTRÓW!" (pok_all set true); Listed when
// ZMA_T holds the matching headers (at most 1001); Nothing with the message
// when none matched, the boxes back to all customers and all orders.
FilterOutcome apply_filter(Context& cx, OrderFilter& f);

// "Rezygnacja" and Esc: every order is to be listed.
void filter_cancelled(Context& cx);

}  // namespace qel::orders
