/*
 * Checks the stock survey text for the user's own warehouses and for remote branches reached over
 * ODBC. The remote side is an SQLite file behind a data source that each SurveyTest declares for
 * itself, and sql() prepares its tables over a separate connection before remote_survey reads
 * them. Failures are expected as a closing line in the text. The local test also checks that
 * visiting other warehouses leaves the current one as it was.
 */
#include "catalogue/main/stock_survey.h"

#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>

#include <fstream>

#include "catalogue_fixture.h"

namespace qel::catalogue {
namespace {

using testing::CatalogueTest;

// A data source over an SQLite file, declared in an odbc.ini of the test's own.
class SurveyTest : public CatalogueTest {
 protected:
  // The base set-up comes first, as the files below go into its folder. unixODBC looks for
  // odbc.ini in the folder named by ODBCSYSINI, so the variable has to be set before the first
  // connection.
  void SetUp() override {
    CatalogueTest::SetUp();
    std::ofstream(dir_.path() / "odbc.ini")
        << "[branches]\nDriver=" << driver().string()
        << "\nDatabase=" << (dir_.path() / "remote.db").string() << "\n";
    setenv("ODBCSYSINI", dir_.path().c_str(), 1);
    // The brace in the password makes every connection in this fixture depend on the escaping done
    // by connection_string().
    remote_ = {"branches", "user", "se}cret"};
  }
  // The variable holds for the whole process and would point later tests at this test's folder.
  void TearDown() override { unsetenv("ODBCSYSINI"); }
  // Tries the usual library folders of several Linux layouts. If none has the driver, the bare
  // file name leaves the search to the system's loader.
  static std::filesystem::path driver() {
    for (const char* d : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                          "/usr/lib/odbc", "/usr/lib64/odbc"})
      if (std::filesystem::exists(std::filesystem::path(d) / "libsqlite3odbc.so"))
        return std::filesystem::path(d) / "libsqlite3odbc.so";
    return "libsqlite3odbc.so";
  }
  // Runs one statement on a connection of its own and closes it, so nothing stays open when
  // remote_survey connects.
  void sql(const std::string& statement) {
    SQLHENV env;
    SQLHDBC dbc;
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // ODBC requires the version to be set on the environment before a connection handle is
    // allocated from it.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const std::string cs = connection_string(remote_);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS, nullptr,
                                               0, nullptr, SQL_DRIVER_NOPROMPT)));
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    const bool ran = SQL_SUCCEEDED(SQLExecDirect(st, (SQLCHAR*)statement.c_str(), SQL_NTS));
    SQLCHAR state[6] = {}, msg[256] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    // The error text belongs to the statement handle and has to be fetched before that is freed.
    // On success both buffers stay empty.
    if (!ran) SQLGetDiagRec(SQL_HANDLE_STMT, st, 1, state, &native, msg, sizeof msg, &len);
    EXPECT_TRUE(ran) << statement << ": " << state << " " << msg;
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
  // Five branches, 0 to 4, each with a quantity and a status text.
  void table() {
    sql("CREATE TABLE PEX_STANY (kod_prod VARCHAR(20), stan_0 NUMERIC(12,2), stan_1 NUMERIC(12,2),"
        " stan_2 NUMERIC(12,2), stan_3 NUMERIC(12,2), stan_4 NUMERIC(12,2), stat_0 TEXT,"
        " stat_1 TEXT, stat_2 TEXT, stat_3 TEXT, stat_4 TEXT)");
  }
  RemoteSettings remote_;
};

// The user and password are put in braces and a closing brace inside them is doubled, so p}w
// becomes {p}}w}. The source name is trimmed and gets braces when it holds a semicolon; otherwise
// a;DRIVER=x would bring in a keyword of its own.
TEST(ConnectionString, ValuesInBraces) {
  EXPECT_EQ(connection_string({" dsn ", "u;x", "p}w"}), "DSN=dsn;UID={u;x};PWD={p}}w};");
  EXPECT_EQ(connection_string({"a;DRIVER=x", "u", "p"}), "DSN={a;DRIVER=x};UID={u};PWD={p};");
}

