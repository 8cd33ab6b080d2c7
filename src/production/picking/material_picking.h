// Material picking by scanner, get_mat, without its window: a material's
// code (the technology card's "9999" + index + check digit, or the index
// typed) then the quantity taken, checked against the card K_TCH and cut to
// what is still missing; the picked list R_TMP written to the material lines
// of REZ with their reservations only when confirmed.
//
// The scanner is keyboard input: each step ends in a pause (200 ms at the
// opening, 500 ms after a message or a quantity) asked of the window through
// `start_pause`; its end returns to the index step. Enter during a pause is
// ignored, so a burst typed into it picks nothing twice.
#pragma once
#include <functional>
#include <string>

namespace qel {
class Context;
}

namespace qel::production {

inline constexpr const char* kTechCard = "K_TCH";
inline constexpr const char* kPicked = "R_TMP";

// K_TCH made afresh and filled by def_k_tch for `product` and `quantity`
// (mode "NO": no codes or pictures), as the picking's opener gives it.
bool make_tech_card(Context& cx, double product, double quantity, const char* mode = "NO");

// The index a scanned or typed code stands for: characters 5 to 12 of a
// 13-character code beginning with "9999", else the text as a number.
double scanned_index(const std::string& typed);

class MaterialPicking {
 public:
  MaterialPicking(Context& cx, double zl, double pz);
  ~MaterialPicking();

  std::function<void(int ms)> start_pause;  // the window's timer

  // The opening: an empty picked list, the first pause.
  void open();
  // Enter in the input field with its text; Esc and "-".
  void enter(const std::string& text);
  void restart();
  void pause_ended();
  // "<<>>".
  void switch_view() { view_ = view_ == 1 ? 2 : 1; }
  // "Zatwierdź listę": every row onto its material line; the list dropped.
  void zatwierdz();
  // "Rezygnacja": the list dropped, nothing written.
  void close();

  bool quantity_step() const { return quantity_step_; }
  bool paused() const { return paused_; }
  int view() const { return view_; }
  bool can_confirm() const;
  const std::string& prompt() const { return prompt_; }
  bool prompt_red() const { return red_; }
  const std::string& info() const { return info_; }
  // The input field is emptied when a step ends.
  bool clear_input() const { return clear_; }
  int rows() const;

 private:
  void index_step(const std::string& text);
  void quantity(const std::string& text);
  void message(const std::string& text, int pause_ms = 500);
  void scroll();

  Context& cx_;
  double zl_, pz_;
  bool quantity_step_ = false;
  bool paused_ = false;
  bool clear_ = false;
  int view_ = 1;
  std::string prompt_, info_;
  bool red_ = false;
  // The material being handled.
  double indeks_ = 0, cena_ = 0, stan_ = 0, stan_dp_ = 0, wymagane_ = 0, pobrane_ = 0, brakuje_ = 0;
  std::string nazwa_, kod_prod_;
};

}  // namespace qel::production
