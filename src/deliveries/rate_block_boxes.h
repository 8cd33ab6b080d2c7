// The three per-rate blocks as a window shows them: the boxes named by a
// block prefix ("", "k", "r"), "n"/"v" and the slot, the pair of the main
// rate in its place, the remaining rates summed and the gross total.
#pragma once
#include <string>

#include "deliveries/vat_slots.h"

class QWidget;

namespace qel::deliveries {

// Hides the boxes of the slots that never show (every one but 22/7, 0, zw, np).
void hide_slot_boxes(QWidget* window);
void show_rate_block(QWidget* window, const std::string& prefix, const RateBlock& b, int main_rate);
// "999,999,999.99", trimmed.
std::string block_amount(double v);

}  // namespace qel::deliveries
