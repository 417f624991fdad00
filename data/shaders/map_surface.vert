#version 330 core

// The map's surfaces from the shared buffers of the map renderer: positions are already in
// world space and the light comes from the light atlas.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 texCoords;      // u, v, base array layer
layout(location = 2) in vec3 decalTexCoords; // u, v, decal weight
layout(location = 3) in vec2 lightCoords;    // texels of the light atlas where the face's light lies
layout(location = 4) in vec4 color;          // multiplier, components 0 to 255

uniform mat4 camera; // projection x view
// The atlas grows as faces come into view, so its texels are turned into coordinates here.
uniform sampler2D lightAtlas;

out vec3 baseTexCoords;
out vec3 decalCoords;
out vec2 atlasCoords;
flat out vec4 multiplier;
out float viewDistance;

void main()
{
    baseTexCoords = texCoords;
    decalCoords = decalTexCoords;
    atlasCoords = lightCoords / vec2(textureSize(lightAtlas, 0));
    multiplier = color / 255.0;
    gl_Position = camera * vec4(position, 1.0);
    viewDistance = gl_Position.w;
}
