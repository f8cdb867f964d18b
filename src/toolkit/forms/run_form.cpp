// RunForm: the loop that moves through a form's fields, hands keys to their edit routines and
// ends the form.
#include <initializer_list>
#include <vector>

#include "toolkit/forms/forms.h"
#include "toolkit/forms/forms_internal.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::toolkit {

namespace forms_internal {

namespace {
RunningForm* activeForm = nullptr;
}  // namespace

RunningForm* ActiveForm() { return activeForm; }

RunningForm* SetActiveForm(RunningForm* form) {
  RunningForm* previous = activeForm;
  activeForm = form;
  return previous;
}

std::string DisplayTextOf(const FormField& field) {
  std::string text(static_cast<std::size_t>(field.width) + 1, '\0');
  if (field.displayRoutine)
    field.displayRoutine(field, text.data(), field.width + 1);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

void DrawFieldText(const FormField& field, const std::string& text, int attr) {
  FillArea({.row = field.row, .col = field.col, .rows = 1, .cols = field.width}, ' ', attr);
  WriteText(field.row, field.col, text.c_str(), field.width);
}

void DrawField(const FormField& field, bool current) {
  if ((field.flags & kFieldNotDrawn) != 0)
    return;
  DrawFieldText(field, DisplayTextOf(field), current ? int{kAttrHighlight} : int{field.attrIndex});
}

int AskBesideField(const FormField& field, int titleMsg) {
  int row = field.row;
  int col = field.col;
  const RunningForm* form = ActiveForm();
  if (const Portal* portal = form != nullptr ? FindPortal(form->portal) : nullptr) {
    row = portal->innerTop + field.row - portal->viewRow;
    col = portal->innerLeft + field.col - portal->viewCol;
  }
  return AskYesNo(titleMsg, kPlaceDirect + row + 1, kPlaceDirect + col, 1);
}

int ReadFormKey(int& key) {
  RefreshPortal();
  return ReadKey(key);
}

int HelpContextFor(const FormField* field, int ownContext) {
  return field != nullptr && field->helpContext > 0 ? field->helpContext : ownContext;
}

std::string CompleteCharacter(int lead) {
  std::string character(1, static_cast<char>(lead));
  if (CharByteCount(static_cast<std::uint8_t>(lead)) < 2)
    return character;
  int trail = 0;
  const int result = ReadKey(trail);
  if (result == 0) {
    character += static_cast<char>(trail);
  } else if (result > 0) {
    PutBackKey(result, trail);
  }
  return character;
}

}  // namespace forms_internal

namespace {

using forms_internal::DrawField;
using forms_internal::RunningForm;

constexpr int kMaxKeyChain = 64;  // edit routines that answer keys with keys: a loop guard

int formHelpContext = kHelpForm;  // the forms' own help context (FormHelpScope)

bool IsStop(const FormField* field) {
  return field != nullptr && (field->flags & kFieldNotStop) == 0;
}

std::vector<FormField*> FieldsOfCurrentList() {
  std::vector<FormField*> fields;
  for (Item* item = CurrentItemList().head; item != nullptr; item = item->next) {
    if (FormField* field = DataOf<FormField>(item))
      fields.push_back(field);
  }
  return fields;
}

// Every null neighbour becomes the previous or next field in list order, wrapping around.
void FillNeighbours(const std::vector<FormField*>& fields) {
  const std::size_t n = fields.size();
  for (std::size_t i = 0; i < n; ++i) {
    FormField* before = fields[(i + n - 1) % n];
    FormField* after = fields[(i + 1) % n];
    FormField& field = *fields[i];
    for (FormField* FormField::*link : {&FormField::previous, &FormField::up, &FormField::left}) {
      if (field.*link == nullptr)
        field.*link = before;
    }
    for (FormField* FormField::*link : {&FormField::next, &FormField::down, &FormField::right}) {
      if (field.*link == nullptr)
        field.*link = after;
    }
  }
}

// The bit of keyFlags that lets a typed function key end the form; 0 for other keys.
int EndingKeyFlag(int key) {
  switch (key) {
    case kKeyF2:
      return kFormEndsOnF2;
    case kKeyF4:
      return kFormEndsOnF4;
    case kKeyF6:
      return kFormEndsOnF6;
    case kKeyF8:
      return kFormEndsOnF8;
    case kKeyF10:
      return kFormEndsOnF10;
    default:
      return 0;
  }
}

// The keyActions bit and action of the keys that call the edit routine; 0 for other keys.
int ActionOfKey(int key) {
  switch (key) {
    case kKeyEnter:
      return kActionEnter;
    case kKeyF3:
      return kActionF3;
    case kKeyInsert:
      return kActionInsert;
    case kKeyDelete:
      return kActionDelete;
    default:
      return 0;
  }
}

// The link a movement key follows from the current field; none for other keys.
FormField* FormField::*LinkOfKey(int key) {
  switch (key) {
    case kKeyUp:
      return &FormField::up;
    case kKeyDown:
      return &FormField::down;
    case kKeyLeft:
      return &FormField::left;
    case kKeyRight:
      return &FormField::right;
    case kKeyBackspace:
      return &FormField::previous;
    default:
      return nullptr;
  }
}

class FormLoop {
 public:
  explicit FormLoop(const FormRun& run) : run_(run), fields_(FieldsOfCurrentList()) {}

