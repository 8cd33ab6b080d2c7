// A contractor's receivables in this system and the car-service system,
// without a window: the documents with their rests and days past due (ROZ),
// the net sales per month of four years (ROZR) and the lines of the chosen
// document (F_ONE). Nothing is written to any table.
#pragma once
#include <array>
#include <string>

namespace qel {
class Context;
}

namespace qel::service {

inline constexpr const char* kRoz = "ROZ";
inline constexpr const char* kRozr = "ROZR";
inline constexpr const char* kFOne = "F_ONE";
inline constexpr int kRozArea = 31216, kRozrArea = 31217, kFOneArea = 31218;

// Amounts of one document header as both systems keep them.
struct DocumentAmounts {
  double wartosc = 0, vat = 0, zal_kwt = 0, zaplacono = 0, doplata = 0;
  double due() const { return wartosc - zal_kwt; }
  double paid() const { return zaplacono + doplata; }
  double rest() const { return due() - paid(); }
  double net() const { return wartosc - vat; }
};

// The row colour of a document: green before its due date, yellow on it,
// red after it, light grey without a rest; as red + green * 256 + blue * 65536.
int receivable_colour(double rest, double dni);

// Net sales per month (1..12, 13 the totals) and year (current, 1, 2, 3 back).
using MonthlySales = std::array<std::array<double, 4>, 13>;

class Receivables {
 public:
  // Opening with contractor `kod`: the caption, the messages on a missing
  // car-service folder, open_vud, the empty lists.
  Receivables(Context& cx, double kod);

  const std::string& caption() const { return caption_; }
  // The documents of both systems, read once (the window's first activation).
  void read();
  bool read_qel() const { return qel_; }
  bool read_vud() const { return vud_; }
  double naleznosci() const { return total_; }
  double zaleglosci() const { return overdue_; }
  // The lines of ROZ's current row into F_ONE.
  void lines();

 private:
  void read_vud_documents();
  void read_qel_documents();

  Context& cx_;
  double kod_;
  std::string caption_;
  bool qel_ = false, vud_ = false, done_ = false;
  double total_ = 0, overdue_ = 0;
  MonthlySales months_{};
};

}  // namespace qel::service
