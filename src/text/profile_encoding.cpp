/*
 * Converts a settings file's bytes to and from the text the program works on, keyed by the
 * byte-order mark. DecodeText strips a UTF-8 mark, or turns UTF-16 of either byte order into UTF-8
 * in place, and returns which one it found. Passing that result back to EncodeText restores the
 * same mark and encoding. Text without a mark passes through both unchanged.
 */
#include "text/profile_encoding.h"

#include <cstdint>

namespace ini {
namespace {

const char kUtf8Mark[] = "\xEF\xBB\xBF";

void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string FromUtf16(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size() / 2);
  auto unit = [&](std::size_t i) -> std::uint32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  // A trailing odd byte has no partner and is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t c = unit(i);
    // A high surrogate joins a low one that follows it: D83D DE00 gives 0x1F600. An unpaired
    // surrogate is written as its own three-byte form.
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
      const std::uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(out, c);
  }
  return out;
}

// One code point from UTF-8 at i; a byte that starts no valid sequence
// stands for itself, so no byte of the text is ever lost.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // Lead bytes 110xxxxx, 1110xxxx and 11110xxx give lengths 2, 3 and 4. A continuation byte or F8
  // to FF gives 0 and falls to the single-byte path.
  int length = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (length > 1 && i + length <= s.size()) {
    // The lead byte keeps its low bits through the mask 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    std::uint32_t c = b0 & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length && valid; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      valid = (b & 0xC0) == 0x80;
      c = c << 6 | (b & 0x3F);
    }
    if (valid) {
      i += length;
      return c;
    }
  }
  // Such a byte, 0x80 to 0xFF, becomes the UTF-16 unit of the same value.
  ++i;
  return b0;
}

std::string ToUtf16(std::string_view text, bool big_endian) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  auto put = [&](std::uint32_t u) {
    const char hi = static_cast<char>(u >> 8);
    const char lo = static_cast<char>(u & 0xFF);
    out += big_endian ? hi : lo;
    out += big_endian ? lo : hi;
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::uint32_t c = NextCodePoint(text, i);
    // Beyond 0xFFFF a surrogate pair is written: 0x1F600 gives D83D and then DE00.
    if (c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c);
    }
  }
  return out;
}

}  // namespace

TextEncoding DecodeText(std::string& bytes) {
  if (bytes.compare(0, 3, kUtf8Mark) == 0) {
    bytes.erase(0, 3);
    return TextEncoding::kUtf8Mark;
  }
  if (bytes.compare(0, 2, "\xFF\xFE") == 0) {
    bytes = FromUtf16(std::string_view(bytes).substr(2), false);
    return TextEncoding::kUtf16Le;
  }
  if (bytes.compare(0, 2, "\xFE\xFF") == 0) {
    bytes = FromUtf16(std::string_view(bytes).substr(2), true);
    return TextEncoding::kUtf16Be;
  }
  return TextEncoding::kBytes;
}

std::string EncodeText(std::string_view text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8Mark:
      return kUtf8Mark + std::string(text);
    case TextEncoding::kUtf16Le:
      return ToUtf16(text, false);
    case TextEncoding::kUtf16Be:
      return ToUtf16(text, true);
    case TextEncoding::kBytes:
      break;
  }
  return std::string(text);
}

}  // namespace ini
