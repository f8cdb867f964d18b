#include "toolkit/testing/memory_display.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "common/text_lines.h"
#include "toolkit/platform/cp437.h"
#include "toolkit/platform/key_names.h"
#include "toolkit/platform/run_settings.h"

namespace quentaro::toolkit {
namespace {

InputEvent EventOfKind(InputEvent::Kind kind) {
  InputEvent event;
  event.kind = kind;
  return event;
}

InputEvent CharacterEvent(std::uint8_t byte) {
  InputEvent event = EventOfKind(InputEvent::Kind::kCharacter);
  event.character = byte;
  return event;
}

std::string TwoHexDigits(std::uint8_t byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[byte >> 4], kHex[byte & 0x0F]};
}

// Letters for the attribute grid: a-z, then A-Z, then digits; more distinct attributes than that
// on one screen share "?".
char GridLetter(std::size_t index) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  return index < sizeof kLetters - 1 ? kLetters[index] : '?';
}

}  // namespace

ScreenImage::ScreenImage(int rows, int cols)
    : rows_(std::max(rows, 0)),
      cols_(std::max(cols, 0)),
      cells_(static_cast<std::size_t>(rows_ * cols_)) {}

Cell ScreenImage::cell(int row, int col) const {
  if (!Inside(row, col))
    return Cell{};
  return cells_[Index(row, col)];
}

void ScreenImage::SetCell(int row, int col, Cell cell) {
  if (Inside(row, col))
    cells_[Index(row, col)] = cell;
}

std::string ScreenImage::RowBytes(int row) const {
  std::string text;
  for (int col = 0; col < cols_; ++col)
    text.push_back(static_cast<char>(cell(row, col).ch));
  return text;
}

std::string ScreenImage::ScreenBytes() const {
  std::string text;
  for (int row = 0; row < rows_; ++row) {
    if (row > 0)
      text.push_back('\n');
    text += RowBytes(row);
  }
  return text;
}

std::vector<std::uint8_t> ScreenImage::RowAttributes(int row) const {
  std::vector<std::uint8_t> attributes;
  for (int col = 0; col < cols_; ++col)
    attributes.push_back(cell(row, col).attr);
  return attributes;
}

std::string ScreenImage::RowText(int row) const { return Cp437ToUtf8(RowBytes(row)); }

std::string ScreenImage::ScreenText() const {
  std::string text;
  for (int row = 0; row < rows_; ++row) {
    if (row > 0)
      text.push_back('\n');
    std::string bytes = RowBytes(row);
    // Byte 0 shows as a blank too.
    const std::size_t last = bytes.find_last_not_of(std::string(" \0", 2));
    bytes.resize(last == std::string::npos ? 0 : last + 1);
    text += Cp437ToUtf8(bytes);
  }
  return text;
}

std::string ScreenImage::AttributeGrid(std::string& legend) const {
  std::map<std::uint8_t, char> letters;
  for (const Cell& c : cells_)
    letters.emplace(c.attr, '?');
  std::size_t index = 0;
  legend.clear();
  for (auto& [attr, letter] : letters) {
    letter = GridLetter(index++);
    if (!legend.empty())
      legend.push_back(' ');
    legend += std::string(1, letter) + "=" + TwoHexDigits(attr);
  }
  std::string grid;
  for (int row = 0; row < rows_; ++row) {
    if (row > 0)
      grid.push_back('\n');
    for (int col = 0; col < cols_; ++col)
      grid.push_back(letters[cells_[Index(row, col)].attr]);
  }
  return grid;
}

MemoryDisplay::MemoryDisplay(int rows, int cols) : image_(rows, cols) { shown_.image = image_; }

MemoryDisplay::~MemoryDisplay() {
  if (dumpFile_ == nullptr)
    return;
  std::string end = "--- end";
  if (const std::size_t left = pendingEvents(); left > 0) {
    end += " (" + std::to_string(left) + " steps not run)";
  }
  Dump(end + "\n");
  std::fclose(dumpFile_);
}

void MemoryDisplay::SetCursor(int row, int col, bool visible) {
  cursorRow_ = row;
  cursorCol_ = col;
  cursorVisible_ = visible;
}

