#version 440
// The shadow of a rounded box: the box's coverage convolved with a Gaussian of deviation σ,
// in closed form along x (a difference of two error functions over the row's width, which
// the corner arcs shorten) and summed over rows within ±3σ along y. The box sits `inset`
// inside this item on every side.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;
    vec2 itemSize;
    float inset;
    float cornerRadius;
    float deviation;
};

// Abramowitz and Stegun 7.1.27: absolute error below 5e-4, well under one level of 8 bits
// for the faint colours shadows use.
vec2 erfApprox(vec2 x)
{
    vec2 s = sign(x);
    vec2 a = abs(x);
    vec2 t = 1.0 + (0.278393 + (0.230389 + (0.000972 + 0.078108 * a) * a) * a) * a;
    t *= t;
    return s - s / (t * t);
}

// The share of a Gaussian-blurred row of the box at height y (from the box centre) that
// lands on x.
float rowCoverage(float x, float y, vec2 halfSize, float r, float sigma)
{
    float below = min(halfSize.y - r - abs(y), 0.0);
    float halfWidth = halfSize.x - r + sqrt(max(0.0, r * r - below * below));
    vec2 cdf = 0.5 + 0.5 * erfApprox((x + vec2(-halfWidth, halfWidth)) * (0.70710678 / sigma));
    return cdf.y - cdf.x;
}

const int rows = 12;

void main()
{
    vec2 halfSize = max(itemSize * 0.5 - vec2(inset), vec2(0.0));
    vec2 p = qt_TexCoord0 * itemSize - itemSize * 0.5;
    float sigma = max(deviation, 0.01);
    float r = clamp(cornerRadius, 0.0, min(halfSize.x, halfSize.y));
    // Rows of the box that the Gaussian around p reaches, as offsets from p.
    float lo = clamp(-3.0 * sigma, p.y - halfSize.y, p.y + halfSize.y);
    float hi = clamp(3.0 * sigma, p.y - halfSize.y, p.y + halfSize.y);
    float stepY = (hi - lo) / float(rows);
    float k = -0.5 / (sigma * sigma);
    float norm = 0.39894228 / sigma;
    float coverage = 0.0;
    for (int i = 0; i < rows; ++i) {
        float dy = lo + (float(i) + 0.5) * stepY;
        coverage += rowCoverage(p.x, p.y - dy, halfSize, r, sigma) * exp(dy * dy * k) * norm * stepY;
    }
    fragColor = color * clamp(coverage, 0.0, 1.0) * qt_Opacity;
}
