// "Pokaż wszystkie magazyny": the product's stock and orders in every local
// warehouse the user may use, then its stock in the remote branches read
// from PEX_STANY over ODBC. The producer code travels only as a bound
// parameter; the connection string quotes its values; the password is used
// to connect and nowhere else.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

struct RemoteSettings {
  std::string dsn, uid, pwd;
};

// The ODBC connection string: the user and the password in braces (a "}"
// doubled), the data source's name too when it holds ";", "=" or a brace.
std::string connection_string(const RemoteSettings& r);

// The remote part for producer code `code` (as on the card) and the unit
// field: the lines from "MAGAZYNY ZDALNE" on.
std::string remote_survey(const RemoteSettings& r, const std::string& code,
                          const std::string& unit);

// The whole survey for goods `ind`: every allowed warehouse opened in turn
// (one that cannot be opened is named as unreadable), the remote part, and
// the warehouse that was current opened again.
std::string stock_survey(Context& cx, double ind, const std::string& code, const std::string& unit);

}  // namespace qel::catalogue
