#version 330 core

// The vertex layout of every mesh (72 bytes, locations 0 to 6).
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 texCoords;      // u, v, base array layer
layout(location = 3) in vec3 decalTexCoords; // u, v, decal weight
layout(location = 4) in vec2 spare1;
layout(location = 5) in vec2 spare2;
layout(location = 6) in vec2 spare3;

uniform mat4 camera;    // projection x view
uniform mat4 transform; // model matrix

out vec3 worldPosition;
out vec3 worldNormal;
out vec3 baseTexCoords;
out vec3 decalCoords;
out float viewDistance;

void main()
{
    vec4 world = transform * vec4(position, 1.0);
    worldPosition = world.xyz;
    // Meshes are moved, turned and scaled evenly, so the model matrix turns normals correctly.
    worldNormal = mat3(transform) * normal;
    baseTexCoords = texCoords;
    decalCoords = decalTexCoords;
    gl_Position = camera * world;
    // For a perspective camera w is the distance along the view axis; 1 for flat screens.
    viewDistance = gl_Position.w;
}
