#pragma once
// The writer of the plain-text alert report: every line end "\r\n", every label the text of a
// message (messages::GetMessage), every layout fixed here. The text goes into a buffer of its own
// of a megabyte, written out whenever it fills, so a report of any size takes the same memory;
// numbers are formatted here (a table for hexadecimal, std::to_chars for decimal), not by printf.
//
// The same writer serves the main menu's report command and the batch command, so that both
// give the same bytes for the same definitions. It reads the records and changes none of them.
//
// A write that fails is remembered: the writer goes on to the end (the report is written as far
// as it can be) and failed() tells the caller, who shows the failure once.
//
// A writer without a file formats into memory instead (the batch command formats blocks of
// definitions on several threads so, and writes their texts in order): its buffer grows as the
// text does, and SwapText hands the text over.

#include <array>
#include <concepts>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "store/alert_model.h"

namespace quentaro::report {

// Report text in memory: the buffer of a writer without a file.
struct ReportText {
  std::unique_ptr<char[]> bytes;
  std::size_t capacity = 0;
  std::size_t used = 0;
  std::string_view view() const { return {bytes.get(), used}; }
};

class AlertReportWriter {
 public:
  // Writes to file (opened for binary writing; not owned, not closed). withDescriptions: coded
  // values are followed by the texts that name them.
  AlertReportWriter(std::FILE* file, bool descriptions);
  // Formats into memory.
  explicit AlertReportWriter(bool descriptions);

  // Looks up every text the report can use now, so that the writer (and one that shares its
  // texts) never looks up a message while it formats: message lookups belong to one thread.
  void LookUpTexts();
  void ShareTexts(const AlertReportWriter& other) { texts_ = other.texts_; }

  // A writer without a file: gives the text formatted so far for other, whose buffer the writer
  // then fills from its start.
  void SwapText(ReportText& other);

  // Writes text (formatted elsewhere) after what the buffer holds, straight to the file.
  void WriteFormatted(std::string_view text);

  // The whole report: the heading line with reportFileName, then every definition of the list
  // from its head, numbered from 1. Returns 0 when every write succeeded, else 1.
  int WriteReport(const store::AlertList& alerts, const char* reportFileName);

  // Hands over the definitions one at a time: calls write with each, in order, and returns 0
  // when every definition was handed over (else what failed, as a nonzero value).
  using DefinitionSource =
      std::function<int(const std::function<void(const store::AlertEntry&)>& write)>;

  // The same report over the definitions a source hands over one at a time (each can be released
  // once written). Returns 0 when the source and every write succeeded, else 1.
  int WriteReport(const DefinitionSource& definitions, const char* reportFileName);

  // Writes out what the buffer holds. Every WriteReport ends with it; a caller of the single
  // sections calls it before it reads the file. Returns 0 when every write so far succeeded.
  int Flush();

  // The heading line: message 19 and the report file's name; written out at once.
  void WriteHeading(const char* reportFileName);

  // One definition block, headed by message 214 and its number.
  void WriteDefinition(const store::AlertEntry& entry, int number);

  // The sections of a definition block.
  void WriteProductSet(const store::ProductSetId& set);
  void WriteHardwareProduct(const store::ProductIdentifier& identifier);
  void WriteSoftwareProduct(const store::ProductIdentifier& identifier);
  void WriteGenericAlertData(const store::GenericAlertData& data);
  // A definition without its X'93' record writes the heading and an empty run.
  void WriteProbableCauses(const store::ProbableCauseList* causes);
  // key: X'94', X'95', X'96' or X'97'; writes nothing when the body does not hold that block.
  void WriteCauseSubvector(const store::AlertBody& body, store::Byte key);
  void WriteCodePointList(const store::CodePointList& list);
  void WriteDetailedDataChain(const store::DetailedDataElement* first);
  void WriteDetailedData(const store::DetailedDataSubvector& subvector);
  void WriteSelfDefiningText(const store::SelfDefiningText& text);
  void WriteFeBlock(const store::FeBlock& block);
  void WriteHierarchy(const store::HierarchySubvector& hierarchy);

  // Whether any write so far has failed.
  bool failed() const { return failed_; }
  // The errno value of the first write that failed (0 when none did, or it set none): the
  // writing thread's, for the thread that tells the operator.
  int writeError() const { return writeError_; }

