#version 330 core

// A level's plan on the screen: one quad, made from the vertex number alone, whose corners
// carry the plan texels they show.

// The unit square's corners as a triangle strip, bottom left first. y grows downwards on the
// screen, so this order turns counter-clockwise there: the front face, kept where faces
// turned away are culled.
const vec2 Corners[4] = vec2[4](vec2(0.0, 1.0), vec2(1.0, 1.0), vec2(0.0, 0.0), vec2(1.0, 0.0));

uniform mat4 placement; // the unit square to clip space
uniform vec4 area;      // plan texels at the quad's top-left and bottom-right corners, rows from the top

out vec2 planTexel;

void main()
{
    vec2 corner = Corners[gl_VertexID];
    planTexel = mix(area.xy, area.zw, corner);
    gl_Position = placement * vec4(corner, 0.0, 1.0);
}
