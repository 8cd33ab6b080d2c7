// The KEB invoice file of the partner firm: one "|"-separated 41-field KEB
// record per invoice line of quantity other than zero, each ended by CR LF,
// texts in double quotes (a double quote inside becomes an apostrophe),
// numbers with a point, dates YYYYMMDD.
#pragma once
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::archive::exports {

struct WrittenFile;

// The records of the shown invoice (FAKT, REJ, ROB; ODB, CN, DEW sought).
std::vector<std::string> keb_lines(Context& cx);
// The comment field: the first three lines of at most 50 characters broken
// at blanks, each trimmed, joined by single blanks, every "|" removed.
std::string keb_comment(const std::string& koment);
// Written into `folder` as F<kind letter>_<number>.csf; a file there that
// holds another invoice is replaced only when the user agrees.
WrittenFile write_keb(Context& cx, const std::string& folder);

}  // namespace qel::archive::exports
