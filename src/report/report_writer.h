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

#include <array>
#include <concepts>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>

#include "store/alert_model.h"

namespace quentaro::report {

class AlertReportWriter {
 public:
  // Writes to file (opened for binary writing; not owned, not closed). withDescriptions: coded
  // values are followed by the texts that name them.
  AlertReportWriter(std::FILE* file, bool descriptions);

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
  template <class... Pieces>
  void Emit(const Pieces&... pieces) {
    (Put(pieces), ...);
  }
  // Inline, with short texts copied byte by byte: most pieces of a line are a few bytes long,
  // and a call into memcpy for each costs more than the copy.
  void Put(std::string_view text) {
    if (text.size() > kShortText) {
      PutLong(text);
      return;
    }
    char* to = Reserve(text.size());
    for (const char c : text)
      *to++ = c;
    used_ += text.size();
  }
  void PutLong(std::string_view text);
  void Put(const char* text) { Put(std::string_view(text)); }
  void Put(Hex number);
  void Put(Dec number);
  void Put(Dec2 number);
  void Put(Char character);
  // Room for count more bytes in the buffer (written out first when it has not got it).
  char* Reserve(std::size_t count) {
    if (kBufferBytes - used_ < count)
      Flush();
    return buffer_.get() + used_;
  }
  // The text of a program message, looked up once.
  std::string_view Text(int number);

  // A run of code points, at most ten to a line, each line begun by lineBreak; closed by "\r\n".
  void WriteCodePointRun(const store::CodePoint* codePoints, int count, const char* lineBreak);
  void WriteProductIndexElement(const store::ProductIndexElement& element);
  void WriteDataElement(const store::DetailedDataElement& element);
  void WriteElementData(const store::DetailedDataElement& element);
  // The data of an X'FE' entry (level 0) or sub-entry (level 1) in its data format.
  void WriteFeData(store::Byte dataFormat, const store::FeData& data, int dataLength, int level);
  void WriteHierarchyList(const store::HierarchyList& list, bool names);

  static constexpr std::size_t kBufferBytes = 1 << 20;
  static constexpr std::size_t kShortText = 16;

  std::FILE* file_;
  bool withDescriptions_;
  bool failed_ = false;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::array<std::string_view, 512> texts_{};
};

}  // namespace quentaro::report
