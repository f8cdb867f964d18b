#pragma once
// The editors that one editor opens from inside another. Only the hub (the alert list and the
// editor menu) includes the editors; it hands each editor the ones it opens, so that no editor
// includes another and each can be driven on its own.

#include "screens/kit/form_run.h"
#include "store/alert_model.h"

namespace quentaro::screens::kit {

// The caption argument of a detailed data entry form that shows none.
inline constexpr const char* kNoCaption = "\xFF";

// The detailed data entry form on one element (editors/detailed_data_element.h tells the
// arguments, the result and the key that ended it).
using ElementEditor = FormEnd (*)(store::DetailedDataElement& element, const char* caption, int top,
                                  int left, int entryNumber, int filterFlags, int keyHelpFlags,
                                  bool storeAlways);

// The editors of the detail behind a cause or recommended-action code point
// (editors/code_point_details.h): a chain of detailed data elements, each edited in the element
// form, or one product index element.
struct DetailEditors {
  int (*editChain)(store::CodePointList& list, int p, const char* caption, int n,
                   ElementEditor editElement) = nullptr;
  int (*editProductIndex)(store::CodePointList& list, int p, const char* caption) = nullptr;
  ElementEditor editElement = nullptr;
};

// The form of one product identifier of a set (editors/product_identifiers.h): the hardware form
// or the software form.
using IdentifierForm = int (*)(store::ProductSetId& set, store::ProductIdentifier*& current, int n,
                               int& newPending);
struct IdentifierForms {
  IdentifierForm hardware = nullptr;
  IdentifierForm software = nullptr;
};

}  // namespace quentaro::screens::kit
