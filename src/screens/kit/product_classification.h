#pragma once
// The classification of a new product identifier, asked by the product set editor and by the
// identifier forms when they insert one.

namespace quentaro::screens::kit {

// A menu of the four classifications: 3 and 9 hardware, 14 and 12 software. Returns the one
// chosen, or -1 when the operator leaves the menu (or it cannot be shown).
int ChooseProductClassification();

}  // namespace quentaro::screens::kit
