/*
 * Builds one report text on a product's stock, first from the local warehouses and then from a
 * remote database over ODBC. stock_survey opens each allowed warehouse in turn and reads the
 * product's record and order sums through the shared session, so the open tables change under the
 * caller until the first warehouse is opened again at the end. remote_survey connects, lets
 * has_table check for the table and remote_rows format its rows. Failures are not returned as
 * codes: they become sentences in the text, whose lines end in a carriage return.
 */
#include "catalogue/main/stock_survey.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <vector>

#include "catalogue/detail/remote_settings.h"
#include "catalogue/main/card_summary.h"
#include "catalogue/main/warehouses.h"
#include "data/open/open_tables.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

namespace {

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

// Quotes a value for a connection string. A closing brace is doubled so that it does not end the
// value early: "a}b" becomes "{a}}b}".
std::string braced(const std::string& v) {
  std::string out = "{";
  for (char c : v) {
    out += c;
    if (c == '}') out += '}';
  }
  return out + "}";
}

// The handles of one connection, freed in order.
class Odbc {
 public:
  Odbc() {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    // ODBC wants the version set on the environment before a connection handle is allocated from
    // it, so this stays between the two allocations.
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
  }
  // A connection has to be disconnected before its handle can be freed, and the environment can go
  // only after the connections made from it.
  ~Odbc() {
    if (connected_) SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  bool connect(const std::string& cs) {
    // SQLDriverConnect takes a writable buffer, so the string is copied, and SQL_NTS makes it look
    // for the terminating zero added here.
    std::vector<SQLCHAR> in(cs.begin(), cs.end());
    in.push_back(0);
    SQLCHAR out[1024];
    SQLSMALLINT n = 0;
    // With SQL_DRIVER_NOPROMPT the driver shows no dialog of its own; a string that lacks
    // something it needs makes the call fail.
    const SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, in.data(), SQL_NTS, out, sizeof out, &n,
                                          SQL_DRIVER_NOPROMPT);
    connected_ = SQL_SUCCEEDED(rc);
    return connected_;
  }
  SQLHDBC dbc() const { return dbc_; }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
};

// Owns one statement handle. It must be gone before the Odbc object it came from; has_table and
// remote_rows keep theirs local, so they end while the connection in remote_survey still lives.
class Statement {
 public:
  explicit Statement(SQLHDBC dbc) {
    ok_ = SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h_));
  }
  ~Statement() {
    if (ok_) SQLFreeHandle(SQL_HANDLE_STMT, h_);
  }
  SQLHSTMT h() const { return h_; }
  bool ok() const { return ok_; }
  // A column of the current row as text; empty for NULL.
  std::string text(SQLUSMALLINT col) {
    std::string out;
    char buf[512];
    SQLLEN len = 0;
    // SQLGetData hands out a long value in pieces of at most 511 characters and a zero, with len
    // giving what was left before the call. For 1200 characters len is 1200, 689 and 178, so 511,
    // 511 and 178 are appended; the last call returns plain success and ends the loop.
    for (;;) {
      const SQLRETURN rc = SQLGetData(h_, col, SQL_C_CHAR, buf, sizeof buf, &len);
      if (!SQL_SUCCEEDED(rc) || len == SQL_NULL_DATA) break;
      const size_t got = len == SQL_NO_TOTAL || len >= static_cast<SQLLEN>(sizeof buf)
                             ? sizeof buf - 1
                             : static_cast<size_t>(len);
      out.append(buf, got);
      if (rc != SQL_SUCCESS_WITH_INFO) break;
    }
    return out;
  }

 private:
  SQLHSTMT h_ = SQL_NULL_HSTMT;
  bool ok_ = false;
};

// readable separates the two ways of returning false: the table list could not be read, or it was
// read and the table is not in it. remote_survey words its message by it.
bool has_table(SQLHDBC dbc, bool& readable) {
  Statement st(dbc);
  readable = st.ok() && SQL_SUCCEEDED(SQLTables(
                            st.h(), nullptr, 0, nullptr, 0, nullptr, 0,
                            reinterpret_cast<SQLCHAR*>(const_cast<char*>("TABLE")), SQL_NTS));
  if (!readable) return false;
  while (SQL_SUCCEEDED(SQLFetch(st.h())))
    if (text::upper(trim(st.text(3))) == "PEX_STANY") return true;
  return false;
}

