// The general parameters `std_*` (STD.MEM): tax numbers and accounts, series,
// copies and numbering switches, printing, labels, the older fiscal printer,
// currencies, folders and the flag string `std_param`.
#include "platform/core/context.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/settings/std_param.h"

namespace qel::shell::settings::groups {

namespace {

constexpr std::string_view kNoAccount = "00 0000 0000 0000 0000 0000 0000 0000 0000";

constexpr VarSpec kStdVars[] = {
    {"std_nip", 'C', "000-000-00-00", "the firm's tax number (NIP)"},
    {"std_nip2", 'C', "PL0000000000", "the firm's EU tax number with country prefix"},
    {"std_konto", 'C', kNoAccount, "the firm's bank account (PLN); also glob_bank"},
    {"std_konto2", 'C', kNoAccount, "second bank account; the all-zero text takes std_konto"},
    {"std_kb_#", 'C', kNoAccount, "nine further bank accounts; all-zero counts as unset", 1, 9},
    {"std_kbn_#", 'C', "", "the names of those nine accounts", 1, 9},
    {"std_opis", 'C', "QEL", "series text of the cash desk and the legacy classes"},
    {"std_opisf", 'C', "QEL", "series text of the cash desk and the legacy classes"},
    {"std_opisz", 'C', "QEL", "series text of the cash desk and the legacy classes"},
    {"std_opism", 'C', "QEL", "series text ff_litera given to a new sales document"},
    {"std_il_fak", 'N', "1", "printed copies of an invoice (also fp_ile)"},
    {"std_il_dok", 'N', "1", "printed copies of a stock document"},
    {"std_ext_m", 'N', "0", "1: sales series is \"_\" and the two-digit warehouse"},
    {"std_ext_m2", 'N', "0", "1: with common numbering a correction takes its counter's series"},
    {"std_oskor", 'C', "T", "T: corrections of sales documents have their own counters"},
    {"std_oskorm", 'C', "N", "T: corrections of stock documents have their own counters"},
    {"std_osnum", 'C', "N", "T: sales documents are numbered per warehouse"},
    {"std_fwsp", 'C', "N", "T: named receipts (FR) take the invoice (FV) numbering"},
    {"std_rabdr", 'N', "3", "discounts on invoices: 1 per line, 2 summary, 3 none (fp_rab)"},
    {"std_uwagi", 'C', "", "fixed remarks printed on every invoice (also fp_uw)"},
    {"std_wal_fr", 'C', "", "currency whose rate is printed on invoices; empty for none"},
    {"std_censp", 'C', "N", "O: special prices follow the document's customer, else the buyer"},
    {"std_ncend", 'C', "N", "T: currency price list only for goods without a retail price"},
    {"std_knot", 'C', "N", "T: contracts are in use"},
    {"std_mags_m", 'C', "", "warehouses whose sales skip the minimum-margin check"},
    {"std_cs_pz", 'C', "T", "N: retail prices are left out of PZ printouts"},
    {"std_cb_pz", 'C', "N", "T: retail prices on those printouts include VAT"},
    {"std_wal_1", 'C', "EUR", "first currency most used in purchases"},
    {"std_wal_2", 'C', "USD", "second currency most used in purchases"},
    {"std_rw_pr", 'N', "8000", "contractor code of internal issues (RW)"},
    {"std_pw_pr", 'N', "8000", "contractor code of internal receipts (PW)"},
    {"std_zinf_o", 'C', "", "fixed remarks of customer orders"},
    {"std_zinf_d", 'C', "", "fixed remarks of supplier orders"},
    {"std_cen_o", 'C', "T", "N: no prices on customer-order printouts"},
    {"std_cen_d", 'C', "T", "N: no prices on supplier-order printouts"},
    {"std_ozn_o", 'C', "T", "N: no catalogue codes on customer-order printouts"},
    {"std_ozn_d", 'C', "T", "N: no catalogue codes on supplier-order printouts"},
    {"std_pomin", 'C', "", "characters skipped when catalogue codes are compared"},
    {"std_pth_dok", 'C', "", "folder of documents attached to contractors"},
    {"std_pth_xfr", 'C', "c:\\import", "folder of the parts-catalogue export files"},
    {"std_pic_pth", 'C', "c:\\dokumenty", "folder of the goods pictures"},
    {"std_crm_vud", 'N', "1", "1: customer-relation tasks from the car-service database"},
    {"std_lab_pth", 'C', "", "folder of the label-printing program"},
    {"std_lab_typ", 'C', "POZ", "labels after a PZ: POZ per line, SZT per piece, ASK none"},
    {"std_lab_drk", 'C', "DYMO LabelWriter 450", "printer handed to the label program"},
    {"std_lab_etk", 'C', "1", "label layout, 1 to 3"},
    {"std_bcol", 'N', "rgb(230,230,230)", "background colour of lists and grids"},
    {"std_fisk", 'N', "0", "0: the older invoice fiscal printout is off"},
    {"std_dr_fisk", 'C', "", "printer queue of that fiscal printer", 0, 0, 64},
    {"std_tp_fisk", 'C', "W", "W: the fiscal printer is a queue, else the port name"},
    {"std_win", 'C', "X", "NT: no blank before the queue name in the printer clause"},
    {"std_ks22", 'C', "A", "fiscal VAT letter of the rate 22"},
    {"std_ks19", 'C', "D", "fiscal VAT letter of the rate 19"},
    {"std_ks12", 'C', "D", "fiscal VAT letter of the rate 12"},
    {"std_ks7", 'C', "B", "fiscal VAT letter of the rate 7"},
    {"std_ks4", 'C', "D", "fiscal VAT letter of the rate 4"},
    {"std_ks3", 'C', "D", "fiscal VAT letter of the rate 3"},
    {"std_ks2", 'C', "D", "fiscal VAT letter of the rate 2"},
    {"std_ks0", 'C', "C", "fiscal VAT letter of the rate 0"},
    {"std_kszw", 'C', "Z", "fiscal VAT letter of exempt sales"},
    {"std_ksnp", 'C', "Z", "fiscal VAT letter of sales not subject to VAT"},
    {"std_ikp", 'N', "2", "copies of cash vouchers at the cash desk"},
    {"std_ifv", 'N', "2", "copies of advance invoices at the cash desk"},
    {"std_norm_druk", 'C', "", "normal printer of the cash desk", 0, 0, 64},
    {"std_tp_drk", 'C', "W", "where that printer is, as std_tp_fisk"},
    {"std_ster", 'C', "P", "cash-desk printing switch"},
    {"std_fisk_all", 'C', "N", "cash-desk printing switch"},
    {"std_co_fisk", 'C', "P", "legacy invoice-parameter class"},
    {"std_adres", 'C', "", "legacy invoice-parameter class"},
    {"std_uw#", 'C', "", "legacy invoice-parameter class", 1, 3},
    {"std_mtop", 'N', "0", "legacy invoice-parameter class"},
    {"std_mbot", 'N', "0", "legacy invoice-parameter class"},
    {"std_tekst", 'C', "Usługa wykonana wg zlecenia: ", "read by no procedure"},
    {"std_odbiera", 'C', "Podpis osoby uprawnionej do odbioru faktury", "read by no procedure"},
    {"std_mail", 'C', "biuro@firma.pl", "read by no procedure"},
    {"std_dkl", 'N', "0", "read by no procedure"},
    {"std_drc", 'N', "0", "read by no procedure"},
    {"std_brutto", 'C', "N", "read by no procedure"},
    {"std_uw_stp", 'C', "", "read by no procedure"},
    {"std_param", 'C', kWzorParam, "the flag string (std_param.h)"},
};

// The pattern is program-wide and never part of the file.
void std_pattern(Context& cx) {
  cx.vars->declare("wzor_param", Value(std::string(kWzorParam)));
}

void std_complete(Context& cx, bool read) {
  vars::VarStore& v = *cx.vars;
  if (read) v.set("std_param", Value(complete_std_param(v.get("std_param").text())));
  if (v.get("std_konto2").text() == kNoAccount) v.set("std_konto2", v.get("std_konto"));
  v.declare("sstd_dew_br", Value(marker_exists(cx, "CDB.MEM") ? "T" : "N"));
  derive_std_flags(cx);
}

}  // namespace

constinit const Group kStd{"STD.MEM", "std_*",     kStdVars,    kReadOrCreate,
                           17,        std_pattern, std_complete};

}  // namespace qel::shell::settings::groups
