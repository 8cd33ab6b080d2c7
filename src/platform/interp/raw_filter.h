// The common filters tested on the record's bytes: comparisons of a text
// field of the area's own table with a plain literal (`=`, `==`, `!=`, `#`,
// `<>`), joined by .AND., .OR. and .NOT. Decoding a field to text and
// comparing values costs far more than the test itself, and a filter is
// tested at every record a move passes.
//
// The literal must be ASCII without "?", so that its bytes mean the same in
// every code page a table may have, and the field a C field that cannot be
// null; the rules of the evaluator hold: `=` compares up to the literal's
// length with SET EXACT OFF, padded with blanks with SET EXACT ON; `==`
// wants the same length.
#pragma once
#include <functional>
#include <memory>

#include "platform/expr/expression.h"
#include "platform/store/session.h"

namespace qel::store {

// The test of `cond` on the bytes of a record of `wa`'s table; null when
// `cond` is not of that shape.
std::shared_ptr<const RecordTest> byte_filter(const expr::Expression& cond, const WorkArea& wa);

// `bytes` as a test of `wa`'s loaded record, falling back to `general` once
// the area holds another table.
std::function<bool()> raw_filter(std::shared_ptr<const RecordTest> bytes, WorkArea& wa,
                                 const Session& s, std::function<bool()> general);

}  // namespace qel::store
