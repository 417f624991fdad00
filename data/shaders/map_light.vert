#version 330 core

// Fills the light atlas: each face's tile is drawn as a quad in the atlas, carrying the
// world position and normal of the face, and color.frag lights it on a white picture.
layout(location = 0) in vec2 atlasPosition; // clip space of the atlas
layout(location = 1) in vec3 position;      // world space
layout(location = 2) in vec3 normal;        // world space

out vec3 worldPosition;
out vec3 worldNormal;
out vec3 baseTexCoords;
out vec3 decalCoords;
out float viewDistance;

void main()
{
    worldPosition = position;
    worldNormal = normal;
    baseTexCoords = vec3(0.5, 0.5, 0.0);
    decalCoords = vec3(0.0);
    // Nearer than the gloom.
    viewDistance = 0.0;
    gl_Position = vec4(atlasPosition, 0.0, 1.0);
}
