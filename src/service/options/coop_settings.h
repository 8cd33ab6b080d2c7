// The co-operation settings (ser_opc) without their window: where the
// sibling systems live, how this installation names itself to them, and the
// minimum margins and consents of DEF.MEM, kept once here and once in the
// car-service folder. The consents are one set, written alike into both.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::service {

struct CoopForm {
  std::string pole_pth, pole_yop;
  double pole_sys = 0, pole_firm = 0;
  double prcS_VUD = 0, prcS_QEL = 0, prcD_VUD = 0, prcD_QEL = 0, prcG_VUD = 0;
  bool ch_RW = false, ch_del = true, ch_dod = true;
};

// The window's opening: the data folder's two files, then the car-service
// copy of DEF.MEM over the "VUD" column and the consents when there is one.
CoopForm read_coop_settings(Context& cx);

// "Zapisz": SERWIS.MEM and DEF.MEM of the data folder; the car-service copy
// of DEF.MEM only when the (new) ser_pth holds MAIN.DBF.
void save_coop_settings(Context& cx, const CoopForm& f);

// The administrator only; tells the user otherwise.
bool may_set_coop(Context& cx);

}  // namespace qel::service