  // The pieces of a line: texts as they are, and numbers as printf's %02X, %d and %02d write
  // them, and one byte (a zero byte too) as %c does.
  // Each piece takes any integer as a cast would: the callers pass bytes, words and counts alike,
  // and every compiler must accept Hex(x) (aggregates in parentheses are not everywhere yet).
  struct Hex {
    template <std::integral T>
    explicit Hex(T v) : value(static_cast<unsigned>(v)) {}
    unsigned value;
  };
  struct Dec {
    template <std::integral T>
    explicit Dec(T v) : value(static_cast<long>(v)) {}
    long value;
  };
  struct Dec2 {
    template <std::integral T>
    explicit Dec2(T v) : value(static_cast<int>(v)) {}
    int value;
  };
  struct Char {
    explicit Char(char v) : value(v) {}
    char value;
  };

 private:
  // A line's pieces go into the buffer under one check for room: the most each piece can take is
  // added up first, then every piece is placed without a check of its own. Texts in quotes are
  // measured by the compiler.
  template <class... Pieces>
  void Emit(const Pieces&... pieces) {
    EmitPieces(Piece(pieces)...);
  }
  template <std::size_t N>
  static std::string_view Piece(const char (&text)[N]) {
    return std::string_view(text, N - 1);
  }
  static std::string_view Piece(std::string_view text) { return text; }
  static Hex Piece(Hex number) { return number; }
  static Dec Piece(Dec number) { return number; }
  static Dec2 Piece(Dec2 number) { return number; }
  static Char Piece(Char character) { return character; }

  template <class... Pieces>
  void EmitPieces(const Pieces&... pieces) {
    const std::size_t most = (MostBytes(pieces) + ...);
    if (most > kLongestLine) [[unlikely]] {
      (PutAlone(pieces), ...);
      return;
    }
    char* to = Reserve(most);
    ((to = Place(to, pieces)), ...);
    buffer_.used = static_cast<std::size_t>(to - buffer_.bytes.get());
  }
  // A text too long for one check (a report file name of a deep folder).
  void PutAlone(std::string_view text) { PutLong(text); }
  template <class Number>
  void PutAlone(Number number) {
    EmitPieces(number);
  }
  void PutLong(std::string_view text);

  static std::size_t MostBytes(std::string_view text) { return text.size(); }
  static std::size_t MostBytes(Hex number) { return number.value > 0xFF ? 8 : 2; }
  static std::size_t MostBytes(Dec /*number*/) { return kLongestNumber; }
  static std::size_t MostBytes(Dec2 /*number*/) { return kLongestNumber; }
  static std::size_t MostBytes(Char /*character*/) { return 1; }
  // Each places its piece at to and returns where the next one goes.
  static char* Place(char* to, std::string_view text) {
    std::memcpy(to, text.data(), text.size());
    return to + text.size();
  }
  static char* Place(char* to, Hex number);
  static char* Place(char* to, Dec number);
  static char* Place(char* to, Dec2 number);
  static char* Place(char* to, Char character) {
    *to = character.value;
    return to + 1;
  }
  // Room for count more bytes in the buffer (written out first when it has not got it, or grown
  // when there is no file).
  char* Reserve(std::size_t count) {
    if (buffer_.capacity - buffer_.used < count)
      MakeRoom(count);
    return buffer_.bytes.get() + buffer_.used;
  }
  void MakeRoom(std::size_t count);
  void WriteFailed();
  // The text of a program message, looked up once.
  std::string_view Text(int number);

  // A run of code points, at most ten to a line, each line begun by lineBreak; closed by "\r\n".
  void WriteCodePointRun(const store::CodePoint* codePoints, int count, std::string_view lineBreak);
  void WriteProductIndexElement(const store::ProductIndexElement& element);
  void WriteDataElement(const store::DetailedDataElement& element);
  void WriteElementData(const store::DetailedDataElement& element);
  // The data of an X'FE' entry (level 0) or sub-entry (level 1) in its data format.
  void WriteFeData(store::Byte dataFormat, const store::FeData& data, int dataLength, int level);
  void WriteHierarchyList(const store::HierarchyList& list, bool names);

  static constexpr std::size_t kBufferBytes = 1 << 20;
  static constexpr std::size_t kLongestLine = 4096;
  static constexpr std::size_t kLongestNumber = 20;  // a long in decimal, its sign too

  std::FILE* file_;
  bool withDescriptions_;
  bool failed_ = false;
  int writeError_ = 0;
  ReportText buffer_;
  std::array<std::string_view, 512> texts_{};
};

}  // namespace quentaro::report