// Looks the code up both as padded by the caller and trimmed, so a row is found whichever way the
// server stores and compares trailing blanks. The result is either the formatted rows or a
// message.
std::string remote_rows(SQLHDBC dbc, const std::string& p, const std::string& unit) {
  Statement st(dbc);
  const char* sql = "SELECT * FROM PEX_STANY WHERE kod_prod = ? OR kod_prod = ?";
  const std::string trimmed = trim(p);
  // The driver reads the bound texts and these lengths only at SQLExecute, so all of them must
  // stay alive and unchanged until then.
  SQLLEN len_p = static_cast<SQLLEN>(p.size()), len_t = static_cast<SQLLEN>(trimmed.size());
  const bool bound =
      st.ok() &&
      SQL_SUCCEEDED(
          SQLPrepare(st.h(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS)) &&
      SQL_SUCCEEDED(SQLBindParameter(st.h(), 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0,
                                     const_cast<char*>(p.data()), len_p, &len_p)) &&
      SQL_SUCCEEDED(SQLBindParameter(st.h(), 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0,
                                     const_cast<char*>(trimmed.data()), len_t, &len_t));
  if (!bound || !SQL_SUCCEEDED(SQLExecute(st.h())))
    return "nie udało się odczytać informacji o stanach towaru: " + p + "  - brak danych";
  SQLSMALLINT cols = 0;
  SQLNumResultCols(st.h(), &cols);
  // Column numbers start at 1 in ODBC, so 0 here means that the column was not found.
  int code_col = 0, stan[5] = {}, stat[5] = {};
  // SELECT * leaves the column order to the server, so the columns are found by name, in lower
  // case since servers differ in the case they report.
  for (SQLSMALLINT c = 1; c <= cols; ++c) {
    SQLCHAR name[128];
    SQLSMALLINT nlen = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    SQLDescribeCol(st.h(), c, name, sizeof name, &nlen, &type, &size, &digits, &nullable);
    const std::string n = text::lower(reinterpret_cast<char*>(name));
    if (n == "kod_prod") code_col = c;
    for (int b = 0; b < 5; ++b) {
      if (n == "stan_" + std::to_string(b)) stan[b] = c;
      if (n == "stat_" + std::to_string(b)) stat[b] = c;
    }
  }
  // Only stat_0 decides whether the structure is accepted. Another absent column shows as quantity
  // 0 or as empty text.
  if (stat[0] == 0) return "baza zdalna wprawdzie jest dostępna ale ma nieaktualną strukturę...\r";
  std::string out;
  bool any = false;
  const std::string u = text::pad_right(unit, 4);
  while (SQL_SUCCEEDED(SQLFetch(st.h()))) {
    any = true;
    // Columns are read in their order, as some drivers require.
    std::vector<std::string> v(static_cast<size_t>(cols) + 1);
    for (SQLSMALLINT c = 1; c <= cols; ++c) v[c] = st.text(c);
    for (int b = 0; b < 5; ++b) {
      const double q = stan[b] ? text::val(v[stan[b]]) : 0;
      out += (code_col ? v[code_col] : std::string()) + " oddział nr: " + std::to_string(b) +
             " - " + qty_text(q) + " " + u + "    " + (stat[b] ? v[stat[b]] : std::string()) + "\r";
    }
    out += "\r";
  }
  if (!any) return "ten indeks nie występuje w bazie zdalnej...koniec listy";
  return out + "koniec listy";
}

}  // namespace

std::string connection_string(const RemoteSettings& r) {
  // Some drivers read the data source's name themselves and know no braces:
  // the name is braced only when it could end the attribute.
  const std::string dsn = trim(r.dsn);
  // A plain name such as "stock" gives DSN=stock, while "a;b" gives DSN={a;b}, since the semicolon
  // would otherwise end the attribute.
  const bool plain = dsn.find_first_of(";{}=") == std::string::npos;
  return "DSN=" + (plain ? dsn : braced(dsn)) + ";UID=" + braced(trim(r.uid)) +
         ";PWD=" + braced(trim(r.pwd)) + ";";
}

std::string remote_survey(const RemoteSettings& r, const std::string& code,
                          const std::string& unit) {
  std::string out = "\rMAGAZYNY ZDALNE\r";
  // Padded to 20, the column size both parameters are bound with in remote_rows.
  const std::string p = text::pad_right(trim(code), 20);
  if (trim(r.dsn).empty() || trim(r.uid).empty())
    return out + "\rniezdefiniowano połączenia z serwerem";
  if (trim(p).empty()) return out + "\rpuste oznaczenie części - wyszukiwanie wstrzymane";
  // Declared only after the settings and the code have been checked, so no connection is tried
  // without them. Being local, it disconnects on each return below.
  Odbc db;
  if (!db.connect(connection_string(r)))
    return out + "\rnie mogę nawiązać połączenia ze zdalną bazą danych";
  bool readable = false;
  std::string result;
  if (!has_table(db.dbc(), readable))
    result = readable ? "w zdalnej bazie danych brak wymaganych informacji"
                      : "nie mogę czytać z bazy danych";
  else
    result = remote_rows(db.dbc(), p, unit);
  return out + "\r" + result;
}

std::string stock_survey(Context& cx, double ind, const std::string& code,
                         const std::string& unit) {
  store::Session& s = *cx.session;
  // Remembered before the loop, which opens other warehouses without setting mag_akt.
  const int current = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  std::string out = "MAGAZYNY LOKALNE\r\r";
  for (int n : allowed_warehouses(cx)) {
    const std::string nn = text::str(n, 2);
    data::show_line(cx, "Inicjowanie magazynu numer: " + std::to_string(n) + ", czekaj...");
    const bool opened = data::open_mag(cx, n, true);
    data::show_line(cx, "");
    if (!opened) {
      out += "MAGAZYN NR: " + nn + " - nie można odczytać danych tego magazynu\r" +
             std::string(50, '-') + "\r";
      continue;
    }
    // A warehouse that opened but does not hold the product is left out without a line, unlike one
    // that could not be opened.
    if (!trade::seek_index(s, "MG", ind)) continue;
    out += "MAGAZYN NR: " + nn + "\r\rSTAN księgowy: " + qty_text(trade::num(s, "MG", "stan")) +
           "\rSTAN dyspozycyjny: " + qty_text(trade::num(s, "MG", "stan_dp")) + "\r\r";
    out += customer_order_lines(line_sums(cx, "ZMP_O", ind)) + "\r";
    LineSums supplier = line_sums(cx, "ZMP_D", ind);
    out += supplier_order_lines(supplier) + std::string(50, '-') + "\r";
  }
  const RemoteSettings r = remote_settings(cx);  // con_pwd is kept sealed
  out += remote_survey(r, code, unit);
  // Puts the caller's state back: the earlier warehouse is open again and MG stands on the
  // product, if it is found there.
  data::open_mag(cx, current, true);
  trade::seek_index(s, "MG", ind);
  return out;
}

}  // namespace qel::catalogue
