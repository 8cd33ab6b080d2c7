/*
 * Shows the export form and hands it to generate(). The constructor reads the document, prepares
 * one button per format and fills the fields; choose() and generuj() copy the fields into form_
 * before using it and show what changed. Generating closes the window whether or not a file was
 * written.
 */
#include "archive/exports/exp_fakt_window.h"

#include <QPlainTextEdit>
#include <QRadioButton>

#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "ui_exp_fakt_window.h"

namespace qel::archive::exports {

namespace {

// `n` must be 1 to 7; it is not checked here.
QRadioButton* format_option(Ui::ExpFaktWindow& u, int n) {
  QRadioButton* all[] = {u.Option1, u.Option2, u.Option3, u.Option4,
                         u.Option5, u.Option6, u.Option7};
  return all[n - 1];
}

}  // namespace

// form_ is built from doc_, so doc_ has to be declared before it in the class.
ExpFaktWindow::ExpFaktWindow(Context& cx, bool correction_in_view, QWidget* parent)
    : ui::Window(parent, {.title_bar = true, .close_box = false}),
      cx_(cx),
      doc_(export_doc(cx, correction_in_view)),
      form_(start_form(cx, doc_)),
      ui_(std::make_unique<Ui::ExpFaktWindow>()) {
  ui_->setupUi(this);
  set_escape_closes(true);
  for (int n = 1; n <= 7; ++n) {
    const ExportFormat& f = kExportFormats[static_cast<size_t>(n - 1)];
    QRadioButton* o = format_option(*ui_, n);
    o->setText(ui::q(f.caption));
    if (*f.tip) o->setToolTip(ui::q(f.tip));
    o->setEnabled(offered(doc_, n));
    // The signal also comes from the button being switched off, which is ignored.
    connect(o, &QRadioButton::toggled, this, [this, n](bool on) {
      if (on) choose(n);
    });
  }
  ui_->pole_pth->set_value(form_.folder);
  ui_->pole_nazwa->set_value(form_.stem);
  ui_->pole_ext->set_value(form_.ext);
  // Checked after the fields are filled and the signals connected, because this runs choose(1),
  // which reads the extension field.
  ui_->Option1->setChecked(true);
  connect(ui_->bt_gen, &QPushButton::clicked, this, [this] { generuj(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(ui_->pole_pth);
}

ExpFaktWindow::~ExpFaktWindow() = default;

void ExpFaktWindow::choose(int n) {
  // The typed extension is taken first, since format 7 keeps it.
  form_.ext = ui_->pole_ext->value();
  choose_format(form_, n);
  ui_->pole_ext->set_value(form_.ext);
  ui_->pole_ext->setReadOnly(!kExportFormats[static_cast<size_t>(n - 1)].ext_editable);
}

void ExpFaktWindow::generuj() {
  form_.folder = ui_->pole_pth->value();
  form_.ext = ui_->pole_ext->value();
  const ExportResult r = generate(cx_, form_, doc_);
  ui_->pole_nazwa->set_value(form_.stem);
  ui_->pole_podglad->setPlainText(QString::fromStdString(r.preview));
  accept();
}

}  // namespace qel::archive::exports
