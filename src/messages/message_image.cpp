#include "messages/message_image.h"

#include <algorithm>
#include <cstring>

namespace quentaro::messages {

std::uint32_t ReadLittleEndian32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8U |
         static_cast<std::uint32_t>(bytes[2]) << 16U | static_cast<std::uint32_t>(bytes[3]) << 24U;
}

std::optional<IndexLayout> FindIndexLayout(std::span<const unsigned char> head,
                                           std::size_t searchLimit) {
  const std::size_t searched = std::min(searchLimit, head.size());
  const auto searchEnd = head.begin() + static_cast<std::ptrdiff_t>(searched);
  const auto headerEnd = std::find(head.begin(), searchEnd, kHeaderEnd);
  if (headerEnd == searchEnd)
    return std::nullopt;
  const auto afterHeader = static_cast<std::size_t>(headerEnd - head.begin()) + 1;
  if (head.size() - afterHeader < kReservedBytes)
    return std::nullopt;
  IndexLayout layout;
  layout.indexStart = afterHeader + kReservedBytes;
  return layout;
}

std::uint32_t ImpliedEntryCount(std::span<const unsigned char> index) {
  constexpr std::uint64_t kMostEntries = std::uint64_t{kMaxMessageNumber} + 1;
  std::uint64_t textsBegin = index.size();
  std::uint64_t count = 0;
  while (count < kMostEntries && (count + 1) * kIndexEntrySize <= textsBegin) {
    const std::uint64_t offset = ReadLittleEndian32(index.data() + count * kIndexEntrySize);
    ++count;
    // An offset into the entries read so far names no text (and bounds nothing).
    if (offset >= count * kIndexEntrySize)
      textsBegin = std::min(textsBegin, offset);
  }
  return static_cast<std::uint32_t>(count);
}

namespace {

void AppendLittleEndian32(std::vector<unsigned char>& out, std::uint32_t value) {
  for (unsigned shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<unsigned char>(value >> shift));
  }
}

void PutLittleEndian32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    out[at + i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

}  // namespace

std::vector<unsigned char> EncodeMessageImage(const std::map<int, std::string>& texts) {
  const std::uint32_t entryCount =
      texts.empty() ? 0U : static_cast<std::uint32_t>(texts.rbegin()->first) + 1U;
  std::vector<unsigned char> out(std::begin(kWrittenHeader), std::end(kWrittenHeader) - 1);
  out.push_back(kHeaderEnd);
  AppendLittleEndian32(out, entryCount);
  out.push_back(0);
  out.push_back(0);
  const std::size_t indexStart = out.size();
  out.resize(indexStart + std::size_t{entryCount} * kIndexEntrySize);

  // Every number without a text points at the zero byte right after the index.
  const auto emptyOffset = static_cast<std::uint32_t>(out.size() - indexStart);
  out.push_back(0);
  for (std::uint32_t n = 0; n < entryCount; ++n) {
    PutLittleEndian32(out, indexStart + std::size_t{n} * kIndexEntrySize, emptyOffset);
  }
  for (const auto& [number, text] : texts) {
    if (text.empty())
      continue;
    const auto offset = static_cast<std::uint32_t>(out.size() - indexStart);
    PutLittleEndian32(out, indexStart + static_cast<std::size_t>(number) * kIndexEntrySize, offset);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
  }
  return out;
}

}  // namespace quentaro::messages
