// The limit of the batch mode's output: formatting and writing 990,001 rows (or however many the
// given CSV holds) and nothing else, with an integer formatter that writes the bytes the batch
// mode writes (the rows' digits from numbers/decimal_digits.h, put together by hand).
//
// Usage: format_limit NPCALC.csv > OUT.csv
// Reads the batch mode's CSV (its five columns), keeps the values, then formats and writes every
// row again on one thread and says on stderr how long that took. The output is the input, byte
// for byte (compare-peer.sh checks it with cmp): the text of each value, read back into the
// extended format and rounded to its eight digits again, is its text.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "numbers/decimal_digits.h"

namespace {

using npc::Extended;
using npc::detail::RoundedDigits;

constexpr int kPrecision = 8;

char* writeExponent(char* out, int exponent) {
  char text[12];
  char* start = text + sizeof text;
  unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  do {
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const std::size_t length = static_cast<std::size_t>(text + sizeof text - start);
  std::memcpy(out, start, length);
  return out + length;
}

// 8 significant digits, the shortest of: an integer, a fixed point, d.dddE-x (ffGeneral, 8).
char* writeGeneral(char* out, Extended value) {
  const RoundedDigits number = npc::detail::roundToDigits(value, kPrecision);
  if (number.isZero()) {
    *out++ = '0';
    return out;
  }
  const char* d = number.digits;
  const int length = number.length;
  const int e = number.exponent;
  if (number.negative) *out++ = '-';
  if (e > kPrecision || e < -3) {
    *out++ = d[0];
    if (length > 1) {
      *out++ = '.';
      std::memcpy(out, d + 1, static_cast<std::size_t>(length - 1));
      out += length - 1;
    }
    *out++ = 'E';
    if (e - 1 < 0) *out++ = '-';
    return writeExponent(out, e - 1);
  }
  if (e <= 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < -e; ++i) *out++ = '0';
    std::memcpy(out, d, static_cast<std::size_t>(length));
    return out + length;
  }
  if (length <= e) {
    std::memcpy(out, d, static_cast<std::size_t>(length));
    out += length;
    for (int i = length; i < e; ++i) *out++ = '0';
    return out;
  }
  std::memcpy(out, d, static_cast<std::size_t>(e));
  out += e;
  *out++ = '.';
  std::memcpy(out, d + e, static_cast<std::size_t>(length - e));
  return out + (length - e);
}

// d.dddddddE+x: the mantissa padded to 8 digits, the exponent to 4 (ffExponent, 8, 4).
char* writeExponentForm(char* out, Extended value) {
  const RoundedDigits number = npc::detail::roundToDigits(value, kPrecision);
  if (number.negative) *out++ = '-';
  const int significant = number.isZero() ? 1 : number.length;
  *out++ = number.isZero() ? '0' : number.digits[0];
  *out++ = '.';
  for (int i = 1; i < kPrecision; ++i) *out++ = i < significant ? number.digits[i] : '0';
  const int exponent = number.isZero() ? 0 : number.exponent - 1;
  *out++ = 'E';
  *out++ = exponent < 0 ? '-' : '+';
  return writeExponent(out, exponent);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: format_limit NPCALC.csv > OUT.csv\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::string header;
  if (!std::getline(in, header)) {
    std::cerr << "format_limit: nothing to read in " << argv[1] << "\n";
    return 1;
  }
  std::vector<Extended> values;  // five a row
  for (std::string line; std::getline(in, line);) {
    const char* text = line.c_str();
    for (int column = 0; column < 5; ++column) {
      char* end = nullptr;
      values.push_back(std::strtold(text, &end));
      text = *end == ',' ? end + 1 : end;
    }
  }

  static char buffer[1 << 16];
  const auto started = std::chrono::steady_clock::now();
  std::fwrite(header.data(), 1, header.size(), stdout);
  std::fputc('\n', stdout);
  char* out = buffer;
  for (std::size_t row = 0; row < values.size(); row += 5) {
    out = writeGeneral(out, values[row]);
    *out++ = ',';
    out = writeExponentForm(out, values[row + 1]);
    *out++ = ',';
    out = writeExponentForm(out, values[row + 2]);
    *out++ = ',';
    out = writeGeneral(out, values[row + 3]);
    *out++ = ',';
    out = writeGeneral(out, values[row + 4]);
    *out++ = '\n';
    if (out - buffer > static_cast<std::ptrdiff_t>(sizeof buffer) - 256) {
      std::fwrite(buffer, 1, static_cast<std::size_t>(out - buffer), stdout);
      out = buffer;
    }
  }
  std::fwrite(buffer, 1, static_cast<std::size_t>(out - buffer), stdout);
  std::fflush(stdout);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr, "%.3f\n", seconds);
  return 0;
}
