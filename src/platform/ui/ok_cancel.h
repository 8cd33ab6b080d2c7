// The OK / "Rezygnacja" button row of the kit's small dialogs (bt_ok, bt_cancel),
// wired to accept and reject.
#pragma once
#include <QDialog>
#include <QDialogButtonBox>

namespace qel::ui {

QDialogButtonBox* ok_cancel_box(QDialog* dialog);

}  // namespace qel::ui
