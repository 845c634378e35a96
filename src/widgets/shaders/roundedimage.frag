#version 440
// A picture cropped to fill its box (the part given by cropScale, centred) with circular
// corners of the given radius, anti-aliased over one pixel.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 boxSize;
    vec2 cropScale;
    float radius;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 halfSize = boxSize * 0.5;
    vec2 p = qt_TexCoord0 * boxSize - halfSize;
    float r = clamp(radius, 0.0, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + vec2(r);
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    vec2 uv = vec2(0.5) + (qt_TexCoord0 - vec2(0.5)) * cropScale;
    fragColor = texture(source, uv) * coverage * qt_Opacity;
}
