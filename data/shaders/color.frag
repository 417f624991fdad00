#version 330 core

// The map's surface shader: the main shader's surfaces, fading into darkness with the
// distance from the eye so that far corridors sink into the gloom.

const int MaxPointLights = 128;
const int MaxReplaceableColors = 8;
// Texels within this distance of a replaceable colour count as that colour.
const float ColorTolerance = 0.02;
// Distances along the view axis, in cells, where the gloom begins and where it is complete.
const float GloomStart = 6.0;
const float GloomEnd = 20.0;
const vec3 GloomColor = vec3(0.0);

struct VlmTexture
{
    sampler2D normalTexture;
    vec4 color; // multiplier, components 0 to 255
};

struct VlmTextureArray
{
    sampler2DArray textureArray;
    int textureArrayLayer; // -1: take the layer from the vertex
    vec4 color;            // multiplier, components 0 to 255
};

struct VlmPointLight
{
    vec3 ambient;
    vec3 diffuse;
    vec3 position;
    float brightness;
};

uniform int useLighting;
uniform int useTextureArray;
uniform int useSecondTexture;
uniform int useReplacementColor;
uniform int numberOfReplaceableColors;
uniform vec3 replaceableColors[MaxReplaceableColors];
uniform vec3 replacementColors[MaxReplaceableColors];
uniform int isGlowingReplacementColor;
uniform int numberOfPointLights;
uniform VlmPointLight vlmPointLights[MaxPointLights];
uniform VlmTexture vlmTexture[1];
uniform VlmTextureArray vlmTextureArray[2];

in vec3 worldPosition;
in vec3 worldNormal;
in vec3 baseTexCoords;
in vec3 decalCoords;
in float viewDistance;

out vec4 fragmentColor;

// Swaps the texel's colour for its replacement; answers whether it was one of the chosen colours.
bool ReplaceColor(inout vec3 texel)
{
    int count = min(numberOfReplaceableColors, MaxReplaceableColors);
    for (int i = 0; i < count; ++i)
    {
        if (all(lessThan(abs(texel - replaceableColors[i]), vec3(ColorTolerance))))
        {
            texel = replacementColors[i];
            return true;
        }
    }
    return false;
}

// Light falling on a point: every light adds its ambient and its diffuse colour, both
// fading with distance. The diffuse term wraps a little past the terminator so that
// floors and walls lit at a grazing angle do not fall to black.
vec3 PointLighting(vec3 position, vec3 normal)
{
    vec3 light = vec3(0.0);
    vec3 surfaceNormal = length(normal) > 0.0 ? normalize(normal) : vec3(0.0, 1.0, 0.0);
    int count = min(numberOfPointLights, MaxPointLights);
    for (int i = 0; i < count; ++i)
    {
        vec3 toLight = vlmPointLights[i].position - position;
        float distance = length(toLight);
        vec3 direction = distance > 0.0 ? toLight / distance : surfaceNormal;
        float facing = clamp((dot(surfaceNormal, direction) + 0.3) / 1.3, 0.0, 1.0);
        float falloff = vlmPointLights[i].brightness / (1.0 + 0.3 * distance + 0.35 * distance * distance);
        light += falloff * (vlmPointLights[i].ambient + vlmPointLights[i].diffuse * facing);
    }
    return light;
}

vec4 BaseTexel()
{
    if (useTextureArray == 1)
    {
        int chosenLayer = vlmTextureArray[0].textureArrayLayer;
        float layer = chosenLayer >= 0 ? float(chosenLayer) : baseTexCoords.z;
        return texture(vlmTextureArray[0].textureArray, vec3(baseTexCoords.xy, layer));
    }
    return texture(vlmTexture[0].normalTexture, baseTexCoords.xy);
}

vec4 BaseMultiplier()
{
    return (useTextureArray == 1 ? vlmTextureArray[0].color : vlmTexture[0].color) / 255.0;
}

// The surface colour before lighting; glow is how much of it ignores the lights.
vec4 SurfaceColor(out float glow)
{
    glow = 0.0;
    vec4 color = BaseTexel();
    bool hasDecal = useSecondTexture == 1 && vlmTextureArray[1].textureArrayLayer >= 0;
    // Without a decal the chosen colours are looked for in the base picture.
    if (!hasDecal && useReplacementColor == 1 && ReplaceColor(color.rgb) && isGlowingReplacementColor == 1)
        glow = 1.0;
    color *= BaseMultiplier();

    if (hasDecal)
    {
        vec4 decal = texture(vlmTextureArray[1].textureArray,
                             vec3(decalCoords.xy, float(vlmTextureArray[1].textureArrayLayer)));
        bool replaced = useReplacementColor == 1 && ReplaceColor(decal.rgb);
        decal *= vlmTextureArray[1].color / 255.0;
        float weight = decal.a * clamp(decalCoords.z, 0.0, 1.0);
        color.rgb = mix(color.rgb, decal.rgb, weight);
        if (replaced && isGlowingReplacementColor == 1)
            glow = weight;
    }
    return color;
}

void main()
{
    float glow;
    vec4 color = SurfaceColor(glow);
    if (useLighting == 1)
        color.rgb = mix(color.rgb * PointLighting(worldPosition, worldNormal), color.rgb, glow);
    color.rgb = mix(color.rgb, GloomColor, smoothstep(GloomStart, GloomEnd, viewDistance) * (1.0 - glow));
    fragmentColor = color;
}
