// The delivery history hst_dost of one product without its window: the
// batches of DOS_PART (DSP) in the current warehouse listed into T_DST with
// their receiving documents, the sum of their remaining quantities, the
// balancing batch that tops them up to the book stock, the correction and
// deletion of a batch and the export to hst_dost_<index>.xls.
//
// Every build, correction and deletion runs under the posting lock (the MG
// and DSP file locks) with the sum taken inside it: two stations never both
// add a balancing batch, and no posting changes the batches between the sum
// and the append.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr const char* kDeliveryList = "T_DST";

// T_DST made empty.
bool make_delivery_list(Context& cx);
// The list again, on its first row, and the balancing batch appended to DSP
// when the book stock is greater than the sum (listed from the next build).
// The sum of the listed remaining quantities; nullopt when the lock could
// not be had (reported) or DSP is not open.
std::optional<double> build_delivery_history(Context& cx, double ind);
// The sum of the remaining quantities in T_DST as built.
double delivery_sum(Context& cx);
// "Stan wg dostaw: " + the sum with three decimals.
std::string delivery_sum_text(double sum);

// One batch as the detail boxes show it.
struct BatchView {
  bool present = false;
  Date data;
  std::string dokument, dokument_k;  // blank when the register has no entry
  double cenaz = 0, weszlo = 0, zeszlo = 0, stan = 0;
  std::string kontr_kat, seria;
  double kontr_nr = 0;
  Date kontr_dt;
  double book_stock = 0;  // MG.stan of the product, 0 without a card
};

// The batch of DSP record `rekord`; not present for 0.
BatchView batch_view(Context& cx, double ind, double rekord);

struct BatchCorrection {
  double stan = 0;
  std::string kontr_kat, seria;
};

// "Zapisz zmianę": remaining = the smaller of received and `c.stan`,
// consumed the rest, contract and serial as given, flushed at once; the
// receiving document's line of the product and quantity without a contract
// gets this one; then the list again. A negative remaining quantity is
// refused with a message and nothing is written.
bool correct_batch(Context& cx, double ind, double rekord, const BatchCorrection& c);
// "Usuń zapis": after the question the batch is deleted and the list built
// again. False when nothing was deleted.
bool delete_batch(Context& cx, double ind, double rekord);

// "Eksport do pliku": the rows of T_DST dated from `from` (empty: every
// earlier one) to `to` into <folder>\hst_dost_<index in 8 digits>.xls. The
// file written, if any.
std::optional<std::filesystem::path> export_delivery_history(Context& cx, double ind, Date from,
                                                             Date to, const std::string& folder);

}  // namespace qel::catalogue