void MemoryDisplay::Refresh() {
  ++refreshCount_;
  shown_.image = image_;
  shown_.cursorRow = cursorRow_;
  shown_.cursorCol = cursorCol_;
  shown_.cursorVisible = cursorVisible_;
  if (keepAtRefreshes_)
    keptAtRefreshes_.push_back(image_);
}

InputEvent MemoryDisplay::ReadInput(int /*timeoutMs*/) {
  if (keepAtKeyReads_ && std::any_of(script_.begin(), script_.end(), IsInputStep)) {
    keptAtKeyReads_.push_back(image_);
  }
  while (!script_.empty()) {
    const Step step = script_.front();
    script_.pop_front();
    switch (step.kind) {
      case Step::Kind::kInput:
        if (step.event.kind == InputEvent::Kind::kResize && step.rows > 0) {
          Resize(step.rows, step.cols);
          return step.event;
        }
        // Keys typed on a window too small to show the program would act unseen.
        if (tooSmall_ && (step.event.kind == InputEvent::Kind::kKey ||
                          step.event.kind == InputEvent::Kind::kCharacter)) {
          break;
        }
        return step.event;
      case Step::Kind::kSequence: {
        const auto found = std::find(sequences_.begin(), sequences_.end(), step.bytes);
        if (found == sequences_.end())
          break;  // a sequence nobody taught is swallowed
        InputEvent event = EventOfKind(InputEvent::Kind::kKey);
        event.key = PhysicalKey{Key::kSequence, 0,
                                static_cast<std::uint16_t>(found - sequences_.begin() + 1)};
        return event;
      }
      case Step::Kind::kRefusedCharacter:
        Beep();
        break;
      case Step::Kind::kDumpScreen:
        DumpScreen();
        break;
      case Step::Kind::kDumpAttributes:
        DumpAttributes();
        break;
    }
  }
  return EventOfKind(InputEvent::Kind::kEnd);
}

std::uint16_t MemoryDisplay::DefineSequence(const char* bytes) {
  sequences_.emplace_back(bytes);
  return static_cast<std::uint16_t>(sequences_.size());
}

void MemoryDisplay::PushEvent(const InputEvent& event) {
  Step step;
  step.event = event;
  script_.push_back(step);
}

void MemoryDisplay::PushKey(Key key, std::uint8_t modifiers) {
  InputEvent event = EventOfKind(InputEvent::Kind::kKey);
  event.key = PhysicalKey{key, modifiers, 0};
  PushEvent(event);
}

void MemoryDisplay::PushResize(int rows, int cols) {
  Step step;
  step.event = EventOfKind(InputEvent::Kind::kResize);
  step.rows = std::max(rows, 1);
  step.cols = std::max(cols, 1);
  script_.push_back(step);
}

void MemoryDisplay::Resize(int rows, int cols) {
  if (rows < minRows_ || cols < minCols_) {
    tooSmall_ = true;
    asked_ = std::to_string(minCols_) + " x " + std::to_string(minRows_);
    return;
  }
  tooSmall_ = false;
  ScreenImage resized(rows, cols);
  for (int row = 0; row < std::min(rows, image_.rows()); ++row) {
    for (int col = 0; col < std::min(cols, image_.cols()); ++col) {
      resized.SetCell(row, col, image_.cell(row, col));
    }
  }
  image_ = std::move(resized);
}

void MemoryDisplay::PushText(const std::string& characters) {
  for (const char ch : characters)
    PushEvent(CharacterEvent(static_cast<std::uint8_t>(ch)));
}

std::size_t MemoryDisplay::pendingEvents() const {
  return static_cast<std::size_t>(std::count_if(script_.begin(), script_.end(), IsInputStep));
}

bool MemoryDisplay::IsInputStep(const Step& step) {
  return step.kind == Step::Kind::kInput || step.kind == Step::Kind::kSequence;
}

bool MemoryDisplay::TextSteps(std::string_view line, std::deque<Step>& steps,
                              std::string& problem) {
  // Exactly one blank separates the command from the text, which may begin with blanks.
  const std::string_view typed = line.size() > 5 ? line.substr(5) : std::string_view();
  Step step;
  for (std::size_t offset = 0; offset < typed.size();) {
    std::size_t length = 0;
    const auto character = DecodeUtf8(typed.substr(offset), length);
    if (!character) {
      problem = "the text is not UTF-8";
      return false;
    }
    const auto byte = UnicodeToCp437(*character);
    step.kind = byte ? Step::Kind::kInput : Step::Kind::kRefusedCharacter;
    step.event = CharacterEvent(byte.value_or(0));
    steps.push_back(step);
    offset += length;
  }
  return true;
}

