#version 330 core

// One flat colour, untouched by the lights and the gloom, so the outline stays bright.

uniform vec4 color;

out vec4 fragmentColor;

void main()
{
    fragmentColor = color;
}
