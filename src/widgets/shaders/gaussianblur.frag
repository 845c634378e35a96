#version 440
// One pass of a separable Gaussian blur: the texel itself and `radius` texels on each side
// along `texelStep` (one texel in texture coordinates, horizontal or vertical), weighted by
// exp(-i² / 2σ²) and normalised so that a flat area keeps its colour. Samples sit on texel
// centres, so the filtering mode of the source does not matter.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texelStep;
    float radius;
    float deviation;
};
layout(binding = 1) uniform sampler2D source;

// The widest kernel the kit asks for (the bottom sheet's header, σ 12); a constant bound
// keeps the loop valid for every shading language the shader is translated to.
const int maxRadius = 36;

void main()
{
    float taps = clamp(floor(radius), 0.0, float(maxRadius));
    float falloff = -0.5 / max(deviation * deviation, 1e-6);
    vec4 sum = texture(source, qt_TexCoord0);
    float total = 1.0;
    for (int i = 1; i <= maxRadius; ++i) {
        if (float(i) > taps)
            break;
        float w = exp(float(i * i) * falloff);
        vec2 d = texelStep * float(i);
        sum += w * (texture(source, qt_TexCoord0 + d) + texture(source, qt_TexCoord0 - d));
        total += 2.0 * w;
    }
    fragColor = sum / total * qt_Opacity;
}
