// Small fixed-size vector template used throughout the engine: Int3 for
// region indices and cube coordinates, Vector3f for positions, sizes and
// directions (Y is up), Int2/Vector2f for 2D points. Components are read
// through accessors (x(), y(), z()) and written through setX() or [].
// Comparisons (<, <=, >, >=) hold only when they hold on every component.
// Relies on nothing.
#pragma once

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

template <typename T, int N>
class BasicVector {
public:
    BasicVector() {
        for (int i = 0; i < N; ++i) v[i] = T();
    }
    BasicVector(T a, T b) {
        static_assert(N == 2, "two components");
        v[0] = a;
        v[1] = b;
    }
    BasicVector(T a, T b, T c) {
        static_assert(N == 3, "three components");
        v[0] = a;
        v[1] = b;
        v[2] = c;
    }
    BasicVector(T a, T b, T c, T d) {
        static_assert(N == 4, "four components");
        v[0] = a;
        v[1] = b;
        v[2] = c;
        v[3] = d;
    }

    T x() const { return v[0]; }
    T y() const { return v[1]; }
    T z() const {
        static_assert(N >= 3, "no z");
        return v[2];
    }
    T w() const {
        static_assert(N >= 4, "no w");
        return v[3];
    }
    void setX(T a) { v[0] = a; }
    void setY(T a) { v[1] = a; }
    void setZ(T a) { v[2] = a; }
    void set(T a, T b, T c) {
        v[0] = a;
        v[1] = b;
        v[2] = c;
    }

    T& operator[](int i) { return v[i]; }
    const T& operator[](int i) const { return v[i]; }

    BasicVector operator+(const BasicVector& o) const {
        BasicVector r;
        for (int i = 0; i < N; ++i) r.v[i] = v[i] + o.v[i];
        return r;
    }
    BasicVector operator-(const BasicVector& o) const {
        BasicVector r;
        for (int i = 0; i < N; ++i) r.v[i] = v[i] - o.v[i];
        return r;
    }
    BasicVector operator-() const {
        BasicVector r;
        for (int i = 0; i < N; ++i) r.v[i] = -v[i];
        return r;
    }
    BasicVector operator*(T s) const {
        BasicVector r;
        for (int i = 0; i < N; ++i) r.v[i] = v[i] * s;
        return r;
    }
    BasicVector operator/(T s) const {
        BasicVector r;
        for (int i = 0; i < N; ++i) r.v[i] = v[i] / s;
        return r;
    }
    BasicVector& operator+=(const BasicVector& o) {
        for (int i = 0; i < N; ++i) v[i] += o.v[i];
        return *this;
    }
    BasicVector& operator-=(const BasicVector& o) {
        for (int i = 0; i < N; ++i) v[i] -= o.v[i];
        return *this;
    }
    BasicVector& operator*=(T s) {
        for (int i = 0; i < N; ++i) v[i] *= s;
        return *this;
    }

    bool operator==(const BasicVector& o) const {
        for (int i = 0; i < N; ++i)
            if (!(v[i] == o.v[i])) return false;
        return true;
    }
    bool operator!=(const BasicVector& o) const { return !(*this == o); }
    // Component-wise: true only when true on every component.
    bool operator<(const BasicVector& o) const {
        for (int i = 0; i < N; ++i)
            if (!(v[i] < o.v[i])) return false;
        return true;
    }
    bool operator<=(const BasicVector& o) const {
        for (int i = 0; i < N; ++i)
            if (!(v[i] <= o.v[i])) return false;
        return true;
    }
    bool operator>(const BasicVector& o) const {
        for (int i = 0; i < N; ++i)
            if (!(v[i] > o.v[i])) return false;
        return true;
    }
    bool operator>=(const BasicVector& o) const {
        for (int i = 0; i < N; ++i)
            if (!(v[i] >= o.v[i])) return false;
        return true;
    }

    T dot(const BasicVector& o) const {
        T s = T();
        for (int i = 0; i < N; ++i) s += v[i] * o.v[i];
        return s;
    }
    T length() const { return static_cast<T>(std::sqrt(dot(*this))); }

    T v[N];
};

// The console form of a vector: "BasicVector<3,?(sizeof=4)> (1;2;3;)" for an
// Int3, the component count and size first, then each component and ";".
template <typename T, int N>
std::ostream& operator<<(std::ostream& out, const BasicVector<T, N>& vec) {
    out << "BasicVector<" << N << ",?(sizeof=" << sizeof(T) << ")> (";
    for (int i = 0; i < N; ++i) out << vec[i] << ";";
    return out << ")";
}

using Int2 = BasicVector<int32_t, 2>;
using Int3 = BasicVector<int32_t, 3>;
using Vector2f = BasicVector<float, 2>;

// "(x, y, z)": how reports name a cube or region position.
inline std::string positionText(const Int3& v) {
    return "(" + std::to_string(v.x()) + ", " + std::to_string(v.y()) + ", " +
           std::to_string(v.z()) + ")";
}

using Vector3f = BasicVector<float, 3>;
using Vector4f = BasicVector<float, 4>;
