/*
 * Reads the CheckPeriod setting as seconds and turns it into a timer interval. ValueNumber parses
 * the number a value starts with. CheckPeriodSeconds and SettledCheckPeriod use
 * kCheckPeriodDefault for an empty value. SettledCheckPeriod also replaces an out-of-range number
 * with the nearest bound's text, and TimerInterval clamps again before converting to milliseconds.
 */
#include "settings/check_period.h"

#include <cmath>

#include "settings/schema.h"
#include "text/ascii.h"

using ascii::IsDigit;

double ValueNumber(const std::string& text) {
  // Only plain decimal notation counts: "0x10", "inf" and "nan" are not
  // numbers a user means as seconds.
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  double sign = 1;
  // A sign with nothing after it reads no digits, so it gives 0.
  if (text[i] == '+' || text[i] == '-') sign = text[i++] == '-' ? -1 : 1;
  double value = 0;
  bool digits = false;
  for (; i < text.size() && IsDigit(text[i]); ++i, digits = true)
    value = value * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10, digits = true) {
      value += (text[i] - '0') * scale;
    }
  }
  // A bare "." or sign has no digits, while "5." and ".5" both count.
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    double exponent_sign = 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
      exponent_sign = text[j++] == '-' ? -1 : 1;
    if (j < text.size() && IsDigit(text[j])) {
      double exponent = 0;
      // Reading stops once the exponent reaches 1000, past any double's range, so a long run of
      // exponent digits cannot keep growing it.
      for (; j < text.size() && IsDigit(text[j]) && exponent < 1000; ++j) {
        exponent = exponent * 10 + (text[j] - '0');
      }
      value *= std::pow(10.0, exponent_sign * exponent);
    }
  }
  return sign * value;
}

double CheckPeriodSeconds(const std::string& written) {
  return written.empty() ? kCheckPeriodDefault : ValueNumber(written);
}

std::string SettledCheckPeriod(const std::string& written) {
  if (written.empty()) return std::to_string(kCheckPeriodDefault);
  const double seconds = ValueNumber(written);
  // For example, "90" reads 90 and becomes "59", and "0.5" becomes "1".
  if (seconds > kCheckPeriodHighest) return std::to_string(kCheckPeriodHighest);
  if (seconds < kCheckPeriodLowest) return std::to_string(kCheckPeriodLowest);
  return written;
}

std::uint32_t TimerInterval(double seconds) {
  // The negated test also sends NaN to the lowest bound; 2.5 seconds then gives 2500 ms.
  if (!(seconds >= kCheckPeriodLowest)) seconds = kCheckPeriodLowest;
  if (seconds > kCheckPeriodHighest) seconds = kCheckPeriodHighest;
  return static_cast<std::uint32_t>(std::lround(seconds * 1000));
}
