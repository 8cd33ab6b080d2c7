// What the substitutes windows (zamien, zamien_pok) share: the goods
// table's order as their caller left it, put back when they close, and the
// colours of their lists.
#pragma once
#include <QColor>

#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::catalogue::zamien_kit {

inline const QColor kYellow(255, 255, 0);
inline const QColor kLightGrey(225, 225, 225);

inline int cn_order(Context& cx) {
  store::WorkArea* cn = cx.session->area("CN");
  return cn ? cx.session->order_number(*cn) : 0;
}

inline void restore_cn_order(Context& cx, int order) {
  if (store::WorkArea* cn = cx.session->area("CN")) cx.session->set_order(*cn, order);
}

}  // namespace qel::catalogue::zamien_kit
