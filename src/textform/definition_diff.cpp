/*
 * Turns two alert lists into JSON, pairs their definitions by name and writes the differences as
 * text lines. Each list becomes a Side, whose definitions and names share one index.
 * DiffDefinitions finds the pairs, asks Moved which of them left their relative order, and runs a
 * new FieldDiff over each pair's JSON trees. FieldDiff calls itself down through objects and
 * arrays, carrying a path, and appends a line where values differ. The lines of a pair gather in a
 * string of their own first, because their heading is written only when there are some.
 */
#include "textform/definition_diff.h"

#include <simdjson.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "textform/definition_form.h"
#include "textform/form_fields.h"
#include "textform/json_text.h"

namespace quentaro::textform {

namespace {

namespace dom = simdjson::dom;
namespace f = fields;

// One side: its definitions in order, each with its name pair.
struct Side {
  std::string json;
  // Owns the parsed document that the elements in definitions point into, so a Side has to stay in
  // place and outlive their use, and its parser must not parse a second text.
  dom::parser parser;
  std::vector<dom::element> definitions;
  std::vector<std::pair<std::string, std::string>> names;

  explicit Side(const store::AlertList& list) {
    ExportDefinitions(list, json);
    dom::element root;
    // The text is this program's own export: it parses.
    if (parser.parse(json).get(root) != simdjson::SUCCESS)
      return;
    dom::array array;
    if (root[f::kDefinitions].get_array().get(array) != simdjson::SUCCESS)
      return;
    for (const dom::element definition : array) {
      dom::object object;
      if (definition.get_object().get(object) != simdjson::SUCCESS)
        continue;
      // A name that is absent or not a string becomes empty, so the definition still gets an entry
      // and can be matched.
      std::string_view name1, name2;
      if (object[f::kName1].get_string().get(name1) != simdjson::SUCCESS)
        name1 = {};
      if (object[f::kName2].get_string().get(name2) != simdjson::SUCCESS)
        name2 = {};
      // Both vectors grow together, after the last continue, so an index into one is valid for the
      // other.
      definitions.push_back(definition);
      names.emplace_back(std::string(name1), std::string(name2));
    }
  }
};

// A value as one line of text: a scalar as it stands, a container in short.
std::string Shown(dom::element value) {
  std::string_view text;
  if (value.get_string().get(text) == simdjson::SUCCESS)
    return std::string(text);
  // Numbers that do not fit int64_t, fractions, booleans and null fail here and reach to_string at
  // the end.
  int64_t number = 0;
  if (value.get_int64().get(number) == simdjson::SUCCESS)
    return std::to_string(number);
  dom::array array;
  if (value.get_array().get(array) == simdjson::SUCCESS) {
    std::string shown = "[";
    bool first = true;
    for (const dom::element item : array) {
      if (!first)
        shown += ", ";
      first = false;
      // Nested containers are cut to "...", so the recursion goes one level at most: [1, [2, 3]]
      // is shown as [1, ...].
      shown += item.is_object() || item.is_array() ? std::string("...") : Shown(item);
    }
    return shown + "]";
  }
  return value.is_object() ? "{...}" : simdjson::to_string(value);
}

// An empty array counts as scalar, so two empty arrays take the item-matching path in Arrays and
// give no line.
bool ScalarArray(dom::array array) {
  for (const dom::element item : array) {
    if (item.is_object() || item.is_array())
      return false;
  }
  return true;
}

// Meant for one pair of definitions: any_ is never reset, and the string passed in must outlive
// the object.
class FieldDiff {
 public:
  explicit FieldDiff(std::string& out) : out_(out) {}

