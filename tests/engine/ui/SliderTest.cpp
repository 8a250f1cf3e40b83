// The loading bar's filled part.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"

namespace {

struct FillCase {
    // `filled` is the expected share of the bar, from 0 to 1.
    float value, minValue, maxValue, filled;
};

TEST(SliderTest, FillsByTheValuesPlaceInItsRange) {
    // 15 in 10..20 fills (15 - 10) / (20 - 10) = 0.5; 1.2 and -1 fall outside 0..1 and stop at its
    // ends; the empty range 2..2, whose width would divide by zero, expects 0.
    for (const FillCase& c :
         {FillCase{0.5f, 0.0f, 1.0f, 0.5f}, FillCase{0.96f, 0.0f, 1.0f, 0.96f},
          FillCase{15.0f, 10.0f, 20.0f, 0.5f}, FillCase{1.2f, 0.0f, 1.0f, 1.0f},
          FillCase{-1.0f, 0.0f, 1.0f, 0.0f}, FillCase{3.0f, 2.0f, 2.0f, 0.0f}}) {
        Slider slider;
        slider.value = c.value;
        slider.minValue = c.minValue;
        slider.maxValue = c.maxValue;
        EXPECT_FLOAT_EQ(slider.normalizedValue(), c.filled)
            << c.value << " in " << c.minValue << ".." << c.maxValue;
    }
}

}  // namespace
