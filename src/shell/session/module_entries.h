// The module entries: `main_qel` (the stock system's main window
// `m_pok_kat` as qel_obj), `main_lada` (the counter sale `lada` as
// lada_obj), `main_crm` (the customer-relations window `crm2` as crm_obj),
// and the main window's `oper_mag` (the stock-operations window `m_rob_zak`
// as zak_obj) and `faktury` (the sales window `m_rob_spr` as spr_obj). Each
// window exists once: an open one gets the focus on its close button
// instead. The first three apply the environment, check the data version
// and log a user in before their window opens; nobody logged in opens
// nothing. The windows open modeless; every entry returns at once.
#pragma once

namespace qel {
class Context;
}

namespace qel::shell::session {

void main_qel(Context& cx);
void main_lada(Context& cx);
void main_crm(Context& cx);
void oper_mag(Context& cx);
void faktury(Context& cx);

}  // namespace qel::shell::session