  // Descends only when both sides are the same kind of container. Everything else, including an
  // object against an array, is compared as a whole and gives at most one line.
  void Compare(const std::string& path, dom::element before, dom::element after) {
    dom::object beforeObject, afterObject;
    if (before.get_object().get(beforeObject) == simdjson::SUCCESS &&
        after.get_object().get(afterObject) == simdjson::SUCCESS) {
      Objects(path, beforeObject, afterObject);
      return;
    }
    dom::array beforeArray, afterArray;
    if (before.get_array().get(beforeArray) == simdjson::SUCCESS &&
        after.get_array().get(afterArray) == simdjson::SUCCESS) {
      Arrays(path, beforeArray, afterArray);
      return;
    }
    // Compares the JSON text, not the shown text, so the string "1" and the number 1 differ by
    // their quotes.
    if (simdjson::to_string(before) != simdjson::to_string(after)) {
      Line(path, Shown(before) + " -> " + Shown(after));
    }
  }

  bool any() const { return any_; }

 private:
  void Line(const std::string& path, const std::string& what) {
    any_ = true;
    out_ += "    " + path + ": " + what + "\n";
  }

  static std::string Listed(const std::vector<std::string>& items) {
    std::string listed = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
      listed += (i != 0 ? ", " : "") + items[i];
    return listed + "]";
  }

  // The path is empty at the root of a definition, so a top-level key gets no leading separator.
  static std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + " / " + std::string(key);
  }

  // The first pass handles shared and removed fields in the order before, the second only added
  // ones. Fields are looked up by key, so their order alone is no difference.
  void Objects(const std::string& path, dom::object before, dom::object after) {
    for (const dom::key_value_pair field : before) {
      dom::element other;
      const std::string at = Join(path, field.key);
      if (after[field.key].get(other) == simdjson::SUCCESS) {
        Compare(at, field.value, other);
      } else {
        Line(at, "- " + Shown(field.value));
      }
    }
    for (const dom::key_value_pair field : after) {
      dom::element other;
      if (before[field.key].get(other) != simdjson::SUCCESS) {
        Line(Join(path, field.key), "+ " + Shown(field.value));
      }
    }
  }

  // Lists of code points and the like by their items; lists of records item by item.
  void Arrays(const std::string& path, dom::array before, dom::array after) {
    if (ScalarArray(before) && ScalarArray(after)) {
      std::vector<std::string> removed, added;
      for (const dom::element item : before)
        removed.push_back(Shown(item));
      for (const dom::element item : after)
        added.push_back(Shown(item));
      // Copies taken before the cancelling below empties the lists; they are needed to notice a
      // change of order.
      const std::vector<std::string> beforeItems = removed;
      const std::vector<std::string> afterItems = added;
      // What both hold cancels out, one for one.
      for (auto it = removed.begin(); it != removed.end();) {
        const auto match = std::find(added.begin(), added.end(), *it);
        if (match == added.end()) {
          ++it;
          continue;
        }
        // Erasing the match makes repeats count: [1, 2, 2] against [2, 3] leaves 1 and 2 removed
        // and 3 added.
        added.erase(match);
        it = removed.erase(it);
      }
      for (const std::string& item : removed)
        Line(path, "- " + item);
      for (const std::string& item : added)
        Line(path, "+ " + item);
      // Same items in another order: [1, 2] against [2, 1] gives the single line "[1, 2] -> [2,
      // 1]".
      if (removed.empty() && added.empty() && beforeItems != afterItems) {
        Line(path, Listed(beforeItems) + " -> " + Listed(afterItems));
      }
      return;
    }
    // Records are paired by index, not by content, so one inserted at the front is compared with
    // the old first record and shifts all later pairs. The index stays below both sizes, which is
    // what makes value_unsafe valid here.
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i) {
      Compare(path + " [" + std::to_string(i + 1) + "]", before.at(i).value_unsafe(),
              after.at(i).value_unsafe());
    }
    for (std::size_t i = common; i < before.size(); ++i) {
      Line(path + " [" + std::to_string(i + 1) + "]", "- " + Shown(before.at(i).value_unsafe()));
    }
    for (std::size_t i = common; i < after.size(); ++i) {
      Line(path + " [" + std::to_string(i + 1) + "]", "+ " + Shown(after.at(i).value_unsafe()));
    }
  }

