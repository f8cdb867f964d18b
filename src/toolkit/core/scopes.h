#pragma once
// Scopes that give back, when they end, what a screen took of the toolkit's state for a while:
// the current portal, the colour scheme, the item list. Each gives back only what it took: a
// push that failed (its stack was full) is not popped, and with no portal current at the start
// none is selected at the end.
//
//   {
//     const toolkit::ScreenStateScope state(kNormalScheme);   // PushItemList, GetCurrentPortal,
//     ...open a window, draw, close it...                      // PushColourScheme
//   }                                                          // and back, in reverse order

#include "toolkit/core/colour_schemes.h"
#include "toolkit/core/item_lists.h"
#include "toolkit/core/portals.h"

namespace quentaro::toolkit {

// The portal current at the start of the scope is current again at its end.
class PortalScope {
 public:
  PortalScope() : remembered_(GetCurrentPortal()) {}
  ~PortalScope() {
    if (remembered_ >= 0)
      SelectPortal(remembered_);
  }
  PortalScope(const PortalScope&) = delete;
  PortalScope& operator=(const PortalScope&) = delete;

  // The portal that was current at the start (-1: none).
  int remembered() const { return remembered_; }
  // The remembered portal is not selected at the end (the scope's owner closed it).
  void Forget() { remembered_ = -1; }

 private:
  int remembered_;
};

// Colour scheme n for the life of the scope.
class ColourSchemeScope {
 public:
  explicit ColourSchemeScope(int n) : pushed_(PushColourScheme(n) == 0) {}
  ~ColourSchemeScope() {
    if (pushed_)
      PopColourScheme();
  }
  ColourSchemeScope(const ColourSchemeScope&) = delete;
  ColourSchemeScope& operator=(const ColourSchemeScope&) = delete;

 private:
  bool pushed_;
};

// The current item list saved for the life of the scope and current again at its end.
class SavedItemListScope {
 public:
  SavedItemListScope() : saved_(PushItemList() == 1) {}
  ~SavedItemListScope() {
    if (saved_)
      PopItemList();
  }
  SavedItemListScope(const SavedItemListScope&) = delete;
  SavedItemListScope& operator=(const SavedItemListScope&) = delete;

  bool saved() const { return saved_; }

 private:
  bool saved_;
};

// Everything a screen drawn over another takes: the item list saved, the current portal
// remembered and colour scheme n, given back in the reverse order.
class ScreenStateScope {
 public:
  explicit ScreenStateScope(int scheme) : scheme_(scheme) {}

  bool listSaved() const { return list_.saved(); }
  PortalScope& portal() { return portal_; }

 private:
  SavedItemListScope list_;
  PortalScope portal_;
  ColourSchemeScope scheme_;
};

}  // namespace quentaro::toolkit
