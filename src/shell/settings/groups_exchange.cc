// Groups connecting the system with files and sibling systems: price lists,
// imports and exports, the sibling systems' folders and the settings read
// from them, central contractor files, accounting export, remote stock,
// central-installation values and contractor exchange.
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"

namespace qel::shell::settings::groups {

namespace {

constexpr Folder kCarService[] = {Folder::CarService};
constexpr Reading kFromCarService[] = {{kCarService, Rule::ReadIfPresent}};
constexpr Folder kUser[] = {Folder::User};
constexpr Reading kFromUser[] = {{kUser, Rule::ReadIfPresent}};

constexpr VarSpec kVykenVars[] = {
    {"vyk_imp_pth", 'C', "", "folder of the other installation's internal receipts"},
};

constexpr VarSpec kHibVars[] = {
    {"hib_odb", 'C', "201", "account prefix of customers"},
    {"hib_dst", 'C', "202", "account prefix of suppliers"},
    {"hib_prac", 'C', "234", "account prefix of staff"},
    {"hib_odb_an", 'C', "0000", "analytic part"},
    {"hib_dst_an", 'C', "0000", "analytic part"},
    {"hib_prac_an", 'C', "0000", "analytic part"},
    {"hib_kasa_an", 'C', "0000", "analytic part"},
    {"hib_kasa", 'C', "100", "cash account"},
    {"hib_karty", 'C', "000-0000-000000", "card account"},
    {"hib_vats", 'C', "222-0000-000000", "VAT of sales"},
    {"hib_vatz", 'C', "221-0000-000000", "VAT of purchases"},
    {"hib_kod", 'C', "000", "code"},
    {"hib_kod_bis", 'C', "009", "code"},
    {"hib_znacznik", 'C', "1", "mark"},
    {"hib_kod_spr", 'N', "0", "code of sales"},
    {"hib_kod_zak", 'N', "0", "code of purchases"},
    {"hib_kod_kas", 'N', "0", "code of cash"},
    {"hib_status", 'N', "0", "status"},
    {"hib_is", 'N', "0", "switch"},
    {"hib_z1", 'C', "FZ", "document symbol"},
    {"hib_z2", 'C', "FZ", "document symbol"},
    {"hib_z3", 'C', "FZ", "document symbol"},
    {"hib_fv", 'C', "FV", "document symbol"},
    {"hib_fr", 'C', "FR", "document symbol"},
    {"hib_rapkas", 'C', "RK", "document symbol"},
    {"hib_rz", 'N', "1", "register number"},
    {"hib_rs", 'N', "2", "register number"},
    {"hib_rejz1", 'N', "1", "register number"},
    {"hib_rejz2", 'N', "2", "register number"},
    {"hib_rejz3", 'N', "3", "register number"},
    {"hib_rejs", 'N', "11", "register number"},
    {"hib_path", 'C', "", "folder of the postings of sales"},
    {"hib_deks", 'C', "", "folder of the postings of sales"},
    {"hib_dekz", 'C', "", "folder of the postings of purchases"},
    {"hib_dekk", 'C', "", "folder of the postings of cash"},
    {"hib_plkont", 'C', "", "chart of accounts"},
    {"hib_rejzak", 'C', "", "purchase register"},
    {"hib_patn", 'L', "F", "switch"},
};

constexpr VarSpec kStpVars[] = {
    {"stp_odb", 'C', "", "customer table folder of the cash desk"},
    {"stp_dst", 'C', "", "supplier table folder of the cash desk"},
    {"stp_prac", 'C', "", "staff table folder of the cash desk"},
    {"stp_se_odb", 'C', "", "export folder of the synchronisation"},
    {"stp_se_dst", 'C', "", "export folder of the synchronisation"},
    {"stp_se_prac", 'C', "", "export folder of the synchronisation"},
    {"stp_si_odb", 'C', "", "import folder of the synchronisation"},
    {"stp_si_dst", 'C', "", "import folder of the synchronisation"},
    {"stp_si_prac", 'C', "", "import folder of the synchronisation"},
    {"stp_nr_odb", 'N', "0", "synchronisation number"},
    {"stp_nr_dst", 'N', "0", "synchronisation number"},
    {"stp_nr_prac", 'N', "0", "synchronisation number"},
    {"stp_syn", 'N', "0", "synchronisation mode 0 to 3"},
    {"stp_frc", 'N', "1", "synchronisation switch"},
    {"stp_last_syn", 'T', "", "last synchronisation"},
    {"stp_data_imp", 'D', "2005.01.01", "date of the last import"},
};

constexpr VarSpec kCenZewVars[] = {
    {"cen_naz#", 'C', "Cennik - #", "name of price list n", 1, 4},
    {"cen_trg#", 'C', "", "folder of the price-list table", 1, 4},
    {"cen_src#", 'C', "", "folder of the source text file", 1, 4},
    {"cen_plk#", 'C', "", "name of the source file", 1, 4},
    {"cen_frm#", 'C', "", "type letter of the price list", 1, 4},
    {"cen_wal#", 'C', "PLN", "currency", 1, 4},
    {"cen_dst#", 'N', "0", "supplier code of the price list", 1, 4},
    {"cen_pr1#", 'C', "", "further parameter 1 (type S)", 1, 4},
    {"cen_pr2#", 'C', "", "further parameter 2 (type S)", 1, 4},
    {"cen_pr3#", 'C', "", "further parameter 3 (type S)", 1, 4},
    {"cen_pr4#", 'C', "", "further parameter 4 (type S)", 1, 4},
    {"cen_pr5#", 'C', "", "further parameter 5 (type S)", 1, 4},
    {"cen_main", 'N', "0", "number of the main list"},
    {"cen_dost", 'N', "0", "supplier code of the main list"},
    {"cen_waluta", 'C', "", "currency of the main list"},
};

constexpr VarSpec kSerwisVars[] = {
    {"ser_pth", 'C', "..\\..\\win_vud\\dane", "data folder of the car-service system"},
    {"ser_pth_yop", 'C', "..\\..\\win_yop\\dane", "data folder of the vehicle-sales system"},
    {"ser_sys", 'N', "0", "system code of parts reservations"},
    {"ser_firm", 'N', "0", "firm code of parts reservations"},
};

constexpr VarSpec kWisVars[] = {
    {"wis_pth", 'C', "", "folder of the parts-catalogue client"},
};

constexpr VarSpec kKartCenVars[] = {
    {"cent_typ", 'C', "QEL", "customers: QEL own table, XOT central file"},
    {"cent_pth", 'C', "", "folder of the central customer file"},
    {"cent_dtyp", 'C', "QEL", "suppliers, the same way"},
    {"cent_dpth", 'C', "", "folder of the central supplier file"},
    {"cent_ptyp", 'C', "YOP", "staff: YOP or XOT database"},
    {"cent_ppth", 'C', "..\\..\\win_yop\\dane", "folder of the staff database"},
    {"cent_yop", 'C', "", "folder of the central vehicle-sales data"},
    {"cent_pic", 'C', "F:\\programy\\foto", "read by no procedure"},
};

bool blank(const vars::VarStore& v, const char* name) {
  return text::alltrim(v.get(name).text()).empty();
}

// An older file may lack the staff files: they come from the vehicle-sales folder.
void cent_complete(Context& cx, bool read) {
  if (!read) return;
  vars::VarStore& v = *cx.vars;
  if (blank(v, "cent_yop")) v.set("cent_yop", Value(v.get("ser_pth_yop").text()));
  if (blank(v, "cent_ptyp") || blank(v, "cent_ppth")) {
    v.set("cent_ppth", Value(v.get("cent_yop").text()));
    v.set("cent_ptyp", Value("YOP"));
  }
}

constexpr VarSpec kDefVars[] = {
    {"def_mrs", 'N', "5", "minimum mark-up of sellers, percent"},
    {"def_mrd", 'N', "2", "minimum mark-up of managers, percent"},
    {"def_mrg", 'N', "2", "minimum mark-up of warranty handling"},
    {"def_rw", 'N', "0", "car-service system may issue RW"},
    {"def_del", 'N', "1", "car-service system may delete parts without an issue"},
    {"def_dod", 'N', "1", "car-service system may add and correct parts"},
};

constexpr VarSpec kVudVars[] = {
    {"vud_n#", 'C', "Serwis nr #", "name of service n", 1, 8},
    {"vud_m#", 'C', "1,2", "warehouse list of service n", 1, 8},
    {"vud_kat_p", 'N', "1001", "category of internal issues of kind P"},
    {"vud_kat_b", 'N', "1002", "category of internal issues of kind B"},
    {"vud_kat_g", 'N', "1003", "category of internal issues of kind G"},
    {"vud_kat_c", 'N', "1004", "category of internal issues of kind C"},
    {"vud_pk#", 'C', "S-P", "account prefix; not used by this system", 1, 8},
    {"vud_sk#", 'C', "S-S", "account prefix; not used by this system", 1, 8},
    {"vud_gk#", 'C', "S-G", "account prefix; not used by this system", 1, 8},
    {"vud_ck#", 'C', "S-C", "account prefix; not used by this system", 1, 8},
    {"vud_bk#", 'C', "S-B", "account prefix; not used by this system", 1, 8},
};

constexpr VarSpec kLojVars[] = {
    {"loj_u#", 'N', "0", "loyalty tier", 1, 10},    {"loj_t#", 'N', "0", "loyalty tier", 1, 10},
    {"loj_tekst#", 'C', "", "loyalty text", 1, 3},  {"loj_lista", 'C', "T", "loyalty list"},
    {"loj_pth", 'C', "c:\\dane", "loyalty folder"},
};

constexpr VarSpec kJuxVars[] = {
    {"jux_pth", 'C', "..\\..\\win_jux\\dane", "data folder of the production system"},
    {"jux_typ", 'C', "S", "production mode: S orders, W work orders, I import"},
    {"jux_typ2", 'C', "I", "mode handed to the transaction import"},
};

constexpr VarSpec kImpVars[] = {
    {"imp_pth", 'C', "c:\\import", "folder of purchase receipts (PZ)"},
    {"imp_tpl", 'C', "*.txt", "file-name pattern of PZ"},
    {"imp_typ", 'C', "M", "format letter of PZ"},
    {"imp_adr", 'C', "01", "location code an imported PZ must carry"},
    {"imp_pthm", 'C', "c:\\import", "folder of the other document kinds"},
    {"imp_tplm", 'C', "*.DOK", "file-name pattern of the other kinds"},
    {"imp_typm", 'C', "S", "format letter of the other kinds"},
    {"imp_dst", 'N', "9999", "supplier code"},
    {"imp_nrz", 'N', "25", "mark-up in percent"},
    {"imp_wal", 'C', "EUR", "currency of the imported prices"},
    {"imp_wal2", 'C', "EUC", "second currency of the imported prices"},
    {"imp_p#", 'C', "", "parameter matched against the imported group", 1, 5},
    {"imp_g#", 'C', "", "goods group of that parameter", 1, 5},
    {"imp_deal", 'C', "123456", "dealer code of the dealer-file import"},
    {"imp_fl", 'C', "0", "switch of the dealer-file import"},
    {"imp_liczd", 'N', "1", "price calculation"},
    {"imp_nod", 'N', "1", "currency prices"},
    {"imp_nrzu", 'N', "0", "use of the mark-up"},
    {"imp_nr_cen", 'N', "1", "number of the price taken, 1 to 4"},
};

constexpr VarSpec kImpzVars[] = {
    {"impz_pth", 'C', "c:\\import", "as imp_pth"},
    {"impz_tpl", 'C', "*.txt", "as imp_tpl"},
    {"impz_typ", 'C', "M", "as imp_typ"},
    {"impz_pthm", 'C', "c:\\import", "as imp_pthm"},
    {"impz_tplm", 'C', "*.DOK", "as imp_tplm"},
    {"impz_typm", 'C', "S", "as imp_typm"},
    {"impz_dst", 'N', "9999", "as imp_dst"},
    {"impz_nrz", 'N', "0", "as imp_nrz"},
    {"impz_wal", 'C', "PLN", "as imp_wal"},
    {"impz_pauza", 'N', "-1",
     "seconds each order and file note stays; below 0 the usual 2 and 1.5"},
};

constexpr VarSpec kPexVars[] = {
    {"pex_cent_adr", 'C', "", "address of the central database"},
    {"pex_cent_dop", 'C', "", "document-number suffix of the central installation"},
    {"pex_dod_adr", 'C', "", "read by no procedure"},
    {"pex_cent_bdo", 'C', "", "read by no procedure"},
};

constexpr VarSpec kPlzVars[] = {
    {"plz_typ", 'C', "M", "export format letter"},
    {"plz_frm", 'C', "123456", "the firm's code at the supplier"},
    {"plz_pth", 'C', "c:\\eksport", "export folder"},
    {"plz_fl", 'C', "0", "switch"},
    {"plz_nr", 'N', "1", "running number of export files"},
    {"plz_lok", 'C', "12345678", "location code"},
};

constexpr VarSpec kConParVars[] = {
    {"con_name", 'C', "", "data source of the remote stock connection"},
    {"con_uid", 'C', "", "its user"},
    {"con_pwd", 'C', "", "its password, in protected form"},
    {"con_odz", 'C', "0", "read by no procedure"},
    {"con_int", 'N', "24", "read by no procedure"},
    {"con_kiedy", 'T', "", "read by no procedure"},
    {"con_qel", 'N', "0", "read by no procedure"},
    {"con_vud", 'N', "0", "read by no procedure"},
    {"con_tak", 'N', "0", "read by no procedure"},
};

constexpr VarSpec kCzytVars[] = {
    {"czyt_pth", 'C', "c:\\import", "folder of the data-collector count file"},
    {"czyt_plk", 'C', "Pal.INV", "name of that file"},
};

}  // namespace

constinit const Group kVyken{"VYKEN.MEM", "vyk_*", kVykenVars, kReadIfPresent, 19};
constinit const Group kHib{"HIB.MEM", "hib_*", kHibVars, kReadOrCreate, 19};
constinit const Group kStp{"", "stp_*", kStpVars, {}, 18};
constinit const Group kCenZew{"CEN_ZEW.MEM", "cen_*", kCenZewVars, kReadOrCreate, 29};
constinit const Group kSerwis{"SERWIS.MEM", "ser_*", kSerwisVars, kReadOrCreate, 29};
constinit const Group kWis{"WIS.MEM", "wis_*", kWisVars, kFromCarService, 29};
constinit const Group kKartCen{"KART_CEN.MEM", "cent_*",     kKartCenVars, kReadOrCreate, 29,
                               nullptr,        cent_complete};
constinit const Group kDef{"DEF.MEM", "def_*", kDefVars, kReadOrCreate, 29};
constinit const Group kVud{"VUD.MEM", "vud_*", kVudVars, kFromCarService, 29};
constinit const Group kLoj{"LOJ.MEM", "loj_*", kLojVars, kFromCarService, 29};
constinit const Group kJux{"JUX.MEM", "jux_*", kJuxVars, kReadOrCreate, 29};
constinit const Group kImp{"IMP.MEM", "imp_*", kImpVars, kReadOrCreate, 29};
constinit const Group kImpz{"IMPZ.MEM", "impz_*", kImpzVars, kReadOrCreate, 29};
constinit const Group kPex{"PEX.MEM", "pex_*", kPexVars, kFromUser, 33};
constinit const Group kPlz{"PLZ.MEM", "plz_*", kPlzVars, kReadOrCreate, 34};
constinit const Group kConPar{"CON_PAR.MEM", "con_*", kConParVars, kReadIfPresent, 34};
constinit const Group kCzyt{"CZYT.MEM", "czyt_*", kCzytVars, kReadIfPresent, 34};

}  // namespace qel::shell::settings::groups