bool MemoryDisplay::KeySteps(std::string_view line, std::deque<Step>& steps, std::string& problem) {
  std::vector<SettingWord> words;
  if (!SplitWords(line.substr(4), words, problem))
    return false;
  if (words.empty()) {
    problem = "keys names no key";
    return false;
  }
  Step step;
  for (const SettingWord& word : words) {
    if (word.quoted) {
      step.kind = Step::Kind::kSequence;
      step.bytes = word.text;
    } else {
      PhysicalKey key;
      if (!ParseKeyName(word.text, key)) {
        problem = "unknown key \"" + word.text + "\"";
        return false;
      }
      step.kind = Step::Kind::kInput;
      step.event = EventOfKind(InputEvent::Kind::kKey);
      step.event.key = key;
    }
    steps.push_back(step);
  }
  return true;
}

bool MemoryDisplay::PlainStep(std::string_view line, std::string_view command,
                              std::deque<Step>& steps, std::string& problem) {
  if (command != "screen" && command != "attributes" && command != "resize" &&
      command != "timeout" && command != "end") {
    problem = "unknown step \"" + std::string(command) +
              "\" (keys, text, screen, attributes, resize, timeout, end)";
    return false;
  }
  if (command.size() != line.find_last_not_of(" \t") + 1) {
    problem = std::string(command) + " takes nothing after it";
    return false;
  }
  Step step;
  if (command == "screen") {
    step.kind = Step::Kind::kDumpScreen;
  } else if (command == "attributes") {
    step.kind = Step::Kind::kDumpAttributes;
  } else {
    step.event = EventOfKind(command == "resize"    ? InputEvent::Kind::kResize
                             : command == "timeout" ? InputEvent::Kind::kTimeout
                                                    : InputEvent::Kind::kEnd);
  }
  steps.push_back(step);
  return true;
}

bool MemoryDisplay::LoadScript(const std::string& text, const std::string& name,
                               std::string& problem) {
  std::deque<Step> steps;
  const bool read = common::ForEachLine(text, [&](std::string_view line, int number) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#')
      return true;
    line.remove_prefix(first);
    const std::string_view command = line.substr(0, line.find_first_of(" \t"));
    std::string what;
    const bool stepRead = command == "text"   ? TextSteps(line, steps, what)
                          : command == "keys" ? KeySteps(line, steps, what)
                                              : PlainStep(line, command, steps, what);
    if (!stepRead)
      problem = name + ":" + std::to_string(number) + ": " + what;
    return stepRead;
  });
  if (!read)
    return false;
  script_.insert(script_.end(), steps.begin(), steps.end());
  return true;
}

void MemoryDisplay::SetDumpFile(std::FILE* file) {
  if (dumpFile_ != nullptr)
    std::fclose(dumpFile_);
  dumpFile_ = file;
}

std::string MemoryDisplay::ShownScreenText() const { return shown_.image.ScreenText(); }

std::string MemoryDisplay::ShownAttributeGrid(std::string& legend) const {
  return shown_.image.AttributeGrid(legend);
}

void MemoryDisplay::Dump(const std::string& text) {
  dumps_ += text;
  if (dumpFile_ != nullptr) {
    std::fputs(text.c_str(), dumpFile_);
    std::fflush(dumpFile_);
  }
}

void MemoryDisplay::DumpScreen() {
  std::string text = "--- screen " + std::to_string(++screenDumps_) + ": cursor " +
                     std::to_string(shown_.cursorRow) + "," + std::to_string(shown_.cursorCol) +
                     (shown_.cursorVisible ? " shown, " : " hidden, ") +
                     std::to_string(beepCount_) + " beeps\n";
  text += ShownScreenText() + "\n";
  Dump(text);
}

void MemoryDisplay::DumpAttributes() {
  std::string legend;
  const std::string grid = ShownAttributeGrid(legend);
  Dump("--- attributes " + std::to_string(++attributeDumps_) + ": " + legend + "\n" + grid + "\n");
}

}  // namespace quentaro::toolkit
