#version 440
// A glow around a rectangle that fades to nothing at this item's edges: on each axis the
// strength rises along a smoothstep over `fade` (a share of the item), the two multiply into
// rounded corners, and `spread` lifts the part near the rectangle before the result is squared.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;
    vec2 fade;
    float spread;
};

void main()
{
    vec2 fromEdge = 0.5 - abs(0.5 - qt_TexCoord0);
    float strength = smoothstep(0.0, fade.x, fromEdge.x) * smoothstep(0.0, fade.y, fromEdge.y);
    float lifted = clamp((strength - spread) / (1.0 - 2.0 * spread), 0.0, 1.0);
    fragColor = color * (lifted * lifted) * qt_Opacity;
}
