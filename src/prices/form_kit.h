// Small helpers the prices windows are built with in code: named controls
// placed in a grid layout, text and numbers read from and written to boxes.
#pragma once
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"

namespace qel::prices::kit {

using ui::q;

QLabel* label(QGridLayout* g, const std::string& name, const std::string& caption, int row, int col,
              int span = 1);
ui::TextBox* box(QGridLayout* g, const std::string& name, int row, int col, int width_chars = 0,
                 int span = 1);
QPushButton* button(QGridLayout* g, const std::string& name, const std::string& caption, int row,
                    int col, int span = 1);
QCheckBox* check(QGridLayout* g, const std::string& name, const std::string& caption, int row,
                 int col, int span = 1);

std::string text_of(const ui::TextBox* b);
// A number typed with a comma or a point as the decimal point.
double number_of(const ui::TextBox* b);
void set_number(ui::TextBox* b, double v, int dec);
// The button green (chosen) or the neutral grey.
void mark(QPushButton* b, bool green);

}  // namespace qel::prices::kit
