#include "calculate_core.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>

namespace calculate {
namespace {

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isHexDigit(int c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// Collects the characters of one number into tok, stopping at the first
// character that cannot continue it.  Whether tok is a whole number is left to
// the conversion.
void scanNumber(std::istream& in, std::string& tok) {
    auto peek = [&] { return in.peek(); };
    auto take = [&] { tok.push_back(static_cast<char>(in.get())); };
    auto takeWord = [&](const char* word) {
        for (const char* w = word; *w != '\0' && lower(peek()) == *w; ++w) take();
    };

    if (peek() == '+' || peek() == '-') take();
    int c = lower(peek());
    if (c == 'i') {
        takeWord("inf");
        if (tok.size() >= 3 && lower(tok.back()) == 'f') takeWord("inity");
        return;
    }
    if (c == 'n') {
        takeWord("nan");
        if (tok.size() >= 3 && lower(tok.back()) == 'n' && peek() == '(') {
            take();
            while (peek() == '_' || isDigit(peek()) || (lower(peek()) >= 'a' && lower(peek()) <= 'z')) take();
            if (peek() == ')') take();
        }
        return;
    }

    bool hex = false;
    if (c == '0') {
        take();
        if (lower(peek()) == 'x') {
            take();
            hex = true;
        }
    }
    auto mantissaDigit = [&](int ch) { return hex ? isHexDigit(ch) : isDigit(ch); };
    while (mantissaDigit(peek())) take();
    if (peek() == '.') {
        take();
        while (mantissaDigit(peek())) take();
    }
    if (lower(peek()) == (hex ? 'p' : 'e')) {
        take();
        if (peek() == '+' || peek() == '-') take();
        while (isDigit(peek())) take();
    }
}

// A short, printable excerpt of the text that failed to read.
std::string excerpt(std::istream& in, std::string tok) {
    constexpr std::size_t limit = 20;
    while (tok.size() < limit && in.peek() != std::char_traits<char>::eof() && !isSpace(in.peek()))
        tok.push_back(static_cast<char>(in.get()));
    for (char& ch : tok)
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f) ch = '?';
    return tok;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string format(const char* label, Vec3 v) {
    const double x = v.x, y = v.y, z = v.z;
    const int n = std::snprintf(nullptr, 0, "%s %f %f %f\n", label, x, y, z);
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%s %f %f %f\n", label, x, y, z);
    s.pop_back();
    return s;
}

}  // namespace

std::optional<float> readFloat(std::istream& in, std::string* bad) {
    while (isSpace(in.peek())) in.get();
    std::string tok;
    scanNumber(in, tok);
    if (!tok.empty()) {
        char* end = nullptr;
        const float value = std::strtof(tok.c_str(), &end);
        if (end == tok.c_str() + tok.size()) return value;
    }
    if (bad) *bad = (tok.empty() && in.peek() == std::char_traits<char>::eof()) ? std::string() : excerpt(in, tok);
    return std::nullopt;
}

Edges edgeVectors(Vec3 v1, Vec3 v2, Vec3 v3) {
    return {{v1.x - v2.x, v1.y - v2.y, v1.z - v2.z}, {v2.x - v3.x, v2.y - v3.y, v2.z - v3.z}};
}

Vec3 crossProduct(Vec3 b1, Vec3 b2) {
    Vec3 n;
    n.x = b1.y * b2.z - b1.z * b2.y;
    n.y = -(b1.x * b2.z - b1.z * b2.x);
    n.z = b1.x * b2.y - b1.y * b2.x;
    return n;
}

float length(Vec3 n) {
    const float sum = n.z * n.z + (n.x * n.x + n.y * n.y);
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

Vec3 divide(Vec3 n, float d) { return {n.x / d, n.y / d, n.z / d}; }

int runCalculate(std::istream& in, std::ostream& out, std::ostream& err) {
    static const char* const prompts[3] = {
        "Enter the coordinates for Vertex 1\n",
        "\nEnter the coordinates for Vertex 2\n",
        "\nEnter the coordinates for Vertex 3\n",
    };

    Vec3 v[3];
    for (int i = 0; i < 3; ++i) {
        out << prompts[i] << std::flush;
        float* coords[3] = {&v[i].x, &v[i].y, &v[i].z};
        for (float* coord : coords) {
            std::string bad;
            const std::optional<float> value = readFloat(in, &bad);
            if (!value) {
                err << "calculate: vertex " << i + 1 << ": expected three numbers, ";
                if (bad.empty())
                    err << "but the input ended\n";
                else
                    err << "found \"" << bad << "\"\n";
                return 1;
            }
            if (!std::isfinite(*value)) {
                err << "calculate: vertex " << i + 1
                    << ": a coordinate is infinite or not a number, or too large for single precision\n";
                return 1;
            }
            *coord = *value;
        }
    }

    const Edges e = edgeVectors(v[0], v[1], v[2]);
    out << format("b1 is ", e.b1) << format("b2 is ", e.b2) << std::flush;
    if (!finite(e.b1) || !finite(e.b2)) {
        err << "calculate: the vertices are too far apart for single precision; the triangle has no normal\n";
        return 1;
    }

    const Vec3 n = crossProduct(e.b1, e.b2);
    if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) {
        err << "calculate: the three vertices lie on one line; the triangle has no normal\n";
        return 1;
    }
    // Products past the float range, or so small that their squares vanish,
    // leave no usable length even though the triangle has an area.
    const float len = length(n);
    if (!finite(n) || !std::isfinite(len) || len == 0.0f) {
        err << "calculate: the triangle is too large or too small for its normal to be computed in single precision\n";
        return 1;
    }
    out << format("Normals are", divide(n, len)) << std::flush;
    return 0;
}

}  // namespace calculate
