// The warehouse definition "Definiowanie magazynów" (check_sys option 4): 99
// warehouse buttons, those whose number the list MAGAZYNY holds disabled; the
// user chooses new numbers and "Koniec" adds them to the list after a
// question. Their folders, databases and tables come with the next structure
// verification, which VERSION.MEM's erasure makes the modules demand.
#pragma once
#include <array>
#include <string>

namespace qel {
class Context;
}

namespace qel::data {

inline constexpr int kWarehouses = 99;

// What the window shows and does, without the window.
class WarehouseDefinition {
 public:
  // Closes all databases and reads the list (shared, as MGS).
  explicit WarehouseDefinition(Context& cx);

  bool list_read() const { return list_read_; }
  // "1" to "99"; every button reads "01" when the list could not be read.
  std::string caption(int n) const;
  bool enabled(int n) const { return !held_[static_cast<size_t>(n)]; }
  bool chosen(int n) const { return chosen_[static_cast<size_t>(n)]; }
  int chosen_count() const;
  void toggle(int n);

  // "Koniec": asks when something is chosen and adds it on Yes. The window
  // closes afterwards whatever the answer.
  void finish();

 private:
  bool add_chosen();

  Context& cx_;
  bool list_read_ = false;
  std::array<bool, kWarehouses + 1> held_{};
  std::array<bool, kWarehouses + 1> chosen_{};
};

// The modal window over a WarehouseDefinition (needs a running application).
void def_mags(Context& cx);

}  // namespace qel::data