// The quote is doubled only in the SQL literal of the insert. The survey is given the plain code
// and must find the row and print the code unchanged. An empty status leaves the spaces after the
// unit.
TEST_F(SurveyTest, ACodeWithAQuoteTravelsAsAParameter) {
  table();
  sql("INSERT INTO PEX_STANY VALUES ('O''BRIEN-1', 1.5, 0, 2, 0, 0, 'ok', '', 'zam', '', '')");
  const std::string out = remote_survey(remote_, "O'BRIEN-1", "szt");
  EXPECT_EQ(out,
            "\rMAGAZYNY ZDALNE\r\r"
            "O'BRIEN-1 oddział nr: 0 - 1.50 szt     ok\r"
            "O'BRIEN-1 oddział nr: 1 - 0.00 szt     \r"
            "O'BRIEN-1 oddział nr: 2 - 2.00 szt     zam\r"
            "O'BRIEN-1 oddział nr: 3 - 0.00 szt     \r"
            "O'BRIEN-1 oddział nr: 4 - 0.00 szt     \r\r"
            "koniec listy");
}

// The four cases run before the table exists and stop at successive stages: no user name, a blank
// code, an unknown source, a missing table. The later ones need the table: first without a
// matching row, then rebuilt with too few columns.
TEST_F(SurveyTest, RemoteFailuresEndAsALine) {
  struct Case {
    RemoteSettings r;
    const char* code;
    const char* last;
  } before[] = {
      {{"branches", "", "x"}, "A", "niezdefiniowano połączenia z serwerem"},
      {{"branches", "u", "x"}, " ", "puste oznaczenie części - wyszukiwanie wstrzymane"},
      {{"nowhere", "u", "x"}, "A", "nie mogę nawiązać połączenia ze zdalną bazą danych"},
      {{"branches", "u", "x"}, "A", "w zdalnej bazie danych brak wymaganych informacji"},
  };
  for (const Case& c : before) {
    const std::string out = remote_survey(c.r, c.code, "szt");
    EXPECT_TRUE(out.ends_with(c.last)) << out;
  }
  table();
  EXPECT_TRUE(remote_survey(remote_, "NONE", "szt")
                  .ends_with("ten indeks nie występuje w bazie zdalnej...koniec listy"));
  sql("DROP TABLE PEX_STANY");
  sql("CREATE TABLE PEX_STANY (kod_prod VARCHAR(20), stan_0 NUMERIC(12,2))");
  EXPECT_TRUE(
      remote_survey(remote_, "A", "szt")
          .ends_with("baza zdalna wprawdzie jest dostępna ale ma nieaktualną strukturę...\r"));
}

TEST_F(SurveyTest, LocalWarehousesOfTheUserAndTheCurrentOneBack) {
  goods(20, {{"kod_prod", Value("K20")}});
  card(20, {{"stan", Value(3)}, {"stan_dp", Value(2)}});
  set("con_name", Value(""));
  set("has_magazyn", Value("01"));
  std::string out = stock_survey(cx_, 20, "K20", "szt");
  // Cuts the text off before the remote heading, so only the local part is compared.
  EXPECT_EQ(out.substr(0, out.find("\rMAGAZYNY ZDALNE")),
            "MAGAZYNY LOKALNE\r\rMAGAZYN NR:  1\r\rSTAN księgowy: 3.00\rSTAN dyspozycyjny: 2.00\r\r"
            "Suma zamówień klientów: 0.00  (zamówień: 0)\rDotychczas zrealizowano: 0.00\r"
            "Pozostaje do realizacji: 0.00\rRezerwacje na stanach mag.: 0.00\r\r"
            "Suma zamówień do dostawców: 0.00  (zamówień: 0)\rDotychczas zrealizowano: 0.00\r"
            "Pozostaje do realizacji: 0.00\r" +
                std::string(50, '-') + "\r");
  set("has_magazyn", Value(""));
  set("mag_akt", Value(1));
  // An empty has_magazyn lets the survey visit warehouse 2 as well, as the failure line further
  // down shows. A warehouse without a card for the goods is left out of the text.
  out = stock_survey(cx_, 20, "K20", "szt");
  EXPECT_EQ(out.find("MAGAZYN NR:  2"), std::string::npos);  // no stock card there
  EXPECT_EQ(var("mag_akt"), 1);
  // With its stock file gone, warehouse 2 gets a line saying that it cannot be read, and the
  // survey goes on.
  std::filesystem::remove(data::data_file(cx_, "MAG_02\\MAGAZYN.DBF"));
  out = stock_survey(cx_, 20, "K20", "szt");
  EXPECT_NE(out.find("MAGAZYN NR:  2 - nie można odczytać danych tego magazynu"),
            std::string::npos);
  EXPECT_EQ(var("mag_akt"), 1);
  // The variable alone would not prove the return: MG must also be open on warehouse 1 again,
  // where the card holds 3.
  EXPECT_EQ(mg(20, "stan"), 3);
}

}  // namespace
}  // namespace qel::catalogue
