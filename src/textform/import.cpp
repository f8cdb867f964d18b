// Import: the JSON form read back into definitions, every value checked on the way.
//
// The text is parsed whole (simdjson's document parser) and then walked definition by definition.
// A problem does not stop the walk: every refused value of every definition is reported, up to
// the limit, and the list is filled only when there is none.

#include <simdjson.h>

#include <string>
#include <utility>

#include "textform/import_reader.h"
#include "frame/value_checks.h"
#include "screens/alert_editor_menu.h"
#include "store/alert_file.h"
#include "store/derived_counts.h"
#include "toolkit/platform/cp437.h"

namespace quentaro::textform {

namespace importing {

void Importer::Definitions(dom::element root, AlertList& list) {
  const Path top;
  dom::object object;
  if (root.get_object().get(object) != simdjson::SUCCESS) {
    problems_.Add(top, msg::kJsonNotDefinitionForm, "the text is not an object");
    return;
  }
  Members members(object, top, problems_);
  std::string_view form;
  int64_t version = 0;
  const auto formValue = members.Get(f::kForm);
  const auto versionValue = members.Get(f::kVersion);
  if (!formValue || formValue->get_string().get(form) != simdjson::SUCCESS || form != kFormName ||
      !versionValue || versionValue->get_int64().get(version) != simdjson::SUCCESS ||
      version != kFormVersion) {
    problems_.Add(top, msg::kJsonNotDefinitionForm,
                  "\"form\" must be \"" + std::string(kFormName) + "\" and \"version\" " +
                      std::to_string(kFormVersion));
    return;
  }
  const Path path = top.Member(f::kDefinitions);
  dom::array definitions;
  const auto value = members.Get(f::kDefinitions);
  if (!value) {
    problems_.Add(path, msg::kJsonFieldMissing);
    return;
  }
  if (value->get_array().get(definitions) != simdjson::SUCCESS) {
    problems_.Add(path, msg::kJsonWrongType, "an array");
    return;
  }
  std::size_t i = 0;
  for (const dom::element definition : definitions) {
    problems_.definition = static_cast<long>(i);
    problems_.name1.clear();
    problems_.name2.clear();
    std::unique_ptr<AlertEntry> entry = NewDefinition();
    if (Definition(definition, path.Item(i), *entry)) {
      AppendDefinition(list, std::move(entry));
    }
    ++i;
  }
  problems_.definition = -1;
}

// True when the definition brings no problem.
bool Importer::Definition(dom::element value, const Path& path, AlertEntry& entry) {
  const std::size_t before = problems_.list.size();
  return InObject(value, path, [&](Members& members) { Definition(members, entry, before); }) &&
         problems_.list.size() == before;
}

void Importer::Definition(Members& members, AlertEntry& entry, std::size_t problemsBefore) {
  const Path& path = members.path();
  AlertBody& body = *entry.body;
  const bool named = Names(members, entry);
  Blocks(members, body);
  store::StoreLeavingCounts(body);
  Kept kept(*this, members);
  if (named) {
    kept.Bytes(f::kName1, body.name1.data(), 32);
    kept.Bytes(f::kName2, body.name2.data(), 32);
    kept.Bytes(f::kComment, body.name3.data(), 64);
    // The entry's working names are the body's bytes with a terminator, as the reader
    // makes them.
    std::memcpy(entry.name1.data(), body.name1.data(), 32);
    std::memcpy(entry.name2.data(), body.name2.data(), 32);
    std::memcpy(entry.name3.data(), body.name3.data(), 64);
  }
  if (!body.productSet) {
    kept.Bytes(f::kProductSetArea, body.unusedProductSetArea.data(), kProductSetAreaBytes);
  }
  kept.Byte1(f::kEmptyDataCount, body.emptyDataCount);
  kept.Byte1(f::kSubvectorCount, body.subvectorCount);
  if (check_ && problems_.list.size() == problemsBefore)
    CheckLeaving(path, body);
}

// The names and the comment; true when they can be read.
bool Importer::Names(Members& members, AlertEntry& entry) {
  std::string name1, name2, comment;
  const bool named = All({TextMember(members, f::kName1, 32, name1, true),
                          TextMember(members, f::kName2, 32, name2, true),
                          TextMember(members, f::kComment, 64, comment, false)});
  problems_.name1 = toolkit::Cp437ToUtf8(name1);
  problems_.name2 = toolkit::Cp437ToUtf8(name2);
  if (named) {
    PutText(name1, entry.name1);
    PutText(name2, entry.name2);
    PutText(comment, entry.name3);
    StoreNamesInBody(entry);
    if (check_)
      CheckNames(members, entry);
  }
  return named;
}

// Every block the definition gives.
void Importer::Blocks(Members& members, AlertBody& body) {
  ObjectMember(members, f::kGenericAlertData,
               [&](Members& generic) { GenericAlert(generic, body.alertData); });
  ProbableCauses(members, body);
  static constexpr std::pair<std::string_view, Byte> kCauses[] = {
      {f::kUserCauses, 0x94}, {f::kInstallCauses, 0x95}, {f::kFailureCauses, 0x96}};
  for (const auto& [name, key] : kCauses) {
    ObjectMember(members, name, [&, key = key](Members& causes) {
      Causes(causes, key, *CauseSubvectorSlot(body, key));
    });
  }
  ObjectMember(members, f::kCauseUndetermined,
               [&](Members& undetermined) { CauseUndetermined(undetermined, body); });
  ObjectMember(members, f::kDetailedData, [&](Members& detailed) { DetailedData(detailed, body); });
  ObjectMember(members, f::kSelfDefiningText, [&](Members& text) { SelfDefining(text, body); });
  ObjectMember(members, f::kHierarchy, [&](Members& hierarchy) { Hierarchy(hierarchy, body); });
  ObjectMember(members, f::kProductSet, [&](Members& set) { ProductSet(set, body); });
  if (const auto fe = members.Get(f::kAdditionalSubvectors)) {
    AdditionalSubvectors(*fe, members.path().Member(f::kAdditionalSubvectors), body);
  }
}

// The identification form's checks: a second name, and a name pair of its own.
void Importer::CheckNames(Members& members, const AlertEntry& entry) {
  if (entry.name2[0] == '\0') {
    problems_.Add(members.path().Member(f::kName2), msg::kValueRequired);
    return;
  }
  // Compared exactly, as IsDuplicateKey does; a set, since a file may hold 50,000 of them.
  std::string key(entry.name1.data());
  key += '\0';
  key += entry.name2.data();
  if (!namePairs_.insert(std::move(key)).second) {
    problems_.Add(members.path().Member(f::kName1), msg::kNamesAlreadyUsed);
  }
}

// What the editor menu asks of a definition before the operator may leave it.
void Importer::CheckLeaving(const Path& path, const AlertBody& body) {
  const screens::LeaveRefusal refusal = screens::CheckLeaving(body);
  if (refusal.msg == -1)
    return;
  // The member a refusal is about; the definition itself for the others.
  static constexpr std::pair<int, std::string_view> kMembers[] = {
      {msg::kGenericAlertMissing, f::kGenericAlertData},
      {msg::kProbableCauseMissing, f::kProbableCauses},
      {msg::kCauseMissing, f::kFailureCauses},
      {msg::kDefinitionTooLong, f::kAdditionalSubvectors}};
  for (const auto& [message, member] : kMembers) {
    if (message == refusal.msg) {
      problems_.Add(path.Member(member), refusal.msg);
      return;
    }
  }
  problems_.Add(path, refusal.msg);
}

void Importer::GenericAlert(Members& members, GenericAlertData& data) {
  const Path& path = members.path();
  HexMember(members, f::kAlertType, &data.alertType, 1, true);
  HexMember(members, f::kDescriptionCode, data.alertDescriptionCode.data(), 2, true);
  Kept kept(*this, members);
  kept.Bytes(f::kFlags, data.flags.data(), 2);
  kept.Bytes(f::kAlertIdNumber, data.alertIdNumber.data(), 4);
  if (!check_)
    return;
  if (!frame::IsOffered(data.alertType, frame::OfferedAlertTypes())) {
    problems_.Add(path.Member(f::kAlertType), msg::kJsonValueNotOffered);
  } else if (data.alertDescriptionCode[0] == 0 && data.alertDescriptionCode[1] == 0) {
    problems_.Add(path.Member(f::kDescriptionCode), msg::kValueNotZero);
  }
}

}  // namespace importing

std::vector<ImportProblem> ImportDefinitions(std::string_view json, store::AlertList& list,
                                             const ImportOptions& options) {
  using namespace importing;
  Problems problems;
  problems.limit = options.problemLimit;
  dom::parser parser;
  const simdjson::padded_string padded(json);
  dom::element root;
  if (const auto error = parser.parse(padded).get(root); error != simdjson::SUCCESS) {
    problems.Add(Path{}, msg::kJsonNotReadable, simdjson::error_message(error));
    return std::move(problems.list);
  }
  AlertList read;
  Importer importer(problems, options);
  importer.Definitions(root, read);
  if (problems.list.empty()) {
    while (AlertEntry* entry = read.head())
      AppendDefinition(list, read.entries.Unlink(entry));
  }
  return std::move(problems.list);
}

}  // namespace quentaro::textform
