#version 440
// Its source cut to a rounded box: the coverage is the one roundedbox.frag fills with
// (per-corner radii, superellipse-like corners, 1-px anti-aliasing), so a mask and a
// RoundedBox of the same size and radii line up exactly.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 radii;       // top-left, top-right, bottom-right, bottom-left
    vec2 boxSize;
    float exponent;
};
layout(binding = 1) uniform sampler2D source;

float maskCornerDistance(vec2 q, float n)
{
    vec2 a = max(q, vec2(0.0));
    float outside = pow(pow(a.x, n) + pow(a.y, n), 1.0 / n);
    return outside + min(max(q.x, q.y), 0.0);
}

void main()
{
    vec2 halfSize = boxSize * 0.5;
    vec2 p = qt_TexCoord0 * boxSize - halfSize;
    float r = p.x < 0.0 ? (p.y < 0.0 ? radii.x : radii.w) : (p.y < 0.0 ? radii.y : radii.z);
    r = max(min(r, min(halfSize.x, halfSize.y)), 0.0);
    vec2 q = abs(p) - halfSize + vec2(r);
    float d = maskCornerDistance(q, max(exponent, 1.0)) - r;
    fragColor = texture(source, qt_TexCoord0) * clamp(0.5 - d, 0.0, 1.0) * qt_Opacity;
}
