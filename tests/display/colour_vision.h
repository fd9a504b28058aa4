// How far apart two colours look, for people with normal colour vision and for those with
// one of the three dichromacies: CIEDE2000 differences of sRGB colours, after simulating
// protanopia, deuteranopia or tritanopia with the matrices of Machado, Oliveira and
// Fernandes (2009) at full severity, applied to linear RGB.
#pragma once
#include <algorithm>
#include <cmath>

namespace colour_vision {

enum class Vision { normal, protanopia, deuteranopia, tritanopia };
constexpr Vision kVisions[] = {Vision::normal, Vision::protanopia, Vision::deuteranopia,
                               Vision::tritanopia};
// The trailing "?" is only reached for a value outside the four enumerators, such as an integer
// cast to Vision.
inline const char* name_of(Vision v) {
    switch (v) {
        case Vision::normal: return "normal vision";
        case Vision::protanopia: return "protanopia";
        case Vision::deuteranopia: return "deuteranopia";
        case Vision::tritanopia: return "tritanopia";
    }
    return "?";
}

struct Rgb8 {
    // Channels are expected in 0..255, since to_linear divides by 255; nothing here clamps them.
    int r, g, b;
};
struct Lab {
    double L, a, b;
};

// Undoes the sRGB transfer curve: 10 gives 10/255 = 0.0392, which is at most 0.04045, so the
// result is 0.0392/12.92 = 0.00304; 255 gives exactly 1.
inline double to_linear(double v) {
    v /= 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The colour as seen with `v`, in linear RGB (clamped to the displayable range).
inline void seen_linear(Rgb8 c, Vision v, double out[3]) {
    // Rows are indexed by Vision minus one, so protanopia, deuteranopia and tritanopia must stay
    // in this order, directly after normal.
    static const double kMatrices[3][3][3] = {
        {{0.152286, 1.052583, -0.204868},
         {0.114503, 0.786281, 0.099216},
         {-0.003882, -0.048116, 1.051998}},
        {{0.367322, 0.860646, -0.227968},
         {0.280085, 0.672501, 0.047413},
         {-0.011820, 0.042940, 0.968881}},
        {{1.255528, -0.076749, -0.178779},
         {-0.078411, 0.930809, 0.147602},
         {0.004733, 0.691367, 0.303900}},
    };
    const double in[3] = {to_linear(c.r), to_linear(c.g), to_linear(c.b)};
    for (int i = 0; i < 3; ++i) {
        // Normal vision copies the linear values unclamped, so out-of-range channels pass straight
        // through to lab_of_linear.
        if (v == Vision::normal) {
            out[i] = in[i];
            continue;
        }
        const double(&m)[3][3] = kMatrices[static_cast<int>(v) - 1];
        // A simulated channel can leave [0,1]: pure red (1,0,0) under protanopia gives -0.003882
        // in the third row, which clamps to 0.
        out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    }
}

// CIE L*a*b* (D65) of a linear sRGB colour.
inline Lab lab_of_linear(const double rgb[3]) {
    // Converts linear sRGB to XYZ under D65; white (1,1,1) gives X = 0.95047, Y = 1, Z = 1.08883.
    const double x = 0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2];
    const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double z = 0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2];
    const auto f = [](double t) {
        // The straight segment meets the cube root at the threshold: there cbrt gives 6/29 and (8
        // + 16)/116 = 24/116 is the same, so f is continuous.
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    // Dividing by the white point makes white come out as f = 1 on every axis, hence L = 100 and a
    // = b = 0.
    const double fx = f(x / 0.95047), fy = f(y / 1.0), fz = f(z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

inline Lab lab_seen(Rgb8 c, Vision v) {
    double linear[3];
    seen_linear(c, v, linear);
    return lab_of_linear(linear);
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation), kL = kC = kH = 1.
inline double ciede2000(Lab p, Lab q) {
    const double pi = 3.14159265358979323846;
    const auto deg = [pi](double r) { return r * 180.0 / pi; };
    const auto rad = [pi](double d) { return d * pi / 180.0; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cbar7 = std::pow((c1 + c2) / 2.0, 7.0);
    // G boosts a* for low chroma: it is 0.5 when both chromas are 0 and falls toward 0 as the mean
    // chroma grows past 25.
    const double g = 0.5 * (1.0 - std::sqrt(cbar7 / (cbar7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    const auto hue = [&deg](double b, double a) {
        // An achromatic colour gets hue 0 instead of atan2's value for zero input.
        if (a == 0.0 && b == 0.0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = cp2 - cp1;
    double dh = 0.0;
    // The hue difference counts only when both chromas are nonzero, and it wraps into [-180, 180]:
    // h1 = 350, h2 = 10 gives -340, then 20.
    if (cp1 * cp2 != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0) dh -= 360.0;
        if (dh < -180.0) dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2.0));
    const double Lbar = (p.L + q.L) / 2.0, Cbar = (cp1 + cp2) / 2.0;
    // With one chroma zero, the mean hue is the plain sum. With 350 and 10, the gap exceeds 180
    // and the sum is not under 360, so hbar = 0.
    double hbar = h1 + h2;
    if (cp1 * cp2 != 0.0) {
        if (std::fabs(h1 - h2) <= 180.0)
            hbar = (h1 + h2) / 2.0;
        else
            hbar = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(rad(hbar - 30.0)) + 0.24 * std::cos(rad(2.0 * hbar)) +
                     0.32 * std::cos(rad(3.0 * hbar + 6.0)) -
                     0.20 * std::cos(rad(4.0 * hbar - 63.0));
    // This term peaks at 30 degrees when hbar is 275 and fades within a few tens of degrees either
    // side.
    const double dtheta = 30.0 * std::exp(-std::pow((hbar - 275.0) / 25.0, 2.0));
    const double cbar7p = std::pow(Cbar, 7.0);
    const double rc = 2.0 * std::sqrt(cbar7p / (cbar7p + std::pow(25.0, 7.0)));
    const double sl =
        1.0 + 0.015 * std::pow(Lbar - 50.0, 2.0) / std::sqrt(20.0 + std::pow(Lbar - 50.0, 2.0));
    const double sc = 1.0 + 0.045 * Cbar, sh = 1.0 + 0.015 * Cbar * t;
    const double rt = -std::sin(rad(2.0 * dtheta)) * rc;
    // Identical Lab values give 0, because every difference term vanishes.
    return std::sqrt(std::pow(dL / sl, 2.0) + std::pow(dC / sc, 2.0) + std::pow(dH / sh, 2.0) +
                     rt * (dC / sc) * (dH / sh));
}

inline double difference(Rgb8 x, Rgb8 y, Vision v) {
    // Both colours pass through the same simulation before they are compared.
    return ciede2000(lab_seen(x, v), lab_seen(y, v));
}

}  // namespace colour_vision
