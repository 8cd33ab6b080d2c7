// The interpreter's statements over index tags (INDEX ON, SET ORDER TO,
// SEEK, REINDEX, DELETE TAG): the interpreter reads them and hands them
// here. The default implementation carries them out on the area's
// structural index (and single-tag .IDX files) through the Session; what
// that does not offer (tags OF another CDX, UNIQUE and CANDIDATE tags, a
// descending walk of an ascending tag) reports err::kUnknownCommand. A later
// layer may install its own.
#pragma once
#include <string>

#include "platform/core/value.h"
#include "platform/store/session.h"

namespace qel::interp {

// INDEX ON key TAG name [OF file] | TO file.idx [FOR cond] [ASCENDING|DESCENDING]
// [UNIQUE|CANDIDATE] [ADDITIVE]
struct IndexOn {
  std::string key;       // expression text
  std::string tag;       // TAG name (upper case); empty with TO
  std::string of_file;   // OF file (a non-structural CDX)
  std::string to_file;   // TO file.idx
  std::string for_cond;  // FOR expression text
  bool descending = false;
  bool unique = false;
  bool candidate = false;
  bool additive = false;
};

// SET ORDER TO n | [TAG] name [OF file] [IN area] [ASCENDING|DESCENDING]
struct OrderRequest {
  int number = -1;  // by position in creation order (0: physical); -1 when named
  std::string tag;  // upper case
  std::string of_file;
  bool descending = false;
};

class IndexCommands {
 public:
  virtual ~IndexCommands() = default;
  virtual bool index_on(store::Session& s, store::WorkArea& wa, const IndexOn& req);
  virtual bool set_order(store::Session& s, store::WorkArea& wa, const OrderRequest& req);
  // SEEK key [ORDER tag]: positions on the first record with the key (SET
  // NEAR: on the next greater one) and sets the area's FOUND(). A tag named
  // serves this seek only; the controlling order stays.
  virtual bool seek(store::Session& s, store::WorkArea& wa, const Value& key,
                    const std::string& tag);
  virtual bool reindex(store::Session& s, store::WorkArea& wa);
  // `all`: every tag; otherwise the one named.
  virtual bool delete_tag(store::Session& s, store::WorkArea& wa, const std::string& tag, bool all);

 protected:
  bool unavailable(store::Session& s, const std::string& statement);
};

}  // namespace qel::interp
