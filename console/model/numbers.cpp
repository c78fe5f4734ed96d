#include "console/model/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace poker::model {

namespace {

// The digits of |x| as "%.7g" gives them, without the zero before the point.
std::string magnitudeText(float x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(std::fabs(x)));
    const char* digits = buffer;
    if (digits[0] == '0' && digits[1] == '.') ++digits;
    return digits;
}

}  // namespace

std::string numberText(float x) {
    if (x == 0.0f) return " 0";  // also for -0
    std::string text(1, x < 0 ? '-' : ' ');
    text += magnitudeText(x);
    return text;
}

std::string digitsOf(float x) {
    std::string text = numberText(x);
    return x < 0 ? text : text.substr(1);
}

float valueOf(std::string_view text) {
    std::string number;
    bool seenDigit = false, seenPoint = false;
    for (char ch : text) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') continue;
        if ((ch == '+' || ch == '-') && number.empty()) {
            number += ch;
        } else if (ch >= '0' && ch <= '9') {
            number += ch;
            seenDigit = true;
        } else if (ch == '.' && !seenPoint) {
            number += ch;
            seenPoint = true;
        } else {
            break;
        }
    }
    return seenDigit ? std::strtof(number.c_str(), nullptr) : 0.0f;
}

int roundHalfEven(float x) {
    // What nearbyint does in the default rounding, worked out by hand so
    // that the program need not load the maths library. From 2^23 on every
    // float is whole already.
    if (!(x > -8388608.0f && x < 8388608.0f)) return static_cast<int>(x);
    const int whole = static_cast<int>(x);  // toward zero
    const float rest = x - static_cast<float>(whole);
    if (rest > 0.5f || (rest == 0.5f && whole % 2 != 0)) return whole + 1;
    if (rest < -0.5f || (rest == -0.5f && whole % 2 != 0)) return whole - 1;
    return whole;
}

std::string formatUsing(std::string_view format, float x) {
    const bool signed_ = !format.empty() && format.front() == '+';
    const std::size_t width = format.size();
    const int whole = roundHalfEven(x);
    std::string text = whole < 0 ? "-" : (signed_ ? "+" : "");
    text += std::to_string(std::abs(whole));
    std::string out = text.size() > width ? "%" : std::string(width - text.size(), ' ');
    out += text;
    return out;
}

}  // namespace poker::model
