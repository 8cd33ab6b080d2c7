#include "shell/settings/program_vars.h"

#include "platform/core/context.h"
#include "platform/vars/var_store.h"
#include "shell/settings/std_param.h"
#include "shell/settings/var_decl.h"

namespace qel::shell::settings {

namespace {

// "Not set" in the tables below: declared without a value, which reads .F.
constexpr VarSpec kStartValues[] = {
    {"glob_sys", 'C', "QEL", "the system code, never changed"},
    {"ver_nr", 'C', "v.2.72e", "program version"},
    {"ver_dat", 'C', "2023.03.14", "program version date"},
    {"ver_sys", 'C', "QEL", "system of the version"},
    {"ver_opis", 'C', "System ewidencji obrotu towarowego - magazyn", "version description"},
    {"sys_dir", 'C', "", "data folder"},
    {"cur_dir", 'C', "", "start folder"},
    {"p_main", 'C', "", "full path of the data folder"},
    {"glob_err", 'L', "T", "error switch of the table opening"},
    {"was_err", 'L', "F", "error flag set by the error handler"},
    {"glob_file", 'C', "", "name of the table being opened"},
    {"first_start", 'L', "T", "start-up reminder of the main window not shown yet"},
    {"glob_sn", 'N', "4", "number of the sound files the main window expects"},
    {"no_rb_qel", 'L', "F", "customer's \"nie drukuj\" mark for the printouts"},
    {"no_rb_vud", 'L', "F", "customer's \"nie drukuj\" mark for the printouts"},
    {"glob_rab_kw", 'N', "0", "discount amount of the current sale"},
    {"glob_rej_par", 'L', "F", "set by the counter sale"},
    {"glob_font", 'N', "9", "font size of the main window's goods grid"},
    {"akt_drks", 'C', "", "printer clause chosen for the next printout"},
    {"glob_cb_mags", 'L', "F", "warehouse list of the main window filled"},
    {"brut_dr", 'L', "T", "gross values on printouts"},
};

constexpr VarSpec kUserDefaults[] = {
    {"has_imie", 'C', "Jan", "first name (placeholder before any login)"},
    {"has_nazwisko", 'C', "Kowalski", "surname (placeholder before any login)"},
    {"has_status", 'C', "AKSZD", "rights letters"},
    {"has_user", 'C', "demo", "login"},
    {"has_prac", 'N', "0", "staff number"},
    {"has_kasa", 'N', "1", "cash-desk number"},
    {"has_folder", 'C', "c:\\", "user folder"},
    {"has_magazyn", 'C', "", "allowed warehouses"},
    {"has_serwis", 'C', "", "services"},
    {"has_fol_prt", 'C', "", "printer folder"},
    {"has_down", 'C', "", "download folder"},
    {"has_wis_user", 'C', "", "parts-catalogue login"},
    {"has_wis_pass", 'C', "", "parts-catalogue password"},
    {"has_rabat_t", 'N', "0", "discount limit"},
    {"has_rabat_u", 'N', "0", "discount limit"},
};

constexpr VarSpec kWorkstationValues[] = {
    {"max_stan", 'N', "20", "workstation buttons per page"},
    {"akt_stan_m", 'N', "0", "stock workstation held; 0 none"},
    {"akt_stan_f", 'N', "0", "sales workstation held; 0 none"},
    {"mag_akt", 'N', "1", "the current warehouse"},
    {"mag_pth", 'L', "F", "folder of the current warehouse (not set)"},
    {"spec_data", 'D', "", "date of the special-price check (the start date)"},
    {"dokl_1", 'N', "2", "decimals kept when prices are computed"},
    {"dokl_2", 'N', "2", "decimals kept when prices are computed"},
    {"akt_katalog", 'N', "0", "catalogue number of imported invoices"},
    {"kn_seek", 'C', "", "read by no procedure"},
};

constexpr VarSpec kPrintFlags[] = {
    {"nr_kopi", 'N', "0", "copy counter of a printout"},
    {"org", 'L', "T", "the printout is not a duplicate"},
    {"spec_num", 'L', "F", "print flag"},
    {"many_kat", 'L', "F", "print flag"},
    {"wsp_num", 'L', "F", "print flag"},
    {"line_op", 'C', "", "description of the current operation"},
    {"full_rap", 'L', "T", "print flag"},
    {"test_grad", 'L', "F", "the goods card's grading check"},
    {"bez_cen", 'L', "F", "printout without prices"},
};

constexpr VarSpec kPickerDefaults[] = {
    // Contractor
    {"glob_odb", 'N', "0", "contractor code"},
    {"glob_nazwa_#", 'C', "", "contractor name lines", 1, 4},
    {"glob_nip", 'C', "", "tax number"},
    {"glob_strefa", 'N', "0", "zone"},
    {"glob_termin", 'N', "0", "payment term"},
    {"glob_forma", 'C', "", "payment form"},
    {"glob_rabat", 'N', "0", "discount"},
    {"glob_plt", 'N', "0", "payer"},
    {"glob_nbc", 'N', "0", "buyer"},
    {"glob_cen", 'C', "D", "price level"},
    {"glob_blok", 'C', "N", "blocked"},
    {"glob_typ_ktr", 'C', "O", "contractor kind"},
    {"glob_typ_ktk", 'C', "S", "contractor card kind"},
    {"glob_inny_odb", 'C', "", "other recipient"},
    {"glob_ktr", 'N', "0", "contractor"},
    {"glob_konto", 'C', "", "account"},
    {"glob_tel", 'C', "", "telephone"},
    {"glob_kat", 'N', "0", "category"},
    // Goods
    {"glob_indeks", 'N', "0", "goods index"},
    {"glob_kod_prod", 'C', "", "producer code"},
    {"glob_kod", 'C', "", "code"},
    {"glob_opis_#", 'C', "", "description lines", 1, 4},
    {"glob_jm", 'C', "", "unit"},
    {"glob_pkwiu", 'C', "", "PKWiU"},
    {"glob_cenar", 'N', "0", "wholesale price found"},
    {"glob_cenab", 'N', "0", "gross price found"},
    {"glob_cenas", 'N', "0", "retail price found"},
    {"glob_cenaz", 'N', "0", "cost price found"},
    {"glob_cenah", 'L', "F", "price found (not set)"},
    {"glob_vat", 'N', "22", "VAT rate"},
    {"glob_katalog", 'N', "0", "catalogue"},
    {"glob_klasa", 'C', "", "class"},
    {"glob_stan", 'N', "0", "stock"},
    {"glob_stan_dp", 'N', "0", "available stock"},
    {"glob_smin", 'N', "0", "minimum stock"},
    {"glob_smax", 'N', "0", "maximum stock"},
    {"glob_kod_dostaw", 'C', "", "supplier's code"},
    {"glob_dostawca", 'N', "0", "supplier"},
    {"glob_gr", 'C', "00", "group"},
    {"glob_grp", 'N', "0", "group number"},
    {"glob_taryfa", 'C', "", "customs tariff"},
    {"glob_numer", 'C', "", "number", 0, 0, 3},
    {"glob_cs", 'C', "N", "a special price was applied"},
    // Contract
    {"glob_knot", 'C', "", "contract"},
    {"glob_knot_nr", 'N', "0", "contract number"},
    {"glob_knot_dt", 'D', "", "contract date"},
    // Documents
    {"glob_faktura", 'N', "0", "number last given by the numbering"},
    {"glob_opis", 'C', "", "series last given by the numbering"},
    {"glob_num", 'N', "0", "document value"},
    {"glob_rok", 'N', "0", "document value"},
    {"glob_rej", 'N', "0", "document value"},
    {"glob_dupl", 'L', "F", "document value"},
    {"glob_uw", 'C', "", "document value"},
    {"glob_wb_data", 'D', "", "document value"},
    {"glob_wb_numer", 'C', "", "document value"},
    {"glob_nzap", 'L', "F", "document value"},
    {"glob_kat_op", 'C', "", "document value"},
    {"glob_rem", 'N', "1", "document value"},
    {"glob_rez_dr", 'N', "0", "document value"},
    {"glob_igla", 'N', "0", "document value"},
    {"glob_lp", 'N', "0", "document value"},
    {"glob_level", 'N', "0", "document value"},
    {"glob_ne", 'N', "0", "document value"},
    // Dates, confirmation and others
    {"glob_data", 'D', "", "the start date"},
    {"glob_tm", 'T', "", "the start date-time"},
    {"glob_od", 'D', "", "date range"},
    {"glob_do", 'D', "", "date range"},
    {"glob_miesiac", 'C', "NEW", "month"},
    {"glob_tak", 'L', "F", "answer of the confirmation-code dialog"},
    {"glob_pin", 'N', "-1", "mechanic's number chosen for a service issue"},
    {"glob_pin_jest", 'N', "1", "mechanic chosen"},
    {"glob_hnd", 'N', "-1", "handle of an open port"},
    {"glob_vud", 'N', "0", "service chosen in the service reservations"},
    {"glob_mag", 'N', "0", "warehouse"},
    {"glob_flt", 'C', "", "filter"},
    {"glob_pth", 'C', "", "folder"},
    {"glob_refr", 'C', "T", "refresh"},
    {"glob_crm", 'C', "N", "customer relations"},
    {"glob_tcrm", 'C', "VUD", "customer relations source"},
    {"glob_cz", 'C', "N", "switch"},
    {"glob_mam", 'L', "F", "switch"},
    {"glob_koszt", 'N', "0", "cost"},
    {"glob_ilosc", 'N', "0", "quantity"},
    {"glob_zob", 'N', "2", "switch"},
    {"glob_upd", 'C', "", "update"},
    {"glob_tab", 'C', "", "table"},
    {"glob_tad", 'D', "", "date"},
    {"glob_second", 'L', "F", "switch"},
    {"glob_quit", 'L', "F", "switch"},
    // Other values
    {"first", 'L', "T", "first run"},
    {"stat_kor", 'C', "K", "status of the user list"},
    {"kls_seek", 'C', "", "vehicle-class lookup"},
    {"kat_flt", 'C', " ", "category filter"},
    {"src", 'C', "", "work value"},
    {"srw", 'C', "XXX", "work value"},
    {"ll", 'N', "0", "work value"},
    {"colorek1", 'L', "F", "not set"},
    {"colorek2", 'L', "F", "not set"},
    {"rob_wp", 'L', "F", "not set"},
    {"alp", 'L', "F", "not set"},
};

constexpr VarSpec kColours[] = {
    {"kol_cz", 'N', "rgb(230,170,170)", "colour"},
    {"kol_zi", 'N', "rgb(180,240,160)", "colour"},
    {"kol_in", 'N', "rgb(150,150,250)", "colour"},
    {"kol_bad", 'N', "rgb(100,100,90)", "colour of a month number out of range"},
};

constexpr VarSpec kCounts[] = {
    {"amalp", 'N', "0", "rows of amags in use"},        {"lp_fisk", 'N', "0", "rows of tb_fisk"},
    {"lp_stan", 'N', "0", "rows of tb_stan"},           {"lp_buf", 'N', "0", "rows of tb_buf"},
    {"bl_nip", 'N', "0", "blocked tax numbers stored"},
};

constexpr VarSpec kLists[] = {
    {"mag_akt", 'N', "1", "the current warehouse"},
    {"lista_vatow", 'C', "23|22|19|12|08|07|05|04|03|02|00|-1|-2", "VAT rates"},
    {"lista_kor_dp", 'C', "RW.|MM-|MM.|DW.|GW.|PZK|PWK", "kinds changing available stock"},
    {"rem_data", 'D', "", "stocktaking date"},
    {"rem_dataz", 'D', "", "stocktaking closing date"},
    {"rem_status", 'C', "", "stocktaking status"},
};

}  // namespace

void declare_start_values(Context& cx) {
  declare_specs(*cx.vars, kStartValues);
}

void declare_user_defaults(Context& cx) {
  declare_specs(*cx.vars, kUserDefaults);
}

void declare_workstation_values(Context& cx) {
  declare_specs(*cx.vars, kWorkstationValues);
  cx.vars->set("spec_data", Value(cx.clock().today()));
}

void declare_print_flags(Context& cx) {
  declare_specs(*cx.vars, kPrintFlags);
}

void declare_picker_defaults(Context& cx) {
  declare_specs(*cx.vars, kPickerDefaults);
  cx.vars->set("glob_data", Value(cx.clock().today()));
  cx.vars->set("glob_tm", Value(cx.clock().now()));
}

void declare_colours(Context& cx) {
  declare_specs(*cx.vars, kColours);
}

void declare_work_arrays(Context& cx) {
  vars::VarStore& v = *cx.vars;
  v.declare_array("amags", 99, 1);
  v.declare_array("tb_fisk", 5000, 4);
  v.declare_array("tb_stan", 5000, 3);
  v.declare_array("tb_buf", 5000, 3);
  v.declare_array("blok_nip", 5000, 1);
  declare_specs(v, kCounts);
}

void declare_result_table(Context& cx) {
  cx.vars->declare_array("tb_wyn", 14, 2);
}

void declare_late_values(Context& cx) {
  derive_late_std_flags(cx);
  cx.vars->declare("brut_dr", Value(true));
  cx.vars->declare_array("tb_wal", 1);
  cx.vars->array("tb_wal")->set(1, 0, Value("PLN"));
}

void declare_lists(Context& cx) {
  declare_specs(*cx.vars, kLists);
}

void declare_program_vars(Context& cx) {
  declare_start_values(cx);
  declare_user_defaults(cx);
  declare_workstation_values(cx);
  declare_print_flags(cx);
  declare_picker_defaults(cx);
  declare_colours(cx);
  declare_work_arrays(cx);
  declare_result_table(cx);
  declare_late_values(cx);
  declare_lists(cx);
}

}  // namespace qel::shell::settings
