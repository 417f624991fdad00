#version 330 core

// Glyph coverage from the atlas's red channel, tinted with the text colour.

uniform sampler2D tex0;
uniform vec4 color; // components 0 to 255

in vec2 atlasCoords;

out vec4 fragmentColor;

void main()
{
    float coverage = texture(tex0, atlasCoords).r;
    fragmentColor = vec4(color.rgb / 255.0, color.a / 255.0 * coverage);
}
