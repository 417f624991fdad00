#version 330 core

// The map's surface shader (color.frag) with the light taken from the light atlas, which
// color.frag itself filled. Built in variants instead of branching on every pixel:
// DECAL for faces that show a decal, GLOOM for faces that reach into the gloom.

const float ColorTolerance = 0.02;
const float GloomStart = 6.0;
const float GloomEnd = 20.0;
const vec3 GloomColor = vec3(0.0);

uniform sampler2DArray surfaces;
uniform sampler2D lightAtlas;
#ifdef DECAL
const int MaxReplaceableColors = 8;
uniform sampler2DArray decals;
uniform int decalLayer;
uniform int numberOfReplaceableColors;
uniform vec3 replaceableColors[MaxReplaceableColors];
uniform vec3 replacementColors[MaxReplaceableColors];
uniform int isGlowingReplacementColor;
#endif

in vec3 baseTexCoords;
in vec3 decalCoords;
in vec2 atlasCoords;
flat in vec4 multiplier;
in float viewDistance;

out vec4 fragmentColor;

#ifdef DECAL
bool ReplaceColor(inout vec3 texel)
{
    for (int i = 0; i < numberOfReplaceableColors; ++i)
    {
        if (all(lessThan(abs(texel - replaceableColors[i]), vec3(ColorTolerance))))
        {
            texel = replacementColors[i];
            return true;
        }
    }
    return false;
}
#endif

void main()
{
    // Every picture here has one level, filtered alike near and far, so the level is given
    // instead of derived: the same texels without the per-pixel derivatives.
    vec4 color = textureLod(surfaces, baseTexCoords, 0.0) * multiplier;
    vec3 light = textureLod(lightAtlas, atlasCoords, 0.0).rgb;
#ifdef DECAL
    vec4 decal = textureLod(decals, vec3(decalCoords.xy, float(decalLayer)), 0.0);
    bool replaced = ReplaceColor(decal.rgb);
    float weight = decal.a * clamp(decalCoords.z, 0.0, 1.0);
    color.rgb = mix(color.rgb, decal.rgb, weight);
    float glow = replaced && isGlowingReplacementColor == 1 ? weight : 0.0;
    color.rgb = mix(color.rgb * light, color.rgb, glow);
#ifdef GLOOM
    color.rgb = mix(color.rgb, GloomColor, smoothstep(GloomStart, GloomEnd, viewDistance) * (1.0 - glow));
#endif
#else
    color.rgb *= light;
#ifdef GLOOM
    color.rgb = mix(color.rgb, GloomColor, smoothstep(GloomStart, GloomEnd, viewDistance));
#endif
#endif
    fragmentColor = color;
}
