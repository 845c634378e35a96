#version 440
// Signed distance to a rectangle whose corners are superellipse-like arcs
// (|x|^n + |y|^n = r^n; n = 2 is a circle), filled and outlined with 1-px anti-aliasing.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;
    vec4 borderColor;
    vec4 radii;       // top-left, top-right, bottom-right, bottom-left
    vec2 boxSize;
    float borderWidth;
    float exponent;
};

float cornerDistance(vec2 q, float n)
{
    vec2 a = max(q, vec2(0.0));
    float outside = pow(pow(a.x, n) + pow(a.y, n), 1.0 / n);
    return outside + min(max(q.x, q.y), 0.0);
}

float boxDistance(vec2 p, vec2 halfSize, float inset)
{
    float r = p.x < 0.0 ? (p.y < 0.0 ? radii.x : radii.w) : (p.y < 0.0 ? radii.y : radii.z);
    r = max(min(r - inset, min(halfSize.x, halfSize.y) - inset), 0.0);
    vec2 q = abs(p) - (halfSize - vec2(inset)) + vec2(r);
    return cornerDistance(q, max(exponent, 1.0)) - r;
}

void main()
{
    vec2 halfSize = boxSize * 0.5;
    vec2 p = qt_TexCoord0 * boxSize - halfSize;
    float outer = clamp(0.5 - boxDistance(p, halfSize, 0.0), 0.0, 1.0);
    float inner = borderWidth > 0.0 ? clamp(0.5 - boxDistance(p, halfSize, borderWidth), 0.0, 1.0) : outer;
    // Qt hands colours to shaders already premultiplied.
    vec4 fill = color * inner;
    vec4 ring = borderColor * (outer - inner);
    fragColor = (ring + fill * (1.0 - ring.a)) * qt_Opacity;
}
