// Numbers with a fixed count of decimals, and their "%.2f" in fill.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "platform/text.hpp"

namespace cranklet {
namespace {

TEST(FixedText, FormatFixed) {
  struct Case {
    double v;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {1.5, 2, "1.50"},     {0.0, 2, "0.00"},      {-0.0, 2, "0.00"},     {-0.001, 2, "0.00"},
      {2.345, 1, "2.3"},    {0.125, 2, "0.13"},    {-1.25, 3, "-1.250"}, {1.85, 2, "1.85"},
      {0.32, 2, "0.32"},    {12.0, 0, "12"},       {-7.6, 0, "-8"},       {0.05, 2, "0.05"},
      {1e20, 2, "100000000000000000000.00"},       {5.0, 12, "5.000000000"},
      {std::numeric_limits<double>::infinity(), 2, "inf"},
      {std::nan(""), 2, "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::format_fixed(c.v, c.decimals), c.expected) << c.v;
}

TEST(FixedText, IgnoresTheCLocale) {
  // A decimal comma locale, when the machine has one.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because a later setlocale call may overwrite the text behind the pointer and the name
  // is needed for the restore.
  const std::string saved = old ? old : "C";
  // A failed setlocale returns null and changes nothing, so the skip has no locale to put back.
  if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    GTEST_SKIP() << "no decimal-comma locale installed";
  EXPECT_EQ(text::format_fixed(1.5, 2), "1.50");
  // The locale belongs to the whole process, so later tests would inherit the comma.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FixedText, FillTakesTwoDecimalDirective) {
  EXPECT_EQ(text::fill("Mass ×%.2f · Grip %d%%", {text::format_fixed(1.5, 2), "62"}), "Mass ×1.50 · Grip 62%");
  EXPECT_EQ(text::fill("Kütle ×%.2f · Tutuş %%%d", {"0.32", "76"}), "Kütle ×0.32 · Tutuş %76");
  EXPECT_EQ(text::fill("%.2f", {}), "%.2f");         // missing argument kept
  EXPECT_EQ(text::fill("%.3f %.2", {"x"}), "%.3f %.2");  // only the two-decimal form
}

}  // namespace
}  // namespace cranklet
