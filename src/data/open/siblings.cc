#include "data/open/siblings.h"

#include <string>

#include "data/library/text_functions.h"
#include "data/open/slots.h"
#include "data/run_state.h"
#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::data {

namespace {

using W = OpenWhen;

constexpr Slot kVud[] = {
    {501, "MAIN", "main", "MAIN", 0, W::Always},
    {503, "MDL", "typy_mdl", "TYPY_MDL", 0, W::Always},
    {519, "ZLC", "zlecenia", "ZLECENIA", 0, W::Always},
    {520, "REZ", "rezerw", "REZERW", 0, W::Always},
    {523, "DEKS", "deks", "DEKS", 0, W::Always},
    {525, "LRW", "lista_rw", "LISTA_RW", 0, W::Always},
    {526, "NISP", "nis_par", "NIS_PAR", 0, W::Always},
    {527, "FAKTS", "faktury", "FAKTURY", 0, W::Always},
    {528, "ZWRS", "zwr_qel", "ZWR_QEL", 0, W::Always},
    {529, "RZH", "rez_hist", "REZ_HIST", 0, W::Always},
    {530, "SPD", "spady", "SPADY", 0, W::Always},
    {531, "SPRAC", "prac", "SPRAC", 0, W::Always},
    {532, "OBRS", "obroty", "OBRS", 0, W::Always},
};

constexpr Slot kJux[] = {
    {519, "ZLC", "zlecenia", "ZLECENIA", 0, W::Always},
    {520, "ZLO", "zlec_op", "ZLEC_OP", 0, W::Always},
    {531, "SPRAC", "prac", "SPRAC", 0, W::Always},
    {522, "MS", "maszyny", "MASZYNY", 0, W::Always},
    {523, "REZ", "rezerw", "REZERW", 0, W::Always},
    {524, "LRW", "lista_rw", "LISTA_RW", 0, W::Always},
};

void close_alias(store::Session& s, std::string_view alias) {
  if (int area = s.area_of(alias)) s.close(area);
}

template <size_t N>
bool open_sibling(Context& cx, std::string_view pth, const char* base, const Slot (&slots)[N],
                  bool area_first) {
  std::string folder = fun_pth(pth);
  store::Session& s = *cx.session;
  for (size_t i = 0; i < N; ++i) {
    const Slot& slot = slots[i];
    // The first production table frees its area before its alias; every
    // other table the other way round.
    bool area_then_alias = area_first && i == 0;
    if (area_then_alias) s.close(slot.area);
    if (slot.alias != "NISP") close_alias(s, slot.alias);
    s.close(slot.area);
    if (open_slot(cx, folder + base, folder, slot) != SlotResult::Opened) return false;
  }
  return true;
}

}  // namespace

bool open_vud(Context& cx, std::string_view pth) {
  if (!cx.session) store::attach_session(cx);
  return open_sibling(cx, pth, "VUD", kVud, false);
}

bool open_jux(Context& cx, std::string_view pth) {
  if (!cx.session) store::attach_session(cx);
  return open_sibling(cx, pth, "JUX", kJux, true);
}

}  // namespace qel::data