  int Run();

 private:
  enum class Next { kGoOn, kEnd };

  bool OpenFormPortal();
  int RunWithoutStops();
  void Redraw();
  void MakeCurrent(FormField* field);
  bool RouteKey(int& key);
  Next HandleTypedKey(int key);
  Next HandleCharacter(int ch);
  Next Dispatch(int key, bool returnedByEditRoutine);
  int CallEditRoutine(FormField& field, int action);
  Next HandleEscape();
  bool ChecksAgree();
  FormField* Follow(FormField* from, FormField* FormField::*direction) const;
  FormField* FirstStop() const;
  FormField* LastStop() const;
  FormField* StartStop() const;

  const FormRun& run_;
  std::vector<FormField*> fields_;
  RunningForm running_;
  FormField* drawnCurrent_ = nullptr;  // the field last painted as current
  bool redrawAll_ = true;
  bool repaintCurrent_ = false;
  int changed_ = 0;
  int result_ = 0;
};

// Closes the form's portal and makes the outer form the running one again, however the form
// ends (a test's exit function may throw out of ReadKey).
class FormScope {
 public:
  explicit FormScope(RunningForm& form)
      : form_(form), outer_(forms_internal::SetActiveForm(&form)) {}
  ~FormScope() {
    ClosePortal(form_.portal);
    forms_internal::SetActiveForm(outer_);
  }
  FormScope(const FormScope&) = delete;
  FormScope& operator=(const FormScope&) = delete;

