#include "shell/lib/vat_footer.h"

#include <array>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"

namespace qel::shell::lib {
namespace {

constexpr std::array<const char*, 16> kSlots = {"24", "23", "22", "19", "12", "9", "8",  "7",
                                                "6",  "5",  "4",  "3",  "2",  "0", "zw", "np"};
constexpr size_t kZero = 13, kExempt = 14, kNotSubject = 15;
constexpr int kMinimumRows = 5;

struct Slot {
  double net = 0;
  double given_vat = 0;
  bool used = false;
};

int slot_of(const std::string& label) {
  for (size_t i = 0; i < kSlots.size(); ++i)
    if (label == kSlots[i]) return static_cast<int>(i);
  return -1;
}

// The VAT of a slot's net sum in mode "N".
double computed_vat(size_t slot, double net) {
  if (slot >= kZero) return 0;
  return text::round_half(net * text::val(kSlots[slot]) / 100, 2);
}

double number_at(const vars::Array& a, size_t row, size_t col) {
  const Value* v = a.at(row, col);
  return v && v->is_number() ? v->number() : 0;
}

std::vector<VatLine> read_lines(const vars::VarStore& v) {
  std::vector<VatLine> out;
  const vars::Array* a = v.array("vat_tr");
  const auto n = static_cast<size_t>(std::max(0.0, v.get("vat_tr_lp").number()));
  if (!a) return out;
  for (size_t r = 1; r <= n && r <= a->rows(); ++r) {
    // A one-column array reads as rows of one element.
    if (!a->two_dimensional()) break;
    out.push_back(
        {number_at(*a, r, 1), number_at(*a, r, 2), a->cols() >= 3 ? number_at(*a, r, 3) : 0});
  }
  return out;
}

}  // namespace

std::string rate_label(double rate) {
  if (rate == -1) return "zw";
  if (rate == -2) return "np";
  return text::alltrim(text::str(rate));
}

Footer vat_footer(const std::vector<VatLine>& lines, char mode, double basic_a, double basic_b) {
  std::array<Slot, kSlots.size()> slots{};
  const int a = std::max(0, slot_of(rate_label(basic_a)));
  const int b = std::max(0, slot_of(rate_label(basic_b)));
  for (const VatLine& l : lines) {
    const int i = slot_of(rate_label(l.rate));
    if (i < 0) continue;
    Slot& s = slots[static_cast<size_t>(i)];
    s.net += l.net;
    s.used = true;
    if (mode == 'S') s.given_vat += l.vat;
  }
  int used = 0;
  for (const Slot& s : slots) used += s.used ? 1 : 0;
  const size_t fill[] = {static_cast<size_t>(a), static_cast<size_t>(b), kZero, kExempt,
                         kNotSubject};
  while (used < kMinimumRows) {
    for (size_t i : fill) {
      if (!slots[i].used) {
        slots[i].used = true;
        break;
      }
    }
    ++used;  // a pass that finds them all used still counts
  }
  Footer f;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i].used) continue;
    const double vat = mode == 'N' ? computed_vat(i, slots[i].net) : slots[i].given_vat;
    f.rows.push_back({kSlots[i], slots[i].net, vat});
    f.net += slots[i].net;
    f.vat += vat;
  }
  f.gross = f.net + f.vat;
  return f;
}

void fill_stopka(Context& cx) {
  if (!cx.vars) vars::attach_vars(cx);
  vars::VarStore& v = *cx.vars;
  const std::string mode = v.get("vat_tr_typ").text();
  const Footer f = vat_footer(read_lines(v), mode.empty() ? 'N' : mode[0],
                              v.get("glob_vat_a").number(), v.get("glob_vat_b").number());
  v.declare_array("vat_stopka", std::max(kFooterRows, f.rows.size()), 3);
  vars::Array* out = v.array("vat_stopka");
  for (size_t r = 1; r <= out->rows(); ++r) {
    const bool filled = r <= f.rows.size();
    out->set(r, 1, Value(filled ? f.rows[r - 1].label : ""));
    out->set(r, 2, Value(filled ? f.rows[r - 1].net : 0.0, 2));
    out->set(r, 3, Value(filled ? f.rows[r - 1].vat : 0.0, 2));
  }
  v.set("vat_sum_netto", Value(f.net, 2));
  v.set("vat_sum_vat", Value(f.vat, 2));
  v.set("vat_sum_brutto", Value(f.gross, 2));
}

}  // namespace qel::shell::lib
