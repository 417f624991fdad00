#version 330 core

// Text quads in window pixels: x, y and the glyph atlas u, v.
layout(location = 0) in vec4 vertex;

uniform mat4 transform; // orthographic projection of the window

out vec2 atlasCoords;

void main()
{
    atlasCoords = vertex.zw;
    gl_Position = transform * vec4(vertex.xy, 0.0, 1.0);
}