 private:
  RunningForm& form_;
  RunningForm* outer_;
};

int FormLoop::Run() {
  FillNeighbours(fields_);
  for (const FormField* field : fields_) {
    if ((field->flags & kFieldChanged) != 0)
      changed_ = 1;
  }
  running_.current = StartStop();
  if (!OpenFormPortal())
    return -1;
  const FormScope scope(running_);
  if (running_.current == nullptr)
    return RunWithoutStops();
  for (;;) {
    Redraw();
    HelpContextScope help(forms_internal::HelpContextFor(running_.current, formHelpContext));
    int key = 0;
    const int read = forms_internal::ReadFormKey(key);
    // A lost keyboard is reported once; the next read ends the program.
    if (read < 0)
      continue;
    const Next next = read == 0 ? HandleCharacter(key) : HandleTypedKey(key);
    if (next == Next::kEnd)
      return result_;
  }
}

bool FormLoop::OpenFormPortal() {
  const bool hasStop = running_.current != nullptr;
  const char* title = run_.titleMsg != -1 ? ToolkitText(run_.titleMsg) : nullptr;
  const int handle = OpenPortal(
      run_.place,
      {.title = title, .border = hasStop ? kDoubleFrame : kSingleFrame, .direct = false});
  if (handle < 0) {
    ShowToolkitError(kErrPortal, handle);
    return false;
  }
  running_.portal = handle;
  UsePortal(handle);
  ExplodePortal(' ', kAttrFrame);
  return true;
}

// A form of labels only shows them and waits for Escape.
int FormLoop::RunWithoutStops() {
  Redraw();
  HelpContextScope help(formHelpContext);
  for (;;) {
    int key = 0;
    if (forms_internal::ReadFormKey(key) == 1 && key == kKeyEscape)
      return 0;
  }
}

void FormLoop::Redraw() {
  if (redrawAll_) {
    for (const FormField* field : fields_)
      DrawField(*field, field == running_.current);
  } else if (running_.current != nullptr &&
             (drawnCurrent_ != running_.current || repaintCurrent_)) {
    if (drawnCurrent_ != nullptr && drawnCurrent_ != running_.current) {
      DrawField(*drawnCurrent_, false);
    }
    DrawField(*running_.current, true);
  }
  redrawAll_ = false;
  repaintCurrent_ = false;
  drawnCurrent_ = running_.current;
  // The portal shows no cursor, but its place keeps the current field in view when the
  // buffer is larger than the portal.
  if (running_.current != nullptr)
    SetPortalCursor(running_.current->row, running_.current->col);
}

void FormLoop::MakeCurrent(FormField* field) {
  if (field != nullptr)
    running_.current = field;
}

// Hands key to the form's key routine, which may change it; false when the routine took it.
bool FormLoop::RouteKey(int& key) {
  if (!run_.keyRoutine)
    return true;
  int routed = key;
  const int verdict = run_.keyRoutine(routed, running_.current);
  if (verdict < 0)
    return false;
  if (verdict > 0)
    key = routed;
  return true;
}

FormLoop::Next FormLoop::HandleTypedKey(int key) {
  const int endFlag = EndingKeyFlag(key);
  if (endFlag != 0 && (run_.keyFlags & endFlag) == 0)
    return Next::kGoOn;
  if (!RouteKey(key))
    return Next::kGoOn;
  return Dispatch(key, false);
}

FormLoop::Next FormLoop::HandleCharacter(int ch) {
  FormField& field = *running_.current;
  if ((field.flags & kFieldLocked) != 0) {
    ShowToolkitMessage(kMsgFieldLocked);
    return Next::kGoOn;
  }
  if (!field.editRoutine)
    return Next::kGoOn;
  PutBackKey(0, ch);
  return Dispatch(CallEditRoutine(field, kActionCharacter), true);
}

// Handles key, typed (or made by the key routine) or returned by an edit routine; an edit
// routine's answer is handled in turn.
FormLoop::Next FormLoop::Dispatch(int key, bool returnedByEditRoutine) {
  for (int chain = 0; chain < kMaxKeyChain; ++chain) {
    if (returnedByEditRoutine && key == kKeyEnter) {
      // The Enter that ended a field's editing also goes to the key routine, so that a key
      // routine that makes Enter an action ends the form with the text stored.
      if (!RouteKey(key))
        return Next::kGoOn;
      if (key == kKeyEnter) {
        MakeCurrent(Follow(running_.current, &FormField::next));
        return Next::kGoOn;
      }
    }
    // An edit routine that answers 0 lets the form go on: the code-point grids' field actions
    // do so after a pop-up that was given up, and their grid must stay until the operator
    // leaves it. Only an Escape typed on the form (or made by its key routine) leaves.
    if (returnedByEditRoutine && key == kKeyEscape)
      return Next::kGoOn;
    switch (key) {
      case kKeyNothing:
        return Next::kGoOn;
      case kKeyEscape:
        return HandleEscape();
      case kKeyEnter:
      case kKeyF3:
      case kKeyInsert:
      case kKeyDelete: {
        FormField& field = *running_.current;
        const int action = ActionOfKey(key);
        if ((field.keyActions & action) == 0 || !field.editRoutine)
          return Next::kGoOn;
        if ((field.flags & kFieldLocked) != 0) {
          ShowToolkitMessage(kMsgFieldLocked);
          return Next::kGoOn;
        }
        key = CallEditRoutine(field, action);
        returnedByEditRoutine = true;
        continue;
      }
      case kKeyUp:
      case kKeyDown:
      case kKeyLeft:
      case kKeyRight:
      case kKeyBackspace:
        MakeCurrent(Follow(running_.current, LinkOfKey(key)));
        return Next::kGoOn;
      case kKeyPgUp:
        MakeCurrent(FirstStop());
        return Next::kGoOn;
      case kKeyPgDn:
        MakeCurrent(LastStop());
        return Next::kGoOn;
      case kKeyF2:
      case kKeyF4:
      case kKeyF6:
      case kKeyF8:
      case kKeyF10:
        result_ = changed_;
        return Next::kEnd;
      default:
        ShowToolkitError(kErrUnhandledKey, key);
        return Next::kGoOn;
    }
  }
  return Next::kGoOn;
}

int FormLoop::CallEditRoutine(FormField& field, int action) {
  int redraw = 0;
  int changed = 0;
  const int key = field.editRoutine(field, action, redraw, changed);
  if (changed != 0) {
    field.flags |= kFieldChanged;
    changed_ = 1;
  }
  // The edit routine drew the field its own way: it is painted again in any case.
  if (redraw != 0)
    redrawAll_ = true;
  repaintCurrent_ = true;
  return key;
}

FormLoop::Next FormLoop::HandleEscape() {
  int result = changed_;
  if ((run_.askIfChanged != 0 && changed_ == 1) || run_.alwaysAsk != 0) {
    HelpContextScope help(run_.questionHelp > 0 ? run_.questionHelp : CurrentHelpContext());
    const int answer = AskYesNo(kMsgKeepChanges, run_.place.top + run_.place.height / 2,
                                run_.place.left + run_.place.width / 2, 1);
    // Escape in the question (or a question that cannot be shown) goes back to the form.
    if (answer != 0 && answer != 1)
      return Next::kGoOn;
    result = answer;
  }
  if (result == 1 && !ChecksAgree())
    return Next::kGoOn;
  result_ = result;
  return Next::kEnd;
}

bool FormLoop::ChecksAgree() {
  for (FormField* field : fields_) {
    const bool checked = (field->flags & kFieldVerified) != 0 &&
                         (field->flags & (kFieldNotStop | kFieldLocked)) == 0 &&
                         field->checkRoutine;
    if (!checked)
      continue;
    int redraw = 0;
    const int agrees = field->checkRoutine(*field, field->data, redraw, 1);
    if (redraw != 0)
      redrawAll_ = true;
    if (agrees == 0) {
      MakeCurrent(field);
      return false;
    }
  }
  return true;
}

// The first stop from `from` in a direction; from itself when the way leads round to it.
FormField* FormLoop::Follow(FormField* from, FormField* FormField::*direction) const {
  FormField* field = from->*direction;
  for (std::size_t steps = 0; field != nullptr && steps <= fields_.size(); ++steps) {
    if (IsStop(field))
      return field;
    field = field->*direction;
  }
  return from;
}

FormField* FormLoop::FirstStop() const {
  for (FormField* field : fields_) {
    if (IsStop(field))
      return field;
  }
  return nullptr;
}

// Where the cursor starts: the stop marked for it, else the first stop. PgUp and PgDn still go
// to the first and last stop of the list.
FormField* FormLoop::StartStop() const {
  for (FormField* field : fields_) {
    if (IsStop(field) && (field->flags & kFieldStartHere) != 0)
      return field;
  }
  return FirstStop();
}

FormField* FormLoop::LastStop() const {
  for (auto it = fields_.rbegin(); it != fields_.rend(); ++it) {
    if (IsStop(*it))
      return *it;
  }
  return nullptr;
}

}  // namespace

FormHelpScope::FormHelpScope(int context) : previous_(formHelpContext) {
  formHelpContext = context;
}

FormHelpScope::~FormHelpScope() { formHelpContext = previous_; }

int RunForm(const FormRun& run) {
  HideBusyBox();
  const int outerPortal = GetCurrentPortal();
  FormLoop form(run);
  const int result = form.Run();
  SelectPortal(outerPortal);
  return result;
}

}  // namespace quentaro::toolkit