  std::string& out_;
  bool any_ = false;
};

// The positions (in the list after) of the definitions both lists hold, in the order before;
// those on a longest increasing run kept their order, the others moved.
std::vector<bool> Moved(const std::vector<std::size_t>& positions) {
  const std::size_t n = positions.size();
  // The positions these indexes refer to rise strictly, which the binary search below relies on.
  std::vector<std::size_t> tails;           // index into positions of the tail of each run length
  std::vector<std::size_t> previous(n, n);  // the item before on the best run ending here
  for (std::size_t i = 0; i < n; ++i) {
    const auto at =
        std::lower_bound(tails.begin(), tails.end(), positions[i],
                         [&](std::size_t k, std::size_t p) { return positions[k] < p; });
    if (at != tails.begin())
      previous[i] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<bool> moved(n, true);
  // Walks the longest run back from its tail; n ends the walk and also covers an empty input. For
  // positions 2, 0, 1 the run is 0, 1, so only the first item stays marked as moved.
  for (std::size_t i = tails.empty() ? n : tails.back(); i < n; i = previous[i])
    moved[i] = false;
  return moved;
}

std::string Named(const std::pair<std::string, std::string>& names) {
  return names.first + " / " + names.second;
}

}  // namespace

DiffResult DiffDefinitions(const store::AlertList& before, const store::AlertList& after) {
  const Side a(before), b(after);
  // emplace keeps the first index when a name pair occurs again.
  std::map<std::pair<std::string, std::string>, std::size_t> inB;
  for (std::size_t i = 0; i < b.names.size(); ++i)
    inB.emplace(b.names[i], i);
  std::map<std::pair<std::string, std::string>, std::size_t> inA;
  for (std::size_t i = 0; i < a.names.size(); ++i)
    inA.emplace(a.names[i], i);

  // The definitions both hold, in the order before, and where each stands after.
  std::vector<std::size_t> commonA, positions;
  // Going through the list in its old order makes a rising run in positions mean an unchanged
  // order.
  for (std::size_t i = 0; i < a.names.size(); ++i) {
    const auto found = inB.find(a.names[i]);
    if (found == inB.end())
      continue;
    commonA.push_back(i);
    positions.push_back(found->second);
  }
  const std::vector<bool> moved = Moved(positions);
  std::map<std::size_t, std::pair<std::size_t, bool>> commonOfB;  // b index -> a index, moved
  for (std::size_t k = 0; k < commonA.size(); ++k) {
    commonOfB[positions[k]] = {commonA[k], moved[k]};
  }

  DiffResult result;
  // In the order of the list after; what only the list before held comes last.
  for (std::size_t j = 0; j < b.names.size(); ++j) {
    const auto common = commonOfB.find(j);
    if (common == commonOfB.end()) {
      result.text += "+ " + Named(b.names[j]) + "\n";
      continue;
    }
    // i indexes the list before and j the list after; both are printed counting from 1.
    const auto [i, wasMoved] = common->second;
    std::string fields;
    FieldDiff diff(fields);
    diff.Compare("", a.definitions[i], b.definitions[j]);
    const std::string position =
        "position " + std::to_string(i + 1) + " -> " + std::to_string(j + 1);
    // A changed definition that also moved gets its position as a last detail line; one that only
    // moved gets a single ">" line, and an unchanged one nothing.
    if (diff.any()) {
      result.text += "~ " + Named(b.names[j]) + "\n" + fields;
      if (wasMoved)
        result.text += "    " + position + "\n";
    } else if (wasMoved) {
      result.text += "> " + Named(b.names[j]) + ": " + position + "\n";
    }
  }
  for (std::size_t i = 0; i < a.names.size(); ++i) {
    if (inB.find(a.names[i]) == inB.end())
      result.text += "- " + Named(a.names[i]) + "\n";
  }
  // Every reported difference adds text, so empty text means the lists match.
  result.differ = !result.text.empty();
  return result;
}

}  // namespace quentaro::textform
